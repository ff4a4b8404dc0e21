#!/bin/bash
# A new game made through the screens of the whole program on a virtual
# screen, driven by an input script (VRN6_INPUTSCRIPT). First Game Tools'
# "Create a Pretender God for disciple game" stores a random god of
# Ashkarr. Then the main menu's "Create World", a map made by --makemap
# chosen through Map Settings and the list of maps, the game's name, the
# early era, six participants on two teams with two humans, each row's
# nation picked; Haldemar's god designed on the design screen with a
# blessing, Ashkarr's loaded on the design screen from the stored design;
# two settings changed, and the game created: its first
# turn's nation list opens with both nations, exit 0. The batch road
# (--newgame) given the same choices, the two designs the screens put in
# the game and the same fixed seam then writes the same bytes: the world
# file, both turn files and the cave plane. The game continued from the
# command line opens the first nation's turn; both turns are ended, and the
# month hosts with the two nations' orders.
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
    # Game Tools: a random god of Ashkarr stored for later games.
    echo "key g"
    echo "await Create a Pretender God for disciple game"
    echo "- -" | tr ' ' '\n'
    echo "clickon Create a Pretender God for disciple game"
    echo "await Early Ages"
    echo "- -" | tr ' ' '\n'
    echo "type 1"
    echo "key return"
    echo "await Ashkarr"
    echo "- -" | tr ' ' '\n'
    echo "clickon Ashkarr"
    echo "await National Features"
    echo "- -" | tr ' ' '\n'
    echo "key r"
    echo "await Create a Pretender God for disciple game"
    echo "- -" | tr ' ' '\n'
    echo "clickon Exit"
    echo "await Create World"
    echo "- -" | tr ' ' '\n'
    # The map choice of a new game: Map Settings, "Loaded map", and the
    # made map picked from the list of maps.
    echo "key c"
    echo "await Map Settings"
    echo "- -" | tr ' ' '\n'
    echo "clickon Loaded map"
    echo "await Land provinces"
    echo "- -" | tr ' ' '\n'
    echo "clickon fx"
    echo "await Loaded map (fx.map)"
    echo "- -" | tr ' ' '\n'
    echo "clickon Ok"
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
    # Fire raised twice gives a bless point, spent on Superior Morale.
    echo "clickid 200"
    echo "- -" | tr ' ' '\n'
    echo "clickid 200"
    echo "- -" | tr ' ' '\n'
    echo "clickon Add Bless Effect"
    echo "await Choose Bless Effect"
    echo "- -" | tr ' ' '\n'
    echo "clickon Superior Morale"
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
    # Ashkarr's god loaded on the design screen from the stored design.
    echo "await National Features"
    echo "- -" | tr ' ' '\n'
    echo "key return"
    echo "await Design Pretender God"
    echo "- -" | tr ' ' '\n'
    echo "clickon Design Pretender God"
    echo "await Design points"
    echo "- -" | tr ' ' '\n'
    echo "key l"
    echo "await Load Pretender God"
    echo "- -" | tr ' ' '\n'
    echo "clickid 1000"
    echo "await Design points"
    echo "- -" | tr ' ' '\n'
    echo "clickon Ok"
    echo "await Enter the name"
    echo "- -" | tr ' ' '\n'
    echo "key return"
    echo "await All praise"
    echo "- -" | tr ' ' '\n'
    echo "key return"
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
VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "road: exit code $code: $(grep -v ALSA "$work/err" | tail -3)"
grep -qF "after choosemap (1) 'fx.map'" <<<"$log" || fail "road: the new game did not take the made map"
grep -qF "chooseera: 1" <<<"$log" || fail "road: the era was not chosen"
grep -qF "designpretender pl 5, mode 1" <<<"$log" || fail "road: Haldemar's god was not designed as a team leader"
grep -qxF "designpretender: blessing 1 added" <<<"$log" || fail "road: Haldemar's god took no blessing"
grep -qF "designpretender pl 16, mode 1" <<<"$log" || fail "road: Ashkarr's god did not reach the design screen"
grep -qE "^loadnewlord 1$" <<<"$log" || fail "road: Ashkarr's stored god was not loaded"
stored=$(ls "$s/newlords" 2>/dev/null)
[ "$stored" = early_ashkarr_0.2h ] || fail "road: Game Tools stored no god of Ashkarr: $stored"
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
# independents 5 as the two clicks left them; Map Settings' Ok sets the
# cave plane's share of caves to 30.
s2="$work/save2"
mkdir -p "$s2/road"
cp "$s/road/early_haldemar.2h" "$s/road/early_ashkarr.2h" "$s2/road/"
ai=()
for n in 7 13 19 22; do ai+=(--normai $((1024 + n))); done
VRN6_SAVE="$s2" run -T --nocrashbox --newgame road --mapfile fx.map --cavepart 30 --era 1 --teamgame "${ai[@]}" \
    --team 5 1 1 --team 7 1 2 --team 13 1 2 --team 16 2 1 --team 19 2 2 --team 22 2 2 --hofsize 15 --indepstr 5
[ "$code" -eq 0 ] || fail "batch road: exit code $code: $err"
for f in ftherlnd early_haldemar.trn early_ashkarr.trn __under_road.map __under_road.zmp; do
    [ -s "$s2/road/$f" ] || fail "batch road: no $f"
    cmp -s "$s/road/$f" "$s2/road/$f" || fail "$f of the screens differs from the batch road's"
done

# The game continued: the first nation's first turn opened from the list,
# its messages read and closed, the turn ended by 'e'; then the second's;
# Escape leaves the list, 'q' the menu.
idle="- - - - -"
turn() { printf '%s\n' "await Play a Nation" $idle "clickon $1" "await Messages" $idle "key return" $idle "key e"; }
{
    printf '%s\n' $idle
    turn Haldemar
    turn Ashkarr
    printf '%s\n' "await Play a Nation" $idle "key esc" $idle "key q" $idle
} >"$work/script"
rm -f log.txt
VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d road >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "turns: exit code $code: $(grep -v ALSA "$work/err" | tail -3)"
grep -qF "get turn data for player 5 " <<<"$log" || fail "turns: Haldemar's first turn did not open"
for n in early_haldemar early_ashkarr; do
    [ "$(od -An -tu4 -j14 -N4 "$s/road/$n.2h" | tr -d ' ')" = 1 ] || fail "turns: no orders of turn 1 from $n"
done

run -T --nocrashbox --host road
[ "$code" -eq 0 ] || fail "hosting the new game: exit code $code: $err"
grep -qF "Turn 1 of road hosted: 2 of 2 human nations played" <<<"$out" ||
    fail "hosting: the two turns were not read back: $out"

exit $((fails > 0))
