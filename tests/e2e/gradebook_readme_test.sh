#!/usr/bin/env bash
# The README's worked example of the gradebook runs as written: the learner's run of the demo with
# the README's keys into a class folder of the tester's own (%u), then the gradebook of the class
# directory, which must print the README's text, the tester's login name in place of alice's.
# Headless: no terminal is needed.
set -uo pipefail

coursh=${1:?usage: gradebook_readme_test.sh PATH-TO-COURSH}
root=$(cd "$(dirname "$0")/../.." && pwd)
readme=$root/README.md
work=$(mktemp -d "${TMPDIR:-/tmp}/coursh-gradebook.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

section=$(awk '/^## The teacher.s gradebook/ { on = 1; next } /^## / { on = 0 } on' "$readme")
[ -n "$section" ] || fail "README.md has no section on the teacher's gradebook"
keys=$(echo "$section" | grep -oE -- '--keys "[^"]*"' | head -1 | sed -E 's/^--keys "(.*)"$/\1/')
[ -n "$keys" ] || fail "the worked example names no keys"
expected=$(echo "$section" | awk '/^```text$/ { on = 1; next } /^```$/ { on = 0 } on')
[ -n "$expected" ] || fail "the worked example shows no gradebook"

(cd "$root" && XDG_STATE_HOME=$work/state HOME=$work "$coursh" --log-dir "$work/class/%u" \
  --clock "2025-01-02 20:15:00" --keys "$keys" examples/demo/subject.dat) >/dev/null 2>&1 ||
  fail "the learner's run of the example failed"
got=$(cd "$root" && "$coursh" --report "$work/class" --course examples/demo/subject.dat) ||
  fail "the gradebook of the example failed"
login=$(id -un)
# The learner's name stands in a column of 15.
padded_alice=$(printf '%-15s' alice)
padded_login=$(printf '%-15s' "$login")
expected=$(echo "$expected" |
  sed "s/^  $padded_alice/  $padded_login/; s/^  alice\$/  $login/; s/^    alice,/    $login,/")
diff <(echo "$expected") <(echo "$got") || fail "the gradebook differs from the README's"
echo "PASS"
