# Sourced by the install scripts: prints the maker's application-support
# folder the plug-in reads. The first argument, when given and not empty,
# wins; else $TARNWICK_SUPPORT_DIR; else $XDG_DATA_HOME/Tarnwick (absolute
# XDG_DATA_HOME only); else ~/.local/share/Tarnwick.
support_folder() {
    if [ -n "${1:-}" ]; then
        printf '%s\n' "$1"
    elif [ -n "${TARNWICK_SUPPORT_DIR:-}" ]; then
        printf '%s\n' "$TARNWICK_SUPPORT_DIR"
    elif [ "${XDG_DATA_HOME:-}" != "" ] && [ "${XDG_DATA_HOME:0:1}" = "/" ]; then
        printf '%s\n' "$XDG_DATA_HOME/Tarnwick"
    else
        printf '%s\n' "$HOME/.local/share/Tarnwick"
    fi
}
