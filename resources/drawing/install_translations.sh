#!/usr/bin/env bash
# Installs the translations file the editor merges into its artwork on first
# use of a language other than English: "v3.15.0/0047_i18n.gz" in the maker's
# application-support folder.
#
# Usage: install_translations.sh <0047_i18n.gz> [support folder]
# The folder defaults to the one the plug-in reads: $TARNWICK_SUPPORT_DIR, else
# $XDG_DATA_HOME/Tarnwick (absolute XDG_DATA_HOME only), else
# ~/.local/share/Tarnwick.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: install_translations.sh <0047_i18n.gz> [support folder]" >&2
    exit 2
fi
file="$1"

# shellcheck source=../support_folder.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../support_folder.sh"
support="$(support_folder "${2:-}")"

mkdir -p "$support/v3.15.0"
# Replaced in one step, so a running editor never reads half a file.
cp "$file" "$support/v3.15.0/.0047_i18n.gz.tmp"
mv -f "$support/v3.15.0/.0047_i18n.gz.tmp" "$support/v3.15.0/0047_i18n.gz"
