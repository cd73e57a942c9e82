#!/usr/bin/env bash
# The stand-in for the tester's home that CTest gives every test (see CMakeLists.txt).
#   tester_home.sh prepare DIR   DIR made afresh and empty, before the first test
#   tester_home.sh check DIR     after the last: fails, naming them, when runs of coursh left
#                                state directories in DIR/.local/state/coursh
set -euo pipefail
action=$1
home=$2
case $action in
  prepare)
    rm -rf "$home"
    mkdir -p "$home"
    ;;
  check)
    state=$home/.local/state/coursh
    if [ -e "$state" ]; then
      echo "a test ran coursh without a state directory of its own; in $state:"
      ls -lA "$state"
      exit 1
    fi
    echo "no test wrote state into the tester's home"
    ;;
  *)
    echo "usage: $0 prepare|check DIR" >&2
    exit 2
    ;;
esac
