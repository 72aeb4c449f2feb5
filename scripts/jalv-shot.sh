#!/usr/bin/env bash
# Opens the built LV2 plug-in with its editor in jalv (GTK 3 or Qt 5 front
# end) on a virtual X server and a JACK server with the dummy backend, waits
# for the editor to draw and writes a screenshot of the whole screen, for a
# person to look at. Fails, saying why, when the picture holds no editor:
# the editor's art has coloured parts, jalv's own window and an empty screen
# only greys (jalv.qt5 shows an empty window when suil cannot load its X11 in
# Qt 5 module, as without Qt's X11 extras: scripts/install-deps.sh installs them).
# Usage: jalv-shot.sh <folder holding Lumenfold.lv2> <picture.png> [jalv.gtk3|jalv.qt5] [seconds]
set -euo pipefail
lv2_folder="$(cd "$1" && pwd)"
picture="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
front_end="${3:-jalv.gtk3}"
seconds="${4:-15}"
uri="https://www.tarnwick.com/lumenfold"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export HOME="$work" LV2_PATH="$lv2_folder" JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
export JACK_DEFAULT_SERVER="lumenfold-shot-$$"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 > "$HOME/jackd.log" 2>&1 &
    jack_pid=$!
    for _ in $(seq 50); do jack_lsp > /dev/null 2>&1 && break; sleep 0.1; done
    "$1" "$2" > "$HOME/jalv.log" 2>&1 &
    jalv_pid=$!
    sleep "$3"
    status=0
    kill -0 "$jalv_pid" 2>/dev/null || { echo "$1 ended by itself"; cat "$HOME/jalv.log"; status=1; }
    # The screen through the X server itself, as ImageMagick reads it.
    [ "$status" -eq 0 ] && import -window root "$4"
    kill "$jalv_pid" 2>/dev/null || true
    wait "$jalv_pid" 2>/dev/null || true
    kill "$jack_pid"; wait "$jack_pid" 2>/dev/null || true
    exit "$status"
' bash "$front_end" "$uri" "$seconds" "$picture"

# Pixels of clear colour (HSL saturation above 40 %): the editor's value
# chips and switches in either theme give thousands, a grey window none.
coloured="$(convert "$picture" -colorspace HSL -channel G -separate +channel -threshold 40% -format "%[fx:round(mean*w*h)]" info:)"
if [ "$coloured" -lt 500 ]; then
    echo "$picture shows no editor: $coloured coloured pixels, only jalv's window or an empty screen." >&2
    reasons="$(grep -i -E "error|fail|cannot|unable|warning" "$work/jalv.log" || true)"
    if [ -n "$reasons" ]; then
        echo "$front_end said:" >&2
        echo "$reasons" >&2
    else
        echo "$front_end said nothing of it; its output was:" >&2
        cat "$work/jalv.log" >&2
    fi
    exit 1
fi
echo "wrote $picture"
