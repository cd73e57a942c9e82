#!/usr/bin/env bash
# Installs the Debian packages a make target needs, when they are missing: with apt-get when run as
# root, and otherwise by printing the one line to run, in the form that works on this machine.
#   ensure-packages.sh MODE PURPOSE PACKAGE=PATH...
# A package counts as there when its PATH exists (a glob may stand for PATH). MODE "required"
# fails when something is still missing; "optional" only says what the target does without it.
# "check" and "check-optional" do the same but never install: for targets that must not change
# the machine's packages (make install).
# apt-get's and dpkg's own output is added to COURSH_PACKAGE_LOG (a new file in TMPDIR when
# unset), under a header for each step, so the log keeps every step of every target; the terminal
# gets one line per step (with apt's progress on a terminal, then what the step took), and on a
# failure the log's path and its last lines.
# COURSH_APT_LISTS is where apt keeps its package lists (/var/lib/apt/lists).
set -u
mode=$1
purpose=$2
shift 2
missing=""
for entry in "$@"; do
  package=${entry%%=*}
  pattern=${entry#*=}
  found=0
  for path in $pattern; do
    if [ -e "$path" ]; then found=1; break; fi
  done
  [ "$found" = 1 ] || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
# A package that another one of the list provides is left to that one: the nodejs of some
# archives bundles npm and conflicts with Debian's npm package, so asking for both would fail.
if command -v apt-cache >/dev/null 2>&1; then
  # shellcheck disable=SC2086 # one word per package
  provided=" $(apt-cache show --no-all-versions $missing 2>/dev/null | sed -n 's/^Provides: //p' |
    tr ',' '\n' | sed 's/(.*//; s/^ *//; s/ *$//' | tr '\n' ' ') "
  kept=""
  for package in $missing; do
    [[ $provided == *" $package "* ]] || kept="$kept $package"
  done
  missing=$kept
fi
case $mode in
  check*) may_install=0 ;;
  *) may_install=1 ;;
esac
lists=${COURSH_APT_LISTS:-/var/lib/apt/lists}
# apt's machine-readable progress (percentages) comes on descriptor 3, its text goes to the log.
apt=(apt-get -o DPkg::Lock::Timeout=600 -o APT::Status-Fd=3)
install=(install -y --no-install-recommends)

# A log of apt-get's output: the one asked for, or a new one (never a fixed name in a shared /tmp).
open_log() {
  if [ -n "${COURSH_PACKAGE_LOG:-}" ]; then
    log=$COURSH_PACKAGE_LOG
    mkdir -p "$(dirname "$log")" && touch "$log" && return 0
  fi
  log=$(mktemp "${TMPDIR:-/tmp}/coursh-packages.XXXXXX.log")
}

# progress: apt's status lines (dlstatus:N:PERCENT:TEXT, pmstatus:PACKAGE:PERCENT:TEXT) as one
# percentage written over itself, downloads and then the installing, where the terminal shows it.
progress() {
  if [ "$live" = 1 ]; then
    # A package's name may have its architecture after a colon: the percentage is the first
    # number after the name.
    awk -F: '$1 ~ /^(dl|pm)status$/ {
               for (i = 3; i < NF && $i !~ /^[0-9]+([.][0-9]+)?$/; i++) {}
               phase = $1 == "dlstatus" ? "fetching" : "setting up"
               printf "\r%s %3d%% %s", line, $i, phase; fflush() }' line="$1"
  else
    cat >/dev/null
  fi
}

# figures FROM: what an install step wrote to the log from byte FROM on, in a few words.
figures() {
  tail -c +"$(($1 + 1))" "$log" | awk '
    /newly installed/ { packages = $3 }
    /^Need to get / { fetched = $4 " " $5 }
    /^After this operation, / { disk = $4 " " $5 }
    END {
      if (packages != "") printf "%s packages", packages
      if (fetched != "") printf ", %s downloaded", fetched
      if (disk != "") printf ", %s of disk", disk
    }'
}

# step DESCRIPTION COMMAND...: one line on the terminal, the command's output added to the log.
step() {
  local what=$1 start=$SECONDS from status
  shift
  from=$(wc -c <"$log")
  printf '\n==== %s: %s\n+ %s\n' "$purpose" "$what" "$*" >>"$log"
  printf '%s' "$what"
  DEBIAN_FRONTEND=noninteractive "$@" 3>&1 >>"$log" 2>&1 </dev/null | progress "$what"
  status=${PIPESTATUS[0]}
  [ "$live" = 1 ] && printf '\r%s' "$what"
  local outcome="done" took
  [ "$status" = 0 ] || outcome="failed"
  took=$(figures "$from")
  echo ": $outcome${took:+, $took,} in $((SECONDS - start)) s$([ "$live" = 1 ] && printf '\033[K')"
  return "$status"
}

# A fresh container or a minimal install has no package lists at all: nothing can be found there.
have_lists() { compgen -G "$lists/*_Packages*" >/dev/null; }

if [ "$may_install" = 1 ] && [ "$(id -u)" = 0 ]; then
  count=$(wc -w <<<"$missing")
  count="$count package$([ "$count" = 1 ] || echo s)"
  open_log
  # The percentage is shown only where it can be written over, on a terminal.
  live=0
  [ -t 1 ] && [ "${TERM:-dumb}" != dumb ] && live=1
  echo "$purpose needs $count; apt-get's output goes to $log"
  updated=0
  if ! have_lists; then
    step "updating the package lists" "${apt[@]}" update && updated=1
  fi
  # shellcheck disable=SC2086 # one word per package
  if step "installing $count:$missing" "${apt[@]}" "${install[@]}" $missing; then
    exit 0
  fi
  # Lists that are there but old name versions the mirror no longer has, or lack a package.
  if [ "$updated" = 0 ] && step "updating the package lists" "${apt[@]}" update; then
    # shellcheck disable=SC2086
    step "installing $count again:$missing" "${apt[@]}" "${install[@]}" $missing && exit 0
  fi
  echo "could not install:$missing"
  echo "the whole of apt-get's output is in $log; its last lines:"
  tail -n 15 "$log" | sed 's/^/  /'
else
  echo "$purpose needs:$missing"
  line="apt-get update && apt-get ${install[*]}$missing"
  if [ "$(id -u)" = 0 ]; then
    echo "run: $line"
  # sudo only where this user may use it: the sudo group, which is how Debian grants it (sudo then
  # asks for the password), or rights without a password. Everyone else becomes root with su.
  elif command -v sudo >/dev/null 2>&1 &&
    { id -nG 2>/dev/null | tr ' ' '\n' | grep -qx sudo || sudo -n true 2>/dev/null; }; then
    echo "run: sudo apt-get update && sudo apt-get ${install[*]}$missing"
  else
    echo "run: su -c '$line'"
  fi
fi
if [ "$mode" = optional ] || [ "$mode" = check-optional ]; then
  echo "going on without them; what needs them is left out"
  exit 0
fi
exit 1
