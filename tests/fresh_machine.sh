#!/usr/bin/env bash
# The README's two commands on a truly fresh machine: a minimal Debian 12 (debootstrap minbase
# with git and make alone, no package lists, as a container image comes), a clean clone of what is
# committed here, then `make run` in an 80x25 terminal (the first menu, F10, y, status 0) and
# `make test`. Twice, each on its own copy of one bootstrap: as root in a container (Docker's
# default capabilities, so no mount namespace, and `/` no mount point), and as an ordinary user of
# a machine, who is shown the line to install the packages, which root runs as shown first.
# Run as root from .ci/run. It skips, saying why, where it cannot be done: not root, no mounts, no
# debootstrap and none to install, no mirror among this machine's apt sources or none that
# answers, too little disk. Every step prints its time; each one's whole output is kept in
# FRESH_MACHINE_LOGS (build/fresh-machine).
#   fresh_machine.sh             the test (FRESH_MACHINE_CASES="root user": which cases)
#   fresh_machine.sh enter KIND DIR USER COMMAND
#                                COMMAND as USER in the machine at DIR, of KIND "container"
#                                or "machine" (the test's own use)
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
suite=bookworm
learner=cfm-learner
# Docker's default capabilities for root in a container: no CAP_SYS_ADMIN, so no mount namespace.
docker_caps=-all,+chown,+dac_override,+fsetid,+fowner,+mknod,+net_raw,+setgid,+setuid,+setfcap
docker_caps+=,+setpcap,+net_bind_service,+sys_chroot,+kill,+audit_write
# A first build on a small machine takes long before the demo shows.
build_seconds=${FRESH_MACHINE_BUILD_SECONDS:-3600}
need_gb=${FRESH_MACHINE_DISK_GB:-12}
cases=" ${FRESH_MACHINE_CASES:-root user} "

# enter KIND DIR USER COMMAND: what a login gives: a clean environment and the user's home; in a
# container, Docker's capabilities alone, dropped from the bounding set after the chroot is made.
if [ "${1:-}" = enter ]; then
  kind=$2 dir=$3 user=$4 home=/root userspec=() caps=()
  if [ "$user" != root ]; then
    home=/home/$user
    userspec=(--userspec="$user:$user")
  fi
  [ "$kind" = container ] && caps=(setpriv --bounding-set="$docker_caps" --inh-caps=-all)
  exec "${caps[@]}" chroot "${userspec[@]}" "$dir" \
    /usr/bin/env -i HOME="$home" USER="$user" LOGNAME="$user" ${TERM:+TERM="$TERM"} \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "if [ -d ~/coursh ]; then cd ~/coursh; fi; $5"
fi

skip() {
  echo "SKIP: fresh machine: $*"
  exit 0
}

[ "$(id -u)" = 0 ] || skip "debootstrap, chroot and mount need root"
bash "$root/scripts/ensure-packages.sh" optional "the fresh machine test" \
  debootstrap=/usr/sbin/debootstrap tmux=/usr/bin/tmux
command -v debootstrap >/dev/null 2>&1 || skip "debootstrap is not installed and could not be"
command -v tmux >/dev/null 2>&1 || skip "tmux, the terminal of make run, is not installed"

# The first Debian archive among this machine's apt sources (a suite with no "-updates" or
# "-security"), one-line and deb822 alike. The test never names a host of its own.
host_mirror() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                       if ($i !~ /^cdrom:/ && $(i + 1) !~ /[-\/]/) print $i }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         { types = uris = suites = ""; enabled = "yes"
           for (n = 1; n <= NF; n++) {
             split($n, kv, ":[ \t]*"); key = tolower(kv[1]); value = substr($n, length(kv[1]) + 2)
             gsub(/^[ \t]+/, "", value)
             if (key == "types") types = value; else if (key == "uris") uris = value
             else if (key == "suites") suites = value; else if (key == "enabled") enabled = value }
           if (enabled == "no" || (" " types " ") !~ / deb /) next
           split(uris, u, /[ \t]+/); ns = split(suites, s, /[ \t]+/)
           for (n = 1; n <= ns; n++) if (s[n] !~ /[-\/]/ && u[1] !~ /^cdrom:/) { print u[1]; next } }' "$f"
  done
}
mirror=$(host_mirror | head -1)
[ -n "$mirror" ] || skip "this machine's apt sources name no Debian archive to bootstrap from"
probe=$(mktemp)
/usr/lib/apt/apt-helper download-file "${mirror%/}/dists/$suite/Release" "$probe" >/dev/null 2>&1
probed=$?
rm -f "$probe"
[ "$probed" = 0 ] || skip "the mirror $mirror (from this machine's apt sources) does not answer"

work_parent=${TMPDIR:-/var/tmp}
free_gb=$(($(df -Pk "$work_parent" | awk 'NR == 2 { print $4 }') / 1048576))
[ "$free_gb" -ge "$need_gb" ] || skip "$work_parent has ${free_gb} GB free; two fresh machines need $need_gb"

# A machine's /proc and /dev are mounts: root in a container of its own may not make them.
probe=$(mktemp -d "$work_parent/coursh-fresh-probe.XXXXXX")
mount -t tmpfs tmpfs "$probe" 2>/dev/null && umount "$probe"
probed=$?
rmdir "$probe"
[ "$probed" = 0 ] || skip "root here may not mount a file system (no CAP_SYS_ADMIN: a container?)"

source "$root/tests/e2e/lib.sh"
e2e_init_terminal
work=$(mktemp -d "$work_parent/coursh-fresh-machine.XXXXXX")
logs=${FRESH_MACHINE_LOGS:-$root/build/fresh-machine}
rm -rf "$logs"
mkdir -p "$logs"

# Processes still in a machine (a tmux server a test left) are ended by their ids, then its
# mounts are taken down, innermost first; a directory that still has a mount is never removed.
leave_machine() {
  local dir=$1 p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$dir" ] && kill -9 "${p#/proc/}" 2>/dev/null
  done
  findmnt -rn -o TARGET | grep -F "$dir/" | sort -r | while read -r mount; do
    umount "$mount" || umount -l "$mount"
  done
}
cleanup() {
  e2e_cleanup
  local dir
  for dir in "$work"/*/; do
    [ -d "$dir" ] && leave_machine "${dir%/}"
  done
  if findmnt -rn -o TARGET | grep -qF "$work/"; then
    echo "fresh machine: $work still has mounts; it is left in place" >&2
  else
    rm -rf --one-file-system "$work"
  fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: fresh machine: $*"
  exit 1
}

# step NAME COMMAND...: runs COMMAND with its output in the step's log; prints its time.
step_count=0
step() {
  local name=$1 start=$SECONDS log
  shift
  step_count=$((step_count + 1))
  log=$logs/$(printf '%02d' "$step_count")-$(tr -cs 'a-z0-9\n' - <<<"$name" | head -c 48).log
  echo "fresh machine: $name ..."
  "$@" >"$log" 2>&1 </dev/null
  local status=$?
  local outcome="done"
  [ $status = 0 ] || outcome="FAILED, status $status"
  echo "fresh machine: $name: $outcome in $((SECONDS - start)) s (log: $log)"
  if [ $status != 0 ]; then
    failed_tests_output "$log" | sed 's/^/  /'
    tail -n 40 "$log" | sed 's/^/  /'
  fi
  return $status
}

# failed_tests_output LOG: what each test that CTest saw fail printed (at most 150 lines a test),
# which the log's last lines, CTest's summary, leave out; nothing for a log of another kind.
failed_tests_output() {
  awk -v failure='[*][*][*](Failed|Timeout|Exception)' '
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / && $0 ~ failure { on = 1; lines = 0; print; next }
    /^ *([0-9]+\/[0-9]+ Test +#[0-9]+: |Start +[0-9]+: )/ || /tests passed, .* failed out of/ { on = 0 }
    on && lines++ < 150' "$1"
}

# A container's /dev: a few device nodes, a devpts of its own for the tests' terminals, and shm.
mount_machine() {
  local dir=$1
  mount -t proc proc "$dir/proc" &&
    mount -t sysfs -o ro sysfs "$dir/sys" &&
    mount -t tmpfs -o mode=755,nosuid tmpfs "$dir/dev" || return 1
  local node
  for node in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
    IFS=: read -r name major minor <<<"$node"
    mknod -m 666 "$dir/dev/$name" c "$major" "$minor" || return 1
  done
  mkdir "$dir/dev/pts" "$dir/dev/shm"
  ln -s pts/ptmx "$dir/dev/ptmx"
  ln -s /proc/self/fd "$dir/dev/fd"
  ln -s /proc/self/fd/0 "$dir/dev/stdin"
  ln -s /proc/self/fd/1 "$dir/dev/stdout"
  ln -s /proc/self/fd/2 "$dir/dev/stderr"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$dir/dev/pts" &&
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$dir/dev/shm"
}

enter() { bash "$root/tests/fresh_machine.sh" enter "$@"; }

# make_run KIND DIR USER: `make run` in the 80x25 pane, typed into a shell as a newcomer would;
# the first menu must show, F10 and y end it, and make's status must be 0. Each run has a tmux
# server of its own, ended with it: one just told to end may still hold the socket a while.
make_run() {
  local kind=$1 dir=$2 user=$3
  E2E_SERVER=$E2E_SERVER-$user
  trap 'e2e_tmux kill-server >/dev/null 2>&1' EXIT
  trap 'exit 130' INT TERM HUP
  e2e_start "$E2E_DIR"
  e2e_tmux pipe-pane -t e2e -o "cat >>'$logs/pane-$user.log'"
  e2e_run_demo "bash '$root/tests/fresh_machine.sh' enter $kind '$dir' '$user' 'make run'" \
    "$build_seconds"
}
# e2e_fail ends the shell it runs in; each make run goes in a subshell for step to time it.
run_in_pane() { (make_run "$@") 2>&1; }

# run_only_installed DIR WHO: make run needs no browser, Node.js or npm; fails naming what is there.
run_only_installed() {
  local there="" program
  for program in chromium node npm; do
    [ -e "$1/usr/bin/$program" ] && there="$there $program"
  done
  [ -z "$there" ] || fail "make run ($2) installed what only the tests need:$there"
}

# figures LOG WHO WHAT: what apt-get installed, as its log says, and the machine's disk in use.
figures() {
  local packages fetched
  packages=$(awk '/newly installed/ { n += $3 } END { print n + 0 }' "$1")
  fetched=$(awk '/^Need to get / { v = $4; if ($5 == "kB") v /= 1000; if ($5 == "GB") v *= 1000; mb += v }
                 END { printf "%.0f", mb }' "$1")
  echo "fresh machine: $2: $3: $packages packages, $fetched MB downloaded, $(du -sm --one-file-system "$4" | cut -f1) MB of disk in the machine"
}

base=$work/base
step "debootstrap --variant=minbase --include=git,make $suite from $mirror" \
  debootstrap --variant=minbase --include=git,make "$suite" "$base" "$mirror" ||
  fail "debootstrap did not make the machine"
# What a container image holds besides: names for localhost, no package lists, no downloads.
printf '127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n' >"$base/etc/hosts"
rm -rf "$base/var/lib/apt/lists/"* "$base/var/cache/apt/archives/"*.deb
# The certificate authorities this machine's administrator added (a site's TLS proxy, say): a machine
# set up on this network is given them too, or npm would reach no registry. ca-certificates, when
# make installs it, takes them in.
if compgen -G "/usr/local/share/ca-certificates/*" >/dev/null; then
  mkdir -p "$base/usr/local/share/ca-certificates"
  cp -a /usr/local/share/ca-certificates/. "$base/usr/local/share/ca-certificates/"
fi
head=$(git -C "$root" rev-parse HEAD)

# clone DIR HOME OWNER: a clean clone of HEAD, its own objects (no hard links into this repository).
clone() {
  git clone --quiet --no-hardlinks "$root" "$1$2/coursh" &&
    [ "$(git -C "$1$2/coursh" rev-parse HEAD)" = "$head" ] &&
    chown -R "$3" "$1$2/coursh"
}

# Root in a container.
root_case() {
  machine=$work/root
  step "a copy of the machine for root" cp -a "$base" "$machine" || fail "cp -a"
  clone "$machine" /root 0:0 || fail "git clone into the machine"
  mount_machine "$machine" || fail "the machine's /proc, /sys and /dev could not be mounted"
  enter container "$machine" root 'unshare -m true' >/dev/null 2>&1 &&
    fail "root in the machine can make a mount namespace: its capabilities are not Docker's"
  step "root: make run (80x25, the first menu, F10 y)" run_in_pane container "$machine" root ||
    fail "make run as root"
  run_only_installed "$machine" root
  figures "$machine/root/coursh/build/packages.log" root "make run" "$machine"
  step "root: make test" enter container "$machine" root 'make test' || fail "make test as root"
  figures "$machine/root/coursh/build/packages.log" root "make run and make test" "$machine"
  leave_machine "$machine"
  rm -rf --one-file-system "$machine"
}

# An ordinary user of a machine, whom root set up; make run shows the install line, which root runs as shown.
user_case() {
  machine=$work/user
  step "a copy of the machine for $learner" cp -a "$base" "$machine" || fail "cp -a"
  chroot "$machine" useradd --create-home --shell /bin/bash "$learner" || fail "useradd $learner"
  owner=$(chroot "$machine" id -u "$learner"):$(chroot "$machine" id -g "$learner")
  clone "$machine" "/home/$learner" "$owner" || fail "git clone into the machine"
  mount_machine "$machine" || fail "the machine's /proc, /sys and /dev could not be mounted"
  step "$learner: make run without the packages (it must fail, naming the line)" \
    bash -c "! bash '$root/tests/fresh_machine.sh' enter machine '$machine' '$learner' 'make run'" ||
    fail "make run as $learner did not stop for the packages"
  line=$(sed -n 's/^run: //p' "$logs/$(printf '%02d' "$step_count")"-*.log | head -1)
  [ -n "$line" ] || fail "make run as $learner printed no line to run"
  echo "fresh machine: the line shown to $learner: $line"
  step "root runs that line" enter machine "$machine" root "$line" || fail "the line shown to $learner"
  run_only_installed "$machine" "$learner"
  step "$learner: make run (80x25, the first menu, F10 y)" run_in_pane machine "$machine" "$learner" ||
    fail "make run as $learner"
  # make test needs more: its own line, which root runs too.
  step "$learner: make test without the test packages (it must fail, naming the line)" \
    bash -c "! bash '$root/tests/fresh_machine.sh' enter machine '$machine' '$learner' 'make test'" ||
    fail "make test as $learner did not stop for the packages"
  line=$(sed -n 's/^run: //p' "$logs/$(printf '%02d' "$step_count")"-*.log | head -1)
  [ -n "$line" ] || fail "make test as $learner printed no line to run"
  step "root runs that line too" enter machine "$machine" root "$line" || fail "the second line shown to $learner"
  step "$learner: make test" enter machine "$machine" "$learner" 'make test' || fail "make test as $learner"
}

[[ $cases == *" root "* ]] && root_case
[[ $cases == *" user "* ]] && user_case
echo "fresh machine: make run and make test passed (${FRESH_MACHINE_CASES:-root user}), in $SECONDS s"
