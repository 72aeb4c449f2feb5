#!/usr/bin/env bash
# Builds the libFuzzer targets in the AddressSanitizer tree (clang, build/asan,
# see sanitizer-tree.sh) and runs each briefly from its seed corpus
# (FUZZ_SECONDS each, 20 by default), as many at once as there are processors
# (FUZZ_JOBS): each fuzzer is one process on one processor, so each gets its
# full time. Any crash, sanitizer report or leak fails the run and leaves the
# input under build/fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
seconds="${FUZZ_SECONDS:-20}"
fuzz_jobs="${FUZZ_JOBS:-$jobs}"
tree="$root/build/asan"
targets="$tree/tests/fuzz"
# The corpora, inputs that failed and logs.
build="$root/build/fuzz"

bash "$root/scripts/sanitizer-tree.sh" address --target fuzzers

mkdir -p "$build/artifacts" "$build/logs"
# One fuzzer: its output goes to a log of its own, printed whole when all have
# run, so that the runs side by side do not mix their lines.
run_fuzzer() {
    local fuzzer="$1" name corpus seeds=()
    name="$(basename "$fuzzer")"
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    if [ -d "$root/tests/fuzz/corpus/$name" ]; then seeds=("$root/tests/fuzz/corpus/$name"); fi
    # In a home of its own, as every test: the targets that make a processor
    # would otherwise read the user's presets and preferences.
    "$tree/tests/run-in-own-home" "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name-" "$corpus" "${seeds[@]}" > "$build/logs/$name.log" 2>&1
}

fuzzers=()
for fuzzer in "$targets"/fuzz_*; do
    [ -x "$fuzzer" ] && fuzzers+=("$fuzzer")
done
pids=()
for fuzzer in "${fuzzers[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$fuzz_jobs" ]; do wait -n || true; done
    run_fuzzer "$fuzzer" &
    pids+=("$!")
done

failed=()
for i in "${!fuzzers[@]}"; do
    name="$(basename "${fuzzers[$i]}")"
    status=0
    wait "${pids[$i]}" || status=$?
    echo "== $name (${seconds} s)"
    cat "$build/logs/$name.log"
    if [ "$status" -ne 0 ]; then failed+=("$name"); fi
done
if [ "${#failed[@]}" -ne 0 ]; then
    echo "Fuzzers that failed: ${failed[*]} (inputs under $build/artifacts/)" >&2
    exit 1
fi
