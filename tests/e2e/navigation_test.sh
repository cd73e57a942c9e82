#!/usr/bin/env bash
# Navigation in a real terminal on the small subject of the fixtures: the first menu in colour,
# letters and F2 between menus, Esc back through them, F10 and "y" to end; then the two logs hold
# the start records and the final dump, and a second run appends to both.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

FIXTURE="$(cd "$(dirname "$0")/../fixtures/small" && pwd)"
COURSE="$E2E_DIR/course"
mkdir -p "$COURSE"
cp "$FIXTURE"/* "$COURSE"/

STAMP='[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9]    [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'
RULE56=$(printf '%56s' '' | tr ' ' '-')
RULE80=$(printf '%80s' '' | tr ' ' '>')

# The log as lines without their CR; fails when a line lacks its CR LF.
log_lines() {
  local file=$1
  [ -f "$file" ] || e2e_fail "no $file"
  if LC_ALL=C grep -qv $'\r$' "$file"; then e2e_fail "$file has a line without CR LF"; fi
  tr -d '\r' <"$file"
}

expect_line() {
  local file=$1 number=$2 pattern=$3 line
  line=$(log_lines "$file" | sed -n "${number}p")
  [[ "$line" =~ ^${pattern}$ ]] || e2e_fail "$file line $number is '$line', not /$pattern/"
}

# The subject is named on the command line: its directory becomes the working directory.
run_and_quit() {
  e2e_coursh "$E2E_DIR" course/SUBJECT.DAT
  e2e_wait_for "SMALL SUBJECT - MAIN MENU"
  e2e_wait_for "F1 - HELP ON THIS SUBJECT"
}

quit_now() {
  e2e_keys F10
  e2e_wait_for "YOU HAVE SELECTED 'QUIT THIS PROGRAM'"
  e2e_keys y
  e2e_expect_exit 0
}

e2e_start

run_and_quit
# White on cyan: a cyan background (colour 6) is set somewhere on the first row.
e2e_tmux capture-pane -e -p -t e2e | head -1 | grep -qE $'\e\\[([0-9;]*;)?(46|48;5;6)(;[0-9;]*)?m' ||
  e2e_fail "the menu is not drawn on cyan"

e2e_keys a
e2e_wait_for "THE PLANETS"
e2e_keys F2
e2e_wait_for "SMALL SUBJECT - MAIN MENU"
e2e_keys Escape
e2e_wait_for "THE PLANETS"
e2e_keys Escape
e2e_wait_for "SMALL SUBJECT - MAIN MENU"
quit_now

USER_LOG="$COURSE/USER.DAT"
NOTES_LOG="$COURSE/U-NOTES.DAT"
expect_line "$USER_LOG" 1 "starting      $STAMP"
expect_line "$USER_LOG" 2 "menu          main\\.mnu      "
expect_line "$USER_LOG" 3 "/begin dump/"
# Main, planets, main, planets again, main again, and the entry of quitting, kind before file.
number=4
for file in main planets main planets main main; do
  expect_line "$USER_LOG" "$number" "$RULE56"
  expect_line "$USER_LOG" $((number + 1)) "$STAMP      menu          $file\\.mnu *"
  number=$((number + 2))
done
expect_line "$USER_LOG" "$number" "/end dump/"
[ "$(log_lines "$USER_LOG" | wc -l)" = "$number" ] || e2e_fail "USER.DAT holds more than one run"

expect_line "$NOTES_LOG" 1 "$RULE80"
expect_line "$NOTES_LOG" 2 "NEW START OF APPLICATION - SUBJECT FILE IS course/subject\\.dat"
expect_line "$NOTES_LOG" 3 "starting      $STAMP"
expect_line "$NOTES_LOG" 4 "$RULE80"

# A second run appends to both logs.
first_user=$(cat "$USER_LOG")
first_notes=$(cat "$NOTES_LOG")
run_and_quit
quit_now
[ "$(head -c "${#first_user}" "$USER_LOG")" = "$first_user" ] || e2e_fail "USER.DAT was rewritten"
[ "$(head -c "${#first_notes}" "$NOTES_LOG")" = "$first_notes" ] || e2e_fail "U-NOTES.DAT was rewritten"
expect_line "$USER_LOG" $((number + 1)) "starting      $STAMP"
expect_line "$USER_LOG" $((number + 2)) "menu          main\\.mnu      "
expect_line "$USER_LOG" $((number + 3)) "/begin dump/"
expect_line "$NOTES_LOG" 6 "NEW START OF APPLICATION - SUBJECT FILE IS course/subject\\.dat"
[ "$(log_lines "$NOTES_LOG" | wc -l)" = 8 ] || e2e_fail "U-NOTES.DAT does not hold two banners"

echo "PASS"
