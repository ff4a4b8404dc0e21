#!/bin/bash
# The map editor through the whole program on a virtual screen, driven by
# an input script (VRN6_INPUTSCRIPT): a map made by --makemap, then the
# main menu's Game Tools, "Map Editor", "Load map", the map chosen in the
# file browser; in the editor province 1 linked to the province beside it,
# the link made a mountain pass with a Shift-click, province 1 given start
# team 2 with Ctrl+3, the map saved with Ctrl+S; out again, exit 0. The
# saved file holds the link, its kind and the team start; a new game on it
# is created and hosts a month.
# Usage: mapeditroad.sh PROGRAM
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

# The province beside province 1: the editor centres the map on province
# 1 ("g", its number) and the clicks go a little right of the screen's
# middle, over the map and away from the box at the left edge.
{
    echo "- -" | tr ' ' '\n'
    echo "key g"
    echo "await Map Editor"
    echo "- -" | tr ' ' '\n'
    echo "clickon Map Editor"
    echo "await Load map"
    echo "- -" | tr ' ' '\n'
    echo "clickon Load map"
    echo "await isles"
    echo "- -" | tr ' ' '\n'
    echo "clickon isles"
    echo "await isles.map"
    echo "- -" | tr ' ' '\n'
    echo "clickon isles.map"
    echo "- -" | tr ' ' '\n'
    echo "clickon Ok"
    echo "await Mode: Neighbors"
    echo "- - -" | tr ' ' '\n'
    echo "key g"
    echo "await Goto province number"
    echo "- -" | tr ' ' '\n'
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
    echo "- -" | tr ' ' '\n'
    echo "click 560 300"
    echo "- -" | tr ' ' '\n'
    echo "down shift"
    echo "click 560 300"
    echo "-"
    echo "up shift"
    echo "- -" | tr ' ' '\n'
    echo "down ctrl"
    echo "type 3"
    echo "up ctrl"
    echo "- -" | tr ' ' '\n'
    echo "down ctrl"
    echo "type s"
    echo "up ctrl"
    echo "await Map save as"
    echo "- -" | tr ' ' '\n'
    echo "key return"
    echo "await Mode: Neighbors"
    echo "- -" | tr ' ' '\n'
    echo "clickon Exit"
    echo "await Load map"
    echo "- -" | tr ' ' '\n'
    echo "key esc"
    echo "await Game Tools"
    echo "- -" | tr ' ' '\n'
    echo "key esc"
    echo "- -" | tr ' ' '\n'
    echo "key q"
    echo "-"
} >"$work/script"

rm -f log.txt
VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "road: exit code $code: $(grep -v ALSA "$work/err" | tail -3)"
grep -qF "errorcheckmap: 'isles' 'isles.zmp' = " <<<"$log" || fail "road: the map was not checked"
linked=$(grep -oE "addnbor 1 -> [0-9]+" <<<"$log" | head -1 | awk '{print $4}')
[ -n "$linked" ] || fail "road: province 1 was not linked"
[ -n "$linked" ] && { grep -qxF "#neighbour 1 $linked" "$map" || grep -qxF "#neighbour $linked 1" "$map"; } ||
    fail "road: the saved map lacks the link 1 - $linked"
grep -qE "^#neighbourspec 1 ${linked:-x} 36$" "$map" || fail "road: the link is not a mountain pass: $(grep '^#neighbourspec 1 ' "$map")"
grep -qx "#teamstart 1 2" "$map" || fail "road: no team start for province 1: $(grep '^#teamstart' "$map")"

# The saved map reads back: a new game on it is created and hosted.
run -T --nocrashbox --newgame edited --mapfile isles.map --era 1 --normai 5 --quiet
[ "$code" -eq 0 ] || fail "newgame on the edited map: exit code $code: $err"
run -T --nocrashbox --host edited
[ "$code" -eq 0 ] || fail "hosting the new game: exit code $code: $err"

exit $((fails > 0))
