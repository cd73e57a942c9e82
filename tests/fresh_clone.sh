#!/usr/bin/env bash
# A newcomer's two commands on a fresh clone, twice in a row: `make run`, in a real terminal (a
# tmux pane) and left with F10 y, then `make test`, which must pass. The run works on the scratch
# copy of the demo under build/, so the files the tests read stay as the clone has them.
# It clones what is committed. Run from .ci/run, not from CTest: it runs `make test` itself.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/e2e/lib.sh"
e2e_init_terminal
clone=$E2E_DIR/coursh
git clone --quiet "$root" "$clone" || e2e_fail "git clone $root did not work"
# The first round builds everything, so the demo may take a while to show.
build_seconds=${FRESH_CLONE_BUILD_SECONDS:-1800}

e2e_start "$clone"
for round in 1 2; do
  echo "fresh clone, round $round: make run"
  e2e_run_demo "make run" "$build_seconds"
  [ -s "$clone/build/demo/USER.DAT" ] || e2e_fail "make run kept no log in build/demo"
  for log in USER.DAT U-NOTES.DAT; do
    [ ! -e "$clone/examples/demo/$log" ] || e2e_fail "make run left $log in examples/demo"
  done
  echo "fresh clone, round $round: make test"
  (cd "$clone" && make test) || e2e_fail "make test after make run failed in round $round"
done
echo "make run, then make test: passed twice on a fresh clone"
