#!/usr/bin/env bash
# --secure in a real terminal: Ctrl-Z rings the bell and SIGTSTP from outside is ignored, so the
# course keeps its terminal; F9 rings the bell and no interpreter starts; the course still ends
# by F10 and "y".
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_demo_open --secure
trace=$E2E_TRACE
e2e_screen >"$E2E_DIR/menu.txt"

e2e_keys C-z
e2e_wait_beeps "$trace" 1
kill -s TSTP "$(e2e_coursh_pid)"
e2e_keys F9
e2e_wait_beeps "$trace" 2
e2e_screen | grep -q "Stopped" && e2e_fail "--secure let the course be stopped"
[ "$(e2e_tmux display-message -p -t e2e '#{alternate_on}')" = 1 ] ||
  e2e_fail "--secure gave the terminal back"
e2e_screen | diff "$E2E_DIR/menu.txt" - >&2 || e2e_fail "Ctrl-Z or F9 changed the menu"
grep -q '^run' "$trace" && e2e_fail "--secure started an interpreter"

e2e_keys F10
e2e_wait_for "PRESS 'Y' OR 'y' TO QUIT"
e2e_keys y
e2e_expect_exit 0
exit 0
