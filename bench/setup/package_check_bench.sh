#!/usr/bin/env bash
# The package check of scripts/install-deps.sh with nothing missing (the wait every
# `make run` has before building) against one dpkg-query over the same list, the least
# that check can cost. Prints the medians and their ratio; apt-get and sudo are stood in
# for, and a machine with something missing fails the run instead of installing it.
# Usage: bench/setup/package_check_bench.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-10}

work=$(mktemp -d -t palvo-package-check-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/stubs"
for tool in sudo apt-get; do
    printf '#!/bin/sh\necho "%s" >&2\nexit 1\n' "bench: packages are missing; run make deps first" >"$work/stubs/$tool"
done
chmod +x "$work/stubs"/*

# The same list as the script's: its packages=( ... ) block.
eval "$(sed -n '/^packages=(/,/^)/p' scripts/install-deps.sh)"

# median_ms COMMAND...: the median wall time of runs of COMMAND, in milliseconds.
median_ms() {
    local times=() start end
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        times+=($(((end - start) / 1000000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

one_query() {
    dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true
}

check=$(PATH="$work/stubs:$PATH" median_ms scripts/install-deps.sh)
query=$(median_ms one_query)
echo "package check, nothing missing: ${check} ms; one dpkg-query over the same ${#packages[@]} packages: ${query} ms (median of $runs)"
awk -v check="$check" -v query="$query" 'BEGIN { printf "ratio: %.2f (goal: at most 3)\n", check / (query > 0 ? query : 1) }'
