#!/usr/bin/env bash
# The demo subject screen by screen, without a terminal. Each walk starts coursh afresh on a copy
# of examples/demo with a key script, and compares the last screen (and, where one is kept, the
# trace and the logs) with the files in tests/e2e/demo_screens/, showing a diff when they differ.
# COURSH_UPDATE=1 writes those files anew from the program: read them before committing them.
set -uo pipefail

coursh=$(realpath "${1:?usage: demo_headless_test.sh PATH-TO-COURSH}")
here=$(cd "$(dirname "$0")" && pwd)
demo=$here/../../examples/demo
expected=$here/demo_screens
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clock="2025-01-02 20:15:00"
# The resume points of the walks stay in the scratch directory.
export XDG_STATE_HOME=$work/state
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Compares a file the run made with the one kept for it, or keeps it under COURSH_UPDATE.
compare() {
  local made=$1 kept=$2
  if [ "${COURSH_UPDATE:-}" = 1 ]; then
    cp "$made" "$kept"
    return
  fi
  if [ ! -f "$kept" ]; then
    fail "$(basename "$kept") is not kept in tests/e2e/demo_screens"
    return
  fi
  if ! diff -u "$kept" "$made" >"$work/diff"; then
    fail "$(basename "$kept") differs"
    cat "$work/diff"
  fi
}

# walk NAME KEYS: the run ends when the keys are used up, at a normal end (status 0).
walk() {
  local name=$1 keys=$2 status=0
  rm -rf "$work/demo"
  cp -r "$demo" "$work/demo"
  rm -f "$work/demo/USER.DAT" "$work/demo/U-NOTES.DAT"
  # Batch and shellp commands write to standard output; the screen goes to its own file.
  (cd "$work" && "$coursh" --keys "$keys" --clock "$clock" --screen "$work/screen" \
     --attrs "$work/attrs" --trace "$work/trace" demo/subject.dat >"$work/stdout" 2>"$work/stderr") ||
    status=$?
  if [ "$status" -ne 0 ]; then
    fail "$name: status $status"
    cat "$work/stderr"
    return
  fi
  # The about screen names the logs, centred, in a scratch directory of its own each time.
  sed -i "s|^ *$work/|WORK/|" "$work/screen"
  compare "$work/screen" "$expected/$name.screen"
  [ -f "$expected/$name.attrs" ] && compare "$work/attrs" "$expected/$name.attrs"
  # Quitting goes back to where the run started, the scratch directory: a name of its own each time.
  sed "s|${work//\//\\\\}|WORK|" "$work/trace" >"$work/trace.kept"
  [ -f "$expected/$name.trace" ] && compare "$work/trace.kept" "$expected/$name.trace"
  [ -f "$expected/$name.user" ] && compare "$work/demo/USER.DAT" "$expected/$name.user"
  [ -f "$expected/$name.notes" ] && compare "$work/demo/U-NOTES.DAT" "$expected/$name.notes"
  return 0
}

# Every screen of the demo, each reached the way a learner would reach it.
walk main-menu ""
walk about "?"
walk help-menu "F1"
walk help-keys "F1,a"
walk help-keys-page2 "F1,a,PgDn"
walk help-notes "F1,b"
walk help-notes-page2 "F1,b,Enter"
walk help-back "F1,Esc"
walk esc-first-menu "Esc"
walk welcome "a"
walk welcome-page2 "a,PgDn"
walk welcome-jump-words "a,Right"
walk welcome-to-moon "a,Right,a"
walk moon-page2 "b,PgDn"
walk moon-end "b,End"
walk moon-jump-words "b,Right"
walk moon-batch-from-jump "b,Right,b"
walk stars "c"
walk stars-page3 "c,PgDn,PgDn"
walk stars-jump-music "c,Right,c"
walk stars-jump-lesson "c,Right,b"
walk glossary "F3"
walk glossary-from-text "b,F3"
walk quiz "d"
walk quiz-wrong-key "d,z"
walk quiz-esc "d,Esc"
walk quiz-answer-a "d,a"
walk quiz-answer-b "d,B"
walk quiz-answer-c "d,c"
walk quiz-answer-d "d,d"
walk quiz-more "d,b,Right"
walk quiz-more-picture "d,b,Right,a"
walk quiz-more-back "d,b,Right,a,Esc"
walk quiz-more-from-text "a,Right,c,a,Right,a"
walk quiz-done "d,c,x"
walk lesson "e"
walk lesson-page2 "e,PgDn"
walk lesson-no-jump-words "e,Right,F3"
walk lesson-question "e,Esc"
walk lesson-answer "e,Esc,a"
walk lesson-answer-more "e,Esc,a,Right"
walk lesson-answer-more-text "e,Esc,a,Right,a"
walk lesson-end "e,Esc,b,Enter"
walk lesson-by-f4 "F4"
walk music "f"
walk batch "g"
walk shellp "h"
walk shell-screen "i"
walk shell-declined "i,n"
walk shell-visit "i,y"
walk empty-entry "j"
walk help-entry "k"
walk quit-entry "l"
walk notes-window "F8"
walk notes-typed "F8,text:The Moon page is clear.,Enter,text:More on planets please.,Enter"
walk notes-done "F8,text:A note.,Enter*11"
walk notes-in-text "b,PgDn,F8,text:Why 29.5 days?,Enter*11"
walk f9-from-text "b,F9"
walk quit-screen "F10"
walk quit-refused "F10,n"
walk quit-confirmed "F10,y"

# One learner's whole visit, with both logs kept byte for byte.
walk full-visit "a,PgDn,Right,a,PgDn,Esc,d,b,Right,a,Esc,F1,b,F8,text:Clear.,Enter*11,Esc,Esc,e,Esc,a,x,f,g,h,j,F10,y"

# The course checker finds nothing to report on the demo.
status=0
(cd "$work" && "$coursh" --check demo/subject.dat >"$work/check" 2>&1) || status=$?
if [ "$status" -ne 0 ] || grep -q ': error: \|: warning: ' "$work/check"; then
  fail "coursh --check on the demo: status $status"
  cat "$work/check"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "every screen of the demo as expected"
