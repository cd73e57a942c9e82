#!/usr/bin/env bash
# The terminal back end in a real terminal: the fatal error display of a missing subject file,
# the notice while the pane is too small and the repaint after it, and a terminal handed back in
# its normal mode after a key and after SIGTERM or SIGHUP, one line on standard error naming what
# failed, status 1; a subject path whose directory is missing likewise.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start

# No SUBJECT.DAT in the directory: the fatal error display, on the alternate screen.
e2e_coursh "$E2E_DIR"
e2e_wait_for "File not found in module COURSH"
e2e_wait_for "Hit any key to return to system"
[ "$(e2e_tmux display-message -p -t e2e '#{alternate_on}')" = 1 ] ||
  e2e_fail "coursh does not use the alternate screen"

# Too small: only the notice. Back to 80x25: the screen as it was.
e2e_resize 60 20
e2e_wait_for "Please make the terminal at least 80x25"
e2e_wait_gone "Hit any key"
e2e_resize 80 25
e2e_wait_for "Hit any key to return to system"
e2e_wait_gone "Please make the terminal"
e2e_screen | grep -qF "File not found in module COURSH" || e2e_fail "not repainted whole"

# A key ends it with status 1; on the normal screen one line on standard error names the file, as
# every Unix tool does, and the shell works as before.
e2e_keys x
e2e_expect_exit 1
e2e_wait_for "coursh: SUBJECT.DAT: File not found"
e2e_screen | grep -q "in module COURSH" && e2e_fail "the display's text is on the normal screen"
e2e_expect_normal_shell

# A signal while a key is awaited ends the program the normal way; the failure is what it reports.
for signal in TERM HUP; do
  e2e_coursh "$E2E_DIR"
  e2e_wait_for "Hit any key to return to system"
  pid=$(e2e_coursh_pid)
  [ -n "$pid" ] || e2e_fail "no coursh process to signal"
  kill -s "$signal" "$pid"
  e2e_expect_exit 1
  e2e_wait_for "coursh: SUBJECT.DAT: File not found"
  e2e_expect_normal_shell
done

# A wrong path: the display says "Path not found", the line names the path as it was given.
e2e_coursh "$E2E_DIR" nowhere/subject.dat
e2e_wait_for "Path not found in module COURSH"
e2e_keys x
e2e_expect_exit 1
e2e_wait_for "coursh: nowhere/subject.dat: Path not found"
e2e_expect_normal_shell

echo "PASS"
