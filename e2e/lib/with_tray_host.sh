#!/usr/bin/env bash
# Runs the command with the stand-in tray host on the session bus, ending it after.
set -euo pipefail
"$(dirname "$0")/tray_host.py" &
host=$!
trap 'kill "$host" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    owner=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher 2>/dev/null || true)
    [[ "$owner" == "(true,)" ]] && break
    kill -0 "$host" 2>/dev/null || { echo "e2e: the stand-in tray host did not start" >&2; exit 2; }
    sleep 0.1
done
"$@"
