#!/usr/bin/env bash
# A text holding terminal escape sequences, in a real terminal: the pane shows what the screen
# model holds, glyph for glyph, and the terminal itself is untouched: its title, its alternate
# screen and every other row stay as they were.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_course
printf 'SAFE MAIN MENU\r\n\r\nA text with escapes\r\ntext,evil.txt,x\r\n' >"$COURSE/main.mnu"
# Clear, home, a title, 8-bit CSI, colours, leaving the alternate screen, a reset, C1 controls.
printf 'Line before\r\nA\033[2J\033[H\033]0;pwned\033\\B\233%s\033[?1049l\177\033c\204\215\220\001\033[6n!\r\nLine after\r\n' \
  '31m' >"$COURSE/evil.txt"

# What the screen model holds after the same keys, from a headless run.
(cd "$COURSE" && "$E2E_COURSH" --keys a --screen "$E2E_DIR/expected.txt" subject.dat) ||
  e2e_fail "the headless run failed"
rm -f "$COURSE/USER.DAT" "$COURSE/U-NOTES.DAT"

e2e_start
title=$(e2e_tmux display-message -p -t e2e '#{pane_title}')
e2e_coursh "$COURSE"
e2e_wait_for "SAFE MAIN MENU"
e2e_keys a
e2e_wait_for "Line after"

e2e_screen >"$E2E_DIR/shown.txt"
diff "$E2E_DIR/expected.txt" "$E2E_DIR/shown.txt" >&2 || e2e_fail "the pane differs from the screen model"
grep -qF "A←[2J←[H←]0;pwned←\\B¢31m←[?1049l⌂←c" "$E2E_DIR/shown.txt" ||
  e2e_fail "the escape bytes do not show as their glyphs"
[ "$(e2e_tmux display-message -p -t e2e '#{pane_title}')" = "$title" ] ||
  e2e_fail "the text changed the terminal's title"
[ "$(e2e_tmux display-message -p -t e2e '#{alternate_on}')" = 1 ] ||
  e2e_fail "the text took the terminal off the alternate screen"

e2e_keys Escape
e2e_wait_for "SAFE MAIN MENU"
e2e_keys F10
e2e_wait_for "Y"
e2e_keys y
e2e_expect_exit 0
echo "PASS"
