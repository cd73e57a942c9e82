#!/usr/bin/env bash
# A class in the browser, end to end: classroom-setup makes a class (group, class directory, the
# sshd settings, WeTTY's unit) in a scratch directory; sshd on 127.0.0.1 with its own host key and
# WeTTY in front of it, as the unit starts it; two learners, logged in at once from Chromium,
# each walk the demo, and every screen equals the headless one for the same keys; each learner's
# logs hold exactly the records of their own walk and only their teacher may read them; no key
# reaches a shell; a wrong password gets in nowhere; the teacher's account is refused through the
# class page; a login and password typed at once log in as that login, the password never shown.
# Everything started is stopped on every exit.
#   classroom_test.sh PATH-TO-COURSH NODE-DIR
# NODE-DIR holds browser/ and wetty/, the npm packages of tests/classroom and packaging/classroom
# installed from their lock files (the Makefile does it). Status 77 (skipped) with the reason where
# the accounts, sshd, Chromium or those packages cannot be had.
set -uo pipefail

skip() {
  echo "SKIP: $*"
  exit 77
}

coursh=$(realpath "${1:?usage: classroom_test.sh PATH-TO-COURSH NODE-DIR}")
node_dir=$(realpath -m "${2:?usage: classroom_test.sh PATH-TO-COURSH NODE-DIR}")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
setup=$source_dir/packaging/classroom/classroom-setup

[ "$(id -u)" = 0 ] || skip "learner accounts and sshd need root"
for tool in useradd groupadd chpasswd setfacl setpriv /usr/sbin/sshd ssh-keygen node /usr/bin/chromium python3; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (make test installs it as root)"
done
[ -d "$node_dir/browser/node_modules/puppeteer-core" ] ||
  skip "puppeteer-core is not installed in $node_dir/browser (make test runs npm ci)"
[ -f "$node_dir/wetty/node_modules/node-pty/build/Release/pty.node" ] ||
  skip "WeTTY is not installed in $node_dir/wetty (make test runs npm ci)"
# An account of a run that was killed outright is removed; one of any other origin is left alone.
for login in cwlearn1 cwlearn2 cwteach; do
  home=$(getent passwd "$login" | cut -d: -f6)
  [ -n "$home" ] || continue
  case $home in
    */coursh-classroom.*/home/"$login") pgrep -u "$login" >/dev/null && skip "$login is in use by another run" ;;
    *) skip "the account $login is there already, not made by this test" ;;
  esac
  userdel -r "$login" >/dev/null 2>&1
done
getent group cwclass >/dev/null && [ -z "$(getent group cwclass | cut -d: -f4)" ] && groupdel cwclass

work=$(mktemp -d "${TMPDIR:-/tmp}/coursh-classroom.XXXXXX")
# The learners and WeTTY's account find their homes, coursh and the course below it.
chmod 755 "$work"
made_accounts=()
declare -A passwords
cleanup() {
  local group
  for group in walk wetty sshd; do
    [ -f "$work/$group.pgid" ] && kill -TERM -- "-$(cat "$work/$group.pgid")" 2>/dev/null
  done
  for login in "${made_accounts[@]}"; do
    pkill -KILL -u "$login" 2>/dev/null
    userdel -r "$login" >/dev/null 2>&1
  done
  getent group cwclass >/dev/null && groupdel cwclass
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Waits until something listens on 127.0.0.1:PORT, or the process group is gone.
wait_listening() {
  local port=$1 name=$2
  for _ in $(seq 200); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    kill -0 -- "-$(cat "$work/$name.pgid")" 2>/dev/null || break
    sleep 0.05
  done
  echo "FAIL: $name is not listening on $port:"
  cat "$work/$name.log"
  exit 1
}

# coursh where the learners may run it: the build directory may lie under a home of mode 0700.
mkdir -p "$work/bin" "$work/home"
cp "$coursh" "$(dirname "$coursh")/coursh-tools" "$work/bin/"
cp -r "$source_dir/examples/demo" "$work/course"
rm -f "$work/course/USER.DAT" "$work/course/U-NOTES.DAT"
chmod -R a+rX "$work/bin" "$work/course"

# The accounts: two learners with a login shell of /bin/sh (sshd starts ForceCommand with it), and
# a teacher outside the class's group. The passwords are made here.
groupadd cwclass 2>"$work/refused" || skip "groupadd cannot make the class's group: $(cat "$work/refused")"
for login in cwlearn1 cwlearn2 cwteach; do
  groups=()
  [ "$login" = cwteach ] || groups=(-G cwclass)
  # Removed on the way out even when useradd fails half-way.
  made_accounts+=("$login")
  useradd -m -d "$work/home/$login" -s /bin/sh "${groups[@]}" "$login" 2>"$work/useradd.err" ||
    skip "useradd cannot make $login: $(cat "$work/useradd.err")"
  password=$(head -c 12 /dev/urandom | base64 | tr -d '/+=')
  printf '%s:%s\n' "$login" "$password" | chpasswd || skip "chpasswd cannot set $login's password"
  passwords[$login]=$password
done
# Root becomes the accounts through setpriv (a container without CAP_SETUID or CAP_SETGID refuses
# it), and the class directory takes a default ACL for the teacher.
setpriv --reuid=cwteach --regid=cwteach --init-groups true 2>"$work/refused" ||
  skip "root cannot become cwteach here: $(cat "$work/refused")"
: >"$work/acl-probe"
setfacl -m u:cwteach:r "$work/acl-probe" 2>"$work/refused" ||
  skip "this file system takes no ACLs: $(cat "$work/refused")"

ssh_port=$(free_port)
wetty_port=$(free_port)
ssh-keygen -q -t ed25519 -N '' -C '' -f "$work/host_key" || skip "ssh-keygen cannot make a host key"
setup_options=(--group cwclass --class-dir "$work/class" --teacher cwteach --coursh "$work/bin/coursh"
  --course "$work/course/subject.dat" --sshd-dir "$work/sshd" --ssh-port "$ssh_port"
  --host-key "$work/host_key.pub" --known-hosts "$work/known_hosts" --wetty-dir "$node_dir/wetty"
  --wetty-port "$wetty_port" --unit-dir "$work/units" --no-reload)

# classroom-setup: --dry-run changes nothing; a run makes the class; a second run changes nothing.
bash "$setup" "${setup_options[@]}" --dry-run >"$work/setup.dry" 2>&1 ||
  { fail "classroom-setup --dry-run"; cat "$work/setup.dry"; }
[ -e "$work/class" ] || [ -e "$work/sshd" ] || [ -e "$work/units" ] &&
  fail "classroom-setup --dry-run changed something"
grep -q "^would make $work/class" "$work/setup.dry" || fail "--dry-run did not say it would make the class directory"
bash "$setup" "${setup_options[@]}" >"$work/setup.out" 2>&1 ||
  { echo "FAIL: classroom-setup"; cat "$work/setup.out"; exit 1; }
bash "$setup" "${setup_options[@]}" >"$work/setup.again" 2>&1 || fail "classroom-setup run again"
grep -E "^(write|make|give|install) " "$work/setup.again" &&
  fail "classroom-setup run again changed what was already set up"
[ "$(stat -c %a:%G "$work/class")" = 3770:cwclass ] || fail "the class directory is $(stat -c %a:%G "$work/class")"
for login in cwlearn1 cwlearn2; do
  [ "$(stat -c %U "$work/class/$login" 2>/dev/null)" = "$login" ] ||
    fail "classroom-setup made no folder of $login's own"
done
# A learner's folder that a classmate made first is named, and the run fails.
chown cwlearn2 "$work/class/cwlearn1"
bash "$setup" "${setup_options[@]}" >"$work/setup.taken" 2>&1 && fail "classroom-setup took a folder owned by a classmate"
grep -q "$work/class/cwlearn1 is not cwlearn1's own folder" "$work/setup.taken" ||
  { fail "classroom-setup did not name the folder a classmate owns"; cat "$work/setup.taken"; }
chown cwlearn1 "$work/class/cwlearn1"

# sshd: its own host key and settings, the class's snippet included, passwords and nothing else.
cat >"$work/sshd_config" <<EOF
Port $ssh_port
ListenAddress 127.0.0.1
ListenAddress 127.0.0.2
HostKey $work/host_key
PidFile $work/sshd.pid
UsePAM no
PasswordAuthentication yes
KbdInteractiveAuthentication no
PubkeyAuthentication no
PermitRootLogin no
LogLevel VERBOSE
Include $work/sshd/coursh-class.conf
EOF
mkdir -p /run/sshd
/usr/sbin/sshd -t -f "$work/sshd_config" 2>"$work/sshd.log" || { cat "$work/sshd.log"; skip "sshd refuses the test's settings"; }
setsid /usr/sbin/sshd -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
echo $! >"$work/sshd.pgid"
wait_listening "$ssh_port" sshd

# WeTTY as its unit starts it, as an account of no rights of its own (the unit's DynamicUser) where
# that account can read the installed WeTTY.
exec_start=$(sed -n 's/^ExecStart=//p' "$work/units/coursh-wetty.service")
read -r -a wetty_command <<<"$exec_start"
wetty_command[0]=$(command -v node)
run_as=()
setpriv --reuid=65534 --regid=65534 --clear-groups test -r "$node_dir/wetty/coursh-wetty.mjs" 2>/dev/null &&
  run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
setsid "${run_as[@]}" env HOME="$work" "${wetty_command[@]}" >"$work/wetty.log" 2>&1 &
echo $! >"$work/wetty.pgid"
wait_listening "$wetty_port" wetty
# WeTTY's process figures are for nobody; a page asked for with a query is sent back without it.
http_status() {
  node -e 'fetch(process.argv[1], { redirect: "manual" }).then((r) => console.log(r.status, r.headers.get("location") ?? ""))' "$1"
}
[ "$(http_status "http://127.0.0.1:$wetty_port/wetty/metrics")" = "404 " ] || fail "WeTTY shows its metrics"
[ "$(http_status "http://127.0.0.1:$wetty_port/wetty/ssh/cwlearn1?pass=x")" = "303 /wetty/ssh/cwlearn1" ] ||
  fail "WeTTY took a page with ?pass= in its link"

# The walks, and the headless screens of the same keys at the same points.
clock="2025-01-02 20:15:00"
headless() { # NAME KEYS: the screen, and the logs, a headless --secure run of KEYS ends on
  local name=$1 keys=$2
  rm -rf "$work/headless/$name"
  mkdir -p "$work/headless/$name"
  (cd "$work/headless/$name" && XDG_STATE_HOME=$PWD/state HOME=$PWD \
    "$work/bin/coursh" --secure --sound none --keys "$keys" --clock "$clock" --screen screen --trace trace \
    --log-dir logs "$work/course/subject.dat" >out 2>&1) ||
    { fail "headless run of $keys"; cat "$work/headless/$name/out"; } >&2
}
# A learner's steps: each is the keys pressed, as headless tokens, with "bell" where a bell must
# be seen and "music" where a tune plays; raw: sequences go in as typed bytes and have no headless
# token. The screen after each step is the headless screen of all the tokens so far, and the notes
# the page has played are the tones of its trace. A step changes the screen, rings the bell or
# plays a tune, so the test knows coursh has taken its keys before it sends the next (an Esc with a
# key close behind it is Alt and that key). The raw sequences are ones a terminal sends (an unknown
# key, an answer to a query), each whole, so F10 after them is still F10.
learner1=("a" "PgDn" "Right" "a" "Esc" "Esc bell" "d" "b" "Right" "Esc"
  "F9 bell" "i bell" "Ctrl-Z bell" "raw:\\u001b[99~ raw:\\u001b[?1;2c F10" "n" "Ctrl-C" "F10" "y")
learner2=("c" "PgDn" "Esc" "f music" "d" "a" "Esc" "F10" "y")
steps_json() { # LOGIN STEP...: the learner's steps as JSON, their headless screens made
  local login=$1 tokens="" at=0 step keys json="" bell music token screen
  shift
  set -f
  for step in "$@"; do
    keys=""
    bell=false
    music=false
    for token in $step; do
      case $token in
        bell) bell=true ;;
        music) music=true ;;
        raw:*) keys+="\"${token//\\/\\\\}\"," ;;
        *) keys+="\"$token\","; tokens+="${tokens:+,}$token" ;;
      esac
    done
    at=$((at + 1))
    headless "$login-$at" "$tokens"
    # The last step ends the run, and coursh gives the terminal back: no screen of its own then.
    screen="\"$work/headless/$login-$at/screen\""
    [ "$at" = $# ] && screen=null
    json+="{\"keys\":[${keys%,}],\"bell\":$bell,\"music\":$music,\"screen\":$screen,"
    json+="\"trace\":\"$work/headless/$login-$at/trace\"},"
  done
  set +f
  echo "[${json%,}]"
}
steps_json cwlearn1 "${learner1[@]}" >"$work/cwlearn1.steps"
steps_json cwlearn2 "${learner2[@]}" >"$work/cwlearn2.steps"
cat >"$work/plan.json" <<EOF
{ "url": "http://127.0.0.1:$wetty_port/wetty",
  "learners": [
    { "login": "cwlearn1", "password": "${passwords[cwlearn1]}", "steps": $(cat "$work/cwlearn1.steps") },
    { "login": "cwlearn2", "password": "${passwords[cwlearn2]}", "atOnce": true, "steps": $(cat "$work/cwlearn2.steps") } ],
  "wrong": { "login": "cwlearn2", "password": "not-${passwords[cwlearn2]}", "right": "${passwords[cwlearn2]}" },
  "outsider": { "login": "cwteach", "password": "${passwords[cwteach]}" } }
EOF

started=$SECONDS
(cp "$here/browser_walk.mjs" "$node_dir/browser/" && setsid node "$node_dir/browser/browser_walk.mjs" "$work/plan.json") >"$work/walk.out" 2>&1 &
walker=$!
echo "$walker" >"$work/walk.pgid"
wait "$walker" || fail "the learners' walks in the browser"
cat "$work/walk.out"
echo "the browser's part took $((SECONDS - started)) s"

# The logs: in each learner's own folder, exactly the records of that learner's walk (the dates and
# times aside: the browser's run had a real clock), and nobody else's.
masked() { sed -E 's/[0-9]{2}-[0-9]{2}-[0-9]{4}/DD-MM-YYYY/g; s/[0-9]{2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/g' "$1"; }
for login in cwlearn1 cwlearn2; do
  [ "$login" = cwlearn1 ] && count=${#learner1[@]} || count=${#learner2[@]}
  for log in USER.DAT U-NOTES.DAT; do
    made=$work/class/$login/$log
    kept=$work/headless/$login-$count/logs/$log
    if [ ! -f "$made" ]; then
      fail "$login's $log is not in the class directory's $login folder"
      continue
    fi
    [ "$(stat -c %U "$made")" = "$login" ] || fail "$login's $log belongs to $(stat -c %U "$made")"
    diff -u <(masked "$kept") <(masked "$made") >"$work/diff" ||
      { fail "$login's $log holds other records than the walk's"; cat "$work/diff"; }
  done
done
# Classmates read and write none of each other's logs; the teacher reads them all.
as() { local login=$1; shift; setpriv --reuid="$login" --regid=cwclass --init-groups "$@"; }
as cwlearn2 cat "$work/class/cwlearn1/USER.DAT" >/dev/null 2>&1 && fail "cwlearn2 can read cwlearn1's log"
as cwlearn2 sh -c "echo x >>'$work/class/cwlearn1/USER.DAT'" 2>/dev/null && fail "cwlearn2 can write cwlearn1's log"
as cwlearn1 ls "$work/class/cwlearn2" >/dev/null 2>&1 && fail "cwlearn1 can list cwlearn2's folder"
setpriv --reuid=cwteach --regid=cwteach --init-groups "$work/bin/coursh" --report "$work/class" --format json \
  >"$work/report" 2>&1 || { fail "the teacher's coursh --report of the class"; cat "$work/report"; }
for login in cwlearn1 cwlearn2; do
  [ "$(grep -c "\"owner\": \"$login\"" "$work/report")" = 2 ] ||
    fail "the teacher's report names $login the owner of other than two logs"
done

# Straight through ssh, with the right password: a command asked for, a subsystem, a connection
# forwarded from either end all get the course or nothing, never what was asked.
printf '#!/bin/sh\necho %s\n' "${passwords[cwlearn1]}" >"$work/askpass"
chmod 700 "$work/askpass"
ssh_learner() {
  SSH_ASKPASS=$work/askpass SSH_ASKPASS_REQUIRE=force DISPLAY=none timeout 20 ssh -F /dev/null \
    -o UserKnownHostsFile="$work/known_hosts" -o StrictHostKeyChecking=yes -o BatchMode=no \
    -o PreferredAuthentications=password -o NumberOfPasswordPrompts=1 -p "$ssh_port" "$@" </dev/null
}
ssh_learner -T cwlearn1@127.0.0.1 'id; echo reached-a-shell' >"$work/ssh.command" 2>&1
grep -q "uid=\|reached-a-shell" "$work/ssh.command" && fail "a command asked for through ssh ran"
grep -q "Permission denied\|Host key verification" "$work/ssh.command" &&
  { fail "ssh with the right password was refused"; cat "$work/ssh.command"; }
ssh_learner -T -s cwlearn1@127.0.0.1 sftp >"$work/ssh.sftp" 2>&1
ssh_learner -W 127.0.0.1:"$ssh_port" cwlearn1@127.0.0.1 >"$work/ssh.forward" 2>&1
grep -q "SSH-2.0" "$work/ssh.forward" && fail "ssh -W forwarded a connection"
ssh_learner -N -o ExitOnForwardFailure=yes -R 127.0.0.1:0:127.0.0.1:"$ssh_port" cwlearn1@127.0.0.1 \
  >"$work/ssh.tunnel" 2>&1 && fail "ssh -R set up a port forwarding"
grep -q "forwarding failed" "$work/ssh.tunnel" || fail "sshd did not refuse ssh -R"
grep -q "administratively prohibited" "$work/ssh.forward" || fail "sshd did not refuse ssh -W"
grep -q "Starting session: subsystem\|Starting session: command" "$work/sshd.log" &&
  fail "sshd ran what ssh asked for, not the course"

# The class page let in the class's group alone; a login typed with its password at once reached
# sshd as the login alone. The teacher still logs in at another of the server's addresses.
grep -q "User cwteach from 127.0.0.1 not allowed because none of user's groups are listed in AllowGroups" \
  "$work/sshd.log" || fail "sshd did not refuse the teacher through the class page for the group"
grep -q "Invalid user cwlearn2" "$work/sshd.log" && fail "a password typed ahead joined the login"
printf '#!/bin/sh\necho %s\n' "${passwords[cwteach]}" >"$work/askpass-teacher"
chmod 700 "$work/askpass-teacher"
SSH_ASKPASS=$work/askpass-teacher SSH_ASKPASS_REQUIRE=force DISPLAY=none timeout 20 ssh -F /dev/null \
  -o UserKnownHostsFile=/dev/null -o StrictHostKeyChecking=no -o BatchMode=no -o LogLevel=ERROR \
  -o PreferredAuthentications=password -o NumberOfPasswordPrompts=1 -p "$ssh_port" \
  -T cwteach@127.0.0.2 'echo teacher-logged-in' </dev/null >"$work/ssh.teacher" 2>&1
grep -qx "teacher-logged-in" "$work/ssh.teacher" ||
  { fail "the teacher was refused away from the class page"; cat "$work/ssh.teacher"; }

[ -n "${CLASSROOM_DEBUG:-}" ] && head -5 "$work"/ssh.* && grep -i "session\|forward\|refused" "$work/sshd.log"
# No learner has anything left running, and sshd saw the wrong password.
for login in cwlearn1 cwlearn2; do
  for _ in $(seq 100); do
    pgrep -u "$login" >/dev/null || break
    sleep 0.05
  done
  pgrep -u "$login" -a && fail "$login still has processes after quitting"
done
grep -q "Failed password for cwlearn2" "$work/sshd.log" || fail "sshd logged no failed password"
# Under ForceCommand the learner ran coursh and nothing else: sshd started no shell of its own.
grep -q "Starting session: forced-command" "$work/sshd.log" || fail "sshd logged no forced command"
grep -E "Starting session: (shell|command|subsystem) for cwlearn" "$work/sshd.log" &&
  fail "sshd started a shell or a command for a learner"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "two learners took the course in the browser at once, each in their own logs"
