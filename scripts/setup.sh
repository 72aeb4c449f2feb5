#!/usr/bin/env bash
# Fresh machine: installs what the project needs, builds it in Release and runs
# the main job.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DLUMENFOLD_BUILD_TESTS=OFF
"$root/build/release/tools/lumenfold-vecinfo"
