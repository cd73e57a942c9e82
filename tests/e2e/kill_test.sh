#!/usr/bin/env bash
# SIGKILL, which no program can catch, after a text, a note and an answer in a real terminal: every
# record made before it is already in the logs, whole (only the trail's entries, which wait for
# their dump by design, are not: they are in the journal, which the next run writes into the log,
# as journal_kill_test.sh shows).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_course
e2e_crlf >"$COURSE/main.mnu" <<'END'
KILL MAIN MENU
Letters choose
Read about the sky
text,sky.txt,x
A question
qamc,q.qam
END
for i in $(seq -w 1 30); do echo "Sky line $i"; done | e2e_crlf >"$COURSE/sky.txt"
e2e_crlf >"$COURSE/q.qam" <<'END'
Is the sky blue?
/answer
Quite right.
/answer
END

e2e_start
e2e_coursh "$COURSE"
e2e_wait_for "KILL MAIN MENU"
e2e_keys a
e2e_wait_for "Sky line 01"
e2e_keys F8
e2e_wait_for "COMMENTS"
e2e_text "a note on the sky"
for _ in $(seq 11); do e2e_keys Enter; done
e2e_wait_gone "COMMENTS"
e2e_keys Escape
e2e_wait_for "KILL MAIN MENU"
e2e_keys b
e2e_wait_for "Is the sky blue?"
e2e_keys a
e2e_wait_for "Quite right."
pid=$(e2e_coursh_pid)
[ -n "$pid" ] || e2e_fail "no coursh process to kill"
kill -s KILL "$pid"
e2e_expect_exit 137

activity=$(e2e_log_lines "$COURSE/USER.DAT") || exit 1
expected_activity=$(printf '%s\n' "menu          main.mnu      " "q.qam         ANSWER SELECTED = A")
[ "$(echo "$activity" | wc -l)" = 3 ] || e2e_fail "USER.DAT: $activity"
echo "$activity" | head -1 | grep -qE '^starting {6}[0-9]{2}-[0-9]{2}-[0-9]{4} {4}[0-9:]{8}$' ||
  e2e_fail "USER.DAT has no start line: $activity"
[ "$(echo "$activity" | tail -2)" = "$expected_activity" ] || e2e_fail "USER.DAT: $activity"

# The banner, then the note: its header, the 13 lines copied from the text between two rules
# (line 0 is empty), the typed line and ten empty ones, and the closing rule.
notes=$(e2e_log_lines "$COURSE/U-NOTES.DAT") || exit 1
rule() { printf -- "$1%.0s" $(seq 80); }
[ "$(echo "$notes" | wc -l)" = 32 ] || e2e_fail "U-NOTES.DAT: $notes"
echo "$notes" | sed -n 5p | grep -qE '^TEXT\.FILE\$ = sky\.txt +START: [0-9-]{10} [0-9:]{8}$' ||
  e2e_fail "no note header: $notes"
[ "$(echo "$notes" | sed -n '6p;20p')" = "$(rule -; echo; rule -)" ] || e2e_fail "no rules: $notes"
[ "$(echo "$notes" | sed -n '8p;19p')" = "$(printf 'Sky line 01\nSky line 12')" ] ||
  e2e_fail "the text's lines are not copied: $notes"
[ "$(echo "$notes" | sed -n 21p)" = "a note on the sky" ] || e2e_fail "the typed line is lost: $notes"
[ "$(echo "$notes" | tail -1)" = "$(rule '<')" ] || e2e_fail "the note is not closed: $notes"

echo "PASS"
