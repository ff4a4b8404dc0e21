#!/bin/bash
# A player's road through the boxes of a commander who fought, the whole
# program with its window on a virtual screen, driven frame by frame by an
# input script (VRN6_INPUTSCRIPT), on the turn loop's fixture game with a
# band of raiders in the open nation's capital
# (tests/screens/progs/turnfixture --battle):
#   the game is hosted once and the captain beats the raiders on patrol;
#   the open nation's turn is played; in the month's messages, which open
#   by themselves after a battle, "v" watches the battle again: the banner
#   shows, the battle is fought out at turbo speed ("t") with its rounds
#   skipped ("n"), and the list, back again, is closed; a right click on the captain's portrait
#   opens his box; "v" opens his battle log with his blows of the battle
#   just watched, and "v" closes it again; his attack skill is explained;
#   his broadsword's box is opened; the box is closed; the fort and the
#   magic site of the province panel show their boxes; the turn is ended.
# The program ends with 0, every box showed what it is about, the nation's
# order file is written, and every other file of the game is as the host
# left it.
# Usage: battleboxroad.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
fixture=$(dirname "$prog")/tests/turnfixture
census=$(dirname "$prog")/tests/worldcensus
[ -x "$fixture" ] || { fail "no fixture writer at $fixture"; exit 1; }
[ -x "$census" ] || { fail "no census at $census"; exit 1; }
export VRN6_SAVE="$work/save" VRN6_SEAM=5 VRN6_TESTCLOCK=1000
g=$VRN6_SAVE/fixgame
# The captain's portrait, the attack skill of his box's grid and his
# broadsword (weapon 2) in its weapons table; the province panel's fort and
# its first magic site.
portrait=600003
attack=13
sword=1002
fortid=991
siteid=300
# The banner before the watched battle, and a line of the captain's in his
# battle log.
banner="Independents attacking"
captainhit="Fixture Captain the Captain of the Ranks hit"

rm -rf "$VRN6_SAVE"
mkdir -p "$VRN6_SAVE"
said=$("$fixture" "$VRN6_SAVE" --battle) || { fail "fixture: $said"; exit 1; }
openorders=$(sed -n 2p <<<"$said" | cut -d' ' -f2-)

# The month with the battle.
rm -f log.txt
"$prog" -T --nocrashbox --nosteam -d -d --host fixgame >"$work/out" 2>"$work/err"
code=$?
hostlog=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || { fail "host: exit code $code: $(tail -3 "$work/err")"; exit 1; }
grep -q "createvcr to7 lnr3" <<<"$hostlog" || fail "the open nation got no replay of a battle in its capital"
grep -qF "Fixture Captain the Captain of the Ranks hit" <<<"$hostlog" || fail "the captain did not fight"
"$census" names fixgame | grep -qx "3 7 Fixture Captain" || fail "the captain did not live through the battle"

# Every file of the game but the order files, as the host left them.
hosted=$(cd "$g" && find . -type f ! -name '*.2h' -exec md5sum {} + | sort)

idle="- - - - -"
# Forty rounds skipped one after the other.
skips=()
for _ in {1..40}; do skips+=("key n" -); done
printf '%s\n' $idle "key return" "await Messages" $idle \
    "key v" "await $banner" $idle "key return" $idle "key t" "${skips[@]}" \
    "await Messages" $idle "key esc" $idle \
    "rclickid $portrait" "await Attack Skill" $idle \
    "key v" "await $captainhit" $idle "key v" "await Attack Skill" \
    "clickid $attack" "await Basic Attack Skill" $idle "key esc" $idle \
    "clickid $sword" "await Weapon Stats" $idle "key esc" $idle \
    "key esc" $idle \
    "clickid $fortid" "await Administration" $idle "key esc" $idle \
    "clickid $siteid" "await Magic Site Effects" $idle "key esc" $idle \
    "key e" $idle "key esc" $idle >"$work/script"

rm -f log.txt
VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d -d fixgame >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "the road: exit code $code: $(tail -3 "$work/err")"
grep -qF "ustatbox unr6 " <<<"$log" || fail "the captain's box was not opened"
grep -F "ran out" <<<"$log" && fail "a box the road waits for never showed"
grep -qF "Playvcr lnr3 " <<<"$log" || fail "the battle in the capital was not watched again"
grep -qF "viewbattlelog" <<<"$log" || fail "the captain's battle log did not open"
[ -s "$openorders" ] || fail "no order file $openorders"
now=$(cd "$g" && find . -type f ! -name '*.2h' -exec md5sum {} + | sort)
[ "$now" = "$hosted" ] || fail "playing the turn changed the game's files: $(diff <(echo "$hosted") <(echo "$now"))"

[ -z "$(ls -A "$work/tmp" 2>/dev/null | grep -v '^pulse$')" ] || fail "temporary folder left: $(ls -A "$work/tmp")"
echo "$fails failed"
[ "$fails" = 0 ]
