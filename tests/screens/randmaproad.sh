#!/bin/bash
# The Random Map Creator through the whole program on a virtual screen,
# driven by an input script (VRN6_INPUTSCRIPT): from the main menu, a map
# of 40 provinces made on the generator thread behind its waiting box and
# saved under a name of the player's; back at the main menu the program
# quits with exit 0. A new game is then made on the saved map and its
# first month hosted; then the --makemap road of a bunch's children.
# Usage: randmaproad.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save" VRN6_CONF="$work/conf" VRN6_SEAM=7 VRN6_TESTCLOCK=1000
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE" "$VRN6_CONF"

# After every "await" two frames without input: a box that has just
# opened takes clicks once it stands.
settle() { echo "- -" | tr ' ' '\n'; }
{
    # The main menu fades in before it takes keys.
    echo "- - - - - - - - - -" | tr ' ' '\n'
    echo "key a"
    echo "await Random Map Creator"
    settle
    for entry in "Set map width:1200" "Set map height:800" "Set number of provinces:40"; do
        echo "clickon ${entry%%:*}"
        echo "await Ok"
        settle
        echo "type ${entry##*:}"
        echo "key return"
        echo "await Random Map Creator"
        settle
    done
    echo "key c"
    echo "await Save map"
    settle
    echo "clickon Save map"
    echo "await Save map as"
    settle
    echo "key end"
    for i in $(seq 11); do echo "key backspace"; done
    echo "type road isle"
    echo "key return"
    echo "await Random Map Creator"
    settle
    echo "key esc"
    echo "- - - -" | tr ' ' '\n'
    echo "key q"
    echo "-"
} >"$work/script"

rm -f log.txt
VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam --noanimback -d >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "road: exit code $code: $(grep -v ALSA "$work/err" | tail -3)"
grep -qF "randommap created" <<<"$log" || fail "road: no map was made"
m="$VRN6_LOCALMAPS/road_isle"
[ -s "$m/road_isle.map" ] || fail "road: no saved map: $(ls -R "$VRN6_LOCALMAPS" 2>&1 | head)"
[ -s "$m/road_isle.zmp" ] || fail "road: no saved recipe"
grep -qF "road_isle.zmp" "$m/road_isle.map" 2>/dev/null || fail "road: the saved map does not name its picture"
[ "$(grep -c '^#terrain' "$m/road_isle.map" 2>/dev/null)" -ge 30 ] || fail "road: the saved map lacks its provinces"

run -T --nocrashbox --newgame isle --mapfile road_isle.map --era 1 --normai 5 --quiet
[ "$code" -eq 0 ] || fail "newgame on the saved map: exit code $code: $err"
[ -s "$VRN6_SAVE/isle/ftherlnd" ] || fail "newgame: no world file"
run -T --nocrashbox --host isle --quiet
[ "$code" -eq 0 ] || fail "hosting a month on the saved map: exit code $code: $err"

# A bunch's child: its map, recipe and preview appear in its folder only
# when complete, with no working folder left; a child whose bunch was
# stopped before it began leaves no map there at all.
run -T --nocrashbox --quiet --makemap __rmb5_0 --mapsize 600 400 --mapprov 15 --tgapreview --killnbr 5 --nothread
[ "$code" -eq 0 ] || fail "child: exit code $code: $err"
k="$VRN6_LOCALMAPS/__rmb5_0"
for ext in map zmp tga; do [ -s "$k/__rmb5_0.$ext" ] || fail "child: no $ext: $(ls -a "$k" 2>&1)"; done
[ ! -e "$k/.making" ] || fail "child: its working folder was left"
printf killrmb >"$VRN6_CONF/.killvrn6_6"
run -T --nocrashbox --quiet --makemap __rmb6_0 --mapsize 600 400 --mapprov 15 --tgapreview --killnbr 6 --nothread
[ "$code" -eq 0 ] || fail "stopped child: exit code $code: $err"
[ ! -e "$VRN6_LOCALMAPS/__rmb6_0/__rmb6_0.map" ] || fail "stopped child: a map was offered"

echo "$fails failed"
[ "$fails" = 0 ]
