#!/usr/bin/env bash
# SIGTERM, SIGHUP, and SIGINT and SIGQUIT sent with kill, while a command of the course waits for
# input in a real terminal: the signal goes on to the command, and coursh ends the normal way (the final dump written, the terminal
# given back, status 128 and the signal's number) once the command has gone; a command that
# ignores the signal is killed when the grace period is over. Ctrl-Z during a command still
# stops the job and fg resumes it.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_course
# The stubborn command's words are this test's own, so that no other run of it on the machine is
# taken for a command left running here.
STUBBORN="stubborn-$$-waiting"
e2e_crlf >"$COURSE/main.mnu" <<END
COMMAND MAIN MENU
Letters choose
A command that waits
shellp,echo waiting-for-a-line; read line; echo got-\$line >got.txt
A command that will not end
shellp,trap "" TERM HUP; echo $STUBBORN; read line
END

expect_final_dump() {
  local activity
  activity=$(tr -d '\r' <"$COURSE/USER.DAT")
  echo "$activity" | grep -q "^RETURNED FROM" || e2e_fail "SIG$1: the command did not end: $activity"
  [ "$(echo "$activity" | tail -1)" = "/end dump/" ] || e2e_fail "SIG$1: no final dump: $activity"
  echo "$activity" | grep -q "main.mnu" || e2e_fail "SIG$1: the trail is lost: $activity"
}

e2e_start
for signal in TERM HUP INT QUIT; do
  for entry in a b; do
    rm -f "$COURSE/USER.DAT" "$COURSE/U-NOTES.DAT"
    e2e_coursh "$COURSE"
    e2e_wait_for "COMMAND MAIN MENU"
    e2e_keys "$entry"
    if [ "$entry" = a ]; then e2e_wait_for "waiting-for-a-line"; else e2e_wait_for "$STUBBORN"; fi
    kill -s "$signal" "$(e2e_coursh_pid)"
    # A watchdog well past the grace period, not a measurement.
    e2e_expect_exit $((128 + $(kill -l "$signal"))) 15
    e2e_expect_normal_shell
    expect_final_dump "$signal"
    pgrep -f "${STUBBORN%g}[g]" >/dev/null && e2e_fail "SIG$signal: the command was left running"
  done
done

# Ctrl-Z while the command waits: the whole job stops, fg brings the command back to its line.
rm -f "$COURSE/USER.DAT" "$COURSE/U-NOTES.DAT"
e2e_coursh "$COURSE"
e2e_wait_for "COMMAND MAIN MENU"
e2e_keys a
e2e_wait_for "waiting-for-a-line"
e2e_keys C-z
e2e_wait_for "Stopped"
# The shell went on past the stopped job and noted 148; its status now comes after fg.
rm -f "$E2E_EXIT_FILE"
e2e_text "fg; echo \$? >'$E2E_EXIT_FILE'"
e2e_keys Enter
e2e_wait_for "waiting-for-a-line"
e2e_text "sky"
e2e_keys Enter
e2e_wait_for "COMMAND MAIN MENU"
[ "$(cat "$COURSE/got.txt")" = got-sky ] || e2e_fail "the command did not get its line back"
kill -s TERM "$(e2e_coursh_pid)"
e2e_expect_exit 143 15
e2e_expect_normal_shell
echo "PASS"
