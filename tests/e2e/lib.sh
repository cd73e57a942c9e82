# The end-to-end harness: the real coursh in a real terminal, a tmux pane of exactly 80x25 on a
# tmux server of its own, driven with tmux key names and read back with capture-pane. Sourced by
# tests/e2e/*_test.sh, which get the coursh binary as $1. Everything is cleaned up on every exit.
#
#   e2e_init "$@"                      the binary, a private server, a scratch directory ($E2E_DIR)
#   e2e_init_terminal                  the server and the directory alone, for a script that
#                                      starts coursh its own way (make run)
#   e2e_demo_copy                      examples/demo copied to $E2E_DIR/demo without its logs
#   e2e_demo_open [ARGS...]            that copy opened in a new pane with ARGS, its trace in
#                                      $E2E_TRACE, once its main menu shows
#   e2e_crlf                           standard input to standard output with CR LF line ends
#   e2e_course                         $COURSE, a course folder whose subject.dat starts main.mnu
#   e2e_log_lines FILE                 FILE without its CRs; fails unless every line ended in CR LF
#   e2e_start [DIR]                    a plain shell in an 80x25 pane, in DIR (default $E2E_DIR)
#   e2e_coursh DIR [ARGS...]           types the coursh command line into that shell and runs it
#   e2e_keys KEY...                    tmux send-keys names: Enter, Escape, F1, Up, C-Left, M-x, a
#   e2e_text TEXT                      sends TEXT literally
#   e2e_screen                         the pane as text, one line a row
#   e2e_wait_for TEXT [SECONDS]        waits until the pane shows TEXT; fails with the pane if not
#   e2e_wait_gone TEXT [SECONDS]       waits until it no longer does
#   e2e_expect_exit STATUS             waits for coursh to end and checks its exit status
#   e2e_resize COLUMNS ROWS            makes the pane that size
#   e2e_paste TEXT                     pastes TEXT as the terminal does (bracketed if asked for)
#   e2e_beeps TRACE                    the number of bells in a --trace file so far
#   e2e_attrs                          the pane's colours, as --attrs writes them
#   e2e_headless_screen DIR FILE KEYS ARGS...  the screen a headless run of KEYS ends on
#   e2e_fail MESSAGE                   fails the test, showing the pane
#   e2e_skip REASON                    ends the test as skipped (status 77), saying why
#
# Polling the pane is the only way to know what a real terminal shows; every wait is bounded.

set -u

E2E_TIMEOUT=${E2E_TIMEOUT:-10}
# The terminal type inside the pane (screen has 8 colours, tmux-256color 256) and its locale.
E2E_TERM=${E2E_TERM:-tmux-256color}
E2E_LANG=${E2E_LANG:-C.UTF-8}
E2E_POLL=0.05

e2e_demo_copy() {
  cp -r "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples/demo" && pwd)" "$E2E_DIR/demo"
  rm -f "$E2E_DIR/demo/USER.DAT" "$E2E_DIR/demo/U-NOTES.DAT"
}

e2e_demo_open() {
  e2e_demo_copy
  E2E_TRACE="$E2E_DIR/trace"
  e2e_start
  e2e_coursh "$E2E_DIR/demo" "$@" --trace "$E2E_TRACE" subject.dat
  e2e_wait_for "THE NIGHT SKY - a short course"
}

e2e_crlf() { sed 's/$/\r/'; }

# The test writes main.mnu and the rest into $COURSE itself.
e2e_course() {
  COURSE="$E2E_DIR/course"
  mkdir -p "$COURSE"
  printf 'start menu main.mnu\r\n' >"$COURSE/subject.dat"
}

# Run as $(e2e_log_lines FILE) || exit 1: a failure inside the substitution ends only its subshell.
e2e_log_lines() {
  local file=$1
  [ -s "$file" ] || e2e_fail "$file is empty or missing"
  [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || e2e_fail "$file ends inside a line"
  tr -d '\r' <"$file"
}

e2e_init() {
  if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PATH-TO-COURSH" >&2
    exit 2
  fi
  E2E_COURSH=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  e2e_init_terminal
}

e2e_init_terminal() {
  if ! command -v tmux >/dev/null 2>&1; then
    echo "$0: tmux is needed for the end-to-end tests" >&2
    exit 1
  fi
  E2E_SERVER="coursh-e2e-$$-${RANDOM}"
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/coursh-e2e.XXXXXX")
  E2E_EXIT_FILE="$E2E_DIR/.exit-status"
  # Every coursh the script starts keeps its state in the scratch directory, never in the
  # tester's home: in the pane under its HOME (see e2e_start), elsewhere in XDG_STATE_HOME.
  export XDG_STATE_HOME="$E2E_DIR/state"
  # The tmux server's socket lives there too, and goes with it: /tmp keeps none of them.
  export TMUX_TMPDIR="$E2E_DIR"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM HUP
  infocmp "$E2E_TERM" >/dev/null 2>&1 || E2E_TERM=screen
  cat >"$E2E_DIR/.tmux.conf" <<EOF
set -g status off
set -g default-terminal $E2E_TERM
set -g history-limit 1000
EOF
}

e2e_cleanup() {
  tmux -L "$E2E_SERVER" kill-server >/dev/null 2>&1 || true
  rm -rf "$E2E_DIR"
}

# The tmux client runs in a UTF-8 locale and a known terminal of its own, whatever the machine's
# TERM and LANG (linux, vt100, C): what the pane shows then reads the same everywhere.
e2e_tmux() {
  LC_ALL=$E2E_LANG TERM=xterm-256color tmux -u -L "$E2E_SERVER" -f "$E2E_DIR/.tmux.conf" "$@"
}

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- the pane:" >&2
  e2e_screen >&2 || true
  echo "---" >&2
  exit 1
}

e2e_skip() {
  echo "SKIP: $*"
  exit 77
}

e2e_start() {
  local dir=${1:-$E2E_DIR}
  e2e_tmux new-session -d -s e2e -x 80 -y 25 -c "$dir" \
    "env -i HOME='$E2E_DIR' PATH='$PATH' TERM=\"\$TERM\" HISTFILE=/dev/null LANG='$E2E_LANG' PS1='e2e\$ ' bash --norc --noprofile" ||
    e2e_fail "tmux would not start"
  e2e_tmux resize-window -t e2e -x 80 -y 25 >/dev/null 2>&1 || true
  e2e_wait_for 'e2e$'
  local size
  size=$(e2e_tmux display-message -p -t e2e '#{pane_width}x#{pane_height}')
  [ "$size" = 80x25 ] || e2e_fail "the pane is $size, not 80x25"
}

# The command is typed into the shell, as a learner would; the shell notes the exit status.
e2e_coursh() {
  local dir=$1
  shift
  rm -f "$E2E_EXIT_FILE"
  local line="cd '$dir' && clear && '$E2E_COURSH'"
  local arg
  for arg in "$@"; do line+=" '$arg'"; done
  line+="; echo \$? >'$E2E_EXIT_FILE'"
  e2e_tmux send-keys -t e2e -l "$line"
  e2e_tmux send-keys -t e2e Enter
}

e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }
e2e_text() { e2e_tmux send-keys -t e2e -l "$1"; }
e2e_screen() { e2e_tmux capture-pane -p -t e2e; }

e2e_wait_for() {
  local text=$1 seconds=${2:-$E2E_TIMEOUT}
  local deadline=$((SECONDS + seconds))
  while ! e2e_screen | grep -qF -- "$text"; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "\"$text\" did not show within ${seconds}s"
    sleep "$E2E_POLL"
  done
}

# The lines of the run's trace that match the extended regular expression REGEX.
e2e_trace_count() { grep -cE -- "$1" "$E2E_DIR/trace" 2>/dev/null || echo 0; }

# Waits until the run's trace holds WANT lines matching REGEX; WHAT names them on failure.
e2e_wait_trace() {
  local regex=$1 want=$2 what=$3 deadline=$((SECONDS + E2E_TIMEOUT))
  while [ "$(e2e_trace_count "$regex")" -lt "$want" ]; do
    [ "$SECONDS" -lt "$deadline" ] ||
      e2e_fail "the trace has $(e2e_trace_count "$regex") of $want $what"
    sleep "$E2E_POLL"
  done
}

# Waits until the pane is the screen in FILE again, row for row; WHAT names the moment on failure.
e2e_wait_screen() {
  local file=$1 what=$2 deadline=$((SECONDS + E2E_TIMEOUT))
  until e2e_screen | diff -q "$file" - >/dev/null; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      e2e_screen | diff "$file" - >&2
      e2e_fail "$what the screen is not whole"
    fi
    sleep "$E2E_POLL"
  done
}

e2e_wait_gone() {
  local text=$1 seconds=${2:-$E2E_TIMEOUT}
  local deadline=$((SECONDS + seconds))
  while e2e_screen | grep -qF -- "$text"; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "\"$text\" still shows after ${seconds}s"
    sleep "$E2E_POLL"
  done
}

e2e_expect_exit() {
  local expected=$1 seconds=${2:-$E2E_TIMEOUT}
  local deadline=$((SECONDS + seconds))
  while [ ! -s "$E2E_EXIT_FILE" ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "coursh did not end within ${seconds}s"
    sleep "$E2E_POLL"
  done
  local status
  status=$(cat "$E2E_EXIT_FILE")
  [ "$status" = "$expected" ] || e2e_fail "coursh ended with status $status, not $expected"
}

# e2e_run_demo COMMAND SECONDS: types COMMAND (a make run of the demo) at the pane's shell, waits
# up to SECONDS for the demo's first menu, leaves it with F10 and y, and expects status 0.
e2e_run_demo() {
  rm -f "$E2E_EXIT_FILE"
  e2e_text "$1; echo \$? >'$E2E_EXIT_FILE'"
  e2e_keys Enter
  e2e_wait_for "THE NIGHT SKY - a short course" "$2"
  e2e_keys F10
  e2e_wait_for "PRESS 'Y' OR 'y' TO QUIT"
  e2e_keys y
  e2e_expect_exit 0 60
}

e2e_resize() { e2e_tmux resize-window -t e2e -x "$1" -y "$2"; }

e2e_paste() {
  e2e_tmux set-buffer -b e2e -- "$1"
  e2e_tmux paste-buffer -p -d -b e2e -t e2e
}

e2e_beeps() { grep -c '^beep' "$1" || true; }

# The attributes of the pane's top left 80x25 cells in the form of --attrs: 25 lines of 80 hex
# pairs, blink*128 + background*16 + foreground in the console's colour numbers.
e2e_attrs() {
  e2e_tmux capture-pane -p -e -N -t e2e | head -25 | LC_ALL=C awk '
    BEGIN {
      split("0 4 2 6 1 5 3 7", console, " ")
      for (i = 0; i < 256; i++) byte[sprintf("%c", i)] = i
    }
    function colour(n) { return console[n % 8 + 1] + (n >= 8 ? 8 : 0) }
    function sgr(list,    p, n, i) {
      n = split(list == "" ? "0" : list, p, ";")
      for (i = 1; i <= n; i++) {
        if (p[i] == 0) { fg = 7; bg = 0; bold = 0; blink = 0 }
        else if (p[i] == 1) bold = 1
        else if (p[i] == 5) blink = 1
        else if (p[i] == 22) bold = 0
        else if (p[i] == 25) blink = 0
        else if (p[i] >= 30 && p[i] <= 37) fg = colour(p[i] - 30)
        else if (p[i] == 39) fg = 7
        else if (p[i] >= 40 && p[i] <= 47) bg = colour(p[i] - 40)
        else if (p[i] == 49) bg = 0
        else if (p[i] >= 90 && p[i] <= 97) fg = colour(p[i] - 90 + 8)
        else if ((p[i] == 38 || p[i] == 48) && p[i + 1] == 5) {
          if (p[i] == 38) fg = colour(p[i + 2]); else bg = colour(p[i + 2]) % 8
          i += 2
        }
      }
    }
    BEGIN { fg = 7; bg = 0; bold = 0; blink = 0 }
    {
      out = ""; cells = 0
      for (at = 1; at <= length($0) && cells < 80; ) {
        c = substr($0, at, 1)
        if (c == "\033" && substr($0, at + 1, 1) == "[") {
          end = at + 2
          while (substr($0, end, 1) ~ /[0-9;]/) end++
          if (substr($0, end, 1) == "m") sgr(substr($0, at + 2, end - at - 2))
          at = end + 1
          continue
        }
        at++
        if (byte[c] >= 128 && byte[c] < 192) continue
        shown = fg < 8 && bold ? fg + 8 : fg
        out = out sprintf("%02x", blink * 128 + bg * 16 + shown); cells++
      }
      while (cells < 80) { out = out sprintf("%02x", bg * 16 + fg); cells++ }
      print out
    }'
}

# Waits until the trace file holds COUNT bells.
e2e_wait_beeps() {
  local trace=$1 count=$2 deadline=$((SECONDS + E2E_TIMEOUT))
  until [ "$(e2e_beeps "$trace")" = "$count" ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the bell rang $(e2e_beeps "$trace") times, not $count"
    sleep "$E2E_POLL"
  done
}

# The screen a headless run of KEYS ends on, in a copy of DIR (so DIR's logs stay as they are):
# its text in FILE, its attributes in FILE.attrs.
e2e_headless_screen() {
  local dir=$1 file=$2 keys=$3 copy
  shift 3
  copy=$(mktemp -d "$E2E_DIR/headless.XXXXXX")
  cp -r "$dir/." "$copy"
  (cd "$copy" && "$E2E_COURSH" --keys "$keys" --screen "$file" --attrs "$file.attrs" "$@" \
     >/dev/null 2>&1) || e2e_fail "the headless run of $keys failed"
  rm -rf "$copy"
}

# After coursh has ended: the alternate screen is off, and the shell echoes and answers as before.
# The pane is cleared first, so that nothing an earlier check left there can pass for the answer.
e2e_expect_normal_shell() {
  [ "$(e2e_tmux display-message -p -t e2e '#{alternate_on}')" = 0 ] ||
    e2e_fail "the alternate screen is still on"
  e2e_text "clear; stty -a | tr ' ' '\n' | grep -x -- '-*echo' | sed 's/^/mo''de: /'"
  e2e_keys Enter
  e2e_wait_for "mode: "
  e2e_screen | grep -qx "mode: echo" || e2e_fail "the terminal does not echo"
  e2e_text 'echo "answer: $((6 * 7))"'
  e2e_keys Enter
  e2e_wait_for "answer: 42"
}

# The process id of coursh in the pane, for signals.
e2e_coursh_pid() {
  local shell
  shell=$(e2e_tmux display-message -p -t e2e '#{pane_pid}')
  pgrep -P "$shell" -x "$(basename "$E2E_COURSH")" | head -1
}
