#!/usr/bin/env bash
# Runs the built LV2 plug-in in jalv on a JACK server with the dummy backend
# (no sound card needed), asks it for its controls and quits.
# Usage: jalv_smoke.sh <folder holding Lumenfold.lv2> <plug-in URI>
set -euo pipefail
lv2_folder="$1"
uri="$2"
server="lumenfold-smoke-$$"
work="$(mktemp -d)"
jack_pid=""
cleanup() {
    if [ -n "$jack_pid" ]; then kill "$jack_pid" 2>/dev/null || true; wait "$jack_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work" LV2_PATH="$lv2_folder" JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
jack_pid=$!
for _ in $(seq 50); do
    JACK_DEFAULT_SERVER="$server" jack_lsp > /dev/null 2>&1 && break
    sleep 0.1
done

# jalv reads commands from its input and leaves when the input ends.
(sleep 1; echo controls; sleep 1) | JACK_DEFAULT_SERVER="$server" timeout 20 jalv -n lumenfold "$uri" > "$work/jalv.log" 2>&1
status=$?
cat "$work/jalv.log"
[ "$status" -eq 0 ] || { echo "jalv ended with $status"; exit 1; }
grep -q "^Plugin: *$uri" "$work/jalv.log" || { echo "jalv did not load the plug-in"; exit 1; }
controls="$(grep -c '^\(> \)*lumenfold_[a-z]* = ' "$work/jalv.log" || true)"
[ "$controls" -eq 33 ] || { echo "expected 33 controls, jalv listed $controls"; exit 1; }
echo "jalv ran the plug-in with its 33 controls"
