#!/usr/bin/env bash
# A learner's walk in a real terminal: from a menu into a text, a page on, its jump words, a
# question answered, a comment with F8, out to the real shell with F9 and back to the same menu,
# an external command that writes a file, and quitting; then both logs, record for record.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

COURSE="$E2E_DIR/course"
mkdir -p "$COURSE"

# Files with CR LF line ends, as authors' files have them.

e2e_crlf >"$COURSE/SUBJECT.DAT" <<'END'
A walk through the viewers
start menu main.mnu
END
e2e_crlf >"$COURSE/MAIN.MNU" <<'END'
WALK MAIN MENU
Letters choose
Read about the moon
text,moon.txt,moon.jmp
Write a file
shellp,echo written >made.txt
END
for i in $(seq -w 1 40); do echo "Moon line $i"; done | e2e_crlf >"$COURSE/MOON.TXT"
e2e_crlf >"$COURSE/MOON.JMP" <<'END'
A question on the moon
qamc,moon.qam
END
e2e_crlf >"$COURSE/MOON.QAM" <<'END'
How long is a day on the moon?
A  About 24 hours
B  About 29.5 days
/answer
No, that is the day of the earth.
/answer
Yes: about 29.5 days of the earth.
/answer
END

first_row() { e2e_screen | head -1; }

e2e_start
e2e_coursh "$COURSE"
e2e_wait_for "WALK MAIN MENU"

# The text, and a page on: the screen starts at line 23.
e2e_keys a
e2e_wait_for "Moon line 01"
e2e_wait_for "PRESS --> FOR CURRENT JUMP WORDS"
e2e_keys NPage
e2e_wait_for "Moon line 40"
[ "$(first_row)" = "Moon line 23" ] || e2e_fail "PgDn did not turn the page"

# Its jump words, and the question they lead to.
e2e_keys Right
e2e_wait_for "JUMP WORDS"
e2e_wait_for "A - A question on the moon"
e2e_keys a
e2e_wait_for "ENTER YOUR SELECTION"
e2e_keys b
e2e_wait_for "Yes: about 29.5 days of the earth."
e2e_keys x
e2e_wait_for "Moon line 40"
[ "$(first_row)" = "Moon line 23" ] || e2e_fail "the text did not come back at its page"

# A comment on the page: F8, one line typed and ten empty ones.
e2e_keys F8
e2e_wait_for "COMMENTS"
e2e_text "the moon is slow"
e2e_keys Enter
for _ in $(seq 10); do e2e_keys Enter; done
e2e_wait_gone "COMMENTS"
e2e_wait_for "PRESS --> FOR CURRENT JUMP WORDS"
e2e_keys Escape
e2e_wait_for "WALK MAIN MENU"

# Out to the real shell and back to the same menu.
e2e_keys F9
e2e_wait_for "YOU HAVE SELECTED 'SHELL TO DOS'"
e2e_keys y
e2e_text 'echo "in the shell $((6 * 7))"'
e2e_keys Enter
e2e_wait_for "in the shell 42"
e2e_text "exit"
e2e_keys Enter
e2e_wait_for "WALK MAIN MENU"
e2e_wait_for "B - Write a file"

# The external command writes its file; the menu is drawn again.
e2e_keys b
deadline=$((SECONDS + E2E_TIMEOUT))
until [ -s "$COURSE/made.txt" ]; do
  [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the external command wrote nothing"
  sleep "$E2E_POLL"
done
e2e_wait_for "WALK MAIN MENU"
[ "$(cat "$COURSE/made.txt")" = written ] || e2e_fail "made.txt holds $(cat "$COURSE/made.txt")"

# Quit.
e2e_keys F10
e2e_wait_for "PRESS 'Y' OR 'y' TO QUIT"
e2e_keys y
e2e_expect_exit 0

# The logs, with every date and time replaced by a mark of the same width.
normalised() {
  sed -E 's/[0-9]{2}-[0-9]{2}-[0-9]{4}/MM-DD-YYYY/g; s/[0-9]{2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/g' "$1"
}
# Items padded to the next print zone of 14 columns, the last one ending the line.
zoned() {
  local line="" item
  while [ $# -gt 1 ]; do
    item=$1
    shift
    line+=$item
    line+=$(printf '%*s' $((14 - ${#line} % 14)) "")
  done
  printf '%s%s\r\n' "$line" "$1"
}
rule() { printf "%${2}s\r\n" "" | tr ' ' "$1"; }
D=MM-DD-YYYY
T=HH:MM:SS
entry() { rule - 56; zoned "$D" "$T" "$@"; }

command="echo written >made.txt"
expected_activity=$(
  zoned "starting " "$D" "$T"
  zoned menu main.mnu ""
  zoned moon.qam "ANSWER SELECTED = B"
  zoned "SHELLOUT AT $D" "$T"
  zoned "SHELLOUT RETURN AT $D" "$T"
  zoned "SHELL TO EXTERNAL $command AT $D" "$T"
  zoned "RETURNED FROM $command AT $D" "$T"
  printf '/begin dump/\r\n'
  entry menu main.mnu ""
  entry text moon.txt moon.jmp
  entry qamc moon.qam ""
  entry qamc "END QAMC" ""
  entry qamc "END QAMC" ""
  printf '/end dump/\r\n'
)
[ "$(normalised "$COURSE/USER.DAT")" = "$expected_activity" ] ||
  e2e_fail "USER.DAT differs:
$(diff <(echo "$expected_activity") <(normalised "$COURSE/USER.DAT") | cat -A)"

expected_notes=$(
  rule '>' 80
  printf 'NEW START OF APPLICATION - SUBJECT FILE IS SUBJECT.DAT\r\n'
  zoned "starting " "$D" "$T"
  rule '>' 80
  zoned "TEXT.FILE\$ = moon.txt" "START: $D $T"
  rule - 80
  for i in $(seq 22 34); do printf 'Moon line %s\r\n' "$i"; done
  rule - 80
  printf 'the moon is slow\r\n'
  for _ in $(seq 10); do printf '\r\n'; done
  rule '<' 80
)
[ "$(normalised "$COURSE/U-NOTES.DAT")" = "$expected_notes" ] ||
  e2e_fail "U-NOTES.DAT differs:
$(diff <(echo "$expected_notes") <(normalised "$COURSE/U-NOTES.DAT") | cat -A)"

echo "PASS"
