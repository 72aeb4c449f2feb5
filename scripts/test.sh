#!/usr/bin/env bash
# Builds the test tree (optimised, asserts on) and runs every CTest suite; then
# runs the suites again under AddressSanitizer and UndefinedBehaviorSanitizer,
# the cross-thread tests under ThreadSanitizer, and the fuzz targets briefly.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
# The tests on a virtual display spend much of their time waiting (the X
# server, the frames): on two cores they took 196 s one per core and 127 s
# two per core, so the suites that hold them run twice as many tests as there
# are cores. The sanitizer suite (one such test) does not gain: 40-47 s for
# an eighth of it either way, each test a process start under the sanitizers.
display_jobs=$((jobs * 2))
# How long each part took, for CI's time limit.
done_with() { echo "== test.sh: $1 done after $((SECONDS / 60)) min $((SECONDS % 60)) s"; }

# The tree builds what the tests link or run: the benchmarks and the other
# tool programs are built by scripts/setup.sh's release tree.
bash "$root/scripts/build.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=Release -DLUMENFOLD_KEEP_ASSERTS=ON \
    -DLUMENFOLD_BUILD_BENCHMARKS=OFF -DLUMENFOLD_BUILD_TOOLS=OFF
# Every test runs in a home of its own. Both suites are run from a home that
# someone who used the plug-in would have, in a Spanish locale and a far time
# zone: no test may pass or fail by it, nor change a byte of it. The sanitizer
# suite's copy is read-only, and so is that of the optimised tests it lacks.
bash "$root/scripts/ctest-in-used-home.sh" "$root/build/test" --output-on-failure --parallel "$display_jobs"
done_with "optimised suite"

# The AddressSanitizer tree (clang, see sanitizer-tree.sh) holds the tests and
# the fuzz targets; it links the JUCE modules compiled above.
bash "$root/scripts/sanitizer-tree.sh" address
# intercept_tls_get_addr=0: the leak checker of GCC 12 and clang 14 misreads
# the dynamic TLS blocks of threads that libraries such as Mesa start, and its
# tracer then dies at exit scanning a range that is not there. Without the
# interception it scans no dynamic TLS for pointers, which can only report
# more leaks, never hide one.
ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
    bash "$root/scripts/ctest-in-used-home.sh" --read-only "$root/build/asan" --output-on-failure --parallel "$jobs"
done_with "AddressSanitizer and UndefinedBehaviorSanitizer suite"
# The tests the sanitizer tree leaves out (the plug-in in a host and all on a
# virtual display) run once more, from the read-only home: so every test has
# run from both homes.
bash "$root/scripts/ctest-in-used-home.sh" --read-only --except-tests-of "$root/build/asan" "$root/build/test" \
    --output-on-failure --parallel "$display_jobs"
done_with "optimised-only tests from a read-only home"

# Only the cross-thread tests (label "concurrency") are built and run here.
bash "$root/scripts/sanitizer-tree.sh" thread --target concurrency_tests
TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/tsan-suppressions.txt" ctest --test-dir "$root/build/tsan" --output-on-failure --parallel "$jobs" -L concurrency
done_with "ThreadSanitizer concurrency tests"

# Every reader of outside input, fuzzed briefly (the targets were built with
# the AddressSanitizer tree).
bash "$root/scripts/fuzz.sh"
done_with "fuzz targets"
