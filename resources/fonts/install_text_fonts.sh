#!/usr/bin/env bash
# Installs the two text fonts the editor reads from the maker's
# application-support folder: ".assets/.textv.1", a variable font with weight,
# width and slant axes (the text faces), and ".assets/.text2v.1" (the variable
# text style, used as it is). Both are Roboto Flex (SIL Open Font License
# 1.1): the WOFF2 files of the @fontsource-variable/roboto-flex package,
# kept in resources/fonts/roboto-flex so that set-up needs no network
# (FreeType reads WOFF2); the licence is installed beside them. Only the Latin
# subset is installed: other scripts fall back to the system's faces.
#
# Usage: install_text_fonts.sh [support folder]
# The folder defaults to the one the plug-in reads: $TARNWICK_SUPPORT_DIR, else
# $XDG_DATA_HOME/Tarnwick (absolute XDG_DATA_HOME only), else
# ~/.local/share/Tarnwick. A folder that already holds this version is left alone.
set -euo pipefail

package="@fontsource-variable/roboto-flex"
version="5.3.0"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# shellcheck source=../support_folder.sh
source "$here/../support_folder.sh"
support="$(support_folder "${1:-}")"
assets="$support/.assets"
stamp="$assets/.text-fonts-version"

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$package@$version" ] \
    && [ -s "$assets/.textv.1" ] && [ -s "$assets/.text2v.1" ]; then
    exit 0
fi

# fontTools of the system Python checks the axes.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

files="$here/roboto-flex"
mkdir -p "$assets"
"$python" "$here/install_text_font.py" "$files/roboto-flex-latin-standard-normal.woff2" "$assets/.textv.1"
"$python" "$here/install_text_font.py" "$files/roboto-flex-latin-full-normal.woff2" "$assets/.text2v.1"
cp "$files/OFL-1.1.txt" "$assets/RobotoFlex-OFL-1.1.txt"
printf '%s' "$package@$version" > "$stamp"
