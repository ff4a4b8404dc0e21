#!/bin/bash
# A mage's month, the whole program with its window on a virtual screen,
# driven frame by frame by an input script (VRN6_INPUTSCRIPT), on the turn
# loop's fixture game where the open nation's capital has a laboratory and
# gems, Evocation stands at level 8 with the top spells researched one at a
# time, a scholar researches, and the mage captain knows a Fire ritual made
# by the game's mod into a scrying of a province up to three provinces off
# whose enchantment lasts a month more for every extra gem
# (tests/screens/progs/turnfixture --onlyopen --magic):
#   "Continue Old Game" opens the game; the scholar is selected and his
#   battle orders in the army setup get a specific spell, Fire Darts; the
#   captain's order menu casts the ritual: its card is read from the
#   chooser by a right click, the province the map offers is taken and two
#   gems are added; research is queued in the research screen: a level-9
#   Evocation spell, then Conjuration and Alteration; the turn is ended and
#   the program left.
# The program ends with 0, and ending the turn hosts the month from the
# order file: the ritual is cast on the province the order named with its
# three fire gems spent, its enchantment lasting as the two extra gems
# make it; the battle spell is kept; the research queue is the one the
# screen set, and the month's research goes to its first entry.
# Usage: magicroad.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
fixture=$(dirname "$prog")/tests/turnfixture
census=$(dirname "$prog")/tests/worldcensus
[ -x "$fixture" ] || { fail "no fixture writer at $fixture"; exit 1; }
[ -x "$census" ] || { fail "no census at $census"; exit 1; }
export VRN6_SAVE="$work/save" VRN6_CONF="$work/conf" VRN6_MODS="$work/mods" VRN6_SEAM=5 VRN6_TESTCLOCK=1000
mkdir -p "$VRN6_SAVE" "$VRN6_CONF" "$VRN6_MODS"
said=$("$fixture" "$VRN6_SAVE" --onlyopen --magic) || { fail "fixture: $said"; exit 1; }
openorders=$(sed -n 2p <<<"$said" | cut -d' ' -f2-)
ritual=$(sed -n 4p <<<"$said" | cut -d' ' -f2)
[ "${ritual:-0}" -gt 0 ] || { fail "the fixture names no ritual: $said"; exit 1; }
captain=3 scholar=4 battlespell=150
nation=$(sed -n 2p <<<"$said" | cut -d' ' -f1)

# The captain's ritual, remade: a scrying of a province within three, one
# Fire gem, and every gem more keeps it two months longer.
cat >"$VRN6_MODS/magicroad.zqm" <<MOD
#modname "Magic Road"
#description "A far-seeing fire for the magic road."
#selectspell $ritual
#clear
#name "Ember Gaze"
#school 0
#researchlevel 0
#path 0 0
#pathlevel 0 1
#path 1 -1
#fatiguecost 100
#effect 10082
#damage 36
#provrange 3
#descr "A coal held to the eye shows what stirs in a land three days' ride away."
#end
MOD

before=$("$census" magic fixgame)
grep -q "^magic $nation gems=40,.* queue=$" <<<"$before" ||
    fail "the nation does not start with 40 fire gems and no research queued: $before"

idle="- - - - -"
script=(
    $idle "key l" $idle "clickon fixgame" "key return" $idle "key return" $idle
    # The scholar's battle orders in the army setup: a specific spell.
    "clickid $((600000 + scholar))" $idle "down ctrl" "key t" "up ctrl" $idle "clickid $((700000 + scholar))" $idle
    "key z" $idle "clickid $((100 + battlespell))" $idle "key return" $idle
    "key esc" $idle
    # The captain's order menu: a ritual; its card; then the ritual on the
    # province the map offers, with two gems more.
    "clickid $((100000 + captain))" $idle "type C" $idle "rclickid $((100 + ritual))" $idle
    "key esc" $idle "clickid $((100 + ritual))" $idle "key return" $idle
    "type u" $idle "type u" $idle "key return" $idle
    # Research: a level-9 Evocation spell, Conjuration and Alteration.
    "key f5" $idle "clickid 12" $idle "clickon Twin Suns" $idle "clickid 10" $idle "clickid 11" $idle
    "key esc" $idle
    "key e" $idle "key esc" $idle "key q" $idle
)
printf '%s\n' "${script[@]}" >"$work/script"

rm -f log.txt
VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d --enablemod magicroad.zqm \
    >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "the road: exit code $code: $(tail -3 "$work/err")"

# What the screens did, from the program's log.
grep -qF "spell Ember Gaze($ritual) has next spell 0" <<<"$log" || fail "the ritual's card was not shown"
order=$(grep -o "castritual: s$ritual v[0-9]* ([0-9-]*" <<<"$log")
[ -n "$order" ] || fail "the ritual order was not given"
gems=$(sed -E 's/.* v([0-9]+) .*/\1/' <<<"$order")
target=$(sed -E 's/.*\(//' <<<"$order")
[ "$gems" = 3 ] || fail "the ritual was given $gems gems, not its one and two more: $order"
[ "${target:-0}" -gt 0 ] || fail "the ritual has no target province: $order"
grep -qF "host_bua" <<<"$log" || fail "ending the turn did not host the month"

# The hosted month: the ritual cast as ordered, the gems spent, the
# enchantment lasting two months for the two extra gems; the battle spell
# kept; research in the queue's order, the first entry taking the points.
after=$("$census" magic fixgame)
grep -qF "created land ench 36 Ember Gaze (might 0) (turnsleft 4)" <<<"$log" ||
    fail "the ritual was not cast with its two extra gems: $(grep -F "created land ench" <<<"$log")"
grep -q "^magic $nation gems=37," <<<"$after" || fail "the three fire gems were not spent: $after"
grep -q "^ench [0-9]* nr=36 target=$target months=3 spell=$ritual$" <<<"$after" ||
    fail "no enchantment of the ritual on province $target: $after"
grep -q "^com $scholar .* script=$battlespell," <<<"$after" || fail "the scholar's battle spell was not kept: $after"
twinsuns=412  # a level-9 Evocation spell of the game's own data
grep -q "^magic $nation .* queue=$twinsuns,0,1,$" <<<"$after" || fail "the research queue is not the one set: $after"
grep -q "^magic $nation .* points=0,0,[1-9][0-9]*,0,0,0,0,0 " <<<"$after" ||
    fail "the month's research did not go to the queue's first entry: $after"
grep -qF "epic research, spell 'Twin Suns'" <<<"$log" || fail "the queued spell was not researched first"

[ -z "$(ls -A "$work/tmp" 2>/dev/null | grep -v '^pulse$')" ] || fail "temporary folder left: $(ls -A "$work/tmp")"
echo "$fails failed"
[ "$fails" = 0 ]
