#!/usr/bin/env bash
# Builds the fuzz targets with clang (instrumented, with ASan and UBSan) in
# build-fuzz/ and runs each for a bounded time from the committed seeds.
#   fuzz/run.sh [seconds per target, default 30]
# New inputs found go to build-fuzz/corpus/, crashes to build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
build=build-fuzz
compiler="${PALVO_FUZZ_CXX:-clang++-16}"
c_compiler="${PALVO_FUZZ_CC:-clang-16}"

if [[ ! -f "$build/build.ninja" ]]; then
    CC="$c_compiler" CXX="$compiler" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPALVO_BUILD_FUZZ=ON -DPALVO_BUILD_APP=OFF -DPALVO_BUILD_BENCH=OFF
fi
cmake --build "$build" -j "${JOBS:-4}" --target readers_fuzz dispatcher_fuzz

mkdir -p "$build/artifacts"
for target in readers_fuzz dispatcher_fuzz; do
    name="${target%_fuzz}"
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    echo "fuzzing $name for ${seconds}s"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=20 \
        -artifact_prefix="$build/artifacts/$name-" "$corpus" "fuzz/corpus/$name"
done
