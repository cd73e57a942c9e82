#!/usr/bin/env bash
# The coursh benchmark: runs each measurement several times and prints one table, each figure the
# median of its runs with the lowest and highest value. It only reports; nothing here fails on a
# figure, only on a measurement that could not be made.
#
# usage: bench/run_bench.sh BUILD_DIR [FIGURE...]    (every figure by default)
# Figures: replay, long-replay, terminal, scroll, resize, start, text, quit, idle, crowd, music,
# report (and the gradebook of the class of logs), check, book.
# BENCH_RUNS (5), BENCH_TERM_RUNS (7, the figures in a terminal), BENCH_START_RUNS (11),
# BENCH_IDLE_RUNS (3), BENCH_KEYS (100000), BENCH_LONG_KEYS (1000000), BENCH_LEARNERS (200),
# BENCH_MUSIC_NOTES (1000000), BENCH_MUSIC_WAIT (5, the seconds the music figure may take),
# BENCH_REPORT_RUNS (3) and BENCH_REPORT_MB (1000, the size of the large log), BENCH_CHECK_FILES
# (10001) and BENCH_BOOK_FILES (1000, and ten times as many) set the size.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
all_figures="replay long-replay terminal scroll resize start text quit idle crowd music report check book"
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [FIGURE...] ($all_figures)" >&2; exit 2; }
build=$(cd "$1" && pwd)
shift
figures=" ${*:-$all_figures} "
for figure in $figures; do
  case " $all_figures " in
    *" $figure "*) ;;
    *) echo "$0: unknown figure '$figure' ($all_figures)" >&2; exit 2 ;;
  esac
done

runs=${BENCH_RUNS:-5}
term_runs=${BENCH_TERM_RUNS:-7}
start_runs=${BENCH_START_RUNS:-11}
idle_runs=${BENCH_IDLE_RUNS:-3}
keys_wanted=${BENCH_KEYS:-100000}
long_keys_wanted=${BENCH_LONG_KEYS:-1000000}
learners=${BENCH_LEARNERS:-200}
music_notes=${BENCH_MUSIC_NOTES:-1000000}
music_wait=${BENCH_MUSIC_WAIT:-5}
report_runs=${BENCH_REPORT_RUNS:-3}
report_mb=${BENCH_REPORT_MB:-1000}
check_files=${BENCH_CHECK_FILES:-10001}
book_files=${BENCH_BOOK_FILES:-1000}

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

# measure_replay SOURCE KEYS RUNS: the demo's lap replayed until KEYS keys, RUNS times.
measure_replay() {
  local source=$1 keys_wanted=$2 runs=$3
  local demo=$root/examples/demo
  if [ ! -f "$demo/subject.dat" ]; then
    unavailable "$source" "examples/demo is not there"
    return
  fi
  grep -v '^#' "$here/demo_lap.keys" >"$work/lap.keys"
  local per_lap laps keys
  per_lap=$(count_keys "$work/lap.keys")
  laps=$(((keys_wanted + per_lap - 1) / per_lap))
  for ((lap = 0; lap < laps; lap++)); do cat "$work/lap.keys"; done >"$work/replay.keys"
  keys=$((per_lap * laps))
  note "$source: $laps laps of $per_lap keys, $keys keys, $runs runs"
  for ((run = 1; run <= runs; run++)); do
    local dir=$work/replay
    fresh_subject "$demo" "$dir"
    (cd "$dir" && "$timed" -- "$coursh" --keys-file "$work/replay.keys" \
      --clock "2026-01-05 09:00:00" --trace trace.txt --screen screen.txt subject.dat) \
      </dev/null >"$work/timed.txt"
    if ! grep -q '^status 0$' "$work/timed.txt"; then
      unavailable "$source" "coursh ended with $(grep status "$work/timed.txt")"
      return
    fi
    if [ "$run" = 1 ] && ! check_replay "$dir" "$laps"; then
      unavailable "$source" "the replay did not visit what its lap claims"
      return
    fi
    awk -v keys="$keys" '
      $1 == "wall_us" { printf "keys_per_s %.0f\n", keys / ($2 / 1e6) }
      $1 == "cpu_us" { printf "cpu_us_per_key %.3f\n", $2 / keys }
      $1 == "maxrss_kb" { print "maxrss_kb", $2 }' "$work/timed.txt" | record "$source"
  done
  echo "keys $keys" | record "$source"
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

# A fresh copy of the bench subject in DIR ($work/subject), with text.dat beside subject.dat: the
# same settings, but the course starts on the text of 217 lines, as less starts on a file, and
# ends when the learner leaves it, as less ends on "q": a sequence of the text and "quit". (Inside
# a sequence the reader withholds its jump words and function keys, so Esc is the way out.)
bench_subject() {
  local dir=${1:-$work/subject}
  fresh_subject "$here/subject" "$dir"
  sed 's/^start .*/start sequence reading.seq\r/' "$here/subject/subject.dat" >"$dir/text.dat"
  printf 'text,reading.txt,reading.jmp\r\nquit,x,x\r\nmenu,main.mnu\r\n' >"$dir/reading.seq"
}

# The text as less reads it, with the line ends of this platform, in DIR ($work/less).
less_text() {
  local dir=${1:-$work/less}
  mkdir -p "$dir"
  tr -d '\r' <"$here/subject/reading.txt" >"$dir/reading.txt"
}

# have PROGRAM SOURCE...: true when PROGRAM is installed; otherwise each SOURCE is not measured.
have() {
  local program=$1 source
  shift
  command -v "$program" >/dev/null && return 0
  for source in "$@"; do unavailable "$source" "$program is not installed"; done
  return 1
}

# measure_against FIGURE RUNS FILE RIVAL...: coursh opened on FILE of the bench subject
# (subject.dat, its menu, or text.dat, its text) and each RIVAL (less on the same text, dialog on
# the same menu), RUNS times, taking turns so that whatever else the machine does falls on all
# alike. Each one's script is bench/scripts/SOURCE_FIGURE.script, its figures SOURCE_FIGURE.
measure_against() {
  local figure=$1 runs=$2 file=$3 rival
  shift 3
  local rivals=()
  for rival in "$@"; do have "$rival" "${rival}_$figure" && rivals+=("$rival"); done
  note "$figure: coursh${*:+ and $*}, $runs runs each"
  less_text
  make_dialog_command
  local run next
  for ((run = 1; run <= runs; run++)); do
    bench_subject
    drive "coursh_$figure" "coursh_$figure.script" "$work/subject" "$coursh" "$file" || break
    next=()
    for rival in "${rivals[@]}"; do
      case $rival in
        less) drive "less_$figure" "less_$figure.script" "$work/less" less reading.txt ;;
        dialog) drive "dialog_$figure" "dialog_$figure.script" "$work" "${dialog_command[@]}" ;;
      esac && next+=("$rival")
    done
    rivals=("${next[@]}")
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

# The figures in a terminal: a page at a time through the text, a line at a time (the Down arrow
# in coursh, "j" in less), resize storms on the menu and the text, the start to the first menu,
# the start on the text (its first page and the memory held there), and from exec to exit
# (coursh: F10 y or Esc, less: q, dialog: Esc).
measure_terminal() { measure_against term "$term_runs" subject.dat less; }
measure_scroll() { measure_against scroll "$term_runs" text.dat less; }
measure_resize() { measure_against resize "$term_runs" subject.dat less dialog; }
measure_start() { measure_against start "$start_runs" subject.dat dialog; }
measure_text() { measure_against text "$start_runs" text.dat less; }
measure_quit() { measure_against quit "$start_runs" subject.dat less dialog; }

# crowd SOURCE SCRIPT SETUP COMMAND...: LEARNERS copies of COMMAND at once, each in a pty of its
# own and in a directory of its own made by SETUP DIR, all waiting on the first page of the text:
# the PSS they hold together and the CPU ticks they use in 10 s.
crowd() {
  local source=$1 script=$2 setup=$3
  shift 3
  note "crowd: $learners of $source waiting at once"
  local n pids=()
  mkdir -p "$work/crowd"
  for ((n = 1; n <= learners; n++)); do
    "$setup" "$work/crowd/$n"
    (cd "$work/crowd/$n" && "$driver" "$here/scripts/$script" -- "$@" >out.txt 2>err.txt) &
    pids+=($!)
  done
  local failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
  if [ "$failed" -gt 0 ]; then
    unavailable "$source" "$failed of $learners could not be measured: $(head -c 200 "$work"/crowd/*/err.txt | tr '\n' ' ' | head -c 300)"
    rm -rf "$work/crowd"
    return
  fi
  cat "$work"/crowd/*/out.txt | awk -v n="$learners" '
    $1 == "crowd.pss_kb" { pss += $2 } $1 == "crowd.ticks" { ticks += $2 }
    END {
      print "learners", n
      print "pss_kb", pss
      print "pss_per_learner_kb", pss / n
      print "ticks", ticks
      print "per_24gb", int(24 * 1024 * 1024 / (pss / n))
    }' | record "$source"
  rm -rf "$work/crowd"
}

# LEARNERS learners on coursh, each on a copy of the subject opened on the text, then as many less
# on the same text; one crowd after the other, so that neither shares the other's pages.
measure_crowd() {
  crowd crowd coursh_crowd.script bench_subject "$coursh" text.dat
  have less less_crowd && crowd less_crowd less_crowd.script less_text less reading.txt
  return 0
}

measure_idle() {
  note "idle: coursh waiting for a key, $idle_runs runs of 2 x 5 s"
  for ((run = 1; run <= idle_runs; run++)); do
    bench_subject
    drive coursh_idle coursh_idle.script "$work/subject" "$coursh" subject.dat || break
  done
}

# ---------------------------------------------------------------------------------------------
# 6. The teacher's report of large logs and of many logs, against awk over the same bytes.

# timed SOURCE COMMAND...: one run to its end, output thrown away; its wall time in seconds and its
# peak resident set recorded under SOURCE.
timed() {
  local source=$1
  shift
  "$timed" -- "$@" </dev/null >"$work/report.timed" 2>/dev/null || return 1
  grep -q '^status 0$' "$work/report.timed" || return 1
  awk '$1 == "wall_us" { printf "s %.3f\n", $2 / 1e6 } $1 == "maxrss_kb" { print "kb", $2 }' \
    "$work/report.timed" | record "$source"
}

measure_report() {
  local demo=$root/examples/demo dir=$work/report
  if [ ! -f "$demo/subject.dat" ]; then
    unavailable report "examples/demo is not there"
    return
  fi
  # The large log, the logs of the class and room to spare, in kB.
  local free wanted=$((report_mb * 1024 * 2 + 512 * 1024))
  free=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
  if [ "${free:-0}" -lt "$wanted" ]; then
    unavailable report "$((wanted / 1024)) MB of disk wanted under $work, $((free / 1024)) MB free"
    return
  fi
  # One lap of the demo makes a run of a real log; a log of 1 MB holds whole runs of it.
  fresh_subject "$demo" "$dir"
  grep -v '^#' "$here/demo_lap.keys" >"$dir/lap.keys"
  (cd "$dir" && "$coursh" --keys-file lap.keys --clock "2026-12-23 23:30:14" subject.dat) \
    </dev/null >/dev/null
  local run_bytes runs
  run_bytes=$(wc -c <"$dir/USER.DAT")
  runs=$(((1024 * 1024 + run_bytes - 1) / run_bytes))
  for ((i = 0; i < runs; i++)); do cat "$dir/USER.DAT"; done >"$work/one.dat"
  note "report: a log of ${report_mb} MB and ${report_mb} logs of 1 MB ($runs runs each), $report_runs runs"
  for ((i = 0; i < report_mb; i++)); do cat "$work/one.dat"; done >"$work/large.dat"
  mkdir -p "$work/class"
  for ((i = 0; i < report_mb; i++)); do cp "$work/one.dat" "$work/class/learner$i.dat"; done
  # As root each log gets an owner of its own (user numbers, no account needed): a class of
  # report_mb learners for the gradebook's page.
  if [ "$(id -u)" = 0 ]; then
    for ((i = 0; i < report_mb; i++)); do chown $((70000 + i)) "$work/class/learner$i.dat"; done
  fi
  local with_awk=1
  for ((run = 1; run <= report_runs; run++)); do
    local format
    for format in text csv json; do
      timed "report_$format" "$coursh" --report "$work/large.dat" --format "$format" || {
        unavailable report "coursh --report failed on the large log"
        return
      }
    done
    if [ $with_awk = 1 ] && ! timed report_awk awk -f "$here/report_summary.awk" "$work/large.dat"; then
      unavailable report_awk "awk failed"
      with_awk=0
    fi
    timed report_class "$coursh" --report "$work"/class/*.dat --format csv || {
      unavailable report "coursh --report failed on the logs of the class"
      return
    }
    # The gradebook of the same class, and of one of its logs: its memory is the report's and the
    # course's (the checker's walk), and does not grow with the logs.
    timed report_gradebook "$coursh" --report "$work"/class/*.dat --course "$dir/subject.dat" \
      --format csv --table answers || unavailable report_gradebook "coursh --course failed"
    timed report_gradebook_html "$coursh" --report "$work"/class/*.dat --course "$dir/subject.dat" \
      --format html || unavailable report_gradebook_html "coursh --course --format html failed"
    timed report_gradebook_one "$coursh" --report "$work/class/learner0.dat" \
      --course "$dir/subject.dat" --format csv --table answers ||
      unavailable report_gradebook_one "coursh --course failed"
  done
  # The gradebook's page of the class, opened in headless chromium: the teacher's wait.
  if "$coursh" --report "$work"/class/*.dat --course "$dir/subject.dat" --format html \
    >"$work/gradebook.html" 2>/dev/null; then
    # puppeteer-core as make test installs it, in the developers' build.
    COURSH_BROWSER_MODULES=${COURSH_BROWSER_MODULES:-$here/../build/browser/node_modules} \
      node "$here/page_load.cjs" \
      "$work/gradebook.html" 2>"$work/page_load.err" | record report_gradebook_page ||
      unavailable report_gradebook_page "chromium did not open the page: $(head -1 "$work/page_load.err")"
  fi
  rm -rf "$work/large.dat" "$work/class" "$work/one.dat" "$dir" "$work/gradebook.html"
}

# ---------------------------------------------------------------------------------------------
# 7. --check on a course of many files, with its names on disk in lower case and in capitals.

# make_check_course DIR lower|upper: a subject and a chain of menus, each with 15 texts and the
# next menu, FILES files in all; the action lines name every file in lower case, as authors write
# them, and "upper" gives the files capital names on disk, as a course copied from an old disk.
make_check_course() {
  local dir=$1 case=$2 files=${3:-$check_files}
  rm -rf "$dir"
  mkdir -p "$dir"
  awk -v dir="$dir" -v files="$files" -v upper="$([ "$case" = upper ] && echo 1 || echo 0)" '
    function name(n) { return upper ? toupper(n) : n }
    function put(file, text) { printf "%s", text > (dir "/" name(file)); close(dir "/" name(file)) }
    BEGIN {
      menus = int((files - 1) / 16)
      put("subject.dat", "start menu m1.mnu\r\nmenu.notes1\r\nmenu.notes2\r\n")
      made = 1
      for (m = 1; m <= menus; m++) {
        text = "MENU " m "\r\nChoose a letter\r\n"
        for (t = 1; t <= 15 && made + 1 < files; t++) {
          file = "t" m "-" t ".txt"
          put(file, "Text " m "-" t "\r\nA second line.\r\n")
          text = text "Text " t "\r\ntext," file ",x\r\n"
          made++
        }
        if (m < menus) text = text "Next\r\nmenu,m" (m + 1) ".mnu\r\n"
        put("m" m ".mnu", text)
        made++
      }
    }'
}

measure_check() {
  note "check: --check on $check_files files in lower case and in capitals, $runs runs each"
  make_check_course "$work/check-lower" lower
  make_check_course "$work/check-upper" upper
  local case
  for ((run = 1; run <= runs; run++)); do
    for case in lower upper; do
      (cd "$work/check-$case" && "$timed" -- "$coursh" --check subject.dat) </dev/null \
        >"$work/check.txt"
      if ! grep -q '^status 0$' "$work/check.txt"; then
        unavailable "check_$case" "coursh --check ended with $(grep '^status' "$work/check.txt")"
        return
      fi
      awk '$1 == "wall_us" { printf "ms %.1f\n", $2 / 1000 }' "$work/check.txt" | record "check_$case"
    done
  done
}

# ---------------------------------------------------------------------------------------------
# 8. --book, maps drawn by Graphviz and all, on three shapes of course at BENCH_BOOK_FILES files
# and ten times as many: a tree of menus, a chain of texts each leading to the next by its jump
# words, and menus whose texts' jump words cross to the texts of other menus. Each way of these
# is a way the map must show; the time grows linearly with the files whatever their shape.

# make_book_course DIR tree|chain|cross FILES
make_book_course() {
  local dir=$1 shape=$2 files=$3
  rm -rf "$dir"
  mkdir -p "$dir"
  awk -v dir="$dir" -v files="$files" -v shape="$shape" '
    function put(file, text) { printf "%s", text > (dir "/" file); close(dir "/" file) }
    BEGIN {
      srand(1)
      put("subject.dat", "start menu m1.mnu\r\nmenu.notes1\r\nmenu.notes2\r\n")
      if (shape == "chain") {
        links = int((files - 2) / 2)
        put("m1.mnu", "THE CHAIN\r\nChoose a letter\r\nBegin\r\ntext,t1.txt,j1.jmp\r\n")
        for (i = 1; i <= links; i++) {
          put("t" i ".txt", "Text " i "\r\nA second line.\r\n")
          next_one = i < links ? "On\r\ntext,t" (i + 1) ".txt,j" (i + 1) ".jmp\r\n" : ""
          put("j" i ".jmp", next_one "Back\r\nmenu,m1.mnu\r\n")
        }
        exit
      }
      # tree and cross: menus of 11 texts and up to 4 menus below (tree), or a chain of menus of
      # 15 texts each whose jump file names texts of 5 other menus (cross).
      per = shape == "tree" ? 11 : 14
      menus = int((files - 1) / (per + (shape == "cross" ? 2 : 1)))
      for (m = 1; m <= menus; m++) {
        text = "MENU " m "\r\nChoose a letter\r\n"
        jump = shape == "cross" ? "j" m ".jmp" : "x"
        for (t = 1; t <= per; t++) {
          put("t" m "-" t ".txt", "Text " m "-" t "\r\nA second line.\r\n")
          text = text "Text " t "\r\ntext,t" m "-" t ".txt," jump "\r\n"
        }
        if (shape == "tree") {
          for (c = 4 * m - 2; c <= 4 * m + 1 && c <= menus; c++) text = text "Menu " c "\r\nmenu,m" c ".mnu\r\n"
        } else if (m < menus) {
          text = text "Next\r\nmenu,m" (m + 1) ".mnu\r\n"
        }
        put("m" m ".mnu", text)
        if (shape == "cross") {
          words = ""
          for (w = 1; w <= 5; w++) {
            o = int(rand() * menus) + 1
            words = words "Elsewhere " w "\r\ntext,t" o "-" (int(rand() * per) + 1) ".txt,j" o ".jmp\r\n"
          }
          put("j" m ".jmp", words)
        }
      }
    }'
}

measure_book() {
  local small=$book_files large=$((book_files * 10)) shape files
  note "book: --book with its maps on a tree, a chain and a cross-linked course of $small and $large files, $runs runs each"
  if ! command -v dot >/dev/null 2>&1; then
    unavailable book "Graphviz (dot) is not installed"
    return
  fi
  for shape in tree chain cross; do
    make_book_course "$work/book-$shape-small" "$shape" "$small"
    make_book_course "$work/book-$shape-large" "$shape" "$large"
  done
  for ((run = 1; run <= runs; run++)); do
    for shape in tree chain cross; do
      for files in small large; do
        rm -rf "$work/book-out"
        (cd "$work/book-$shape-$files" && "$timed" -- "$coursh" --book subject.dat \
          --output "$work/book-out") </dev/null >"$work/book.txt" 2>"$work/book.err"
        if ! grep -q '^status 0$' "$work/book.txt" || [ -s "$work/book.err" ]; then
          unavailable "book_${shape}_$files" "coursh --book ended with $(grep '^status' "$work/book.txt"): $(head -c 200 "$work/book.err")"
          return
        fi
        awk '$1 == "wall_us" { printf "ms %.1f\n", $2 / 1000 } $1 == "maxrss_kb" { print "kb", $2 }' \
          "$work/book.txt" | record "book_${shape}_$files"
      done
    done
  done
}

# ---------------------------------------------------------------------------------------------
# 9. Headless music: music_notes plays a tune of MUSIC_NOTES notes in a headless coursh, on the
# virtual clock, after checking that its trace holds every note.

# play_tune NOTES: music_notes' "NAME VALUE" lines for a tune of NOTES notes into $work/music.txt,
# or false. It is cut off after three times the wait, which only code far slower than the wait
# reaches (timeout signals the whole process group: music_notes and its coursh).
play_tune() {
  timeout "$((music_wait * 3))" "$build/bench/music_notes" "$coursh" "$1" </dev/null \
    >"$work/music.txt" 2>"$work/music.err" && grep -q '^status 0$' "$work/music.txt"
}

# The whole tune when a sample of 12,000 notes says that it takes at most BENCH_MUSIC_WAIT
# seconds; otherwise the sample's time per note times MUSIC_NOTES, marked as an estimate.
measure_music() {
  local sample=$((music_notes < 12000 ? music_notes : 12000))
  if [ ! -x "$build/bench/music_notes" ]; then
    unavailable music "$build/bench/music_notes is not built"
    return
  fi
  note "music: $sample notes headless, then $music_notes when that takes at most $music_wait s"
  if ! play_tune "$sample"; then
    unavailable music "music_notes failed on $sample notes: $(head -c 200 "$work/music.err")"
    return
  fi
  local guess
  guess=$(awk -v n="$music_notes" '$1 == "ns_per_note" { printf "%.0f", $2 * n / 1e6 }' \
    "$work/music.txt")
  if awk -v g="$guess" -v w="$music_wait" 'BEGIN { exit !(g > w * 1000) }'; then
    note "music: $music_notes notes would take about $guess ms; not played"
    printf 'estimated_ms %s\nfrom_notes %s\n' "$guess" "$sample" | record music
    return
  fi
  for ((run = 1; run <= runs; run++)); do
    if ! play_tune "$music_notes"; then
      unavailable music "music_notes failed on $music_notes notes: $(head -c 200 "$work/music.err")"
      return
    fi
    awk '$1 == "wall_us" { printf "ms %.1f\n", $2 / 1e3 }
      $1 == "cpu_us" { printf "cpu_ms %.1f\n", $2 / 1e3 }' "$work/music.txt" | record music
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

# Today's figures, the medians of this benchmark on main (592af66) on 15 CPUs: the targets of the
# figures that must stay at least as good as they are. CPU is held as a ratio to the program
# beside it, which moves less with the machine than microseconds do, but still moves: a page
# turn's was 0.56, 0.56, 0.64 and 0.61 of less's in four whole runs on the same terminal code,
# so its target is the highest of them. Bytes and memory as they are (the peak RSS moves by about
# 100 kB from run to run: 4,068 to 4,132 kB in four whole runs, the highest taken).
today_page_bytes=955.3
today_page_cpu=0.64
today_resize_menu_bytes=7452
today_resize_text_bytes=7501
today_first_menu_bytes=1153
today_first_menu_kb=4132

# row FIGURE OURS THEIRS RULE TARGET: OURS and THEIRS are result names ("" for none); RULE says how
# the figure meets its target: atleast:N, atmost:N, fewer, half, notslower, ratio:R (at most R
# times THEIRS), zero or none.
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
      atmost:*) verdict=$(awk -v a="$a" -v n="${rule#atmost:}" 'BEGIN { print (a <= n ? "met" : "MISSED") }') ;;
      ratio:*) [ -n "$other" ] && verdict=$(awk -v a="$a" -v b="$b" -v n="${rule#ratio:}" 'BEGIN { print (a <= n * b ? "met" : "MISSED") }') ;;
    esac
  fi
  printf '%-50s %-22s %-22s %-6s %-12s %s\n' "$label" "$(with_spread "$mine")" "$against" "$ratio" "$target" "$verdict"
}

print_table() {
  echo
  echo "coursh benchmark: $(basename "$build") build, $(nproc) CPUs; median (lowest-highest) of the runs"
  printf '%-50s %-22s %-22s %-6s %-12s %s\n' figure coursh against ratio target ""
  case $figures in *" replay "*)
    local keys
    keys=$(summary replay.keys)
    row "1 replay of ${keys%% *} keys, keys per second" replay.keys_per_s "" atleast:100000 ">= 100000"
    row "1 replay, CPU us per key" replay.cpu_us_per_key "" none "-"
    row "1 replay, peak RSS kB" replay.maxrss_kb "" none "-"
    ;;
  esac
  case $figures in *" long-replay "*)
    local long
    long=$(summary long-replay.keys)
    row "1 replay of ${long%% *} keys, peak RSS kB" long-replay.maxrss_kb "" atmost:10240 "< 10240"
    ;;
  esac
  case $figures in *" terminal "*)
    row "2 bytes per page turn (against less)" coursh_term.page.bytes less_term.page.bytes \
      atmost:$today_page_bytes "<= $today_page_bytes"
    row "2 CPU us per page turn (against less)" coursh_term.page.cpu_us less_term.page.cpu_us \
      ratio:$today_page_cpu "<= $today_page_cpu less"
    row "2 bytes per menu change" coursh_term.menu.bytes "" none "-"
    row "2 CPU us per menu change" coursh_term.menu.cpu_us "" none "-"
    row "2 bytes per jump-word box" coursh_term.jump.bytes "" none "-"
    row "2 bytes per page after the box" coursh_term.close.bytes "" none "-"
    row "2 CPU us per key, all keys" coursh_term.all.cpu_us "" none "-"
    ;;
  esac
  case $figures in *" scroll "*)
    row "2 bytes per line scrolled (against less)" coursh_scroll.line.bytes less_scroll.line.bytes \
      ratio:1.1 "<= 1.1 less"
    row "2 CPU us per line scrolled (against less)" coursh_scroll.line.cpu_us less_scroll.line.cpu_us \
      none "-"
    ;;
  esac
  case $figures in *" resize "*)
    row "2 bytes of a resize storm, menu (against dialog)" coursh_resize.menu.bytes \
      dialog_resize.menu.bytes atmost:$today_resize_menu_bytes "<= $today_resize_menu_bytes"
    row "2 bytes of a resize storm, text (against less)" coursh_resize.text.bytes \
      less_resize.text.bytes atmost:$today_resize_text_bytes "<= $today_resize_text_bytes"
    row "2 CPU us of a resize storm, text (against less)" coursh_resize.text.cpu_us \
      less_resize.text.cpu_us none "-"
    ;;
  esac
  case $figures in *" start "*)
    row "3 exec to first menu, ms (against dialog)" coursh_start.start.ms dialog_start.start.ms notslower "<= dialog"
    row "3 bytes of the first menu (against dialog)" coursh_start.start.bytes dialog_start.start.bytes \
      atmost:$today_first_menu_bytes "<= $today_first_menu_bytes"
    row "3 peak RSS at first menu, kB (against dialog)" coursh_start.start.kb dialog_start.start.kb \
      atmost:$today_first_menu_kb "<= $today_first_menu_kb"
    row "3 of it its own memory, kB (against dialog)" coursh_start.start.anon_kb dialog_start.start.anon_kb none "-"
    row "3 PSS at first menu, kB (against dialog)" coursh_start.start.pss_kb dialog_start.start.pss_kb notslower "<= dialog"
    ;;
  esac
  case $figures in *" text "*)
    row "3 start and quit on a text, CPU us (against less)" coursh_text.quit.cpu_us less_text.quit.cpu_us \
      ratio:0.8 "<= 0.8 less"
    row "3 PSS at the text, kB (against less)" coursh_text.text.pss_kb less_text.text.pss_kb ratio:1.2 \
      "<= 1.2 less"
    row "3 of it its own memory, kB (against less)" coursh_text.text.anon_kb less_text.text.anon_kb none "-"
    row "3 peak RSS at the text, kB (against less)" coursh_text.text.kb less_text.text.kb none "-"
    row "3 bytes of the text's first page (against less)" coursh_text.text.bytes less_text.text.bytes none "-"
    row "3 exec to the text's first page, ms (against less)" coursh_text.text.ms less_text.text.ms none "-"
    ;;
  esac
  case $figures in *" quit "*)
    row "3 start and quit, CPU us (against less)" coursh_quit.quit.cpu_us less_quit.quit.cpu_us notslower "<= less"
    row "3 start and quit, CPU us (against dialog)" coursh_quit.quit.cpu_us dialog_quit.quit.cpu_us notslower "<= dialog"
    row "3 start and quit, peak RSS kB (against less)" coursh_quit.quit.maxrss_kb less_quit.quit.maxrss_kb notslower "<= less"
    ;;
  esac
  case $figures in *" crowd "*)
    row "5 learners waiting at once, each on the text" crowd.learners less_crowd.learners none "-"
    row "5 their PSS together, kB (against as many less)" crowd.pss_kb less_crowd.pss_kb ratio:1.2 \
      "<= 1.2 less"
    row "5 PSS per learner, kB (against less)" crowd.pss_per_learner_kb less_crowd.pss_per_learner_kb \
      atmost:5033 "<= 5033"
    row "5 learners in 24 GB at that PSS" crowd.per_24gb less_crowd.per_24gb atleast:5000 ">= 5000"
    row "5 CPU ticks of them all in 10 s (against less)" crowd.ticks less_crowd.ticks zero "0"
    ;;
  esac
  case $figures in *" idle "*)
    row "4 CPU ticks in 5 s waiting on a menu" coursh_idle.menu.ticks "" zero "0"
    row "4 CPU ticks in 5 s waiting in a text" coursh_idle.reader.ticks "" zero "0"
    row "4 bytes written while waiting" coursh_idle.menu.bytes "" none "-"
    ;;
  esac
  case $figures in *" report "*)
    row "6 report of ${report_mb} MB, text, s (against awk)" report_text.s report_awk.s ratio:1.0 "<= 1.0 awk"
    row "6 report of ${report_mb} MB, csv, s (against awk)" report_csv.s report_awk.s ratio:1.3 "<= 1.3 awk"
    row "6 report of ${report_mb} MB, json, s (against awk)" report_json.s report_awk.s ratio:1.3 "<= 1.3 awk"
    row "6 peak RSS, text, kB (against awk)" report_text.kb report_awk.kb atmost:51200 "< 50 MB"
    row "6 peak RSS, csv, kB (against awk)" report_csv.kb report_awk.kb atmost:51200 "< 50 MB"
    row "6 peak RSS, json, kB (against awk)" report_json.kb report_awk.kb atmost:51200 "< 50 MB"
    row "6 ${report_mb} logs of 1 MB, csv, s (against 1 log)" report_class.s report_csv.s ratio:1.25 "linear"
    row "6 ${report_mb} logs of 1 MB, peak RSS, kB" report_class.kb "" atmost:51200 "< 50 MB"
    row "6 gradebook of them, peak RSS, kB (against 1 log)" report_gradebook.kb \
      report_gradebook_one.kb ratio:1.05 "no growth"
    row "6 gradebook of them, peak RSS, kB (against report)" report_gradebook.kb report_class.kb \
      none "-"
    row "6 gradebook page of them, chromium load, s" report_gradebook_page.s "" atmost:2 "<= 2 s"
    ;;
  esac
  case $figures in *" check "*)
    row "7 --check, capital names, ms (against lower)" check_upper.ms check_lower.ms ratio:1.5 "<= 1.5x"
    ;;
  esac
  case $figures in *" book "*)
    for shape in tree chain cross; do
      row "8 --book, $shape of ${book_files} files, ms" "book_${shape}_small.ms" "" none "-"
      row "8 --book, $shape of $((book_files * 10)) files, ms" "book_${shape}_large.ms" "" \
        atmost:10000 "< 10 s"
      row "8 the same, against ${book_files} files" "book_${shape}_large.ms" \
        "book_${shape}_small.ms" ratio:12 "linear"
      row "8 the same, peak RSS kB" "book_${shape}_large.kb" "" none "-"
    done
    ;;
  esac
  case $figures in *" music "*)
    local notes="$music_notes notes"
    [ "$music_notes" = 1000000 ] && notes="10^6 notes"
    if [ -n "$(summary music.estimated_ms)" ]; then
      local from
      from=$(summary music.from_notes)
      row "9 headless music, $notes, ms (est. from ${from%% *})" music.estimated_ms "" atmost:1000 \
        "< 1000"
    else
      row "9 headless music, $notes, ms" music.ms "" atmost:1000 "< 1000"
      row "9 of it CPU time, ms" music.cpu_ms "" none "-"
    fi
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
    replay) measure_replay replay "$keys_wanted" "$runs" ;;
    long-replay) measure_replay long-replay "$long_keys_wanted" 1 ;;
    terminal) measure_terminal ;;
    scroll) measure_scroll ;;
    resize) measure_resize ;;
    start) measure_start ;;
    text) measure_text ;;
    quit) measure_quit ;;
    idle) measure_idle ;;
    crowd) measure_crowd ;;
    report) measure_report ;;
    check) measure_check ;;
    book) measure_book ;;
    music) measure_music ;;
  esac
done
print_table
