#!/usr/bin/env bash
# Runs CTest on a build tree as someone who has used the plug-in would run it:
# HOME, the XDG folders and the maker's folder variables all point into a home
# that holds user presets, unusual preferences and the maker's support folder
# (tests/support/make-used-home.sh), in a Spanish locale (a language the
# editor speaks, a comma for the decimal mark) and a time zone 12:45 hours
# from UTC. Each test runs in a
# fresh home of its own (tests/support/RunInOwnHome.cpp), so the suite must
# pass whatever this one holds and must leave it byte for byte, file times
# included, as it was: the checksums before and after are printed and
# compared.
#
# With --read-only the home is also made read-only for the run: by a read-only
# bind mount in a mount namespace of the run's own when the superuser runs it
# (permissions do not stop the superuser) and unshare can make one, else by
# its permissions.
# With --except-tests-of <other tree> only the tests of the tree that the
# other tree does not have run: the sanitizer tree leaves out the plug-in and
# the tests on a virtual display, and this runs just those once more.
# Usage: ctest-in-used-home.sh [--read-only] [--except-tests-of <tree>] <build tree> [ctest arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
read_only=0
other_tree=""
while :; do
    case "${1:-}" in
        --read-only) read_only=1; shift ;;
        --except-tests-of) other_tree="$2"; shift 2 ;;
        *) break ;;
    esac
done
tree="$1"; shift

if [ -n "$other_tree" ]; then
    # "number name" of every test, as ctest -N numbers them.
    numbered() { ctest --test-dir "$1" -N | sed -n 's/^ *Test *#\([0-9]*\): \(.*\)$/\1 \2/p'; }
    numbers="$(numbered "$tree" | awk 'NR == FNR { theirs[$2] = 1; next } !($2 in theirs) { printf ",%s", $1 }' \
                   <(numbered "$other_tree") -)"
    if [ -z "$numbers" ]; then
        echo "== every test of $tree is in $other_tree: nothing to run"
        exit 0
    fi
    # -I Start,End,Stride,number...: with no range, just the numbers listed.
    set -- -I "0,0,0$numbers" "$@"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/lumenfold-used-home.XXXXXX")"
home="$work/home"
cleanup() {
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$home"
bash "$root/tests/support/make-used-home.sh" "$home"

# The locale is made from the system's locale sources when it is not
# installed (a fresh machine has only C); without them the run stays in C.
locale_name="es_ES.UTF-8"
if ! LC_ALL="$locale_name" locale 2>&1 >/dev/null | grep -q .; then
    : # installed
elif mkdir -p "$work/locale" && localedef -i es_ES -f UTF-8 "$work/locale/$locale_name" >/dev/null 2>&1 || [ -d "$work/locale/$locale_name" ]; then
    export LOCPATH="$work/locale"
else
    echo "== no $locale_name locale here: the run stays in the C locale"
    locale_name="C.UTF-8"
fi

# Names, kinds, modes, sizes, modification times and link targets of
# everything in the home, and the bytes of every file, as one checksum.
checksum() {
    (cd "$home" && { find . -printf '%p %y %m %s %T@ %l\n' | LC_ALL=C sort
                     find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum; } | sha256sum | cut -d' ' -f1)
}

run_ctest() {
    env -u LC_ALL -u LANGUAGE LANG="$locale_name" TZ="Pacific/Chatham" \
        HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
        XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" \
        TARNWICK_SUPPORT_DIR="$home/.local/share/Tarnwick" TARNWICK_PREFS_DIR="$home/.config/Tarnwick" \
        LUMENFOLD_RESOURCES_DIR="$home/.local/share/Tarnwick/Lumenfold/Resources" \
        ctest --test-dir "$tree" "$@"
}

how="writable"
if [ "$read_only" -eq 1 ]; then
    if [ "$(id -u)" -eq 0 ] && unshare --mount --propagation private true 2>/dev/null; then
        how="read-only (a read-only bind mount)"
    else
        how="read-only (by its permissions)"
        [ "$(id -u)" -eq 0 ] && how="$how, which the superuser writes through: the checksums tell"
        chmod -R a-w "$home"
    fi
fi
# The modes are part of the checksum: taken once the home is as the run sees it.
before="$(checksum)"
echo "== used home, $how: checksum before $before"

status=0
if [[ "$how" == *"bind mount"* ]]; then
    export -f run_ctest
    export home tree locale_name
    unshare --mount --propagation private bash -c \
        'mount --bind "$home" "$home" && mount -o remount,bind,ro "$home" && run_ctest "$@"' bash "$@" || status=$?
else
    run_ctest "$@" || status=$?
fi

after="$(checksum)"
echo "== used home, $how: checksum after  $after"
if [ "$before" != "$after" ]; then
    echo "the tests changed the home they were run from" >&2
    status=1
fi
exit "$status"
