#!/usr/bin/env bash
# A class on one machine, as the README sets it up: three learner accounts each run the installed
# demo headless with COURSH_LOG_DIR=<class>/%u, two of them at the same time, into a class
# directory of the class's group (setgid, sticky) with a default ACL for the teacher. The class
# report names each run's learner and no run mixes two; a classmate can neither read nor append
# to another's log; the teacher, who is not root, reads all three and gets their gradebook. Then
# one shared log that two runs write at once (one held open in a terminal) is flagged as mixed.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

learners=(cgalice cgbob cgcarol)
teacher=cgteach
group=cgclass
made_accounts=()

remove_accounts() {
  for account in "${made_accounts[@]}"; do userdel "$account" >/dev/null 2>&1; done
  [ "${made_group:-}" = 1 ] && groupdel "$group" >/dev/null 2>&1
  e2e_cleanup
}

[ "$(id -u)" = 0 ] || e2e_skip "learner accounts can be made by root only"
for tool in useradd userdel groupadd groupdel setpriv setfacl getfacl; do
  command -v "$tool" >/dev/null || e2e_skip "no $tool here (the passwd and acl packages)"
done
for account in "${learners[@]}" "$teacher"; do
  id "$account" >/dev/null 2>&1 && e2e_skip "the account $account is there already"
done
getent group "$group" >/dev/null && e2e_skip "the group $group is there already"
# Each is removed on the way out even when making it failed half-way (a group written to
# /etc/group that /etc/gshadow refused, in a user namespace).
trap remove_accounts EXIT
made_group=1
groupadd "$group" 2>"$E2E_DIR/refused" || e2e_skip "groupadd refused the group $group: $(cat "$E2E_DIR/refused")"
for account in "${learners[@]}"; do
  made_accounts+=("$account")
  useradd -M -N -s /usr/sbin/nologin -G "$group" "$account" 2>"$E2E_DIR/refused" ||
    e2e_skip "useradd refused $account: $(cat "$E2E_DIR/refused")"
done
made_accounts+=("$teacher")
useradd -M -N -s /usr/sbin/nologin "$teacher" 2>"$E2E_DIR/refused" ||
  e2e_skip "useradd refused $teacher: $(cat "$E2E_DIR/refused")"
# Root becomes each account through setpriv, which a container without CAP_SETUID or CAP_SETGID
# refuses.
setpriv --reuid="$teacher" --regid="$group" --init-groups true 2>"$E2E_DIR/refused" ||
  e2e_skip "root cannot become $teacher here: $(cat "$E2E_DIR/refused")"

# The programs and the demo installed as root owns them: nobody else may write there.
chmod 755 "$E2E_DIR"
install -d -m 755 "$E2E_DIR/bin"
install -m 755 "$E2E_COURSH" "$(dirname "$E2E_COURSH")/coursh-tools" "$E2E_DIR/bin/"
coursh=$E2E_DIR/bin/coursh
e2e_demo_copy
chmod -R go-w "$E2E_DIR/demo"
demo=$E2E_DIR/demo/subject.dat

# The class directory of the README: the class's group may make entries, setgid keeps the group,
# sticky keeps a learner from removing a classmate's folder; the default ACL lets the teacher read
# every folder made in it and the group and others nothing, whatever a learner's umask.
class=$E2E_DIR/class
install -d -o "$teacher" -g "$group" -m 3770 "$class"
setfacl -m "d:u:$teacher:rwx,d:g::-,d:m::rwx,d:o::-" "$class" ||
  e2e_skip "this file system takes no ACLs"

# A command as an account, with a home and a state directory of its own.
as() {
  local account=$1
  shift
  install -d -o "$account" -m 700 "$E2E_DIR/home/$account"
  setpriv --reuid="$account" --regid="$(id -g "$account")" --init-groups \
    env -i PATH=/usr/bin:/bin HOME="$E2E_DIR/home/$account" \
    XDG_STATE_HOME="$E2E_DIR/home/$account/state" COURSH_LOG_DIR="$class/%u" "$@"
}

# Each answers the quiz with a letter of their own: A, B (right) and C.
run_learner() {
  as "$1" "$coursh" --keys "d,$2,Esc,F10,y" --clock "2025-01-02 20:15:00" "$demo" \
    >"$E2E_DIR/$1.out" 2>&1
}
install -d -m 755 "$E2E_DIR/home"
run_learner cgalice a &
alice=$!
run_learner cgbob b &
bob=$!
wait "$alice" || e2e_fail "cgalice's run failed: $(cat "$E2E_DIR/cgalice.out")"
wait "$bob" || e2e_fail "cgbob's run failed: $(cat "$E2E_DIR/cgbob.out")"
run_learner cgcarol c || e2e_fail "cgcarol's run failed: $(cat "$E2E_DIR/cgcarol.out")"

letters=(A B C)
for i in 0 1 2; do
  learner=${learners[$i]}
  log=$class/$learner/USER.DAT
  [ "$(stat -c %U "$log" 2>/dev/null)" = "$learner" ] || e2e_fail "$log is not $learner's"
  grep -q "ANSWER SELECTED = ${letters[$i]}" "$log" || e2e_fail "$learner's answer is not in $log"
done

# A classmate can neither read nor add to another's log, nor put a file in their folder.
as cgbob cat "$class/cgalice/USER.DAT" >/dev/null 2>&1 && e2e_fail "cgbob read cgalice's log"
as cgbob sh -c "echo forged >>'$class/cgalice/USER.DAT'" 2>/dev/null &&
  e2e_fail "cgbob appended to cgalice's log"
as cgbob sh -c "echo x >'$class/cgalice/other'" 2>/dev/null &&
  e2e_fail "cgbob wrote into cgalice's folder"
as cgbob rm -rf "$class/cgalice" 2>/dev/null
[ -s "$class/cgalice/USER.DAT" ] || e2e_fail "cgbob removed cgalice's folder"
grep -q forged "$class/cgalice/USER.DAT" && e2e_fail "cgalice's log holds cgbob's line"

# The teacher, not root, reads the whole class: each log under its learner's name, each learner's
# answer in their own log only, and no run mixed.
as "$teacher" "$coursh" --report "$class" --format csv >"$E2E_DIR/class.csv" 2>"$E2E_DIR/class.err" ||
  e2e_fail "the teacher's report failed: $(cat "$E2E_DIR/class.err")"
for i in 0 1 2; do
  learner=${learners[$i]}
  rows=$(grep "^$class/$learner/USER.DAT,$learner," "$E2E_DIR/class.csv")
  [ -n "$rows" ] || e2e_fail "no rows of $learner's log under their name"
  answers=$(echo "$rows" | awk -F, '$5 == "answer" { print $12 }' | sort -u | tr -d '\n')
  [ "$answers" = "${letters[$i]}" ] || e2e_fail "$learner's log holds the answers '$answers'"
done
[ "$(grep -c '^[^,]*,[^,]*,[0-9]*,[0-9]*,start,' "$E2E_DIR/class.csv")" = 6 ] ||
  e2e_fail "not one run in each of the six logs"
grep -q ',mixed,' "$E2E_DIR/class.csv" && e2e_fail "a run of a learner's own log is flagged mixed"

as "$teacher" "$coursh" --report "$class" --course "$demo" --format csv --table answers \
  >"$E2E_DIR/answers.csv" 2>&1 || e2e_fail "the teacher's gradebook failed"
for expected in "cgalice,phases.qam,1,A,0" "cgbob,phases.qam,1,B,1" "cgcarol,phases.qam,1,C,0"; do
  grep -q "^$expected," "$E2E_DIR/answers.csv" || e2e_fail "no row $expected: $(cat "$E2E_DIR/answers.csv")"
done

# The roster: the class's group and a folder made, as the README makes it, for a learner who has
# not started (mkdir, so the default ACL's mask stays whole; no account of that name is needed).
mkdir "$class/cgnever"
as "$teacher" "$coursh" --report "$class" --course "$demo" --roster "$group" --format csv \
  --table grades >"$E2E_DIR/grades.csv" 2>&1 || e2e_fail "the gradebook with the roster failed"
for expected in "cgalice,1," "cgbob,1," "cgcarol,1," "cgnever,0,"; do
  grep -q "^$expected" "$E2E_DIR/grades.csv" || e2e_fail "no row $expected: $(cat "$E2E_DIR/grades.csv")"
done
as "$teacher" "$coursh" --report "$class" --course "$demo" --roster no-such-group-here \
  >/dev/null 2>"$E2E_DIR/roster.err" && e2e_fail "an unknown group was taken"
grep -q "no group 'no-such-group-here'" "$E2E_DIR/roster.err" || e2e_fail "$(cat "$E2E_DIR/roster.err")"

# The README's shared-log fallback as written, two learners under the usual umask: the default
# ACL lets the second append to the log the first made.
sky_logs=$E2E_DIR/sky-logs
install -d -m 2775 -g "$group" "$sky_logs"
setfacl -m d:g::rw,d:m::rw,d:o::- "$sky_logs"
for learner in cgalice cgbob; do
  (umask 022 && as "$learner" "$coursh" --log-dir "$sky_logs" --keys "d,b,Esc,F10,y" \
    --clock "2025-01-02 20:16:00" "$demo") >"$E2E_DIR/$learner.shared" 2>&1 ||
    e2e_fail "$learner's run on the shared log failed: $(cat "$E2E_DIR/$learner.shared")"
done
[ "$(grep -c 'ANSWER SELECTED = B' "$sky_logs/USER.DAT")" -ge 2 ] ||
  e2e_fail "the shared log does not hold both learners' answers"

# The fallback, one shared log: a run held open in a terminal while another comes and goes.
shared=$E2E_DIR/shared
mkdir -p "$shared"
e2e_start
e2e_coursh "$E2E_DIR" --log-dir "$shared" "$demo"
e2e_wait_for "THE NIGHT SKY - a short course"
XDG_STATE_HOME=$E2E_DIR/state "$coursh" --log-dir "$shared" --keys "d,b,Esc,F10,y" "$demo" \
  >/dev/null 2>&1 || e2e_fail "the second run on the shared log failed"
e2e_keys F10
e2e_wait_for "YOU HAVE SELECTED 'QUIT THIS PROGRAM'"
e2e_keys y
e2e_expect_exit 0
report=$("$coursh" --report "$shared/USER.DAT")
echo "$report" | grep -q "Mixed: records of another run follow this run's end" ||
  e2e_fail "the mixed run is not flagged: $report"
echo "$report" | grep -q "2 runs, 0 unreadable lines, 1 run mixed with another" ||
  e2e_fail "the summary does not flag the mix: $report"

echo "PASS"
