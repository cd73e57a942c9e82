#!/usr/bin/env bash
# The coursh benchmark: runs each measurement several times and prints one table, each figure the
# median of its runs with the lowest and highest value. It only reports; nothing here fails on a
# figure, only on a measurement that could not be made.
#
# usage: bench/run_bench.sh BUILD_DIR [replay] [terminal] [start] [idle]    (all four by default)
# BENCH_RUNS (5), BENCH_START_RUNS (11), BENCH_IDLE_RUNS (3) and BENCH_KEYS (100000) set the size.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [replay] [terminal] [start] [idle]" >&2; exit 2; }
build=$(cd "$1" && pwd)
shift
figures=" ${*:-replay terminal start idle} "
for figure in $figures; do
  case $figure in
    replay | terminal | start | idle) ;;
    *) echo "$0: unknown figure '$figure' (replay, terminal, start, idle)" >&2; exit 2 ;;
  esac
done

runs=${BENCH_RUNS:-5}
start_runs=${BENCH_START_RUNS:-11}
idle_runs=${BENCH_IDLE_RUNS:-3}
keys_wanted=${BENCH_KEYS:-100000}

coursh=$build/coursh
driver=$build/bench/pty_driver
timed=$build/bench/run_timed
for tool in "$coursh" "$driver" "$timed"; do
  [ -x "$tool" ] || { echo "$0: $tool is missing; build with -DCOURSH_BENCH=ON" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/coursh-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Every result of every run, one "SOURCE.FIELD VALUE" a line; sources that could not be measured
# are listed in $missing with the reason.
results=$work/results
missing=$work/missing
: >"$results"
: >"$missing"

# The terminal every program is measured on, the same for all of them.
export TERM=xterm-256color LC_ALL=C.UTF-8 LESSHISTFILE=-
# The resume points of the runs stay in the scratch directory, out of the home of whoever measures.
export XDG_STATE_HOME=$work/state
unset LESS LESSOPEN LESSCLOSE LANG LANGUAGE

note() { printf '%s\n' "$*" >&2; }

# record SOURCE: the "FIELD VALUE" lines on standard input become "SOURCE.FIELD VALUE" results.
record() { awk -v source="$1" 'NF == 2 { print source "." $1, $2 }' >>"$results"; }

unavailable() { printf '%s %s\n' "$1" "$2" >>"$missing"; }

is_missing() { grep -q "^$1 " "$missing"; }

# A fresh copy of a subject, so that its logs start empty on every run.
fresh_subject() {
  rm -rf "$2"
  cp -r "$1" "$2"
  rm -f "$2/USER.DAT" "$2/U-NOTES.DAT"
}

# ---------------------------------------------------------------------------------------------
# 1. Headless replay of a long key script through examples/demo.

# The keys of a key script: text:WORDS is a key per character, TOKEN*N is N keys.
count_keys() {
  awk '
    {
      n = split($0, tokens, ",")
      for (i = 1; i <= n; i++) {
        t = tokens[i]
        gsub(/^[ \t\r]+|[ \t\r]+$/, "", t)
        if (t == "") continue
        count = 1
        if (match(t, /.\*[0-9]+$/)) { count = substr(t, RSTART + 2) + 0; t = substr(t, 1, RSTART) }
        if (tolower(substr(t, 1, 5)) == "text:") count *= length(t) - 5
        keys += count
      }
    }
    END { print keys + 0 }' "$1"
}

# check_replay DIR LAPS: the replay in DIR did what the lap claims, LAPS times over, and nothing
# else: no command ran, nothing failed, it ended once, at the end of its keys, on the main menu.
check_replay() {
  local dir=$1 laps=$2 problems=0
  if grep -Eq '^(run|cd|drive|fatal) ' "$dir/trace.txt"; then
    note "replay: the trace shows a command, a change of directory or a fatal error:"
    grep -E '^(run|cd|drive|fatal) ' "$dir/trace.txt" | head -3 >&2
    problems=1
  fi
  if [ "$(grep -c '^end$' "$dir/trace.txt")" != 1 ] || [ "$(tail -n 1 "$dir/trace.txt")" != end ]; then
    note "replay: the trace does not end once, at its end"
    problems=1
  fi
  if ! head -n 1 "$dir/screen.txt" | grep -q 'THE NIGHT SKY'; then
    note "replay: the last screen is not the main menu:"
    head -n 3 "$dir/screen.txt" >&2
    problems=1
  fi
  # The trail goes to USER.DAT in blocks of 32, so up to 31 of the last entries are still held.
  local what name per counted wanted
  while read -r what name per; do
    wanted=$((per * laps))
    case $what in
      trail) counted=$(tr -d '\r' <"$dir/USER.DAT" | awk -v f="$name" '/^[0-9][0-9]-/ && $3 == f' | wc -l) ;;
      bell) counted=$(grep -c '^beep$' "$dir/trace.txt" || true) ;;
      answer) counted=$(tr -d '\r' <"$dir/USER.DAT" |
        awk -v f="${name%%:*}" -v a="${name##*:}" '$1 == f && $2 == "ANSWER" && $5 == a' | wc -l) ;;
      note) counted=$(tr -d '\r' <"$dir/U-NOTES.DAT" | awk -v h="$name" '$1 == h' | wc -l) ;;
      *) note "replay: unknown expectation '$what'"; problems=1; continue ;;
    esac
    local lowest=$wanted
    [ "$what" = trail ] && lowest=$((wanted - 31))
    if [ "$counted" -lt "$lowest" ] || [ "$counted" -gt "$wanted" ]; then
      note "replay: $what $name: $counted, not $wanted"
      problems=1
    fi
  done < <(sed -n 's/^#expect //p' "$here/demo_lap.keys")
  return $problems
}

measure_replay() {
  local demo=$root/examples/demo
  if [ ! -f "$demo/subject.dat" ]; then
    unavailable replay "examples/demo is not there"
    return
  fi
  grep -v '^#' "$here/demo_lap.keys" >"$work/lap.keys"
  local per_lap laps keys
  per_lap=$(count_keys "$work/lap.keys")
  laps=$(((keys_wanted + per_lap - 1) / per_lap))
  for ((lap = 0; lap < laps; lap++)); do cat "$work/lap.keys"; done >"$work/replay.keys"
  keys=$((per_lap * laps))
  note "replay: $laps laps of $per_lap keys, $keys keys, $runs runs"
  for ((run = 1; run <= runs; run++)); do
    local dir=$work/replay
    fresh_subject "$demo" "$dir"
    (cd "$dir" && "$timed" -- "$coursh" --keys-file "$work/replay.keys" \
      --clock "2026-01-05 09:00:00" --trace trace.txt --screen screen.txt subject.dat) \
      </dev/null >"$work/timed.txt"
    if ! grep -q '^status 0$' "$work/timed.txt"; then
      unavailable replay "coursh ended with $(grep status "$work/timed.txt")"
      return
    fi
    if [ "$run" = 1 ] && ! check_replay "$dir" "$laps"; then
      unavailable replay "the replay did not visit what its lap claims"
      return
    fi
    awk -v keys="$keys" '
      $1 == "wall_us" { printf "keys_per_s %.0f\n", keys / ($2 / 1e6) }
      $1 == "cpu_us" { printf "cpu_us_per_key %.3f\n", $2 / keys }
      $1 == "maxrss_kb" { print "maxrss_kb", $2 }' "$work/timed.txt" | record replay
  done
  echo "keys $keys" | record replay
}

# ---------------------------------------------------------------------------------------------
# 2, 3 and 4: in a pseudo-terminal of 80x25.

# drive SOURCE SCRIPT DIR COMMAND...: one run of the driver in DIR, its figures recorded under
# SOURCE; false (and SOURCE marked unavailable) when the run could not be made.
drive() {
  local source=$1 script=$2 dir=$3
  shift 3
  if ! (cd "$dir" && "$driver" "$here/scripts/$script" -- "$@") >"$work/driven.txt" 2>"$work/driver.err"; then
    local reason
    reason=$(head -c 300 "$work/driver.err" | tr '\n' ' ')
    case $reason in
      *"cannot open the terminal"*) reason="this coursh has no terminal back end" ;;
    esac
    unavailable "$source" "$reason"
    return 1
  fi
  record "$source" <"$work/driven.txt"
}

bench_subject() {
  fresh_subject "$here/subject" "$work/subject"
}

measure_terminal() {
  note "terminal: coursh and less, $runs runs each"
  local with_less=1
  if ! command -v less >/dev/null; then
    unavailable less_term "less is not installed"
    with_less=0
  fi
  # less reads the same lines with the line ends of this platform.
  mkdir -p "$work/less"
  tr -d '\r' <"$here/subject/reading.txt" >"$work/less/reading.txt"
  # Turn about, so that whatever else the machine does falls on both alike.
  for ((run = 1; run <= runs; run++)); do
    bench_subject
    drive coursh_term coursh_keys.script "$work/subject" "$coursh" subject.dat || break
    [ $with_less = 1 ] && { drive less_term less_keys.script "$work/less" less reading.txt || with_less=0; }
  done
}

# dialog --menu with the twelve entries of the bench subject's main menu, into dialog_command.
dialog_command=()
make_dialog_command() {
  local items=() letter=A label
  while IFS= read -r label; do
    items+=("$letter" "$label")
    letter=$(echo "$letter" | tr 'A-O' 'B-P')
  done < <(tr -d '\r' <"$here/subject/main.mnu" | awk 'NR > 2 && NR % 2 == 1')
  dialog_command=(dialog --title "THE NIGHT SKY - a short course" --menu
    "Press the letter of an entry." 25 80 $((${#items[@]} / 2)) "${items[@]}")
}

measure_start() {
  note "start: coursh and dialog --menu, $start_runs runs each"
  local with_dialog=1
  if ! command -v dialog >/dev/null; then
    unavailable dialog_start "dialog is not installed"
    with_dialog=0
  fi
  make_dialog_command
  for ((run = 1; run <= start_runs; run++)); do
    bench_subject
    drive coursh_start coursh_start.script "$work/subject" "$coursh" subject.dat || break
    if [ $with_dialog = 1 ]; then
      drive dialog_start dialog_start.script "$work" "${dialog_command[@]}" || with_dialog=0
    fi
  done
}

measure_idle() {
  note "idle: coursh waiting for a key, $idle_runs runs of 2 x 5 s"
  for ((run = 1; run <= idle_runs; run++)); do
    bench_subject
    drive coursh_idle coursh_idle.script "$work/subject" "$coursh" subject.dat || break
  done
}

# ---------------------------------------------------------------------------------------------
# The table.

# summary NAME: "median lowest highest" of a result, nothing when there is none.
summary() {
  awk -v name="$1" '$1 == name { v[++n] = $2 }
    END {
      if (n == 0) exit
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      print median, v[1], v[n]
    }' "$results"
}

# A number as the table shows it: whole above 100, one decimal below.
shown() { awk -v x="$1" 'BEGIN { if (x >= 100 || x == int(x)) printf "%.0f", x; else printf "%.1f", x }'; }

with_spread() {
  [ -n "$1" ] || { echo "n/a"; return; }
  set -- $1
  echo "$(shown "$1") ($(shown "$2")-$(shown "$3"))"
}

# row FIGURE OURS THEIRS RULE TARGET: OURS and THEIRS are result names ("" for none); RULE says how
# the figure meets its target: atleast:N, fewer, half, notslower, zero or none.
row() {
  local label=$1 ours=$2 theirs=$3 rule=$4 target=$5
  local mine="" other="" ratio="-" verdict="-" a b
  mine=$(summary "$ours")
  [ -n "$theirs" ] && other=$(summary "$theirs")
  local against="-"
  if [ -n "$theirs" ]; then
    against=$(with_spread "$other")
    if [ -z "$other" ]; then
      local why
      why=$(awk -v s="${theirs%%.*}" '$1 == s { $1 = ""; print substr($0, 2); exit }' "$missing")
      [ -n "$why" ] && against="n/a: $why"
    fi
  fi
  if [ -n "$mine" ]; then
    a=${mine%% *}
    if [ -n "$other" ]; then
      b=${other%% *}
      ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { if (b == 0) print "-"; else printf "%.2f", a / b }')
    fi
    case $rule in
      atleast:*) verdict=$(awk -v a="$a" -v n="${rule#atleast:}" 'BEGIN { print (a >= n ? "met" : "MISSED") }') ;;
      fewer) [ -n "$other" ] && verdict=$(awk -v a="$a" -v b="$b" 'BEGIN { print (a < b ? "met" : "MISSED") }') ;;
      half) [ -n "$other" ] && verdict=$(awk -v a="$a" -v b="$b" 'BEGIN { print (a <= b / 2 ? "met" : "MISSED") }') ;;
      notslower) [ -n "$other" ] && verdict=$(awk -v a="$a" -v b="$b" 'BEGIN { print (a <= b ? "met" : "MISSED") }') ;;
      zero) verdict=$(awk -v a="$a" 'BEGIN { print (a == 0 ? "met" : "MISSED") }') ;;
    esac
  fi
  printf '%-46s %-22s %-22s %-6s %-10s %s\n' "$label" "$(with_spread "$mine")" "$against" "$ratio" "$target" "$verdict"
}

print_table() {
  echo
  echo "coursh benchmark: $(basename "$build") build, $(nproc) CPUs; median (lowest-highest) of the runs"
  printf '%-46s %-22s %-22s %-6s %-10s %s\n' figure coursh against ratio target ""
  case $figures in *" replay "*)
    local keys
    keys=$(summary replay.keys)
    row "1 replay of ${keys%% *} keys, keys per second" replay.keys_per_s "" atleast:100000 ">= 100000"
    row "1 replay, CPU us per key" replay.cpu_us_per_key "" none "-"
    row "1 replay, peak RSS kB" replay.maxrss_kb "" none "-"
    ;;
  esac
  case $figures in *" terminal "*)
    row "2 bytes per page turn (against less)" coursh_term.page.bytes less_term.page.bytes fewer "< less"
    row "2 CPU us per page turn (against less)" coursh_term.page.cpu_us less_term.page.cpu_us half "<= less/2"
    row "2 bytes per menu change" coursh_term.menu.bytes "" none "-"
    row "2 CPU us per menu change" coursh_term.menu.cpu_us "" none "-"
    row "2 bytes per jump-word box" coursh_term.jump.bytes "" none "-"
    row "2 bytes per page after the box" coursh_term.close.bytes "" none "-"
    row "2 CPU us per key, all keys" coursh_term.all.cpu_us "" none "-"
    ;;
  esac
  case $figures in *" start "*)
    row "3 exec to first menu, ms (against dialog)" coursh_start.start.ms dialog_start.start.ms notslower "<= dialog"
    row "3 peak RSS at first menu, kB (against dialog)" coursh_start.start.kb dialog_start.start.kb notslower "<= dialog"
    row "3 of it its own memory, kB (against dialog)" coursh_start.start.anon_kb dialog_start.start.anon_kb none "-"
    ;;
  esac
  case $figures in *" idle "*)
    row "4 CPU ticks in 5 s waiting on a menu" coursh_idle.menu.ticks "" zero "0"
    row "4 CPU ticks in 5 s waiting in a text" coursh_idle.reader.ticks "" zero "0"
    row "4 bytes written while waiting" coursh_idle.menu.bytes "" none "-"
    ;;
  esac
  if [ -s "$missing" ]; then
    echo
    echo "not measured:"
    sed 's/^\([^ ]*\) /  \1: /' "$missing"
  fi
}

for figure in $figures; do
  case $figure in
    replay) measure_replay ;;
    terminal) measure_terminal ;;
    start) measure_start ;;
    idle) measure_idle ;;
  esac
done
print_table
