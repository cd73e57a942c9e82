#!/usr/bin/env bash
# Installs the Debian packages a make target needs, when they are missing: with apt-get when run as
# root, and otherwise by printing the one apt-get line to run.
#   ensure-packages.sh MODE PURPOSE PACKAGE=PATH...
# A package counts as there when its PATH exists (a glob may stand for PATH). MODE "required"
# fails when something is still missing; "optional" only says what the target does without it.
# "check" and "check-optional" do the same but never install: for targets that must not change
# the machine's packages (make install).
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
if [ "$may_install" = 1 ] && [ "$(id -u)" = 0 ]; then
  echo "installing for $purpose:$missing"
  if apt-get -o DPkg::Lock::Timeout=600 update -qq && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq $missing; then
    exit 0
  fi
  echo "could not install:$missing"
else
  echo "$purpose needs:$missing"
  if [ "$(id -u)" = 0 ]; then
    echo "run: apt-get install -y$missing"
  else
    echo "run: sudo apt-get install -y$missing"
  fi
fi
if [ "$mode" = optional ] || [ "$mode" = check-optional ]; then
  echo "going on without them; what needs them is left out"
  exit 0
fi
exit 1
