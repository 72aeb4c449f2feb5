#!/usr/bin/env bash
# Starts the built Standalone on a virtual display (no sound card: it runs
# without an audio device), lets it run, then asks it to quit as a terminal's
# Ctrl+C does and expects a clean exit.
# Usage: standalone_smoke.sh <Standalone executable>
set -euo pipefail
app="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work"

"$root/scripts/run-on-virtual-display.sh" -a -s "-screen 0 1280x800x24" bash -c '
    "$1" > "$2/app.log" 2>&1 &
    pid=$!
    sleep 3
    kill -0 "$pid" || { echo "the Standalone ended by itself"; cat "$2/app.log"; exit 1; }
    kill -INT "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then echo "the Standalone did not quit"; kill -KILL "$pid"; exit 1; fi
    wait "$pid"
' bash "$app" "$work"
echo "the Standalone started and quit cleanly"
