#!/bin/bash
# The whole program with its window on a virtual screen with software GL and
# "--maxtexsize 8": every picture, the atlas page among them, is halved
# until it fits 8 x 8, and the title view still shows its frames and ends
# in order (exit code 0, the third frame written to a picture, the
# temporary folder left empty).
# Usage: maxtexsize.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"

VRN6_SEAM=52 VRN6_TESTCLOCK=1000 VRN6_SHOTFRAME=3 VRN6_SHOTFILE="$work/shot.png" \
    onscreen "$prog" -w --nocrashbox -d --maxtexsize 8 >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "exit code $code ($(tail -3 "$work/err"))"
for line in "Create window 1200x800" "PrepareAtlas 0 (4096x3072) maxsize 8x8" "Too large, zoom down"; do
    grep -qF -- "$line" <<<"$log" || fail "log lacks '$line'"
done
[ -s "$work/shot.png" ] || fail "no picture written"
[ -z "$(ls -A "$work/tmp")" ] || fail "temporary folder left"

echo "$fails failed"
[ "$fails" = 0 ]
