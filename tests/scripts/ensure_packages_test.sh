#!/usr/bin/env bash
# scripts/ensure-packages.sh against stand-ins for id, sudo and apt-get: the line it shows a user
# must work where it is shown (sudo only for a user who may use it, su otherwise, the lists updated
# first), and as root it installs without recommends, updating empty or stale lists, with apt's
# output added to the log under a header a step, and one line a step on the terminal with its figures.
set -u
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/ensure-packages.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Only the tools the script uses, so that a sudo of this machine cannot stand in for a case's.
tools=$work/tools
mkdir -p "$tools"
for tool in mkdir dirname mktemp wc tail sed tr grep cat touch awk; do
  ln -s "$(command -v "$tool")" "$tools/$tool"
done
cat >"$tools/id" <<'EOF'
#!/bin/bash
case $1 in -u) echo "$FAKE_UID" ;; -nG) echo "$FAKE_GROUPS" ;; esac
EOF
# apt-get: each call noted in CALLS; FAKE_APT_FAILS lists the calls (1, 2, ...) that fail.
cat >"$work/apt-get" <<'EOF'
#!/bin/bash
echo "$*" >>"$CALLS"
call=$(wc -l <"$CALLS")
echo "Unpacking something (1.0) ..."
[ "${*: -1}" = update ] || printf '0 upgraded, 7 newly installed, 0 to remove and 0 not upgraded.\nNeed to get 12.5 MB of archives.\n'
case " $FAKE_APT_FAILS " in *" $call "*) echo "E: Unable to locate package a-pkg"; exit 100 ;; esac
EOF
cat >"$work/sudo-passwordless" <<'EOF'
#!/bin/bash
[ "$1" = -n ] && exit 0
EOF
cat >"$work/sudo-password" <<'EOF'
#!/bin/bash
[ "$1" = -n ] && { echo "sudo: a password is required" >&2; exit 1; }
EOF
chmod +x "$tools/id" "$work"/apt-get "$work"/sudo-*

# run UID GROUPS SUDO LISTS APT_FAILS MODE: the script's output; its status in $status.
run() {
  rm -rf "${work:?}/bin" "$work/lists" "$work/calls"
  mkdir -p "$work/bin" "$work/lists"
  echo "what an earlier step wrote" >"$work/packages.log"
  ln -s "$work/apt-get" "$work/bin/apt-get"
  [ "$3" = none ] || ln -s "$work/sudo-$3" "$work/bin/sudo"
  [ "$4" = empty ] || : >"$work/lists/deb.debian.org_debian_dists_bookworm_main_binary-amd64_Packages"
  : >"$work/calls"
  output=$(PATH=$work/bin:$tools FAKE_UID=$1 FAKE_GROUPS=$2 FAKE_APT_FAILS=$5 CALLS=$work/calls \
    COURSH_APT_LISTS=$work/lists COURSH_PACKAGE_LOG=$work/packages.log \
    "$BASH" "$script" "$6" "make run" a-pkg=/nonexistent/a b-pkg=/nonexistent/b 2>&1 |
    sed -E 's/ in [0-9]+ s$/ in N s/'
    exit "${PIPESTATUS[0]}")
  status=$?
}

expect() {
  local name=$1 want_status=$2 want_output=$3 want_calls=$4
  [ "$status" = "$want_status" ] || { echo "FAIL: $name: status $status, not $want_status"; failures=$((failures + 1)); }
  [ "$output" = "$want_output" ] ||
    { echo "FAIL: $name: the output is"; echo "$output"; echo "--- not"; echo "$want_output"; failures=$((failures + 1)); }
  [ "$(cat "$work/calls")" = "$want_calls" ] ||
    { echo "FAIL: $name: apt-get was called as"; cat "$work/calls"; failures=$((failures + 1)); }
  [ "$(head -1 "$work/packages.log")" = "what an earlier step wrote" ] ||
    { echo "FAIL: $name: the log lost what an earlier step wrote"; failures=$((failures + 1)); }
}

line="apt-get update && apt-get install -y --no-install-recommends a-pkg b-pkg"
sudo_line="run: sudo apt-get update && sudo apt-get install -y --no-install-recommends a-pkg b-pkg"
su_line="run: su -c '$line'"
install="-o DPkg::Lock::Timeout=600 -o APT::Status-Fd=3 install -y --no-install-recommends a-pkg b-pkg"
update="-o DPkg::Lock::Timeout=600 -o APT::Status-Fd=3 update"
log=$work/packages.log
# name | uid | groups | sudo | lists | apt-get calls that fail | mode | status | output | calls
cases=(
  "no sudo on the machine|1000|learner|none|full||required|1|make run needs: a-pkg b-pkg
$su_line|"
  "sudo without a password|1000|learner|passwordless|full||required|1|make run needs: a-pkg b-pkg
$sudo_line|"
  "sudo with a password, in the sudo group|1000|learner sudo|password|full||required|1|make run needs: a-pkg b-pkg
$sudo_line|"
  "sudo there, but not for this user|1000|learner|password|full||required|1|make run needs: a-pkg b-pkg
$su_line|"
  "a user, packages optional|1000|learner|none|full||optional|0|make run needs: a-pkg b-pkg
$su_line
going on without them; what needs them is left out|"
  "root where nothing may be installed|0|root|none|full||check|1|make run needs: a-pkg b-pkg
run: $line|"
  "root, no package lists yet|0|root|none|empty||required|0|make run needs 2 packages; apt-get's output goes to $log
updating the package lists: done in N s
installing 2 packages: a-pkg b-pkg: done, 7 packages, 12.5 MB downloaded, in N s|$update
$install"
  "root, lists there|0|root|none|full||required|0|make run needs 2 packages; apt-get's output goes to $log
installing 2 packages: a-pkg b-pkg: done, 7 packages, 12.5 MB downloaded, in N s|$install"
  "root, lists too old for the mirror|0|root|none|full|1|required|0|make run needs 2 packages; apt-get's output goes to $log
installing 2 packages: a-pkg b-pkg: failed, 7 packages, 12.5 MB downloaded, in N s
updating the package lists: done in N s
installing 2 packages again: a-pkg b-pkg: done, 7 packages, 12.5 MB downloaded, in N s|$install
$update
$install"
  "root, the install fails|0|root|none|empty|2|required|1|make run needs 2 packages; apt-get's output goes to $log
updating the package lists: done in N s
installing 2 packages: a-pkg b-pkg: failed, 7 packages, 12.5 MB downloaded, in N s
could not install: a-pkg b-pkg
the whole of apt-get's output is in $log; its last lines:
  what an earlier step wrote
  
  ==== make run: updating the package lists
  + apt-get $update
  Unpacking something (1.0) ...
  
  ==== make run: installing 2 packages: a-pkg b-pkg
  + apt-get $install
  Unpacking something (1.0) ...
  0 upgraded, 7 newly installed, 0 to remove and 0 not upgraded.
  Need to get 12.5 MB of archives.
  E: Unable to locate package a-pkg|$update
$install"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r -d '' name uid groups sudo lists fails mode want_status want_output want_calls <<<"$entry"
  want_calls=${want_calls%$'\n'}
  run "$uid" "$groups" "$sudo" "$lists" "$fails" "$mode"
  expect "$name" "$want_status" "$want_output" "$want_calls"
done

# Where the candidate of one package provides another of the list (a nodejs that bundles npm and
# conflicts with it), only the one is asked for.
cat >"$work/apt-cache" <<'EOF'
#!/bin/bash
printf 'Package: a-pkg\nProvides: c-pkg (= 1.0), b-pkg\n\n'
EOF
chmod +x "$work/apt-cache"
provided=$(PATH=$work:$tools FAKE_UID=1000 FAKE_GROUPS=learner "$BASH" "$script" check "make run" \
  a-pkg=/nonexistent/a b-pkg=/nonexistent/b 2>&1)
[ "$provided" = "make run needs: a-pkg
run: su -c 'apt-get update && apt-get install -y --no-install-recommends a-pkg'" ] ||
  { echo "FAIL: a package another provides is still asked for:"; echo "$provided"; failures=$((failures + 1)); }

[ "$failures" = 0 ] || exit 1
echo "ensure-packages.sh: ${#cases[@]} cases passed"
