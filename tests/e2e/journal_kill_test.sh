#!/usr/bin/env bash
# SIGKILL in a real terminal after three texts and a question: the next run on the log writes the
# trail entries the killed run had waiting, from its journal, as the final dump it would have
# written. The log then reads as that of a run that quit with F10 and Y, but for the times.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

make_course() {
  mkdir -p "$1"
  e2e_crlf >"$1/subject.dat" <<'END'
start menu main.mnu
END
  e2e_crlf >"$1/main.mnu" <<'END'
JOURNAL MAIN MENU
Letters choose
The sky
text,sky.txt
The Moon
text,moon.txt
The Sun
text,sun.txt
A question
qamc,q.qam
END
  for name in sky moon sun; do echo "About the $name" | e2e_crlf >"$1/$name.txt"; done
  e2e_crlf >"$1/q.qam" <<'END'
Is the sky blue?
/answer
Quite right.
/answer
END
}

# Three texts and a question, back at the main menu.
three_texts_and_a_question() {
  e2e_coursh "$1"
  e2e_wait_for "JOURNAL MAIN MENU"
  local key name
  for key in a b c; do
    case $key in a) name=sky ;; b) name=moon ;; c) name=sun ;; esac
    e2e_keys "$key"
    e2e_wait_for "About the $name"
    e2e_keys Escape
    e2e_wait_for "JOURNAL MAIN MENU"
  done
  e2e_keys d
  e2e_wait_for "Is the sky blue?"
  e2e_keys a
  e2e_wait_for "Quite right."
  e2e_keys Escape
  e2e_wait_for "JOURNAL MAIN MENU"
}

# The next run, headless, with the learner's state directory of the pane's runs.
next_run() {
  (cd "$1" && env -u XDG_STATE_HOME HOME="$E2E_DIR" "$E2E_COURSH" --keys '' subject.dat) ||
    e2e_fail "the next run failed"
}

without_times() { sed -E 's/[0-9]{2}-[0-9]{2}-[0-9]{4}/DATE/g; s/[0-9]{2}:[0-9]{2}:[0-9]{2}/TIME/g' "$1"; }

KILLED="$E2E_DIR/killed"
QUIT="$E2E_DIR/quit"
make_course "$KILLED"
make_course "$QUIT"

e2e_start
three_texts_and_a_question "$KILLED"
pid=$(e2e_coursh_pid)
[ -n "$pid" ] || e2e_fail "no coursh process to kill"
kill -s KILL "$pid"
e2e_expect_exit 137
grep -q "/begin dump/" "$KILLED/USER.DAT" && e2e_fail "the entries did not wait: nothing to test"
grep -q '^E' "$E2E_DIR/.local/state/coursh/journal/"* 2>/dev/null ||
  e2e_fail "the killed run left no entries in its journal"

three_texts_and_a_question "$QUIT"
e2e_keys F10
e2e_wait_for "CAUTION"
e2e_keys y
e2e_expect_exit 0

next_run "$KILLED"
next_run "$QUIT"
diff <(without_times "$QUIT/USER.DAT") <(without_times "$KILLED/USER.DAT") >&2 ||
  e2e_fail "the log after the kill is not that of a run that quit"
# Each log keeps its one journal, holding its opening alone: nothing waits, and no run's own
# journal (named with its process id) is left.
journals="$E2E_DIR/.local/state/coursh/journal"
[ -z "$(ls -A "$journals" | grep -- -)" ] || e2e_fail "a run's own journal was left behind"
! grep -l '^[EP]' "$journals"/* >/dev/null 2>&1 || e2e_fail "a journal still holds records"
echo "PASS"
