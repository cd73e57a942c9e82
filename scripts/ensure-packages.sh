#!/usr/bin/env bash
# Installs the Debian packages a make target needs, when they are missing: with apt-get when run as
# root, and otherwise by printing the one line to run, in the form that works on this machine.
#   ensure-packages.sh MODE PURPOSE PACKAGE=PATH...
# A package counts as there when its PATH exists (a glob may stand for PATH). MODE "required"
# fails when something is still missing; "optional" only says what the target does without it.
# "check" and "check-optional" do the same but never install: for targets that must not change
# the machine's packages (make install).
# apt-get's and dpkg's own output goes to COURSH_PACKAGE_LOG (a new file in TMPDIR when unset);
# the terminal gets one line per step, and on a failure the log's path and its last lines.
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
case $mode in
  check*) may_install=0 ;;
  *) may_install=1 ;;
esac
lists=${COURSH_APT_LISTS:-/var/lib/apt/lists}
apt=(apt-get -o DPkg::Lock::Timeout=600)
install=(install -y --no-install-recommends)

# A log of apt-get's output: the one asked for, or a new one (never a fixed name in a shared /tmp).
open_log() {
  if [ -n "${COURSH_PACKAGE_LOG:-}" ]; then
    log=$COURSH_PACKAGE_LOG
    mkdir -p "$(dirname "$log")" && : >"$log" && return 0
  fi
  log=$(mktemp "${TMPDIR:-/tmp}/coursh-packages.XXXXXX.log")
}

# step DESCRIPTION COMMAND...: one line on the terminal, the command's output in the log.
step() {
  echo "$1"
  shift
  echo "+ $*" >>"$log"
  DEBIAN_FRONTEND=noninteractive "$@" >>"$log" 2>&1 </dev/null
}

# A fresh container or a minimal install has no package lists at all: nothing can be found there.
have_lists() { compgen -G "$lists/*_Packages*" >/dev/null; }

if [ "$may_install" = 1 ] && [ "$(id -u)" = 0 ]; then
  count=$(wc -w <<<"$missing")
  count="$count package$([ "$count" = 1 ] || echo s)"
  open_log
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
