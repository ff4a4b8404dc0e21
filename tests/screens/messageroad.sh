#!/bin/bash
# A player's road through the month's messages, the whole program with its
# window on a virtual screen, driven frame by frame by an input script
# (VRN6_INPUTSCRIPT), on the turn loop's fixture game with a band of raiders
# in the open nation's capital (tests/screens/progs/turnfixture --battle):
#   the game is hosted once: the captain beats the raiders and the open
#   nation gets the battle's report and its replay;
#   the open nation's turn is played: the message list opens by itself;
#   the battle report is read (its summary), its replay watched from the
#   summary ("v": the banner, the battle fought out at turbo speed with its
#   rounds skipped), and the list's "Goto province" takes the turn screen
#   to the battle's province; on the letters screen ("s") 50 gold and a letter
#   go to the other nation; the turn is ended;
#   the game is hosted again.
# The program ends with 0, the replay was watched and the world read back,
# the order file is written, and after the month the other nation holds the
# gold and the letter.
# Usage: messageroad.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
fixture=$(dirname "$prog")/tests/turnfixture
census=$(dirname "$prog")/tests/worldcensus
[ -x "$fixture" ] || { fail "no fixture writer at $fixture"; exit 1; }
[ -x "$census" ] || { fail "no census at $census"; exit 1; }
export VRN6_SAVE="$work/save" VRN6_SEAM=5 VRN6_TESTCLOCK=1000
g=$VRN6_SAVE/fixgame
letter="Greetings from the vale, neighbour."

rm -rf "$VRN6_SAVE"
mkdir -p "$VRN6_SAVE"
said=$("$fixture" "$VRN6_SAVE" --battle) || { fail "fixture: $said"; exit 1; }
human=$(sed -n 1p <<<"$said" | cut -d' ' -f1)
openorders=$(sed -n 2p <<<"$said" | cut -d' ' -f2-)

host() {
    rm -f log.txt
    "$prog" -T --nocrashbox --nosteam -d -d --host fixgame >"$work/out" 2>"$work/err"
    code=$?
    hostlog=$(cat log.txt 2>/dev/null)
    rm -f log.txt
}

# The month with the battle.
host
[ "$code" = 0 ] || { fail "host: exit code $code: $(tail -3 "$work/err")"; exit 1; }
grep -q "createvcr to7 lnr3" <<<"$hostlog" || fail "the open nation got no replay of a battle in its capital"
msgs=$("$census" messages fixgame)
# The report's line in the list: the first words of its text.
report=$(grep -m1 "^msg 7 4 " <<<"$msgs" | cut -d' ' -f4- | cut -c1-24)
[ -n "$report" ] || { fail "the open nation has no battle report: $msgs"; exit 1; }

idle="- - - - -"
# Forty rounds skipped one after the other.
skips=()
for _ in {1..40}; do skips+=("key n" -); done
printf '%s\n' $idle "key return" "await Messages" $idle \
    "clickon $report" "await Battle Summary" $idle \
    "key v" "await Independents attacking" $idle "key return" $idle "key t" "${skips[@]}" \
    "await Battle Summary" $idle "key esc" "await Messages" $idle \
    "clickon Goto province" $idle $idle \
    "key s" "await Send gold" $idle \
    "clickon Send gold" "await Select Nation" $idle "clickid $((1000 + human))" $idle \
    "type 50" "key return" $idle "await Send gold" $idle \
    "clickon Send text message" "await Select Nation" $idle "clickid $((1000 + human))" $idle \
    "type $letter" $idle "clickid 1" $idle "await Send gold" $idle \
    "key esc" $idle \
    "key e" $idle "key esc" $idle >"$work/script"

rm -f log.txt
VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d -d fixgame >"$work/out" 2>"$work/err"
code=$?
log=$(cat log.txt 2>/dev/null)
rm -f log.txt
[ "$code" = 0 ] || fail "the road: exit code $code: $(tail -3 "$work/err")"
grep -F "ran out" <<<"$log" && fail "a screen the road waits for never showed"
grep -q "^Viewmessages player 7 " <<<"$log" || fail "the message list did not open by itself"
grep -q "^viewseedbattle p 7" <<<"$log" || fail "the battle's replay was not asked for"
grep -q "^Playvcr lnr3 " <<<"$log" || fail "the battle in the capital was not watched"
grep -q "^gotomsg: .*mode 1" <<<"$log" || fail "the report did not lead to its province: $(grep gotomsg <<<"$log")"
[ -s "$openorders" ] || fail "no order file $openorders"

# The month the letters travel in.
host
[ "$code" = 0 ] || fail "second host: exit code $code: $(tail -3 "$work/err")"
msgs=$("$census" messages fixgame)
grep -q "^msg $human .*We have received 50 gold from" <<<"$msgs" || fail "no gold reached nation $human: $msgs"
grep -q "^msg $human .*A messenger has arrived from" <<<"$msgs" || fail "no letter reached nation $human: $msgs"

[ -z "$(ls -A "$work/tmp" 2>/dev/null | grep -v '^pulse$')" ] || fail "temporary folder left: $(ls -A "$work/tmp")"
echo "$fails failed"
[ "$fails" = 0 ]
