#!/bin/bash
# The program's sprite files: the GUI's, the map's and the screen's small
# sprite files are in the build's data folder with every sprite the game
# names in them; with the weather's sprite file removed from a copy of the
# data folder the windowed program ends naming the file, exit code 1.
set -u
source "$(dirname "$0")/../progsandbox.bash"
data="$(dirname "$prog")/data"
count() { od -An -tu1 -j4 -N2 "$1" | awk '{print $1 * 256 + $2}'; }
for f in guistuff:232 misc:310 misc2:80; do
    name=${f%%:*} want=${f##*:}
    [ "$(head -c 3 "$data/$name.trs" 2>/dev/null)" = TCS ] || { fail "$name.trs is not a sprite file"; continue; }
    n=$(count "$data/$name.trs")
    [ "$n" -ge "$want" ] || fail "$name.trs holds $n sprites, fewer than $want"
done
# Every one of the 38 sprite files is there, so that no fetch stops.
for f in guistuff mapstuff item blast tree build ship debris flag bullets res army army2 army3 army4 army5 army6 \
    army7 army8 army9 army10 army11 army12 army13 army14 army15 mineral misc misc2 unit1 trade1 weapon terrain \
    monster ground walls sites rituals; do
    [ "$(head -c 3 "$data/$f.trs" 2>/dev/null)" = TCS ] || fail "$f.trs is missing from $data"
done

cp -r "$data" "$work/data"
rm "$work/data/misc.trs"
VRN6_DATA="$work/data" VRN6_SEAM=52 VRN6_TESTCLOCK=1000 VRN6_SHOTFRAME=3 VRN6_SHOTFILE="$work/shot.png" \
    SDL_AUDIODRIVER=dummy onscreen "$prog" -w --nocrashbox >"$work/out" 2>"$work/err"
code=$?
rm -f log.txt
[ "$code" = 1 ] || fail "missing sprite file: exit code $code, wanted 1"
grep -qF "Sprite file 27 '$work/data/misc.trs' not found" "$work/err" ||
    fail "missing sprite file: stderr lacks the file's name ($(tail -2 "$work/err"))"

echo "$fails failed"
[ "$fails" = 0 ]
