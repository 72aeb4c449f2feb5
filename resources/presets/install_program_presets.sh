#!/usr/bin/env bash
# Installs the factory presets file for the Standalone program: into
# "Lumenfold/Resources" of the maker's application-support folder, where the
# program looks when no Resources folder lies beside it (the plug-in bundles
# carry theirs inside), so that ~/.local/bin holds the program alone.
# Earlier installs put the file into ~/.local/bin/Resources: that copy is
# taken away, and the folder with it when nothing else is in it.
#
# Usage: install_program_presets.sh <NXPresets.json> [support folder]
# The folder defaults to the one the program reads (see ../support_folder.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
presets="$1"

# shellcheck source=../support_folder.sh
source "$here/../support_folder.sh"
target="$(support_folder "${2:-}")/Lumenfold/Resources"
mkdir -p "$target"
cp "$presets" "$target/NXPresets.json.new"
mv -f "$target/NXPresets.json.new" "$target/NXPresets.json"
echo "-- Installing: $target/NXPresets.json"

old="$HOME/.local/bin/Resources"
if [ -f "$old/NXPresets.json" ]; then
    rm -f "$old/NXPresets.json"
    rmdir "$old" 2>/dev/null || true
    echo "-- Removed the earlier copy in $old"
fi
