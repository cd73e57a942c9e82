#!/usr/bin/env bash
# Screens without colour and without painting, in a real terminal. NO_COLOR: every screen of a
# walk through the demo shows only the grey and white of "monochrome". --plain: the pane's
# scroll-back holds each screen's text once, in order, and not one ESC byte reaches the terminal.
# TERM=dumb: refused with a message that names --plain, and run with it. The jump box, opening,
# writes only its own rows.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_demo_copy

# Headless first: the attributes of each screen of the walk are all 07 or 0F.
walks=("" "a" "a,Right" "b,Right" "c" "d" "d,b" "d,b,Right" "e" "k" "F8" "b,F8" "?" "F10" "F9")
for keys in "${walks[@]}"; do
  copy=$(mktemp -d "$E2E_DIR/headless.XXXXXX")
  cp -r "$E2E_DIR/demo/." "$copy"
  (cd "$copy" && NO_COLOR=1 "$E2E_COURSH" --keys "$keys" --attrs "$E2E_DIR/attrs" subject.dat \
     >/dev/null 2>&1) || e2e_fail "the headless run of \"$keys\" failed"
  colours=$(fold -w 2 "$E2E_DIR/attrs" | grep -vx -e 07 -e 0f | sort -u | tr '\n' ' ')
  [ -z "$colours" ] || e2e_fail "NO_COLOR: the screen of \"$keys\" has the attributes $colours"
  rm -rf "$copy"
done

# Which colours a pane shows, by the SGR parameters of capture-pane -e.
colours_shown() {
  e2e_tmux capture-pane -p -e -t e2e | grep -o $'\e\\[[0-9;]*m' | tr -d $'\e[m' | tr ';' '\n' |
    sort -u | tr '\n' ' '
}

e2e_start
e2e_text "cd '$E2E_DIR/demo' && clear && NO_COLOR=1 '$E2E_COURSH' subject.dat; echo \$? >'$E2E_EXIT_FILE'"
e2e_keys Enter
steps=("THE NIGHT SKY - a short course" "WELCOME TO THE NIGHT SKY" "<<<<< JUMP WORDS >>>>>"
  "/c9/  THE MOON" "COMMENTS")
keys=(a Right a F8 "")
for i in "${!steps[@]}"; do
  e2e_wait_for "${steps[$i]}"
  sleep 0.2
  for parameter in $(colours_shown); do
    case $parameter in
      # Grey or white (bold where the terminal has 8 colours) on black.
      0 | 1 | 37 | 97 | 40 | 39 | 49) ;;
      *) e2e_fail "NO_COLOR: \"${steps[$i]}\" shows colour $parameter" ;;
    esac
  done
  [ -n "${keys[$i]}" ] && e2e_keys "${keys[$i]}"
done
for _ in 1 2 3 4 5 6 7 8 9 10 11; do e2e_keys Enter; done
e2e_wait_gone "COMMENTS"
e2e_keys Escape
e2e_wait_for "THE NIGHT SKY - a short course"
e2e_keys F10
e2e_wait_for "PRESS 'Y' OR 'y' TO QUIT"
e2e_keys y
e2e_expect_exit 0

# TERM=dumb cannot show a screen: refused, the message naming --plain.
rm -f "$E2E_DIR/demo/USER.DAT" "$E2E_DIR/demo/U-NOTES.DAT"
rm -f "$E2E_EXIT_FILE"
e2e_text "clear; TERM=dumb '$E2E_COURSH' subject.dat; echo \$? >'$E2E_EXIT_FILE'"
e2e_keys Enter
e2e_expect_exit 1
e2e_wait_for "--plain"

# --plain on TERM=dumb, every byte kept by script: a walk through a menu, a text of two pages, the
# menu again, another text, and the quit screen.
bytes="$E2E_DIR/bytes"
e2e_tmux clear-history -t e2e
rm -f "$E2E_EXIT_FILE"
e2e_text "clear; TERM=dumb script -qfec \"'$E2E_COURSH' --plain subject.dat\" '$bytes'; echo \$? >'$E2E_EXIT_FILE'"
e2e_keys Enter
screens=("THE NIGHT SKY - a short course" "WELCOME TO THE NIGHT SKY" "WHAT IS IN THIS COURSE"
  "THE NIGHT SKY - a short course" "/c9/  THE MOON" "PRESS 'Y' OR 'y' TO QUIT")
keys=(a NPage Escape b F10 y)
for i in "${!screens[@]}"; do
  e2e_wait_for "${screens[$i]}"
  e2e_keys "${keys[$i]}"
done
e2e_expect_exit 0
e2e_tmux capture-pane -p -S - -E - -t e2e >"$E2E_DIR/scrollback"
# Each screen once, in order: the line numbers of their first lines rise.
last=0
for i in "${!screens[@]}"; do
  at=$(grep -nF -- "${screens[$i]}" "$E2E_DIR/scrollback" | cut -d: -f1 | awk -v after="$last" '$1 > after' | head -1)
  [ -n "$at" ] || e2e_fail "--plain: \"${screens[$i]}\" is not in the scroll-back after line $last"
  last=$at
done
for once in "WELCOME TO THE NIGHT SKY" "/c9/  THE MOON" "PRESS 'Y' OR 'y' TO QUIT"; do
  [ "$(grep -cF -- "$once" "$E2E_DIR/scrollback")" = 1 ] || e2e_fail "--plain: \"$once\" is not there once"
done
[ "$(grep -c "THE NIGHT SKY - a short course" "$E2E_DIR/scrollback")" = 2 ] ||
  e2e_fail "--plain: the main menu, shown twice, is not there twice"
[ -s "$bytes" ] || e2e_fail "script kept no bytes"
if grep -q $'\e' "$bytes"; then e2e_fail "--plain sent an escape sequence"; fi
grep -q "WELCOME TO THE NIGHT SKY" "$bytes" || e2e_fail "script kept other bytes than coursh wrote"

# --plain: the jump words scroll the text up a row as their box opens; only the rows that are new
# are written (the box, its prompt), not the text's rows again where they now stand.
rm -f "$E2E_DIR/demo/USER.DAT" "$E2E_DIR/demo/U-NOTES.DAT" "$E2E_EXIT_FILE"
e2e_text "clear; TERM=dumb script -qfec \"'$E2E_COURSH' --plain subject.dat\" '$bytes'; echo \$? >'$E2E_EXIT_FILE'"
e2e_keys Enter
e2e_wait_for "THE NIGHT SKY - a short course"
e2e_keys a
e2e_wait_for "PRESS --> FOR CURRENT JUMP WORDS"
sleep 0.2
before=$(stat -c %s "$bytes")
e2e_keys Right
e2e_wait_for "SELECT LETTER BESIDE JUMP WORD"
sleep 0.2
tail -c +$((before + 1)) "$bytes" | tr -d '\r' | grep -v '^$' >"$E2E_DIR/box"
grep -qF "JUMP WORDS" "$E2E_DIR/box" || e2e_fail "--plain: the jump box was not written"
grep -qF "A - The Moon and its phases" "$E2E_DIR/box" || e2e_fail "--plain: the jump words were not written"
if grep -qF "You are in the text reader" "$E2E_DIR/box"; then
  e2e_fail "--plain: the text's rows were written again as the box opened: $(cat "$E2E_DIR/box")"
fi
[ "$(wc -l <"$E2E_DIR/box")" -le 8 ] || e2e_fail "--plain: the box wrote $(wc -l <"$E2E_DIR/box") lines"
# Apart, so that the terminal does not send the two as Alt and F10.
e2e_keys Escape
sleep 0.3
e2e_keys F10
e2e_wait_for "PRESS 'Y' OR 'y' TO QUIT"
e2e_keys y
e2e_expect_exit 0
echo "PASS"
