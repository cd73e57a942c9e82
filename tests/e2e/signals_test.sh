#!/usr/bin/env bash
# SIGTERM and SIGHUP in a real terminal, on a menu, in the text reader and halfway through a line
# of the comments window: the program ends with status 0, every record in the channels' buffers
# reaches the logs (the note line being typed among them), and the shell gets its terminal back in
# its normal mode.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_course
e2e_crlf >"$COURSE/main.mnu" <<'END'
SIGNAL MAIN MENU
Letters choose
Read about the sky
text,sky.txt,x
END
for i in $(seq -w 1 30); do echo "Sky line $i"; done | e2e_crlf >"$COURSE/sky.txt"

expect_logs() {
  local place=$1
  local activity notes
  activity=$(e2e_log_lines "$COURSE/USER.DAT") || exit 1
  # The start lines, then the trail entries that were waiting, in a final dump.
  [ "$(echo "$activity" | sed -n 3p)" = "/begin dump/" ] || e2e_fail "USER.DAT: $activity"
  [ "$(echo "$activity" | tail -1)" = "/end dump/" ] || e2e_fail "USER.DAT: $activity"
  echo "$activity" | head -1 | grep -qE '^starting {6}[0-9]{2}-[0-9]{2}-[0-9]{4} {4}[0-9:]{8}$' ||
    e2e_fail "USER.DAT has no start line: $activity"
  [ "$(echo "$activity" | sed -n 2p)" = "menu          main.mnu      " ] ||
    e2e_fail "USER.DAT has no start Action: $activity"
  notes=$(e2e_log_lines "$COURSE/U-NOTES.DAT") || exit 1
  echo "$notes" | grep -qx "NEW START OF APPLICATION - SUBJECT FILE IS SUBJECT.DAT" ||
    e2e_fail "U-NOTES.DAT has no banner: $notes"
  if [ "$place" = comments ]; then
    echo "$notes" | grep -q "^MENU.FILE\$ = main.mnu" || e2e_fail "no note header: $notes"
    echo "$notes" | grep -qx -- "$(printf -- '-%.0s' $(seq 80))" || e2e_fail "no rule: $notes"
    echo "$notes" | grep -qx "the first note" || e2e_fail "the typed line is lost: $notes"
    # The line being typed when the signal came is the learner's too, kept as far as it went.
    [ "$(echo "$notes" | tail -1)" = "half a no" ] || e2e_fail "the line being typed is lost: $notes"
  fi
  return 0
}

e2e_start
for signal in TERM HUP; do
  for place in menu text comments; do
    rm -f "$COURSE/USER.DAT" "$COURSE/U-NOTES.DAT"
    e2e_coursh "$COURSE"
    e2e_wait_for "SIGNAL MAIN MENU"
    case $place in
      text)
        e2e_keys a
        e2e_wait_for "Sky line 01"
        ;;
      comments)
        e2e_keys F8
        e2e_wait_for "COMMENTS"
        e2e_text "the first note"
        e2e_keys Enter
        e2e_text "half a no"
        e2e_wait_for "half a no"
        ;;
    esac
    pid=$(e2e_coursh_pid)
    [ -n "$pid" ] || e2e_fail "no coursh process to signal"
    kill -s "$signal" "$pid"
    e2e_expect_exit $((128 + $(kill -l "$signal")))
    e2e_expect_normal_shell
    expect_logs "$place"
  done
done

echo "PASS"
