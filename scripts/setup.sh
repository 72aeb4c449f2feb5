#!/usr/bin/env bash
# Fresh machine: installs what the project needs, builds it in Release and runs
# the main job.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
# The text fonts the editor reads from the maker's application-support folder.
bash "$root/resources/fonts/install_text_fonts.sh"
bash "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DLUMENFOLD_BUILD_TESTS=OFF
"$root/build/release/tools/lumenfold-vecinfo"
