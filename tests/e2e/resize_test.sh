#!/usr/bin/env bash
# A pane that is too small and one that changes size, in a real terminal: keys pressed while the
# notice shows ring the bell and do nothing else; after twenty resizes at sizes from a fixed seed,
# with keys between them while the pane is large enough, it shows what a fresh headless run of
# the same keys ends on, cell for cell. F10 at the notice leaves at once, the final dump written.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_demo_open
trace=$E2E_TRACE
e2e_screen >"$E2E_DIR/menu.txt"

# Too small: y, a and Enter each ring the bell, and nothing else happens.
e2e_resize 70 20
e2e_wait_for "Please make the terminal at least 80x25"
e2e_keys y
e2e_keys a
e2e_keys Enter
e2e_wait_beeps "$trace" 3
e2e_resize 80 25
e2e_wait_for "THE NIGHT SKY - a short course"
e2e_wait_gone "Please make the terminal"
e2e_screen | diff "$E2E_DIR/menu.txt" - >&2 || e2e_fail "the menu is not whole again"
[ "$(e2e_beeps "$trace")" = 3 ] || e2e_fail "the bell rang $(e2e_beeps "$trace") times"

# Shrink and grow twenty times; a key (as tmux names it, and as a key token) between resizes.
tmux_keys=(b Up Down Up Down Up NPage Up Down Right Escape Up Down Up Down Up Down Up Down End)
tokens=(b Up Down Up Down Up PgDn Up Down Right Esc Up Down Up Down Up Down Up Down End)
RANDOM=16
script=""
large=0
for i in $(seq 0 19); do
  columns=$((70 + RANDOM % 30))
  rows=$((20 + RANDOM % 10))
  e2e_resize "$columns" "$rows"
  if [ "$columns" -ge 80 ] && [ "$rows" -ge 25 ]; then
    e2e_wait_gone "Please make the terminal"
    e2e_keys "${tmux_keys[$i]}"
    script+="${script:+,}${tokens[$i]}"
    large=$((large + 1))
  else
    e2e_wait_for "it is ${columns}x${rows} now"
  fi
  # The pane settles before the next resize.
  sleep 0.2
done
[ "$large" -ge 5 ] || e2e_fail "only $large of the sizes were large enough: choose another seed"
e2e_resize 80 25
e2e_wait_gone "Please make the terminal"
e2e_headless_screen "$E2E_DIR/demo" "$E2E_DIR/expected.txt" "$script" subject.dat
deadline=$((SECONDS + E2E_TIMEOUT))
until e2e_screen | diff -q "$E2E_DIR/expected.txt" - >/dev/null; do
  if [ "$SECONDS" -ge "$deadline" ]; then
    e2e_screen | diff "$E2E_DIR/expected.txt" - >&2
    e2e_fail "after the resizes the pane is not the screen of \"$script\""
  fi
  sleep "$E2E_POLL"
done
e2e_attrs | diff "$E2E_DIR/expected.txt.attrs" - >&2 ||
  e2e_fail "after the resizes the pane's colours are not those of \"$script\""

# F10 at the notice, which names it, leaves at once as F10 and Y would: status 0, the terminal
# given back, and the final dump written. The log holds no visit of the entries chosen while the
# notice showed.
e2e_resize 70 20
e2e_wait_for "F10 leaves"
e2e_keys F10
e2e_expect_exit 0
e2e_expect_normal_shell
log="$E2E_DIR/demo/USER.DAT"
grep -q "/end dump/" "$log" || e2e_fail "F10 at the notice wrote no final dump"
grep -q "main.mnu" "$log" || e2e_fail "the final dump lost the main menu"
grep -q "welcome.txt" "$log" && e2e_fail "a key pressed under the notice opened a text"
echo "PASS"
