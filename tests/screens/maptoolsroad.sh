#!/bin/bash
# The map maker's tools and a new game, one run of the whole program on a
# virtual screen driven by an input script (VRN6_INPUTSCRIPT): from the
# main menu to Game Tools and the Map Editor, a map made beforehand by
# --makemap loaded from the file browser; province 1 linked to the
# province beside it, the link made a mountain pass with a Shift-click,
# province 1 given start team 2 with Ctrl+3, the map saved with Ctrl+S.
# Back in Game Tools, the Random Map Creator makes a map of 40 provinces
# and saves it under a name of the player's; back at the main menu "Create
# World" opens the map choice, Map Settings, where "Loaded map" lists the
# installed maps and the saved one is picked; a game is made on it, its
# first turn opens and the program quits with exit 0. The edited map holds
# what was edited and a new game made on it hosts a month; the new game
# made through the screens hosts its first month too.
# Usage: maptoolsroad.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save" VRN6_CONF="$work/conf" VRN6_SEAM=5 VRN6_TESTCLOCK=1000
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE" "$VRN6_CONF"

run -T --nocrashbox --makemap isles --mapsize 1200 800 --mapprov 40 --nothread --quiet
[ "$code" -eq 0 ] || fail "makemap: exit code $code: $err"
map=$VRN6_LOCALMAPS/isles/isles.map
[ -s "$map" ] || { fail "no map made: $(ls -R "$VRN6_LOCALMAPS")"; exit 1; }
# The made map has no team starts: whatever the editor saves is its own.
sed -i '/^#teamstart/d' "$map"

# After every "await" two frames without input: a box that has just
# opened takes clicks once it stands.
settle() { echo "- -" | tr ' ' '\n'; }
{
    echo "- - - - - - - - - -" | tr ' ' '\n'
    echo "key g"
    echo "await Map Editor"
    settle
    echo "clickon Map Editor"
    echo "await Load map"
    settle
    echo "clickon Load map"
    echo "await isles"
    settle
    echo "clickon isles"
    echo "await isles.map"
    settle
    echo "clickon isles.map"
    settle
    echo "clickon Ok"
    echo "await Mode: Neighbors"
    echo "- - -" | tr ' ' '\n'
    # Province 1 in the middle of the screen; its neighbour a little to
    # the right, over the map and away from the box at the left edge.
    echo "key g"
    echo "await Goto province number"
    settle
    echo "type 1"
    echo "key return"
    echo "await Mode: Neighbors"
    echo "- - -" | tr ' ' '\n'
    # A made map links most neighbours already: the link is taken off
    # with a Ctrl-click first, then made again.
    echo "down ctrl"
    echo "click 560 300"
    echo "-"
    echo "up ctrl"
    settle
    echo "click 560 300"
    settle
    echo "down shift"
    echo "click 560 300"
    echo "-"
    echo "up shift"
    settle
    echo "down ctrl"
    echo "type 3"
    echo "up ctrl"
    settle
    echo "down ctrl"
    echo "type s"
    echo "up ctrl"
    echo "await Map save as"
    settle
    echo "key return"
    echo "await Mode: Neighbors"
    settle
    echo "clickon Exit"
    echo "await Load map"
    settle
    echo "key esc"
    echo "await Create a Pretender God"
    settle
    echo "clickon Random Map Creator"
    echo "await Set map width"
    settle
    for entry in "Set map width:1200" "Set map height:800" "Set number of provinces:40"; do
        echo "clickon ${entry%%:*}"
        echo "await Ok"
        settle
        echo "type ${entry##*:}"
        echo "key return"
        echo "await Set map width"
        settle
    done
    echo "key c"
    echo "await Save map"
    settle
    echo "clickon Save map"
    echo "await Save map as"
    settle
    echo "key end"
    for i in $(seq 13); do echo "key backspace"; done
    echo "type road isle"
    echo "key return"
    echo "await Set map width"
    settle
    echo "key esc"
    echo "await Create a Pretender God"
    settle
    echo "key esc"
    echo "await Create World"
    settle
    # The map choice of a new game: Map Settings, "Loaded map", and the
    # saved map picked from the list of maps.
    echo "key c"
    echo "await Map Settings"
    settle
    echo "clickon Loaded map"
    echo "await Land provinces"
    settle
    echo "clickon road_isle"
    echo "await Loaded map (road_isle.map)"
    settle
    echo "clickon Ok"
    echo "await Enter game name"
    settle
    echo "type maproad"
    echo "key return"
    echo "await Early Ages"
    settle
    echo "type 1"
    echo "key return"
    echo "await <Add new player>"
    settle
    # Three of the six rows: the human and two computers.
    for i in 1 2 3; do echo "key backspace"; echo "-"; done
    k=0
    for n in Haldemar Thornmere Kharduun; do
        echo "-"
        echo "clickid $((100 + k))"
        echo "await $n"
        settle
        echo "clickon $n"
        echo "await <Add new player>"
        settle
        k=$((k + 1))
    done
    echo "key return"
    echo "await National Features"
    settle
    echo "key r"
    echo "await Number of starting provinces"
    settle
    echo "key return"
    echo "await Host"
    settle
    echo "-"
    echo "clickon Exit"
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

# The editor: the map was checked, linked, given a border kind and a team
# start, and saved.
grep -qF "errorcheckmap: 'isles' 'isles.zmp' = " <<<"$log" || fail "road: the map was not checked"
linked=$(grep -oE "addnbor 1 -> [0-9]+" <<<"$log" | head -1 | awk '{print $4}')
[ -n "$linked" ] || fail "road: province 1 was not linked"
[ -n "$linked" ] && { grep -qxF "#neighbour 1 $linked" "$map" || grep -qxF "#neighbour $linked 1" "$map"; } ||
    fail "road: the saved map lacks the link 1 - $linked"
grep -qE "^#neighbourspec 1 ${linked:-x} 36$" "$map" || fail "road: the link is not a mountain pass: $(grep '^#neighbourspec 1 ' "$map")"
grep -qx "#teamstart 1 2" "$map" || fail "road: no team start for province 1: $(grep '^#teamstart' "$map")"

# The creator: a map made and saved under the player's name.
grep -qF "randommap created" <<<"$log" || fail "road: no random map was made"
m="$VRN6_LOCALMAPS/road_isle"
[ -s "$m/road_isle.map" ] || fail "road: no saved random map: $(ls -R "$VRN6_LOCALMAPS" 2>&1 | head)"
[ -s "$m/road_isle.zmp" ] || fail "road: no saved recipe"
[ "$(grep -c '^#terrain' "$m/road_isle.map" 2>/dev/null)" -ge 30 ] || fail "road: the saved map lacks its provinces"

# The new game on the made map: created through the screens, its first
# turn opened, then hosted.
grep -qF "Map preselction" <<<"$log" && fail "road: the map was named to the program, not chosen"
grep -qF "after choosemap (1) 'road_isle.map'" <<<"$log" || fail "road: the new game did not take the made map"
grep -qF "playturn: maproad" <<<"$log" || fail "road: the first turn did not open"
[ -s "$VRN6_SAVE/maproad/ftherlnd" ] || fail "road: no world file: $(ls "$VRN6_SAVE/maproad" 2>&1)"
[ -s "$VRN6_SAVE/maproad/early_haldemar.trn" ] || fail "road: no turn file for the human nation"
run -T --nocrashbox --host maproad --quiet
[ "$code" -eq 0 ] || fail "hosting the new game: exit code $code: $err"

# The edited map itself: read back by a new game made on it, which hosts
# its first month.
run -T --nocrashbox --newgame edited --mapfile isles.map --era 1 --normai 5 --normai 6 --quiet
[ "$code" -eq 0 ] || fail "a new game on the edited map: exit code $code: $err"
[ -s "$VRN6_SAVE/edited/ftherlnd" ] || fail "no world file on the edited map: $(ls "$VRN6_SAVE/edited" 2>&1)"
run -T --nocrashbox --host edited --quiet
[ "$code" -eq 0 ] || fail "hosting the game on the edited map: exit code $code: $err"

echo "$fails failed"
[ "$fails" = 0 ]
