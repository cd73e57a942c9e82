# What a teacher might write in awk to summarise an activity log, the measure the report is timed
# against: each run's start, the trail entries by kind, the answers per question and letter, the
# visits outside the program, one line a run.
function flush() {
  if (run) printf "run %d %s %s: %d entries, %d answers, %d visits\n", run, date, time, entries, answers, visits
}
{ sub(/\r$/, "") }
$1 == "starting" { flush(); run++; date = $2; time = $3; entries = answers = visits = 0; next }
/^[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9] / { entries++; kinds[$3]++; next }
/ANSWER SELECTED = / { answers++; picked[$1 " " $NF]++; next }
/^SHELL|^RETURNED FROM / { visits++ }
END { flush() }
