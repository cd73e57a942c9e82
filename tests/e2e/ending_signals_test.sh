#!/usr/bin/env bash
# Signals in a real terminal that the key wait does not see coming: SIGTERM and SIGHUP while a
# long tune plays stop it at once and end the program the normal way, its logs whole, with the
# status 128 and the signal's number; SIGSEGV and SIGABRT kill the program as ever, but the
# terminal is given back first.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_course
printf 'TUNE MENU\r\n\r\nA long tune\r\nmusic,long.mus\r\n' >"$COURSE/main.mnu"
# Four whole notes at the slowest tempo: half a minute.
printf 'MF T32 L1 C C C C\r\n' >"$COURSE/long.mus"

e2e_start
for signal in TERM HUP; do
  rm -f "$COURSE/USER.DAT" "$COURSE/U-NOTES.DAT"
  e2e_coursh "$COURSE" --sound none
  e2e_wait_for "TUNE MENU"
  e2e_keys a
  # The menu's trail entry for the tune is recorded as it starts; give it that moment.
  sleep 0.5
  kill -s "$signal" "$(e2e_coursh_pid)"
  # Far less than the tune: a watchdog, not a measurement. The status is 128 and the signal's.
  e2e_expect_exit $((128 + $(kill -l "$signal"))) 10
  e2e_expect_normal_shell
  grep -q "long.mus" "$COURSE/USER.DAT" || e2e_fail "SIG$signal: the tune's trail entry is lost"
  grep -q "/end dump/" "$COURSE/USER.DAT" || e2e_fail "SIG$signal: no final dump"
done

# The status is the signal's (a sanitizer build reports the signal and exits with its own).
for signal in SEGV ABRT; do
  e2e_coursh "$COURSE"
  e2e_wait_for "TUNE MENU"
  kill -s "$signal" "$(e2e_coursh_pid)"
  deadline=$((SECONDS + E2E_TIMEOUT))
  until [ -s "$E2E_EXIT_FILE" ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "SIG$signal: coursh did not end"
    sleep "$E2E_POLL"
  done
  [ "$(cat "$E2E_EXIT_FILE")" != 0 ] || e2e_fail "SIG$signal: coursh ended as if all were well"
  e2e_expect_normal_shell
done
echo "PASS"
