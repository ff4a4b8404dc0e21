#!/bin/bash
# The whole program with its window on a virtual screen with software GL:
# with the seam and the test clock fixed, "-w" opens the window, shows the
# main menu over the title view and writes its third drawn frame to a
# picture, then ends in order; the picture matches the reference within tolerance. Without a
# display (and no video driver named) it ends "Failed to init OpenGL".
# VRN_REMAKE_SCREENS=1 writes the reference instead.
# Usage: program.sh PROGRAM
set -u
ref="$(cd "$(dirname "$0")/../fixtures/screens" && pwd)/program.png"
source "$(dirname "$0")/../progsandbox.bash"
pngdiff="$(dirname "$prog")/pngdiff"

VRN6_SEAM=52 VRN6_TESTCLOCK=1000 VRN6_SHOTFRAME=3 VRN6_SHOTFILE="$work/shot.png" \
    onscreen "$prog" -w --nocrashbox -d >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "windowed run: exit code $code ($(cat "$work/err"))"
for line in "Create window 1200x800" "Init OpenGL extensions" "RandomizeLand 0"; do
    grep -qF -- "$line" <<<"$log" || fail "windowed run: log lacks '$line'"
done
if [ ! -s "$work/shot.png" ]; then
    fail "windowed run: no picture written"
elif [ "${VRN_REMAKE_SCREENS:-}" = 1 ]; then
    cp "$work/shot.png" "$ref"
else
    "$pngdiff" "$work/shot.png" "$ref" || fail "windowed run: the picture differs from $ref"
fi
[ -z "$(ls -A "$work/tmp")" ] || fail "windowed run: temporary folder left"

unset SDL_VIDEODRIVER
"$prog" -w --nocrashbox >"$work/out" 2>"$work/err"
code=$?
[ "$code" = 1 ] || fail "no display: exit code $code, wanted 1"
grep -qF "Failed to init OpenGL" "$work/err" || fail "no display: stderr lacks 'Failed to init OpenGL'"
rm -f log.txt

echo "$fails failed"
[ "$fails" = 0 ]
