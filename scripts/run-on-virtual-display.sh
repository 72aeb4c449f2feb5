#!/usr/bin/env bash
# Runs a command on a virtual X server (Xvfb) of its own, as `xvfb-run -a`
# does, and takes the same options (-a, -s "server arguments").
#
# xvfb-run -a picks the display number itself, from the lock files of the
# servers already running: runs started together (ctest --parallel) can pick
# the same number, and one of them then runs its command on the other's
# server, which turns it away ("Authorization required"). Here the runs
# choose in turn, and the server reports its number once it accepts clients.
# It listens on its local socket only, without an authorisation file.
set -euo pipefail

server_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        -a|--auto-servernum) shift ;;
        -s|--server-args) read -ra server_args <<< "$2"; shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done
if [ $# -eq 0 ]; then
    echo "usage: $0 [-a] [-s \"server arguments\"] command [arguments...]" >&2
    exit 2
fi

work="$(mktemp -d -t virtual-display.XXXXXX)"
server=""
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# Numbers from 100 up: JUCE without a DISPLAY opens :0, so a test that needs
# no X server must not find one of these there. The lock makes runs started
# together take turns choosing; a number taken meanwhile by someone else
# (xvfb-run) makes the server stop, and the next number is tried.
number=""
exec 9> "${TMPDIR:-/tmp}/run-on-virtual-display.lock"
flock 9
for candidate in $(seq 100 999); do
    [ -e "/tmp/.X$candidate-lock" ] || [ -e "/tmp/.X11-unix/X$candidate" ] && continue
    rm -f "$work/display"
    mkfifo "$work/display"
    Xvfb ":$candidate" -displayfd 3 -nolisten tcp "${server_args[@]}" 3> "$work/display" 2> "$work/server.log" &
    server=$!
    # The server writes its number once it accepts clients, or ends.
    read -r number < "$work/display" || true
    [ -n "$number" ] && break
    wait "$server" 2>/dev/null || true
    server=""
done
flock -u 9
exec 9>&-
if [ -z "$number" ]; then
    echo "$0: the virtual X server did not start:" >&2
    cat "$work/server.log" >&2 2>/dev/null || true
    exit 1
fi

set +e
DISPLAY=":$number" "$@"
status=$?
set -e
exit "$status"
