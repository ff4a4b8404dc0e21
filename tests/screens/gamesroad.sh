#!/bin/bash
# The whole program with its window on a virtual screen, driven by an input
# script (VRN6_INPUTSCRIPT), on the turn loop's fixture game
# (tests/screens/progs/turnfixture), along the road a player takes around
# a game:
#  - the main menu's Preferences (the boxes' opacity and the music volume
#    dragged on their sliders, the click sound turned off), "Continue Old
#    Game", the game opened, its options menu,
#    the game's settings viewed, the open nation's password changed, "Save
#    game and quit", back to the menu and out: exit 0, the settings file
#    and the order file written;
#  - the next start reads the preferences back: leaving them again stores
#    the dragged values and the click sound as they were;
#  - the batch host takes the order file, after which the new password
#    opens the nation and a wrong one does not;
#  - Mod Preferences: a fixture mod enabled and checked, kept in the
#    settings file; Game Tools: the stored designs browsed and the first
#    one deleted (its file gone, the list one shorter); exit 0.
# Usage: gamesroad.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
fixture=$(dirname "$prog")/tests/turnfixture
[ -x "$fixture" ] || { fail "no fixture writer at $fixture"; exit 1; }
export VRN6_SAVE="$work/save" VRN6_CONF="$work/conf" VRN6_MODS="$work/mods" VRN6_SEAM=5 VRN6_TESTCLOCK=1000
mkdir -p "$VRN6_SAVE" "$VRN6_CONF" "$VRN6_MODS"
g=$VRN6_SAVE/fixgame
said=$("$fixture" "$VRN6_SAVE" --designs 3) || { fail "fixture: $said"; exit 1; }
designs() { ls "$VRN6_SAVE/newlords" 2>/dev/null | wc -l; }
[ "$(designs)" = 3 ] || fail "fixture: $(designs) stored designs, not 3"
openorders=$(sed -n 2p <<<"$said" | cut -d' ' -f2-)
script() { printf '%s\n' "$@" >"$work/script"; }
turnof() { od -An -tu4 -j14 -N4 "$1" | tr -d ' '; }
# The settings file's number at the index (4 bytes each from the start).
cfgint() { od -An -td4 -j$(($1 * 4)) -N4 "$VRN6_CONF/vrn6config" | tr -d ' '; }
play() {
    rm -f log.txt
    VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d "$@" >"$work/out" 2>"$work/err"
    code=$?
    log=$(cat log.txt 2>/dev/null)
    rm -f log.txt
}
idle="- - - - -"
# A number of the settings file lies in lo..hi.
cfgin() { local v; v=$(cfgint "$1"); [ "$v" -ge "$2" ] && [ "$v" -le "$3" ]; }
# The sliders' codes in Preferences: the boxes' opacity (0..100, 200 units
# wide) and the music volume (0..255). A press on the middle sets half; the
# drag then takes the opacity 40 units right (about 71) and the music 60
# units left (about 46), a pixel either way for the window's scale.
opacity=35 music=36

# Preferences, then the game: its options menu, its settings, a new
# password for the open nation (which has none), saved and left.
script $idle "key p" $idle "clickon Graphics" $idle "clickid $opacity hold 1" "moveby 20 0" "moveby 20 0" "release" \
    $idle "clickon Sound" $idle "clickon Click Sound" $idle "clickid $music hold 1" "moveby -30 0" "moveby -30 3" \
    "release" $idle "key esc" $idle \
    "key l" $idle "clickon fixgame" "key return" $idle "key return" $idle \
    "key esc" $idle "clickon View game settings" $idle "key esc" $idle \
    "clickon Change Password" $idle "type fresh" "key return" $idle "key return" $idle \
    "clickon Save game and quit" $idle "key esc" $idle "key q" $idle
play
[ "$code" = 0 ] || fail "road: exit code $code: $(tail -3 "$work/err")"
[ -s "$VRN6_CONF/vrn6config" ] || fail "road: no settings file"
cfgin 10 68 74 || fail "road: the dragged opacity was not stored ($(cfgint 10))"
cfgin 3 42 51 || fail "road: the dragged music volume was not stored ($(cfgint 3))"
dragged="$(cfgint 10) $(cfgint 3)"
clicks=$(od -An -td4 -j$(($(stat -c %s "$VRN6_CONF/vrn6config") - 16)) -N4 "$VRN6_CONF/vrn6config" | tr -d ' ')
[ "$clicks" = 0 ] || fail "road: the click sound is still on ($clicks)"
[ -s "$openorders" ] || fail "road: no order file $openorders"
[ "$(turnof "$openorders")" = 3 ] || fail "road: the order file is not of turn 3"
grep -qF "choosegame: 1 games" <<<"$log" || fail "road: the game was not listed"

# The next start reads the preferences back: leaving them again stores the
# dragged values and the click sound still off.
script $idle "key p" $idle "key esc" $idle "key q" $idle
play
[ "$code" = 0 ] || fail "restart: exit code $code"
[ "$(cfgint 10) $(cfgint 3)" = "$dragged" ] || fail "restart: opacity and music $(cfgint 10) $(cfgint 3), not $dragged"
clicks=$(od -An -td4 -j$(($(stat -c %s "$VRN6_CONF/vrn6config") - 16)) -N4 "$VRN6_CONF/vrn6config" | tr -d ' ')
[ "$clicks" = 0 ] || fail "restart: the click sound came back on ($clicks)"

# The host takes the order file with the password change.
rm -f log.txt
"$prog" -T --nocrashbox --nosteam --host fixgame >"$work/out" 2>"$work/err"
code=$?
rm -f log.txt
[ "$code" = 0 ] || fail "host: exit code $code: $(cat "$work/err")"
[ "$(turnof "$g/ftherlnd")" = 4 ] || fail "host: the turn did not advance"

# A wrong password leaves the nation closed; the new one opens it.
script $idle "key return" $idle "type stale" "key return" $idle "key return" $idle "key esc" $idle
play fixgame
[ "$code" = 0 ] || fail "wrong password: exit code $code"
[ "$(turnof "$openorders")" = 3 ] || fail "wrong password: the nation was opened"
script $idle "key return" $idle "type fresh" "key return" $idle "key e" $idle "key esc" $idle
play fixgame
[ "$code" = 0 ] || fail "new password: exit code $code"
[ "$(turnof "$openorders")" = 4 ] || fail "new password: the nation did not open"

# Mods and tools: a fixture mod enabled from Mod Preferences (and checked
# as it comes on), kept in the settings file; the stored designs browsed
# from Game Tools with the mod's tables in place.
mkdir -p "$VRN6_MODS/beasts"
printf '#modname "Marsh Beasts"\n#description "Beasts of the marshes."\n' >"$VRN6_MODS/beasts/beasts.zqm"
first=$(ls "$VRN6_SAVE/newlords" | sort | head -1)
cfgsize=$(stat -c %s "$VRN6_CONF/vrn6config")
script $idle "key m" $idle "clickon Marsh Beasts" $idle "key esc" $idle \
    "key g" $idle "clickon View Created" $idle "clickon <del>" $idle "key esc" $idle "key esc" $idle "key q" $idle
play
[ "$code" = 0 ] || fail "mods and tools: exit code $code: $(tail -3 "$work/err")"
grep -qF "ECM: " <<<"$log" || fail "mods: the mod was not checked"
grep -qF "browsepretenders -1 0" <<<"$log" || fail "tools: the stored designs were not browsed"
grep -qF "browsepretenders: 3 designs" <<<"$log" || fail "tools: the three designs were not listed"
grep -qF "browsepretenders: 2 designs" <<<"$log" || fail "tools: the list did not shrink after the deletion"
[ ! -e "$VRN6_SAVE/newlords/$first" ] || fail "tools: the deleted design $first is still there"
[ "$(designs)" = 2 ] || fail "tools: $(designs) designs left, not 2"
grep -qF "Enabledmod beasts.zqm" <<<"$log" || fail "mods: the mod was not enabled"
# The mod's file and folder names lengthen the settings file.
[ "$(stat -c %s "$VRN6_CONF/vrn6config")" -gt "$cfgsize" ] || fail "mods: the enabled mod was not stored"
[ -z "$(ls -A "$work/tmp" 2>/dev/null | grep -v '^pulse$')" ] || fail "temporary folder left: $(ls -A "$work/tmp")"
echo "$fails failed"
[ "$fails" = 0 ]
