#!/usr/bin/env bash
# Suspending, pasting and signals in a real terminal: Ctrl-Z and SIGTSTP stop coursh with the
# terminal handed back, and fg brings the same page back cell for cell, its keys working; a paste
# changes nothing on a menu and is typed in the comments window; SIGUSR1 ends the program the
# normal way, logs whole, and SIGPIPE changes nothing.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_demo_open
trace=$E2E_TRACE
e2e_keys b
e2e_wait_for "/c9/  THE MOON"
e2e_screen >"$E2E_DIR/page.txt"
e2e_attrs >"$E2E_DIR/page.attrs"

# Stopped by Ctrl-Z, then by SIGTSTP from outside; fg gives back the page, and PgDn turns it.
for how in key signal; do
  if [ "$how" = key ]; then
    e2e_keys C-z
  else
    kill -s TSTP "$(e2e_coursh_pid)"
  fi
  e2e_wait_for "Stopped"
  [ "$(e2e_tmux display-message -p -t e2e '#{alternate_on}')" = 0 ] ||
    e2e_fail "stopped by $how, the alternate screen is still on"
  # The shell went on past the stopped job and noted 148; its status now comes after fg.
  rm -f "$E2E_EXIT_FILE"
  e2e_text "fg; echo \$? >'$E2E_EXIT_FILE'"
  e2e_keys Enter
  e2e_wait_for "/c9/  THE MOON"
  e2e_wait_screen "$E2E_DIR/page.txt" "after fg (stopped by $how)"
  e2e_attrs | diff "$E2E_DIR/page.attrs" - >&2 || e2e_fail "after fg (stopped by $how) the colours differ"
done
e2e_keys NPage
e2e_wait_for "THE PHASES OF THE MOON"
e2e_keys Escape
e2e_wait_for "THE NIGHT SKY - a short course"

# A paste of 40 characters on a menu changes nothing; not one bell either.
pasted="dcbadcbadcbadcbadcbadcbadcbadcbadcbadcba"
e2e_screen >"$E2E_DIR/menu.txt"
e2e_paste "$pasted"
e2e_keys '?'
e2e_wait_for "a courseware shell for the text terminal"
e2e_keys x
e2e_wait_for "THE NIGHT SKY - a short course"
e2e_screen | diff "$E2E_DIR/menu.txt" - >&2 || e2e_fail "the paste changed the menu"
[ "$(e2e_beeps "$trace")" = 0 ] || e2e_fail "the paste rang the bell"

# In the comments window the same paste is typed; so is Ctrl-Z.
e2e_keys F8
e2e_wait_for "COMMENTS"
e2e_paste "$pasted"
e2e_wait_for "$pasted"
e2e_keys C-z
e2e_wait_for "$pasted→"
e2e_keys Enter
for _ in 1 2 3 4 5 6 7 8 9 10; do e2e_keys Enter; done
e2e_wait_gone "COMMENTS"

# SIGPIPE from outside changes nothing; SIGUSR1 ends the program the normal way.
pid=$(e2e_coursh_pid)
kill -s PIPE "$pid"
e2e_keys a
e2e_wait_for "WELCOME TO THE NIGHT SKY"
e2e_keys Escape
e2e_wait_for "THE NIGHT SKY - a short course"
kill -s USR1 "$pid"
e2e_expect_exit 138
e2e_expect_normal_shell
user="$E2E_DIR/demo/USER.DAT"
[ "$(tail -c 2 "$user" | od -An -c | tr -d ' ')" = '\r\n' ] || e2e_fail "USER.DAT ends inside a line"
for record in "moon.txt" "welcome.txt" "/end dump/"; do
  grep -qF -- "$record" "$user" || e2e_fail "USER.DAT holds no \"$record\""
done
grep -qxF "$pasted"$'\r' "$E2E_DIR/demo/U-NOTES.DAT" || e2e_fail "the pasted note is not in U-NOTES.DAT"
echo "PASS"
