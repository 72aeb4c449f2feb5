#!/usr/bin/env bash
# Opens the built LV2 plug-in with its editor in jalv (GTK 3 or Qt 5 front
# end) on a virtual X server and a JACK server with the dummy backend, waits
# for the editor to draw and writes a screenshot of the whole screen, for a
# person to look at.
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
echo "wrote $picture"
