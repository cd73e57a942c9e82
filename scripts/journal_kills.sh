#!/usr/bin/env bash
# Many more seeded SIGKILLs than `make test` makes: runs killed at seeded moments, and as many
# seeds whose recovering runs are killed in turn or started three at once on the log. Every log
# whole, no record lost or doubled.
# Usage: scripts/journal_kills.sh [KILLS] [SEED]   (after `make build`; `make kills` runs 1000)
set -euo pipefail
cd "$(dirname "$0")/.."
export COURSH_JOURNAL_KILLS="${1:-5000}"
export COURSH_JOURNAL_SEED="${2:-$(date +%s)}"
export XDG_STATE_HOME="${BUILD_DIR:-build}/test-state"
echo "kills: $COURSH_JOURNAL_KILLS, seed: $COURSH_JOURNAL_SEED"
exec "${BUILD_DIR:-build}/coursh_tests" --gtest_filter='JournalTest.SeededKills*'
