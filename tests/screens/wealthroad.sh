#!/bin/bash
# A player's road through a province's wealth, the whole program with its
# window on a virtual screen, driven frame by frame by an input script
# (VRN6_INPUTSCRIPT), on the turn loop's fixture game where the open
# nation's capital has a laboratory, gold, gems, an item in the laboratory,
# a mage captain and a mercenary band next door
# (tests/screens/progs/turnfixture --onlyopen --wealth):
#   "Continue Old Game" opens the game; three units and a commander are
#   recruited; the defence is raised by one; a bid is placed on the band;
#   the laboratory's item is given to the captain; the captain is set to
#   forge an item; the gems he carries are pooled; the province's
#   chronicle is read; the turn is ended and the program left.
# The program ends with 0, and ending the turn hosts the month from the
# order file: the units and the commander are recruited, the defence kept,
# the band hired and the item forged into the laboratory; the same orders
# given through the rules alone and hosted give the same files.
# Usage: wealthroad.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
fixture=$(dirname "$prog")/tests/turnfixture
census=$(dirname "$prog")/tests/worldcensus
[ -x "$fixture" ] || { fail "no fixture writer at $fixture"; exit 1; }
[ -x "$census" ] || { fail "no census at $census"; exit 1; }
export VRN6_SAVE="$work/save" VRN6_CONF="$work/conf" VRN6_MODS="$work/mods" VRN6_SEAM=5 VRN6_TESTCLOCK=1000
mkdir -p "$VRN6_SAVE" "$VRN6_CONF" "$VRN6_MODS"
said=$("$fixture" "$VRN6_SAVE" --onlyopen --wealth) || { fail "fixture: $said"; exit 1; }
openorders=$(sed -n 2p <<<"$said" | cut -d' ' -f2-)
read -r _ unittype comtype forgeitem labitem <<<"$(sed -n 3p <<<"$said")"
[ "$unittype" -gt 0 ] && [ "$comtype" -gt 0 ] && [ "$forgeitem" -gt 0 ] && [ "$labitem" -gt 0 ] ||
    { fail "the fixture offers nothing to spend on: $said"; exit 1; }
captain=3
# A copy of the game for the same orders given through the rules alone.
cp -r "$VRN6_SAVE" "$work/rules"
cp -r "$VRN6_SAVE" "$work/screens"
before=$("$census" wealth fixgame)
grep -q "^land 3 pd=3 comq=0 unitq=0 " <<<"$before" || fail "the capital does not start as the fixture made it: $before"

idle="- - - - -"
printf '%s\n' $idle "key l" $idle "clickon fixgame" "key return" $idle "key return" $idle \
    "type r" $idle "clickid $((100000 + unittype))" $idle "clickid $((100000 + unittype))" $idle \
    "clickid $((100000 + unittype))" $idle "clickid $((200000 + comtype))" $idle "key esc" $idle \
    "type d" $idle "clickid 1" $idle "key esc" $idle \
    "type b" $idle "clickid 200" $idle "key return" $idle "key esc" $idle \
    "key f7" $idle "clickid 100" $idle "clickid $((100 + captain))" $idle "key esc" $idle \
    "clickid $((100000 + captain))" $idle "type F" $idle "clickid $((1000 + forgeitem))" $idle \
    "clickid 450" $idle "clickid 100" $idle "key esc" $idle \
    "type i" $idle "key esc" $idle \
    "key e" $idle "key esc" $idle "key q" $idle >"$work/script"

rm -f log.txt
VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "the road: exit code $code: $(tail -3 "$work/err")"
grep -qF "buydef maxpd" <<<"$log" || fail "the defence screen was not opened"
grep -qF "PoolGems: 7 -1 0" <<<"$log" || fail "the fire gems were not pooled"
[ -s "$openorders" ] || fail "no order file $openorders"

# Ending the turn of the game's only human nation hosted the month. The
# same orders given through the rules alone, in a copy of the game, make the
# same order file, and the batch host makes the same month of both.
grep -qF "host_bua" <<<"$log" || fail "ending the turn did not host the month"
orders=$(dirname "$prog")/tests/wealthorders
[ -x "$orders" ] || { fail "no order writer at $orders"; exit 1; }
VRN6_SAVE="$work/rules" "$orders" fixgame "$unittype" "$comtype" "$forgeitem" || fail "the rules refused an order"
rm -f log.txt
VRN6_SAVE="$work/rules" "$prog" -T --nocrashbox --nosteam --host fixgame >"$work/out" 2>"$work/err"
code=$?
rm -f log.txt
[ "$code" = 0 ] || fail "host: exit code $code: $(tail -3 "$work/err")"
cmp -s "$openorders" "$work/rules/fixgame/$(basename "$openorders")" ||
    fail "the screens' order file and the rules' order file differ"
cp "$openorders" "$work/screens/fixgame/"
rm -f log.txt
VRN6_SAVE="$work/screens" "$prog" -T --nocrashbox --nosteam --host fixgame >"$work/out" 2>"$work/err"
rm -f log.txt
for f in "$work/rules"/fixgame/*; do
    b=$(basename "$f")
    cmp -s "$work/screens/fixgame/$b" "$f" || fail "hosting the screens' orders and the rules' orders differ in $b"
done
after=$("$census" wealth fixgame)
land=$(grep "^land 3 " <<<"$after")
grep -q " pd=4 " <<<"$land" || fail "the defence bought is not kept: $land"
units=$(sed -E 's/.* units=([0-9]+) .*/\1/' <<<"$land")
coms=$(sed -E 's/.* coms=([0-9]+)$/\1/' <<<"$land")
[ "$units" -ge 2 ] || fail "no unit was recruited: $land"
[ "$coms" -ge 3 ] || fail "no commander was recruited: $land"
grep -q "^wealth 7 .* lab=[0-9,]*\b$forgeitem," <<<"$after" || fail "the forged item is not in the laboratory: $after"
grep -q "^com $captain .* items=\([0-9]*,\)*$labitem," <<<"$after" || fail "the captain does not carry the laboratory's item: $after"
grep -q "^com $captain .* gems=0," <<<"$after" || fail "the captain still carries his fire gems: $after"
grep -q "^band 0 employer=7 " <<<"$after" || fail "the band was not hired: $after"

[ -z "$(ls -A "$work/tmp" 2>/dev/null | grep -v '^pulse$')" ] || fail "temporary folder left: $(ls -A "$work/tmp")"
echo "$fails failed"
[ "$fails" = 0 ]
