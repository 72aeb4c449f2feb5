#!/usr/bin/env bash
# Configures and builds one of the sanitizer trees:
#   address: build/asan, the tests under AddressSanitizer and
#            UndefinedBehaviorSanitizer and the libFuzzer targets, which share
#            its compiled libraries
#   thread:  build/tsan, for the cross-thread tests under ThreadSanitizer
# Usage: scripts/sanitizer-tree.sh <address|thread> [cmake --build options...]
# (for instance --target fuzzers).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
kind="${1:-}"
shift || true

# Both trees are compiled by clang at -O1, the level the sanitizers are made
# for: every check stays, and they build in about half the time GCC takes at
# -O3 (GCC builds and checks the optimised tree).
settings=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_FLAGS_RELEASE=-O1 -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DLUMENFOLD_KEEP_ASSERTS=ON -DLUMENFOLD_BUILD_BENCHMARKS=OFF)
case "$kind" in
    address)
        tree="$root/build/asan"
        # The JUCE modules the optimised tree compiled, when there is one: the
        # checks are for our code, and the compiler instruments only what it
        # compiles. The ThreadSanitizer tree compiles its own, so that it sees
        # the synchronisation inside JUCE.
        juce_library="${LUMENFOLD_JUCE_LIBRARY:-$root/build/test/liblumenfold_juce.a}"
        [ -f "$juce_library" ] || juce_library=""
        # The saved-state fuzz target loads the VST3 the optimised tree built.
        vst3="${LUMENFOLD_FUZZ_VST3_BUNDLE:-$root/build/test/plugin/Lumenfold_artefacts/Release/VST3/Lumenfold.vst3}"
        [ -d "$vst3" ] || vst3=""
        settings+=(-DLUMENFOLD_SANITIZE=address,undefined -DLUMENFOLD_FUZZ=ON
            -DLUMENFOLD_JUCE_LIBRARY="$juce_library" -DLUMENFOLD_FUZZ_VST3_BUNDLE="$vst3")
        ;;
    thread)
        tree="$root/build/tsan"
        settings+=(-DLUMENFOLD_SANITIZE=thread)
        ;;
    *)
        echo "usage: $0 <address|thread> [cmake --build options...]" >&2
        exit 2
        ;;
esac

# A tree an earlier version configured with GCC starts afresh: CMake would
# drop every other setting when it changes the compiler of a configured tree.
if [ -f "$tree/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$' "$tree/CMakeCache.txt"; then
    rm -rf "$tree"
fi
cmake -S "$root" -B "$tree" -G Ninja "${settings[@]}"
cmake --build "$tree" --parallel "$jobs" "$@"
