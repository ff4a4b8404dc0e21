#!/bin/bash
# A player's road through the commander's box, the whole program with its
# window on a virtual screen, driven frame by frame by an input script
# (VRN6_INPUTSCRIPT), on the turn loop's fixture game with the open nation's
# captain (tests/screens/progs/turnfixture --captain):
#   the open nation's turn is played from the named game; a right click on
#   the captain's portrait opens his box; two of his abilities are
#   explained; he is renamed; the box is closed; "?" shows the turn screen's
#   shortcut page and it is closed; the turn is ended and the list left.
# The program ends with 0, the nation's order file is left, and hosting the
# game reads it back: the captain goes by his new name in the hosted world.
# Usage: unitboxroad.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
fixture=$(dirname "$prog")/tests/turnfixture
census=$(dirname "$prog")/tests/worldcensus
[ -x "$fixture" ] || { fail "no fixture writer at $fixture"; exit 1; }
[ -x "$census" ] || { fail "no census at $census"; exit 1; }
export VRN6_SAVE="$work/save" VRN6_SEAM=5 VRN6_TESTCLOCK=1000
g=$VRN6_SAVE/fixgame
# The captain's portrait and two icons of his ability row (an icon's code
# is 200 + the ability's number): fire resistance and wasteland survival.
portrait=600003
fireres=201
wastes=271

rm -rf "$VRN6_SAVE"
mkdir -p "$VRN6_SAVE"
said=$("$fixture" "$VRN6_SAVE" --captain) || { fail "fixture: $said"; exit 1; }
openorders=$(sed -n 2p <<<"$said" | cut -d' ' -f2-)
"$census" names fixgame | grep -qx "3 7 Fixture Captain" || fail "the fixture has no captain to rename"

idle="- - - - -"
erase=$(printf 'key backspace %.0s' $(seq 20))
printf '%s\n' $idle "key return" $idle \
    "rclickid $portrait" $idle \
    "clickid $fireres" $idle "key esc" $idle \
    "clickid $wastes" $idle "key return" $idle \
    "key r" $idle "$erase" "type Brannoc the Lamp" "key return" $idle \
    "key esc" $idle \
    "type ?" $idle "key esc" $idle \
    "key e" $idle "key esc" $idle >"$work/script"

rm -f log.txt
VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d -d fixgame >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "the road: exit code $code: $(tail -3 "$work/err")"
grep -qF "ustatbox unr6 " <<<"$log" || fail "the captain's box was not opened"
grep -qF "textpages 2" <<<"$log" || fail "the shortcut page was not shown"
[ -s "$openorders" ] || fail "no order file $openorders"

# The host reads the orders back: the captain is renamed in the world.
rm -f log.txt
"$prog" -T --nocrashbox --nosteam --host fixgame >"$work/out" 2>"$work/err"
code=$?
rm -f log.txt
[ "$code" = 0 ] || fail "host: exit code $code: $(cat "$work/err")"
names=$("$census" names fixgame)
grep -qx "3 7 Brannoc the Lamp" <<<"$names" || fail "the hosted world does not know the new name: $names"
grep -qF "Fixture Captain" <<<"$names" && fail "the old name is still in the hosted world"

[ -z "$(ls -A "$work/tmp" 2>/dev/null | grep -v '^pulse$')" ] || fail "temporary folder left: $(ls -A "$work/tmp")"
echo "$fails failed"
[ "$fails" = 0 ]
