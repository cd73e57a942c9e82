#!/usr/bin/env bash
# The README's examples, run as written on a fresh clone of what is committed, with the programs of
# this build in its build/ as make run leaves them (build/coursh, build/coursh-tools, build/man and
# the demo's copy in build/demo). An example is the indented block after a line
# "<!-- example -->" (indented in a list item, or with "> " before each line in a quote);
# "<!-- example skipped: REASON -->" names one that cannot run here (root, a network, a terminal,
# a long build), which is only reported, as "not run" (the summary of make test takes a line
# "skipped:" for a skipped test). In a block, a line "$ COMMAND" is run and the lines after it, up
# to the next command, are what it must print; a block without "$" is a list of commands, each of
# which must succeed. The examples' /tmp is one of the scratch directory's own, so that two suites
# running at once never share a file and nothing is left behind.
#   readme_examples_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/coursh-readme.XXXXXX")
trap 'rm -rf "$work"' EXIT
clone=$work/coursh
git clone --quiet "$source" "$clone" 2>"$work/clone.err" || {
  echo "SKIP: $source cannot be cloned: $(cat "$work/clone.err")"
  exit 77
}
# The README as it is in this tree, so that an example is checked before it is committed.
cp "$source/README.md" "$clone/README.md"
mkdir -p "$clone/build"
cp -a "$build/coursh" "$build/coursh-tools" "$build/man" "$clone/build/"
cp -r "$clone/examples/demo" "$clone/build/demo"
rm -f "$clone/build/demo/USER.DAT" "$clone/build/demo/U-NOTES.DAT"
# Every run keeps its state in the scratch directory.
export HOME=$work/home XDG_STATE_HOME=$work/home/state
mkdir -p "$HOME" "$work/tmp"
# The logs the report examples read: one run of the demo, as make run leaves them.
(cd "$clone/build/demo" && ../coursh --keys 'a,Esc,F10,y' --clock '2026-01-05 09:00:00' \
  subject.dat) >/dev/null 2>&1 </dev/null

# The blocks: "N|skipped reason" or "N|" and then the block's lines, one file each in $work/blocks.
mkdir -p "$work/blocks"
awk -v dir="$work/blocks" '
  { sub(/^> ?/, "") }
  /^ *<!-- example( skipped: .*)? -->$/ { n++; wanted = 1; reason = $0
    sub(/^ *<!-- example( skipped: )?/, "", reason); sub(/ ?-->$/, "", reason)
    print reason > (dir "/" n ".reason"); close(dir "/" n ".reason"); next }
  wanted && /^    / { print substr($0, 5) > (dir "/" n ".sh"); inside = 1; next }
  wanted && inside && !/^    / { wanted = inside = 0; close(dir "/" n ".sh") }
' "$clone/README.md"

failures=0 ran=0 skipped=0
for reason_file in $(ls "$work"/blocks/*.reason 2>/dev/null | sort -V); do
  n=$(basename "$reason_file" .reason)
  block=$work/blocks/$n.sh
  reason=$(cat "$reason_file")
  first=$(sed -n "1s/^ *//p" "$block")
  if [ -n "$reason" ]; then
    echo "not run: $first ($reason)"
    skipped=$((skipped + 1))
    continue
  fi
  sed -i "s#/tmp/#$work/tmp/#g" "$block"
  ran=$((ran + 1))
  if grep -q '^\$ ' "$block"; then
    # Commands with what they print.
    awk -v dir="$work" '
      /^\$ / { c++; print substr($0, 3) > (dir "/cmd" c); close(dir "/cmd" c); printf "" > (dir "/want" c); next }
      { print >> (dir "/want" c) }
      END { print c > (dir "/count") }' "$block"
    for ((c = 1; c <= $(cat "$work/count"); c++)); do
      got=$(cd "$clone" && bash -c "$(cat "$work/cmd$c")" 2>&1)
      if [ "$got" != "$(cat "$work/want$c")" ]; then
        echo "FAIL: README: \$ $(cat "$work/cmd$c")"
        diff <(cat "$work/want$c") <(echo "$got") | sed 's/^/  /'
        failures=$((failures + 1))
      fi
      rm -f "$work/cmd$c" "$work/want$c"
    done
  elif ! (cd "$clone" && bash -e "$block") >"$work/out" 2>&1; then
    echo "FAIL: README: the example that begins '$first':"
    tail -n 20 "$work/out" | sed 's/^/  /'
    failures=$((failures + 1))
  fi
done
[ "$ran" -gt 0 ] || { echo "FAIL: the README marks no example"; exit 1; }
echo "README: $ran examples ran, $skipped not run, $failures failed"
[ "$failures" = 0 ]
