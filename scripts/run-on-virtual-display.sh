#!/usr/bin/env bash
# Runs a command on a virtual X server (Xvfb) of its own, as `xvfb-run -a`
# does, and takes the same options (-a, -s "server arguments").
#
# xvfb-run -a picks the display number itself, from the lock files of the
# servers already running: runs started together (ctest --parallel) can pick
# the same number, and one of them then runs its command on the other's
# server, which turns it away ("Authorization required"). Here the server
# takes the first free number itself and reports it once it accepts clients.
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

mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp "${server_args[@]}" 3> "$work/display" 2> "$work/server.log" &
server=$!
number=""
read -r number < "$work/display" || true
if [ -z "$number" ]; then
    echo "$0: the virtual X server did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
fi

set +e
DISPLAY=":$number" "$@"
status=$?
set -e
exit "$status"
