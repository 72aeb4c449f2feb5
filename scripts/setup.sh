#!/usr/bin/env bash
# Fresh machine: installs what the project needs, builds it in Release,
# installs the plug-ins (~/.vst3, ~/.lv2, the Standalone in ~/.local/bin) and
# runs the main job: a host check that loads the installed VST3 and LV2 and
# prints the levels of a test signal before and after.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DLUMENFOLD_BUILD_TESTS=OFF
# Installs the text fonts the editor reads from the maker's application-support
# folder as well.
cmake --install "$root/build/release"
"$root/build/release/tools/lumenfold-vecinfo"
echo
"$root/build/release/tools/lumenfold-host-check"
