#!/bin/bash
# A new game made through the screens of the whole program on a virtual
# screen, driven by an input script (VRN6_INPUTSCRIPT): the main menu's
# "Create World" on a map made by --makemap, the game's name, the early
# era, six participants on two teams with two humans, each row's nation
# picked, the first human's god designed on the design screen and the
# second a random god from its description, two settings changed, and the
# game created: its first turn's nation list opens with both nations,
# exit 0. The batch road (--newgame) given the same choices, the two stored
# designs and the same fixed seam then writes the same bytes: the world
# file, both turn files and the cave plane. The game then hosts.
# Usage: newgameroad.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save" VRN6_CONF="$work/conf" VRN6_SEAM=5 VRN6_TESTCLOCK=1000
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE" "$VRN6_CONF"
s=$VRN6_SAVE

run -T --nocrashbox --makemap fx --mapsize 1200 800 --mapprov 60 --nothread --quiet
[ "$code" -eq 0 ] || fail "makemap: exit code $code: $err"

# After every "await" two frames without input: a box that has just
# opened takes clicks once it stands.
{
    echo "- -" | tr ' ' '\n'
    echo "key c"
    echo "await Enter game name"
    echo "- -" | tr ' ' '\n'
    echo "type road"
    echo "key return"
    echo "await Early Ages"
    echo "- -" | tr ' ' '\n'
    echo "type 1"
    echo "key return"
    echo "await <Add new player>"
    echo "- -" | tr ' ' '\n'
    echo "type 2"
    echo "-"
    # The fourth row, a Normal computer, becomes the second human.
    echo "rclickid 203"
    echo "-"
    echo "rclickid 203"
    # Each computer a Standard player: the batch road names its type.
    for r in 1 2 4 5; do
        echo "-"
        echo "clickid $((300 + r))"
    done
    k=0
    for n in Haldemar Thornmere Kharduun Ashkarr Ulvasse Sarathi; do
        echo "-"
        echo "clickid $((100 + k))"
        echo "await $n"
        echo "- -" | tr ' ' '\n'
        echo "clickon $n"
        echo "await <Add new player>"
        echo "- -" | tr ' ' '\n'
        k=$((k + 1))
    done
    echo "key return"
    # Haldemar's god on the design screen from its description: Ok, its
    # name, its praise.
    echo "await National Features"
    echo "- -" | tr ' ' '\n'
    echo "key return"
    echo "await Design Pretender God"
    echo "- -" | tr ' ' '\n'
    echo "clickon Design Pretender God"
    echo "await Design points"
    echo "- -" | tr ' ' '\n'
    echo "clickon Ok"
    echo "await Yes"
    echo "- -" | tr ' ' '\n'
    echo "key return"
    echo "await Enter the name"
    echo "- -" | tr ' ' '\n'
    echo "key return"
    echo "await All praise"
    echo "- -" | tr ' ' '\n'
    echo "key return"
    # Ashkarr's god a random one, by the description's key.
    echo "await National Features"
    echo "- -" | tr ' ' '\n'
    echo "key r"
    echo "await Number of starting provinces"
    echo "- -" | tr ' ' '\n'
    echo "clickon Hall of Fame"
    echo "-"
    echo "clickon Strength of independents"
    echo "-"
    echo "key return"
    echo "await Host"
    echo "- -" | tr ' ' '\n'
    echo "-"
    echo "clickon Exit"
    echo "- - - -" | tr ' ' '\n'
    echo "key q"
    echo "-"
} >"$work/script"

rm -f log.txt
VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d --mapfile fx.map >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "road: exit code $code: $(grep -v ALSA "$work/err" | tail -3)"
grep -qF "chooseera: 1" <<<"$log" || fail "road: the era was not chosen"
grep -qF "designpretender pl 5, mode 1" <<<"$log" || fail "road: Haldemar's god was not designed as a team leader"
grep -qF "playturn: road" <<<"$log" || fail "road: the first turn did not open"
for n in early_haldemar early_ashkarr; do
    [ -s "$s/road/$n.trn" ] || fail "road: no $n.trn: $(ls "$s/road" 2>&1)"
    [ -s "$s/road/$n.2h" ] || fail "road: no design $n.2h"
done
[ -s "$s/road/ftherlnd" ] || fail "road: no world file"
[ ! -e "$s/road/early_thornmere.trn" ] || fail "road: a computer nation got a turn file"

# The batch road in a save folder of its own, with the designs the screens
# stored: Haldemar (5) and Ashkarr (16) lead the two teams, the Standard
# (1024) Normal computers follow them as disciples; Hall of Fame 15 and
# independents 5 as the two clicks left them.
s2="$work/save2"
mkdir -p "$s2/road"
cp "$s/road/early_haldemar.2h" "$s/road/early_ashkarr.2h" "$s2/road/"
ai=()
for n in 7 13 19 22; do ai+=(--normai $((1024 + n))); done
VRN6_SAVE="$s2" run -T --nocrashbox --newgame road --mapfile fx.map --era 1 --teamgame "${ai[@]}" \
    --team 5 1 1 --team 7 1 2 --team 13 1 2 --team 16 2 1 --team 19 2 2 --team 22 2 2 --hofsize 15 --indepstr 5
[ "$code" -eq 0 ] || fail "batch road: exit code $code: $err"
for f in ftherlnd early_haldemar.trn early_ashkarr.trn __under_road.map __under_road.zmp; do
    [ -s "$s2/road/$f" ] || fail "batch road: no $f"
    cmp -s "$s/road/$f" "$s2/road/$f" || fail "$f of the screens differs from the batch road's"
done

run -T --nocrashbox --host road
[ "$code" -eq 0 ] || fail "hosting the new game: exit code $code: $err"

exit $((fails > 0))
