#!/bin/bash
# A player's road through the screens of where the nation stands, the whole
# program with its window on a virtual screen, driven frame by frame by an
# input script (VRN6_INPUTSCRIPT), on the turn loop's fixture game of the
# open nation (tests/screens/progs/turnfixture --onlyopen --captain):
#   "Continue Old Game" opens the game; the Hall of Fame (F3), the
#   Pretenders of the World (F4), the Temple (o), the Global Enchantments
#   (F6) and the Thrones of Ascension (F9) are looked at and left; the
#   Nation Overview (F1) is opened and the capital's name clicked, which
#   sends the turn screen there; the turn is ended and the program left.
# Each screen must come up (the script waits for its heading), the click
# must reach the turn screen as a province to go to, ending the turn hosts
# the month, and the program ends with 0.
# Usage: nationsroad.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
fixture=$(dirname "$prog")/tests/turnfixture
[ -x "$fixture" ] || { fail "no fixture writer at $fixture"; exit 1; }
export VRN6_SAVE="$work/save" VRN6_CONF="$work/conf" VRN6_MODS="$work/mods" VRN6_SEAM=5 VRN6_TESTCLOCK=1000
mkdir -p "$VRN6_SAVE" "$VRN6_CONF" "$VRN6_MODS"
said=$("$fixture" "$VRN6_SAVE" --onlyopen --captain) || { fail "fixture: $said"; exit 1; }
capital=3

idle="- - - - -"
printf '%s\n' $idle "key l" $idle "clickon fixgame" "key return" $idle "key return" $idle \
    "key f3" "await Hall of Fame" $idle "key esc" $idle \
    "key f4" "await Pretenders of the World" $idle "key esc" $idle \
    "type o" "await Dominion Stats" $idle "key esc" $idle \
    "key f6" "await Global Enchantments" $idle "key esc" $idle \
    "key f9" "await Thrones of Ascension" $idle "key esc" $idle \
    "key f1" "await Nation Overview" $idle "clickid $((20000 + capital))" $idle \
    "key e" $idle "key esc" $idle "key q" $idle >"$work/script"

rm -f log.txt
VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "the road: exit code $code: $(tail -3 "$work/err")"
grep -qF "viewnations: goto lnr $capital" <<<"$log" || fail "the Nation Overview's province did not reach the turn screen"
grep -qF "host_bua" <<<"$log" || fail "ending the turn did not host the month"
[ -z "$(ls -A "$work/tmp" 2>/dev/null | grep -v '^pulse$')" ] || fail "temporary folder left: $(ls -A "$work/tmp")"
echo "$fails failed"
[ "$fails" = 0 ]
