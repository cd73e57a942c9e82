#!/usr/bin/env bash
# hot_functions.sh BUILD_DIR (a release build with its bench/pty_driver): writes
# cmake/hot_functions.txt, the functions of coursh that a start, a text read a page at a time, a
# menu and the quit execute, and a start on the text itself, in the order callgrind met them (the
# start on the text first, as a learner waiting on a text is what a server holds most of).
# A release build lays them out together, so that fewer pages of the program are mapped.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/bench/subject" "$work/subject"
# The subject as make bench starts it on the text (bench_subject in bench/run_bench.sh).
sed 's/^start .*/start sequence reading.seq\r/' "$here/bench/subject/subject.dat" \
  >"$work/subject/text.dat"
printf 'text,reading.txt,reading.jmp\r\nquit,x,x\r\nmenu,main.mnu\r\n' >"$work/subject/reading.seq"
cat >"$work/run.script" <<'KEYS'
waitfor Esc - the menu before this one
settle 300
send a
waitfor WELCOME
settle 300
send \e[6~
settle 300
send \e[5~
settle 300
send \e[B
settle 300
send \e[A
settle 300
send \e
settle 300
send k
settle 300
send f
settle 300
send \e[21~
waitfor PRESS 'Y'
send y
exit quit
KEYS
# And a run started on the text itself (text.dat: the text, then the end), as make bench opens it.
cat >"$work/text.script" <<'KEYS'
waitfor WELCOME TO THE NIGHT SKY
settle 300
send \e
exit quit
KEYS
run() {
  (cd "$work/subject" && XDG_STATE_HOME="$work/state" TERM=xterm-256color LC_ALL=C.UTF-8 \
    "$build/bench/pty_driver" "$work/$1" -- valgrind --tool=callgrind --demangle=no \
    --callgrind-out-file="$work/$2" "$build/coursh" "$3") >/dev/null 2>&1
}
run run.script menu.out subject.dat
run text.script text.out text.dat
{
  printf '# The functions of coursh a start, a text, a menu and the quit execute, first met first.\n'
  printf '# Made by scripts/hot_functions.sh; a stale list costs memory, never correctness.\n'
  # Names are given once and then referred to by number: fn=(N) NAME, cfn=(N) NAME, ob=(N) NAME.
  awk '
    match($0, /^c?ob=\([0-9]+\)/) {
      id = substr($0, index($0, "(") + 1, index($0, ")") - index($0, "(") - 1)
      if (RLENGTH < length($0)) objects[id] = substr($0, RLENGTH + 2)
      if ($0 ~ /^ob=/) inCoursh = objects[id] ~ /\/coursh$/
      next
    }
    match($0, /^c?fn=\([0-9]+\)/) {
      id = substr($0, index($0, "(") + 1, index($0, ")") - index($0, "(") - 1)
      if (RLENGTH < length($0)) names[id] = substr($0, RLENGTH + 2)
      # Only names: callgrind gives code it has no symbol for as its address, and the caller of
      # main as "(below main)".
      named = names[id] !~ /^(0x|\()/
      if ($0 ~ /^fn=/ && inCoursh && named && !(names[id] in seen)) {
        seen[names[id]] = 1
        print names[id]
      }
    }' "$work/text.out" "$work/menu.out"
} >"$here/cmake/hot_functions.txt"
echo "$(grep -vc '^#' "$here/cmake/hot_functions.txt") functions in cmake/hot_functions.txt"
