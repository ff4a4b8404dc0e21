#!/bin/bash
# The program's sounds: every file the built-in sound rows name is in the
# build's data folder; under a virtual screen with the dummy audio driver the
# windowed program opens sound and plays the menu tune; with the menu tune's
# file removed from a copy of the data folder it ends naming the file, exit
# code 1 (the tune's file is read once before it streams).
set -u
source "$(dirname "$0")/../progsandbox.bash"
data="$(dirname "$prog")/data"
for f in $(grep -o '"rawsound/[^"]*"' "$(dirname "$0")/../../media/sound/samples.cpp" | tr -d '"' | sort -u); do
    [ -s "$data/$f" ] || fail "$f is missing from $data"
done
size=$(stat -c %s "$data/rawsound/moorbell1.sw2")
[ "$size" -ge 250000 ] || fail "the menu tune is $size bytes, too short to stream"

VRN6_SEAM=52 VRN6_TESTCLOCK=1000 VRN6_SHOTFRAME=3 VRN6_SHOTFILE="$work/shot.png" SDL_AUDIODRIVER=dummy \
    onscreen "$prog" -w --nocrashbox -d -d >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "windowed run: exit code $code ($(tail -3 "$work/err"))"
# The start road plays the title tune at once, without fading it in, before
# the title view behind the menu would.
for line in "Init sound (1)" "sound: startmusic era -1, fadein 0, tune 55" "sound: Fetch sample 55" "Shutting down SDL sound"; do
    grep -qF -- "$line" <<<"$log$(cat "$work/out")" || fail "windowed run: log lacks '$line'"
done
grep -qF "sound_init failed" <<<"$log" && fail "windowed run: sound did not open"

cp -r "$data" "$work/data"
rm "$work/data/rawsound/moorbell1.sw2"
VRN6_DATA="$work/data" VRN6_SEAM=52 VRN6_TESTCLOCK=1000 VRN6_SHOTFRAME=3 VRN6_SHOTFILE="$work/shot.png" \
    SDL_AUDIODRIVER=dummy onscreen "$prog" -w --nocrashbox >"$work/out" 2>"$work/err"
code=$?
rm -f log.txt
[ "$code" = 1 ] || fail "missing tune: exit code $code, wanted 1"
grep -qE "cannot (load|touch) sound file '$work/data/rawsound/moorbell1.sw2'" "$work/err" ||
    fail "missing tune: stderr lacks the file's name ($(tail -2 "$work/err"))"

echo "$fails failed"
[ "$fails" = 0 ]
