#!/bin/bash
# A start without a window never opens the window's libraries (the window
# and input library, its fonts, OpenGL and its utilities): the loader's own
# account of every file it opens, for a text-only start and for the
# version line, names none of them, and both runs end with code 0.
# Usage: windowlibs.sh PROGRAM
set -u
prog=$(realpath "$1")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/tmp"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/tmp" TMPDIR="$work/tmp"
cd "$work" || exit 1

fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

check() {  # WHAT ARGS...
    local what=$1
    shift
    LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" "$prog" "$@" >/dev/null 2>"$work/err"
    local code=$?
    [ "$code" = 0 ] || fail "$what: exit code $code ($(cat "$work/err"))"
    local opened
    opened=$(cat "$work"/ld.* 2>/dev/null | grep -oE 'file=[^ ]+' | sort -u)
    [ -n "$opened" ] || fail "$what: the loader reported no files"
    local bad
    bad=$(echo "$opened" | grep -E 'libSDL2|libOpenGL|libGLU|libGL\.|libGLX|libEGL' || true)
    [ -z "$bad" ] || fail "$what: opened $(echo "$bad" | tr '\n' ' ')"
    rm -f "$work"/ld.*
}

check "text-only start" -T --lobbyserver --nocrashbox
check "version" --version

[ "$fails" = 0 ] || exit 1
echo "ok"
