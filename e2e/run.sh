#!/usr/bin/env bash
# End-to-end tests: the real palvo under Xvfb and openbox, driven through
# WebKitWebDriver. PALVO_BINARY names the executable. Exits non-zero when a
# test fails; everything started here is stopped on the way out.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z "${PALVO_BINARY:-}" || ! -x "${PALVO_BINARY}" ]]; then
    echo "e2e: PALVO_BINARY must name the palvo executable (got '${PALVO_BINARY:-}')" >&2
    exit 2
fi
for tool in Xvfb openbox WebKitWebDriver node dbus-run-session gdbus; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done

work=$(mktemp -d -t palvo-e2e-run-XXXXXX)
xvfb_pid=""
openbox_pid=""
cleanup() {
    [[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it once it listens: a number chosen
# here by looking for lock files could be taken meanwhile by a server another run starts.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do
    [[ -s "$work/display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 2; }
    sleep 0.1
done
[[ -s "$work/display" ]] || { echo "e2e: Xvfb did not start" >&2; exit 2; }
display=":$(tr -d '[:space:]' <"$work/display")"
export DISPLAY="$display"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
sleep 0.5

mkdir -p e2e/artifacts
# Every test file, or only those named on the command line; arguments that start with
# "--" (such as --test-name-pattern=...) are the test runner's options and go before them.
options=()
tests=()
for argument in "$@"; do
    if [[ "$argument" == --* ]]; then
        options+=("$argument")
    else
        tests+=("$argument")
    fi
done
((${#tests[@]} > 0)) || tests=(e2e/*.test.mjs)
# The session bus has a stand-in tray host (a StatusNotifier watcher reporting
# one), as a desktop with a tray does; a test that wants none gives palvo a bus
# of its own.
PALVO_BINARY="$(realpath "$PALVO_BINARY")" dbus-run-session -- \
    e2e/lib/with_tray_host.sh node --test --test-concurrency=1 "${options[@]}" "${tests[@]}"
