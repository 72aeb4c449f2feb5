#!/usr/bin/env bash
# Fills a folder as the home of someone who has used the maker's plug-ins:
# a dozen user presets of this product (one of them the default) beside a
# damaged entry and another product's presets, preferences far from the
# defaults (dark theme, 200 % window size, Arabic, the advanced pane open),
# the maker's support folder with factory presets, fonts and translations
# that are not the build's, and plug-in folders holding a broken install. The test command runs the whole suite with HOME
# (and the XDG and maker's folder variables) pointing here: no test may pass
# or fail by what it holds, nor change a byte of it.
# Usage: make-used-home.sh <folder>
set -euo pipefail
home="$1"
mkdir -p "$home/Music/Tarnwick" "$home/.config/Tarnwick" "$home/.local/share/Tarnwick/Lumenfold/Resources" \
         "$home/.local/share/Tarnwick/.assets" "$home/.local/share/Tarnwick/v3.15.0" "$home/.cache" "$home/.local/state"

presets=""
for number in $(seq 1 12); do
    presets+="$([ "$number" -gt 1 ] && echo ,)
                    {\"name\": \"Mine $number\", \"note\": \"Saved by hand.\", \"url\": \"\",
                     \"uuid\": \"0000aaaa-0000-4000-8000-0000000000$(printf %02d "$number")\",
                     \"values\": {\"0\": 0.5, \"11\": $((number * 10)).0, \"21\": 0.0}}"
done
cat > "$home/Music/Tarnwick/TwkUserPresets.json" <<EOF
{
    "AB12": {"presets": [{"name": "Another product's", "values": {"0": 0.25}}]},
    "LF3X": {
        "favorite": "0000aaaa-0000-4000-8000-000000000007",
        "sections": [
            {
                "section": "User",
                "presets": [$presets,
                    {"name": "Damaged by a hand edit", "uuid": 5, "values": "none"}
                ]
            }
        ]
    }
}
EOF

cat > "$home/.config/Tarnwick/com.tarnwick.json" <<'EOF'
{
    "DarkMode": 1,
    "DoubleClickKeyEntry": 1,
    "Granularity": 1,
    "HoverMarkers": 0,
    "Language": "Arabic",
    "Metering": 0,
    "Scrolling": 0,
    "Tooltips": 0
}
EOF
cat > "$home/.config/Tarnwick/com.tarnwick.0047.json" <<'EOF'
{
    "AlwaysOpenAdvPane": 1,
    "UIScale": 200
}
EOF

cat > "$home/.local/share/Tarnwick/Lumenfold/Resources/NXPresets.json" <<'EOF'
{"LF3X": {"sections": [{"section": "Installed", "presets": [{"name": "Installed elsewhere", "uuid": "1111bbbb-0000-4000-8000-000000000001"}]}]}}
EOF
echo "not a font" > "$home/.local/share/Tarnwick/.assets/.textv.1"
echo "not a font either" > "$home/.local/share/Tarnwick/.assets/.text2v.1"
echo "not translations" > "$home/.local/share/Tarnwick/v3.15.0/0047_i18n.gz"
mkdir -p "$home/.lv2/Lumenfold.lv2" "$home/.vst3/Lumenfold.vst3/Contents/x86_64-linux"
echo "not turtle" > "$home/.lv2/Lumenfold.lv2/manifest.ttl"
echo "not a plug-in" > "$home/.vst3/Lumenfold.vst3/Contents/x86_64-linux/Lumenfold.so"
