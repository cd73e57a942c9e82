#!/usr/bin/env bash
# The terminal's keys reaching the program in a real terminal: F1 to F4 open the menus bound to
# them, a lone Esc steps back, and the sequences of the cursor, editing and modified function
# keys arrive as one key each: no stray byte of them chooses an entry or rings the bell.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

subject="$E2E_DIR/subject"
mkdir -p "$subject"
crlf() { printf '%s\r\n' "$@"; }
crlf "start menu main.mnu" "f1file menu one.mnu" "f2file menu two.mnu" "f3file menu three.mnu" \
  "f4file menu four.mnu" >"$subject/SUBJECT.DAT"
crlf "HOME OF THE TEST" "of the key test" "First" "menu,one.mnu" "Second" "menu,two.mnu" >"$subject/main.mnu"
for name in one two three four; do
  crlf "MENU ${name^^}" "bound to a function key" >"$subject/$name.mnu"
done
trace="$E2E_DIR/trace.txt"
beeps() { grep -c '^beep' "$trace" || true; }

e2e_start
e2e_coursh "$subject" --trace "$trace"
e2e_wait_for "HOME OF THE TEST"

for key in 1 2 3 4; do
  e2e_keys "F$key"
  e2e_wait_for "MENU $(echo "one two three four" | cut -d' ' -f"$key" | tr a-z A-Z)"
  e2e_keys Escape
  e2e_wait_for "HOME OF THE TEST"
done

# Keys the menu takes without a word; then B, which must find the main menu still in front.
e2e_keys Up Down Left Right Home End PPage NPage IC DC \
  C-Left C-Right C-Home C-End C-PPage C-NPage C-Up \
  S-F1 C-F2 M-F3 F5 F6 F7 F11 F12 S-F12 C-F11 M-F12 M-x M-1 BTab
e2e_keys b
e2e_wait_for "MENU TWO"
[ "$(beeps)" = 0 ] || e2e_fail "a key sequence left stray keys behind (the bell rang $(beeps) times)"

# A key that this menu does not accept still rings it, once.
e2e_keys z
deadline=$((SECONDS + E2E_TIMEOUT))
until [ "$(beeps)" = 1 ]; do
  [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the bell rang $(beeps) times for one key"
  sleep "$E2E_POLL"
done

kill -s TERM "$(e2e_coursh_pid)"
e2e_expect_exit 143
grep -qx end "$trace" || e2e_fail "the trace has no end"
[ "$(beeps)" = 1 ] || e2e_fail "the bell rang $(beeps) times"

echo "PASS"
