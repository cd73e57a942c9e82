#!/usr/bin/env bash
# Music with --sound terminal in a real terminal: each note reaches the pane as the terminal's Play
# Sound control, in order, at its note of C5 to C7 (the low and the high note moved into that range
# on their own) and with rests at volume 0; the screen stands still while a tune plays, and a
# screen drawn while background music sends its notes is drawn whole: the pane equals the headless
# screen of the same keys.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_course

e2e_crlf >"$COURSE/main.mnu" <<'END'
MUSIC MENU
Letters choose
A tune
music,tune.mus
Background music
music,back.mus
A page to read
text,page.txt,x
END
e2e_crlf >"$COURSE/tune.mus" <<'END'
T255 L16 O0 C O6 B O4 C# D- MS E P32 ML F
END
e2e_crlf >"$COURSE/back.mus" <<'END'
MB T120 L8 O4 CDEFGAB>C
END
for i in $(seq -w 1 22); do echo "Line $i of a page drawn while the music plays"; done |
  e2e_crlf >"$COURSE/page.txt"

# Waits for the trace to hold that many tones and rests.
wait_entries() { e2e_wait_trace '^(tone|rest) ' "$1" "tones and rests"; }

e2e_start "$COURSE"
e2e_tmux pipe-pane -O -t e2e "cat >'$E2E_DIR/sent'"
e2e_coursh "$COURSE" --sound terminal --trace "$E2E_DIR/trace"
e2e_wait_for "MUSIC MENU"
menu=$(e2e_screen)

# Six notes of T255 L16, 23 units each: 20 of tone and 2 of silence, which round away but for one
# (the 32nds are counted from the start); the staccato E leaves 5, the pause 11 and the legato F
# none. The pipe may lag behind the trace: the controls are waited for.
e2e_keys a
wait_entries 12
[ "$(e2e_screen)" = "$menu" ] || e2e_fail "the screen changed while the tune played"
controls() {
  grep -aoE $'\e\\[[0-9]+;[0-9]+;[0-9]+,~' "$E2E_DIR/sent" | tr -d $'\e'"[,~" |
    awk -F';' '{ printf "%s:%s ", $1, $3 }'
}
want="3:1 3:24 0:0 3:14 3:14 3:17 0:0 0:0 3:18 "
deadline=$((SECONDS + E2E_TIMEOUT))
while [ "$(controls)" != "$want" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep "$E2E_POLL"; done
[ "$(controls)" = "$want" ] || e2e_fail "the terminal was sent the notes $(controls)"

# Background music, legato as the tune left it: its eight notes reach the terminal while the page
# is drawn.
e2e_keys b c
e2e_wait_for "Line 22 of a page"
wait_entries 20
e2e_headless_screen "$COURSE" "$E2E_DIR/headless" "a,b,c"
diff <(e2e_screen | sed 's/ *$//') <(sed 's/ *$//' "$E2E_DIR/headless") >"$E2E_DIR/diff" ||
  { cat "$E2E_DIR/diff" >&2; e2e_fail "the page drawn during the music is not the headless one"; }
[ "$(grep -c $'\a' "$E2E_DIR/sent")" = 0 ] || e2e_fail "music rang the bell"
e2e_keys F10 y
e2e_expect_exit 0
echo "the terminal was sent every note, and the screens stayed whole"
