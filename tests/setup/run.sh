#!/usr/bin/env bash
# The set-up's tests, one file after another. Usage: tests/setup/run.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
status=0
for test in tests/setup/*_test.sh; do
    echo "== $test"
    "$test" "$@" || status=1
done
exit "$status"
