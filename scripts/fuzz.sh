#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each briefly from its seed
# corpus (FUZZ_SECONDS each, 20 by default). Any crash, sanitizer report or
# leak fails the run and leaves the input under build/fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
seconds="${FUZZ_SECONDS:-20}"
build="$root/build/fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMENFOLD_FUZZ=ON -DLUMENFOLD_BUILD_BENCHMARKS=OFF -DLUMENFOLD_JUCE_LIBRARY="${LUMENFOLD_JUCE_LIBRARY:-}"
cmake --build "$build" --parallel "$jobs" --target fuzzers

mkdir -p "$build/artifacts"
for fuzzer in "$build"/tests/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name="$(basename "$fuzzer")"
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds=()
    if [ -d "$root/tests/fuzz/corpus/$name" ]; then seeds=("$root/tests/fuzz/corpus/$name"); fi
    echo "== $name (${seconds} s)"
    "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name-" "$corpus" "${seeds[@]}"
done
