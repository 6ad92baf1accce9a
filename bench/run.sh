#!/usr/bin/env bash
# Benchmarks: each one is measured against the bare WebKitGTK baseline in the
# same run and reported as a ratio. For now only the baseline runs; later
# benchmarks add their measurement after it. Usage: bench/run.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${PALVO_BENCH_RUNS:-5}
baseline="$build/bench/palvo_bench_baseline"

if [[ ! -x "$baseline" ]]; then
    echo "bench: $baseline is missing; build first (make build)" >&2
    exit 2
fi

# Without a display of our own, each run gets its own Xvfb.
launch=()
if [[ -z "${DISPLAY:-}" ]]; then
    launch=(xvfb-run -a -s "-screen 0 1280x800x24")
fi

# The median over the runs of a program printing "start_to_load_ms=<ms>".
median_start_to_load() {
    local times=()
    for _ in $(seq "$runs"); do
        local line
        line=$(NO_AT_BRIDGE=1 "${launch[@]}" "$@" | grep '^start_to_load_ms=') || {
            echo "bench: $* printed no start_to_load_ms" >&2
            return 1
        }
        times+=("${line#start_to_load_ms=}")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

baseline_ms=$(median_start_to_load "$baseline")
echo "baseline start-to-load: ${baseline_ms} ms (median of ${runs})"
