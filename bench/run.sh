#!/usr/bin/env bash
# Benchmarks, each measured against a baseline in the same run and reported as a
# ratio: palvo's page against the bare WebKitGTK window (start-up, memory of the
# process tree, command round trip), palvo's two windows against a bare window
# pair (memory), the easy-mode drag against its pointer path without a button, the
# task pages and the project sidebar against a plain script in the same page, the task
# editor's opening against a bare dialog with one input in the same page, then every Google
# Benchmark program of the build with its own ratio lines; the set-up's package check with
# nothing missing against one dpkg-query over its list; and big lists
# (10,000 and 100,000 tasks: first rows, a completion, memory after 30 edits) with the first
# click after the window shows against the same click 15 s later; palvo against its page floor
# (one window, one web view, the store's floor answering the plain script's calls) at 1,000 to
# 1,000,000 tasks: launch to the window mapped and to the first Tasks rows, a click on Tasks to
# its rows, and the web processes' memory around 30 edits. The task store's own
# figures (tasks_bench: the lists, quick add and completion at up to 1,000,000 tasks) are
# printed as palvo/floor, the floor being the same statements on the bare SQLite C API
# written as the same JSON text (bench/baseline/floor_store). No figure is checked
# against a limit, but a benchmark that measured nothing says so and fails the run.
# Usage: bench/run.sh [build dir]
#   PALVO_BENCH_RUNS      runs of each program for the page figures (5)
#   PALVO_BENCH_UI_RUNS   runs of each user action on the task and project pages (30)
#   PALVO_BENCH_BIG_LIST_LAUNCHES  launches for the big-list and first-click figures (3)
#   PALVO_BENCH_MIN_TIME  --benchmark_min_time in seconds (0.05)
#   PALVO_BENCH_MAX_TASKS the largest task count of the store's and the page floor's figures
#                         (all: 1000000; 100000 for a quick run)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${PALVO_BENCH_RUNS:-5}
ui_runs=${PALVO_BENCH_UI_RUNS:-30}
big_list_launches=${PALVO_BENCH_BIG_LIST_LAUNCHES:-3}
min_time=${PALVO_BENCH_MIN_TIME:-0.05}
baseline="$build/bench/palvo_bench_baseline"
palvo="$build/palvo"
floor_app="$build/bench/palvo_bench_floor_app"

for program in "$baseline" "$palvo" "$floor_app"; do
    if [[ ! -x "$program" ]]; then
        echo "bench: $program is missing; build first (make build)" >&2
        exit 2
    fi
done
for tool in node WebKitWebDriver dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done

# Without a display of our own, the page figures get their own Xvfb.
launch=()
if [[ -z "${DISPLAY:-}" ]]; then
    command -v xvfb-run >/dev/null || { echo "bench: xvfb-run is missing (scripts/install-deps.sh)" >&2; exit 2; }
    launch=(xvfb-run -a -s "-screen 0 1280x800x24")
fi

work=$(mktemp -d -t palvo-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0

# A page benchmark in node: the session bus keeps WebKit from starting one of its
# own in each run; its chatter (the accessibility registry's greeting on standard
# output too) goes to a file that is shown only when the run fails.
page_bench() {
    local log="$work/$1.log"
    shift
    if ! NO_AT_BRIDGE=1 "${launch[@]}" dbus-run-session -- node "$@" 2>"$log" \
        | grep -v '^SpiRegistry daemon is running'; then
        cat "$log" >&2
        status=1
    fi
}

# A page benchmark that also asks X about its windows through xdotool.
x11_page_bench() {
    if ! command -v xdotool >/dev/null; then
        echo "bench: xdotool is missing (scripts/install-deps.sh)" >&2
        status=1
        return
    fi
    page_bench "$@"
}

echo "== page: palvo against the bare WebKitGTK window, $runs runs each"
page_bench page bench/page/page_bench.mjs "$(realpath "$baseline")" "$(realpath "$palvo")" "$runs"

echo
echo "== window pair: palvo's two windows against a bare window pair, $runs runs each"
page_bench window_pair bench/page/window_pair_bench.mjs "$(realpath "$baseline")" "$(realpath "$palvo")" "$runs"

echo
echo "== easy mode: a drag step against get_settings, through the easy-mode page"
page_bench easy_mode bench/page/easy_mode_bench.mjs "$(realpath "$palvo")"

echo
echo "== task pages: My Day and Tasks against a plain script drawing the same rows"
page_bench task_pages bench/page/task_pages_bench.mjs "$(realpath "$palvo")" "$ui_runs" "$(((ui_runs + 2) / 3))"

echo
echo "== task editor: a click on Add task (and on a row) to its title focused, against a bare dialog"
page_bench editor_open bench/page/editor_open_bench.mjs "$(realpath "$palvo")" "$ui_runs"

echo
echo "== big lists: 10,000 and 100,000 tasks against the plain script, memory against the first list"
page_bench big_list bench/page/big_list_bench.mjs "$(realpath "$palvo")" "$big_list_launches"

echo
echo "== page floor: launch, first rows and memory against one bare window on the store's floor"
x11_page_bench floor bench/page/floor_bench.mjs "$(realpath "$palvo")" "$(realpath "$floor_app")" "$big_list_launches"

echo
echo "== project sidebar: Move down against the same calls from the page"
page_bench project_pages bench/page/project_pages_bench.mjs "$(realpath "$palvo")" "$ui_runs"

echo
echo "== easy mode: frame time while dragging the header with the real pointer"
x11_page_bench easy_mode_drag bench/easy_mode/drag_frames_bench.mjs "$(realpath "$palvo")"

echo
echo "== package check: scripts/install-deps.sh with nothing missing against one dpkg-query"
bench/setup/package_check_bench.sh || status=1

# Every benchmark program of the build but the two baseline windows, in name order.
mapfile -t programs < <(find "$build/bench" -type f -executable -not -path '*/CMakeFiles/*' \
    -not -name "$(basename "$baseline")" -not -name "$(basename "$floor_app")" -printf '%f\t%p\n' | sort | cut -f2)
for program in "${programs[@]}"; do
    echo
    echo "== $(basename "$program")"
    "$program" --benchmark_min_time="$min_time" --benchmark_color=false || status=1
done
exit "$status"
