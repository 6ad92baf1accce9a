#!/usr/bin/env bash
# Runs the command with openbox managing the display (under xvfb-run), ending it after.
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null || true; wait "$manager" 2>/dev/null || true' EXIT
# Ready once it announces itself on the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    kill -0 "$manager" 2>/dev/null || { echo "with_openbox: openbox did not start" >&2; exit 2; }
    sleep 0.1
done
"$@"
