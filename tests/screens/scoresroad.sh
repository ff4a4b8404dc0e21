#!/bin/bash
# A player's road through the score graphs and the history of the war, the
# whole program with its window on a virtual screen, driven frame by frame
# by an input script (VRN6_INPUTSCRIPT), on the turn loop's fixture game of
# the open nation with thirty months behind it and the message of the war's
# end (tests/screens/progs/turnfixture --onlyopen --captain --history):
#   "Continue Old Game" opens the game; the Statistics menu (F10) opens the
#   Hall of Fame (F3), which is left, and the score graphs (F2), and is
#   left; the Nation Overview (F1) is opened and the capital's name
#   clicked, which centres the turn screen's map there; the score graphs
#   are opened again straight from the turn screen (F2), a second
#   category is looked at
#   (Tab) and they are left; the message list (m) offers the history of
#   the war, which is played and sent to its last month by a click at the
#   right end of its bar, then left; the turn is ended and the program left.
# Each screen must come up (the script waits for it), the overview's click
# must centre the map on the capital, the history must paint its last
# month, ending the turn hosts the month, and the program ends with 0.
# Usage: scoresroad.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
fixture=$(dirname "$prog")/tests/turnfixture
[ -x "$fixture" ] || { fail "no fixture writer at $fixture"; exit 1; }
export VRN6_SAVE="$work/save" VRN6_CONF="$work/conf" VRN6_MODS="$work/mods" VRN6_SEAM=5 VRN6_TESTCLOCK=1000
export VRN6_LOCALMAPS="$work/maps"
mkdir -p "$VRN6_SAVE" "$VRN6_CONF" "$VRN6_MODS"
# The world's picture, whose provinces' borders the history paints.
run -T --nocrashbox --makemap fixmap --mapsize 400 300 --mapprov 6 --nothread --quiet
[ "$code" -eq 0 ] || { fail "makemap: exit code $code: $err"; exit 1; }
said=$("$fixture" "$VRN6_SAVE" --onlyopen --captain --history) || { fail "fixture: $said"; exit 1; }
last=29
capital=3

idle="- - - - -"
# The history's bar is 300 units wide: from its middle, 148 to the right is
# its right end.
printf '%s\n' $idle "key l" $idle "clickon fixgame" "key return" $idle "key return" $idle \
    "key f10" "await Nation overview" $idle "key f3" "await Hall of Fame" $idle "key esc" $idle \
    "key f2" "await Provinces" $idle "key esc" $idle "key esc" $idle \
    "key f1" "await Nation Overview" $idle "clickid $((20000 + capital))" $idle \
    "key f2" "await Provinces" $idle "key tab" $idle "key esc" $idle \
    "type m" "await View history" $idle "clickon View history" $idle $idle \
    "clickid 2" "moveby 148 0" "press 1" $idle $idle $idle $idle "key esc" $idle "key esc" $idle \
    "key e" $idle "key esc" $idle "key q" $idle >"$work/script"

rm -f log.txt
VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "the road: exit code $code: $(tail -3 "$work/err")"
grep -qF "viewnations: goto lnr $capital" <<<"$log" || fail "the Nation Overview's province did not reach the turn screen"
# The map centres on the province after the click, not only at the turn's
# start.
sed -n "/viewnations: goto lnr $capital/,\$p" <<<"$log" | grep -qF "centre on province $capital" ||
    fail "the map was not centred on the province clicked"
grep -qF "playhistory $last" <<<"$log" || fail "the history did not start with its $((last + 1)) months"
grep -qF "turn $last completed" <<<"$log" || fail "the history never showed its last month"
grep -qF "host_bua" <<<"$log" || fail "ending the turn did not host the month"
[ -z "$(ls -A "$work/tmp" 2>/dev/null | grep -v '^pulse$')" ] || fail "temporary folder left: $(ls -A "$work/tmp")"
echo "$fails failed"
[ "$fails" = 0 ]
