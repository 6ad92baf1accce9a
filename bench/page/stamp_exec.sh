#!/usr/bin/env bash
# Writes the wall-clock time (seconds since the epoch, microseconds) to the file
# named first, then becomes the program named next: the moment a benchmark's
# program starts, taken without a fork in between.
# Usage: stamp_exec.sh <stamp file> <program> [arguments...]
LC_ALL=C
printf '%s\n' "$EPOCHREALTIME" >"$1"
shift
exec "$@"
