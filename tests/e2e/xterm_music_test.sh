#!/usr/bin/env bash
# Music with --sound terminal in xterm on a virtual X server of its own: the demo's tune is played
# as the terminal's Play Sound controls, and once it has ended the screen is whole. The same walk
# runs twice at once, each in an xterm on its own Xvfb, one with --sound terminal and one with
# --sound none; after the tune, xterm's own text of the screen equals the headless screen of the
# same keys, and the two windows are the same to the pixel.
#
# Keys go in with xdotool; the screen's text comes from xterm's print-immediate (bound to F12,
# written to a file); the pixels from xwd. The end of the tune is an event: a refused key typed
# after the last note rings the bell (a "beep" in the trace) only once the tune is over.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

for tool in Xvfb xterm xdotool xwd; do
  command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed (make test installs it)"
done

e2e_demo_copy

# A session: $E2E_DIR/NAME holds its display number, the pids of its Xvfb and xterm, xterm's log
# of what coursh wrote, the trace, xterm's window and screen dumps.
SESSIONS=(terminal none)
xt_dir() { echo "$E2E_DIR/$1"; }
xt_display() { echo ":$(head -1 "$(xt_dir "$1")/display")"; }
xt_x() {
  local name=$1
  shift
  DISPLAY=$(xt_display "$name") "$@"
}

xt_cleanup() {
  local name dir pid
  for name in "${SESSIONS[@]}"; do
    dir=$(xt_dir "$name")
    for pid in xterm xvfb; do
      [ -s "$dir/$pid.pid" ] && kill "$(cat "$dir/$pid.pid")" 2>/dev/null
    done
  done
  wait 2>/dev/null
  e2e_cleanup
}
trap xt_cleanup EXIT

# Waits up to E2E_TIMEOUT seconds until COMMAND... succeeds; fails with WHAT if it never does.
xt_until() {
  local what=$1 deadline=$((SECONDS + E2E_TIMEOUT))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$what"
    sleep "$E2E_POLL"
  done
}

xt_start() {
  local name=$1 sound=$2 dir
  dir=$(xt_dir "$name")
  mkdir -p "$dir/home"
  cp -r "$E2E_DIR/demo" "$dir/demo"
  # Xvfb takes the lowest free display and writes its number (and a new line) once it listens.
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  echo $! >"$dir/xvfb.pid"
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until [ "$(wc -l <"$dir/display")" = 1 ]; do
    kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null ||
      e2e_skip "Xvfb would not start: $(tail -1 "$dir/xvfb.log")"
    [ "$SECONDS" -lt "$deadline" ] || e2e_skip "Xvfb did not start within ${E2E_TIMEOUT}s"
    sleep "$E2E_POLL"
  done
  # An xterm of 80x25 that reads no resources of the tester's, logs what coursh writes, and
  # writes its screen's text (the screen in use, no colours) to a file when F12 is pressed.
  # shellcheck disable=SC2016 # the inner shell expands its arguments
  env -i HOME="$dir/home" PATH="$PATH" DISPLAY="$(xt_display "$name")" LANG="$E2E_LANG" \
    XDG_STATE_HOME="$dir/state" \
    xterm -geometry 80x25+0+0 -fn fixed -l -lf "$dir/sent" \
    -xrm "XTerm*printFileImmediate: $dir/dump" -xrm 'XTerm*printOptsImmediate: 1' \
    -xrm 'XTerm*printModeImmediate: 0' \
    -xrm 'XTerm.VT100.translations: #override <Key>F12: print-immediate()' \
    -e sh -c 'echo "$WINDOWID" >"$1/window"; cd "$1/demo" && "$2" --sound "$3" --trace "$1/trace" \
      subject.dat; echo $? >"$1/status"' sh "$dir" "$E2E_COURSH" "$sound" 2>"$dir/xterm.log" &
  echo $! >"$dir/xterm.pid"
  deadline=$((SECONDS + E2E_TIMEOUT))
  until [ -s "$dir/window" ]; do
    kill -0 "$(cat "$dir/xterm.pid")" 2>/dev/null ||
      e2e_skip "xterm would not start: $(tail -1 "$dir/xterm.log" 2>/dev/null)"
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "xterm did not start within ${E2E_TIMEOUT}s"
    sleep "$E2E_POLL"
  done
  # No window manager: the keyboard follows the pointer, which rests inside the window.
  xt_x "$name" xdotool mousemove 10 10
}

xt_keys() {
  local name=$1
  shift
  xt_x "$name" xdotool key "$@"
}

# The text xterm shows in session NAME, one line a row.
xt_dump_done() { [ "$(cat "$1"/dump* 2>/dev/null | wc -l)" -ge 25 ]; }
xt_screen() {
  local dir
  dir=$(xt_dir "$1")
  rm -f "$dir"/dump*
  xt_keys "$1" F12
  xt_until "xterm wrote no screen dump" xt_dump_done "$dir"
  cat "$dir"/dump*
}
# What lib.sh waits on and shows when a check fails: the screen of the session at hand.
SESSION=terminal
e2e_screen() { xt_screen "$SESSION"; }

entries() { grep -cE '^(tone|rest) ' "$(xt_dir "$1")/trace" 2>/dev/null; }
has_entries() { [ "$(entries "$1")" = "$2" ]; }
has_beep() { grep -qx beep "$(xt_dir "$1")/trace" 2>/dev/null; }

# The tune's tones and rests, and the screen the walk ends on, from headless runs.
e2e_headless_screen "$E2E_DIR/demo" "$E2E_DIR/headless" "f,z" --trace "$E2E_DIR/tune" subject.dat
tune=$(grep -cE '^(tone|rest) ' "$E2E_DIR/tune")
[ "$tune" -gt 0 ] || e2e_fail "the headless run played no tune"
# Its length in whole seconds, rounded up (400 units a second).
seconds=$(awk '/^(tone|rest) / { units += $NF } END { print int((units + 399) / 400) }' \
  "$E2E_DIR/tune")

for SESSION in "${SESSIONS[@]}"; do xt_start "$SESSION" "$SESSION"; done
for SESSION in "${SESSIONS[@]}"; do
  e2e_wait_for "THE NIGHT SKY - a short course"
  xt_keys "$SESSION" f
done
# Both tunes play at once. A key typed during the last note waits until the tune is over.
for SESSION in "${SESSIONS[@]}"; do
  E2E_TIMEOUT=$((E2E_TIMEOUT + seconds)) xt_until "the trace has $(entries "$SESSION") of $tune \
tones and rests" has_entries "$SESSION" "$tune"
  xt_keys "$SESSION" z
done
for SESSION in "${SESSIONS[@]}"; do
  xt_until "the refused key never rang the bell" has_beep "$SESSION"
done

# xterm was sent the tune as Play Sound controls, and the silent run none.
controls() { grep -aoE $'\e\\[[0-9]+;[0-9]+;[0-9]+,~' "$(xt_dir "$1")/sent" | wc -l; }
[ "$(controls terminal)" -gt 0 ] || e2e_fail "xterm was sent no Play Sound control"
[ "$(controls none)" = 0 ] || e2e_fail "--sound none sent Play Sound controls"

# After the tune: the text of each screen is the headless one (once xterm has read it all).
same_text() {
  diff <(e2e_screen | sed 's/ *$//') <(sed 's/ *$//' "$E2E_DIR/headless") >"$E2E_DIR/diff"
}
for SESSION in "${SESSIONS[@]}"; do
  deadline=$((SECONDS + E2E_TIMEOUT))
  until same_text; do
    [ "$SECONDS" -lt "$deadline" ] ||
      { cat "$E2E_DIR/diff" >&2; e2e_fail "after the tune xterm ($SESSION) shows another screen"; }
    sleep "$E2E_POLL"
  done
done

# And the windows are the same to the pixel. An xwd file is a header of 32-bit big-endian fields,
# a colour map and the rows of pixels; where they differ, the cells are named.
xwd_field() {
  od -An -tu1 -j $(($2 * 4)) -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'
}
shoot() {
  local name=$1
  xt_x "$name" xwd -silent -id "$(cat "$(xt_dir "$name")/window")" -out "$E2E_DIR/$name.xwd"
}
same_pixels() {
  shoot terminal && shoot none && cmp -s "$E2E_DIR/terminal.xwd" "$E2E_DIR/none.xwd"
}
differing_cells() {
  local shot=$E2E_DIR/terminal.xwd
  local start=$(($(xwd_field "$shot" 0) + $(xwd_field "$shot" 19) * 12))
  # The cells are what is left of the window inside a border as wide on each side.
  cmp -l "$shot" "$E2E_DIR/none.xwd" | awk -v start="$start" -v line="$(xwd_field "$shot" 12)" \
    -v pixel="$(($(xwd_field "$shot" 11) / 8))" -v across="$(xwd_field "$shot" 4)" \
    -v down="$(xwd_field "$shot" 5)" '
    BEGIN {
      left = int(across % 80 / 2); width = int(across / 80)
      top = int(down % 25 / 2); height = int(down / 25)
    }
    $1 <= start { header = 1; next }
    {
      at = $1 - 1 - start
      y = int(at / line) - top; x = int(at % line / pixel) - left
      c = y < 0 || x < 0 || y >= 25 * height || x >= 80 * width ? "border" : \
        int(y / height) + 1 "," int(x / width) + 1
      if (!(c in cell)) { cell[c] = 1; cells++; if (cells <= 20) first = first " " c }
    }
    END {
      if (header) print "the xwd headers differ"
      printf "%d cells differ; the first (row,column):%s\n", cells, first
    }'
}
deadline=$((SECONDS + E2E_TIMEOUT))
until same_pixels; do
  [ "$SECONDS" -lt "$deadline" ] || { differing_cells >&2; e2e_fail "after the tune xterm's \
window with --sound terminal differs from the one with none"; }
  sleep "$E2E_POLL"
done

for SESSION in "${SESSIONS[@]}"; do
  xt_keys "$SESSION" F10
  e2e_wait_for "PRESS 'Y' OR 'y' TO QUIT"
  xt_keys "$SESSION" y
  status=$(xt_dir "$SESSION")/status
  xt_until "coursh did not end" test -s "$status"
  [ "$(cat "$status")" = 0 ] || e2e_fail "coursh ended with status $(cat "$status")"
done
echo "xterm took the tune's $(controls terminal) Play Sound controls, and its screen stayed whole"
