#!/usr/bin/env bash
# The terminal back end on the descriptions of other terminals, in a real terminal: with TERM
# linux (no alternate screen, 8 colours, clears in its background), vt100 (no colour), screen (8
# colours), tmux-256color (16) and xterm-256color (16, clears in its background), a walk through a menu and a text that scrolls line by line and
# a page leaves the pane showing what a headless run of the same keys ends on, cell for cell, and
# in the same colours; the terminal is handed back as it was. LANG=C shows ASCII alone. A TERM
# that is unset or unknown is refused, saying which, and naming --plain and --keys.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_demo_copy
e2e_start
keys_tmux=(a Down Down Down NPage Down Up)
keys_tokens="a,Down,Down,Down,PgDn,Down,Up"
e2e_headless_screen "$E2E_DIR/demo" "$E2E_DIR/expected.txt" "$keys_tokens" subject.dat

# The keys of the walk, each once the one before has shown.
walk() {
  local key
  e2e_wait_for "THE NIGHT SKY - a short course"
  for key in "${keys_tmux[@]}"; do
    e2e_keys "$key"
    sleep 0.1
  done
}

# Waits until the pane is the expected screen.
expect_screen() {
  local what=$1 deadline=$((SECONDS + E2E_TIMEOUT))
  until e2e_screen | head -25 | diff -q "$E2E_DIR/expected.txt" - >/dev/null; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      e2e_screen | head -25 | diff "$E2E_DIR/expected.txt" - >&2
      e2e_fail "$what: the pane is not the screen of the walk"
    fi
    sleep "$E2E_POLL"
  done
}

leave() {
  e2e_keys F10
  e2e_wait_for "PRESS 'Y'"
  e2e_keys y
  e2e_expect_exit 0
}

for term in tmux-256color xterm-256color screen linux vt100; do
  infocmp "$term" >/dev/null 2>&1 || { echo "no terminfo entry for $term: left out"; continue; }
  rm -f "$E2E_EXIT_FILE" "$E2E_DIR/demo/USER.DAT" "$E2E_DIR/demo/U-NOTES.DAT"
  e2e_text "cd '$E2E_DIR/demo' && clear && TERM=$term '$E2E_COURSH' subject.dat; echo \$? >'$E2E_EXIT_FILE'"
  e2e_keys Enter
  walk
  expect_screen "TERM=$term"
  # Colours where the terminal has them. Where it clears a line in its current background (bce,
  # as linux does), the painter clears blank tails, and tmux keeps cleared cells without a colour
  # that capture-pane could show: there the text alone is compared.
  if [ "$term" != vt100 ] && ! infocmp -1 "$term" | grep -qx $'\tbce,'; then
    e2e_attrs | diff "$E2E_DIR/expected.txt.attrs" - >&2 ||
      e2e_fail "TERM=$term: the pane's colours are not those of the walk"
  fi
  leave
  e2e_expect_normal_shell
done

# LANG=C: the same walk in the ASCII stand-ins of the glyphs, nothing else.
rm -f "$E2E_EXIT_FILE"
e2e_text "cd '$E2E_DIR/demo' && clear && LANG=C LC_ALL=C '$E2E_COURSH' subject.dat; echo \$? >'$E2E_EXIT_FILE'"
e2e_keys Enter
walk
e2e_wait_for "$(sed -n 3p "$E2E_DIR/expected.txt" | LC_ALL=C tr -cd ' -~' | sed 's/^ *//' | cut -c1-20)"
e2e_screen | head -25 | LC_ALL=C grep -q '[^ -~]' && e2e_fail "LANG=C: the pane shows more than ASCII"
leave
e2e_expect_normal_shell

# TERM unset, and a TERM that no description has: refused with the reason, status 1.
for setting in "env -u TERM" "env TERM=nosuchterm"; do
  rm -f "$E2E_EXIT_FILE"
  e2e_text "clear; $setting '$E2E_COURSH' subject.dat 2>'$E2E_DIR/refusal'; echo \$? >'$E2E_EXIT_FILE'"
  e2e_keys Enter
  e2e_expect_exit 1
  case $setting in
    *-u*) reason="cannot open the terminal: TERM is not set" ;;
    *) reason="cannot open the terminal: TERM=nosuchterm is not in the terminal database" ;;
  esac
  grep -qF "coursh: $reason" "$E2E_DIR/refusal" || e2e_fail "$setting: $(cat "$E2E_DIR/refusal")"
  grep -qF -- "--plain" "$E2E_DIR/refusal" && grep -qF -- "--keys" "$E2E_DIR/refusal" ||
    e2e_fail "$setting: the refusal names neither --plain nor --keys"
  e2e_expect_normal_shell
done
echo "PASS"
