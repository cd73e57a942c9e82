#!/usr/bin/env bash
# A stop while a tune plays in a real terminal: Ctrl-Z and SIGTSTP suspend coursh at once, not at
# the tune's end, with the terminal handed back; on fg the menu comes back whole and the tune goes
# on from the note it paused on.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_course
printf 'TUNE MENU\r\n\r\nA long tune\r\nmusic,long.mus\r\n' >"$COURSE/main.mnu"
# Four whole notes at the slowest tempo: half a minute.
printf 'MF T32 L1 C C C C\r\n' >"$COURSE/long.mus"
trace="$E2E_DIR/trace"
wait_tones() { e2e_wait_trace '^tone ' "$1" tones; }

e2e_start
e2e_coursh "$COURSE" --sound none --trace "$trace"
e2e_wait_for "TUNE MENU"
e2e_screen >"$E2E_DIR/menu.txt"
e2e_keys a
wait_tones 1
played=1
for how in key signal; do
  if [ "$how" = key ]; then
    e2e_keys C-z
  else
    kill -s TSTP "$(e2e_coursh_pid)"
  fi
  # Far less than the tune: a watchdog, not a measurement.
  e2e_wait_for "Stopped" 10
  [ "$(e2e_tmux display-message -p -t e2e '#{alternate_on}')" = 0 ] ||
    e2e_fail "stopped by $how during the tune, the alternate screen is still on"
  rm -f "$E2E_EXIT_FILE"
  e2e_text "fg; echo \$? >'$E2E_EXIT_FILE'"
  e2e_keys Enter
  e2e_wait_for "TUNE MENU"
  e2e_wait_screen "$E2E_DIR/menu.txt" "after fg (stopped by $how)"
  # Paused, not stopped: the note cut short plays again.
  played=$((played + 1))
  wait_tones "$played"
done
kill -s TERM "$(e2e_coursh_pid)"
e2e_expect_exit 143 10
e2e_expect_normal_shell

echo "PASS"
