#!/usr/bin/env bash
# Installs the build into a home of its own, as scripts/setup.sh does, and
# checks the layout: the bundles in ~/.vst3 and ~/.lv2 with their factory
# presets inside, ~/.local/bin holding the Standalone program alone, and the
# program's factory presets in the maker's folder under ~/.local/share, where
# it looks for them. An earlier install's ~/.local/bin/Resources is taken away.
# Usage: install_layout.sh <build folder>
set -euo pipefail
build="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

mkdir -p "$home/.local/bin/Resources"
echo '{}' > "$home/.local/bin/Resources/NXPresets.json" # what an earlier install left
env -u TARNWICK_SUPPORT_DIR -u XDG_DATA_HOME HOME="$home" cmake --install "$build" > "$home/install.log" 2>&1 \
    || { cat "$home/install.log"; exit 1; }

status=0
listing="$(ls -A "$home/.local/bin")"
if [ "$listing" != "Lumenfold" ]; then
    echo "~/.local/bin holds more than the program:"; echo "$listing"; status=1
fi
for file in .vst3/Lumenfold.vst3/Contents/Resources/NXPresets.json .lv2/Lumenfold.lv2/Resources/NXPresets.json \
            .local/share/Tarnwick/Lumenfold/Resources/NXPresets.json; do
    [ -s "$home/$file" ] || { echo "missing: ~/$file"; status=1; }
done
cmp "$home/.lv2/Lumenfold.lv2/Resources/NXPresets.json" "$home/.local/share/Tarnwick/Lumenfold/Resources/NXPresets.json" \
    || { echo "the Standalone's factory presets differ from the bundles'"; status=1; }
[ "$status" -eq 0 ] && echo "installed: the bundles, the program alone in ~/.local/bin, its presets in ~/.local/share/Tarnwick"
exit "$status"
