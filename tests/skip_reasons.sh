#!/usr/bin/env bash
# Why each skipped test of the last CTest run in BUILD-DIR was skipped, one line a test: CTest
# lists a skipped test by its name alone, and the reason it printed stays in CTest's log. Reads
# GoogleTest's "FILE:LINE: Skipped" and the message under it, and the scripts' "SKIP: REASON"
# and "skipped: REASON" lines.
#   skip_reasons.sh BUILD-DIR
set -euo pipefail

log=${1:?usage: skip_reasons.sh BUILD-DIR}/Testing/Temporary/LastTest.log
[ -r "$log" ] || exit 0
awk '
  function flush() {
    if (name != "" && reason != "") printf "skipped %s: %s\n", name, reason
    name = ""; reason = ""; message = 0
  }
  /^[0-9]+\/[0-9]+ Test: / { flush(); sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0; next }
  /^<end of output>$/ { message = 0; next }
  /: Skipped$/ { message = 1; next }
  message && (/^$/ || /^\[  SKIPPED \]/ || /^Google Test trace:/) { message = 0; next }
  message { reason = reason (reason == "" ? "" : " ") $0; next }
  /^(SKIP|skipped): / { sub(/^(SKIP|skipped): /, ""); reason = $0 }
  END { flush() }
' "$log"
