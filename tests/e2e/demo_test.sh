#!/usr/bin/env bash
# The whole demo in a real 80x25 terminal, as a learner goes through it: every menu, the texts and
# their pages, jump words, the quiz and its more information, the lesson, the tune, the batch file,
# the shellp entry, the real shell and back, a note with F8, and the quit confirmation; then the
# two logs, which must hold a record of each of those visits.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_demo_copy

# The screen must show every one of these lines.
expect_lines() {
  local line
  for line in "$@"; do e2e_wait_for "$line"; done
}
# ... and none of these.
expect_absent() {
  local line
  for line in "$@"; do
    e2e_screen | grep -qF -- "$line" && e2e_fail "\"$line\" shows where it should not"
  done
  return 0
}
main_menu() {
  expect_lines "THE NIGHT SKY - a short course" " A - Welcome: how this course works" \
    " L - Leave the course at once" "F4 - GUIDED LESSON"
}

e2e_start
e2e_coursh "$E2E_DIR" demo/subject.dat
main_menu
expect_lines "F8 - WRITE A NOTE    F9 - COMMAND SHELL    F10 - QUIT" \
  "Esc - the menu before this one    ? - about coursh"

# The about screen, then back.
e2e_keys '?'
expect_lines "a courseware shell for the text terminal" "version "
e2e_keys x
main_menu

# A text: its pages, its jump words, and a jump to another text.
e2e_keys a
expect_lines "WELCOME TO THE NIGHT SKY" "PRESS --> FOR CURRENT JUMP WORDS"
e2e_keys PageDown
expect_lines "WHAT IS IN THIS COURSE"
expect_absent "WELCOME TO THE NIGHT SKY"
e2e_keys PageUp
expect_lines "WELCOME TO THE NIGHT SKY"
e2e_keys Right
expect_lines "<<<<< JUMP WORDS >>>>>" "A - The Moon and its phases" "E - Help: the keys on each screen" \
  "SELECT LETTER BESIDE JUMP WORD OR 'ESC' TO RETURN"
e2e_keys a
expect_lines "/c9/  THE MOON" "PRESS --> FOR CURRENT JUMP WORDS"
e2e_keys Enter
expect_lines "THE PHASES OF THE MOON" "waxing crescent"
e2e_keys End
expect_lines "ECLIPSES" "bottom of file - press 'ESC' to exit text reader"
e2e_keys Home
expect_lines "THE MOON" "384,400 km"
e2e_keys Escape
main_menu

# Music from the jump words of a text: the box stays while the tune plays, then the page returns.
e2e_keys c
expect_lines "/c9/  STARS" "Proxima Centauri"
e2e_keys Right
expect_lines "C - Listen: a tune for a starry night"
e2e_keys c
e2e_wait_gone "SELECT LETTER BESIDE JUMP WORD" 30
expect_lines "/c9/  STARS" "PRESS --> FOR CURRENT JUMP WORDS"
# F3, bound to the glossary, changes over from a text.
e2e_keys F3
expect_lines "GLOSSARY OF SKY WORDS" "celestial pole"
e2e_keys Escape
main_menu

# The quiz: an answer with more information, and the text it offers.
e2e_keys d
expect_lines "QUIZ: WHY DOES THE MOON HAVE PHASES?" "ENTER YOUR SELECTION"
e2e_keys b
expect_lines "B - RIGHT." "29.5 days" "--> FOR MORE INFORMATION OR 'ESC'"
e2e_keys Right
expect_lines "A - A picture of the phases (then the main menu)" "C - Listen: a tune for a starry night"
e2e_keys a
expect_lines "HOW THE PHASES COME ABOUT" "new Moon  o ---------  E  --------- o  full Moon"
expect_absent "PRESS --> FOR CURRENT JUMP WORDS"
e2e_keys Escape
main_menu

# The guided lesson: a text without jump words, its question, then the main menu.
e2e_keys e
expect_lines "GUIDED LESSON: FINDING NORTH BY THE STARS" "Merak"
expect_absent "PRESS --> FOR CURRENT JUMP WORDS"
e2e_keys F3
expect_lines "GUIDED LESSON: FINDING NORTH BY THE STARS"
e2e_keys PageDown
expect_lines "HOW HIGH IS THE POLE STAR?"
e2e_keys Escape
expect_lines "QUESTION OF THE LESSON: FINDING NORTH" "ENTER YOUR SELECTION"
e2e_keys c
expect_lines "C - NO." "arc to"
e2e_keys Enter
main_menu

# The batch file and the shellp entry run in the normal terminal and wait for Enter.
e2e_keys g
expect_lines "the-night-sky: tonight's Moon" "The Moon is about" "Press Enter to return to the course."
e2e_keys Enter
main_menu
e2e_keys h
expect_lines "polestar.qam" "subject.dat" "press enter to return to the course."
e2e_keys Enter
main_menu

# The real shell through the shell screen, and back with exit.
e2e_keys i
expect_lines "YOU HAVE SELECTED 'SHELL TO DOS'" "PRESS 'y' TO CONTINUE OR ANY OTHER KEY TO RETURN."
e2e_keys n
main_menu
e2e_keys F9
expect_lines "YOU HAVE SELECTED 'SHELL TO DOS'"
e2e_keys y
e2e_text "echo inside-the-\$((6 * 7))-shell"
e2e_keys Enter
expect_lines "inside-the-42-shell"
e2e_text "exit"
e2e_keys Enter
main_menu

# The empty entry and the help menu; Esc steps back; a note with F8 in a text.
e2e_keys j
main_menu
e2e_keys F1
expect_lines "HELP - using coursh" " A - The keys on each screen" " C - Back to the main menu"
e2e_keys a
expect_lines "THE KEYS ON EACH SCREEN"
e2e_keys PageDown
expect_lines "KEYS THAT WORK EVERYWHERE"
e2e_keys Escape
expect_lines "HELP - using coursh"
e2e_keys b
expect_lines "NOTES WITH F8"
e2e_keys F8
expect_lines "<<<<< COMMENTS >>>>>"
e2e_text "The notes page is clear."
for _ in 1 2 3 4 5 6 7 8 9 10 11; do e2e_keys Enter; done
expect_lines "/c9/  NOTES WITH F8"
expect_absent "<<<<< COMMENTS >>>>>"
e2e_keys Escape
expect_lines "HELP - using coursh"
e2e_keys Escape
main_menu

# F10: refused once, then confirmed.
e2e_keys F10
expect_lines "********CAUTION********" "YOU HAVE SELECTED 'QUIT THIS PROGRAM'" "PRESS 'Y' OR 'y' TO QUIT"
e2e_keys n
main_menu
e2e_keys F10
expect_lines "PRESS 'Y' OR 'y' TO QUIT"
e2e_keys y
e2e_expect_exit 0

# The logs hold every visit.
user=$E2E_DIR/demo/USER.DAT
notes=$E2E_DIR/demo/U-NOTES.DAT
[ -f "$user" ] || e2e_fail "no USER.DAT"
[ -f "$notes" ] || e2e_fail "no U-NOTES.DAT"
for record in "starting " "welcome.txt" "moon.txt" "stars.txt" "glossary.txt" "music" "tune.mus" \
  "phases.qam    ANSWER SELECTED = B" "polestar.seq" "polestar.qam  ANSWER SELECTED = C" \
  "END QAMC" "./moon.sh" "RETURN" "SHELL TO EXTERNAL echo; date;" "RETURNED FROM echo; date;" \
  "SHELLOUT AT " "SHELLOUT RETURN AT " "help.mnu" "keys.txt" "notes.txt" "/begin dump/" \
  "/end dump/"; do
  grep -qF -- "$record" "$user" || e2e_fail "USER.DAT holds no \"$record\""
done
for record in "NEW START OF APPLICATION - SUBJECT FILE IS demo/subject.dat" "TEXT.FILE$ = notes.txt" \
  "NOTES WITH F8" "The notes page is clear."; do
  grep -qF -- "$record" "$notes" || e2e_fail "U-NOTES.DAT holds no \"$record\""
done
grep -q $'\r$' "$user" || e2e_fail "USER.DAT lines do not end in CR LF"

echo "PASS"
