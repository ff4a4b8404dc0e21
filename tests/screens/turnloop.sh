#!/bin/bash
# The whole program with its window on a virtual screen, driven frame by
# frame by an input script (VRN6_INPUTSCRIPT), on the turn loop's fixture
# game of two human nations (tests/screens/progs/turnfixture):
#  - "Varnholde6 fixgame": Return plays the open nation's turn, Escape
#    leaves; exit 0 and the nation's order file of the turn is left, and
#    the batch host reads it back as that nation's orders;
#  - the same from the main menu through "Continue Old Game";
#  - a game of a world file and one turn file opens that nation at once,
#    and once its turn is ended the next pass hosts the month; so does a
#    game with automatic hosting once every nation has ended its turn;
#  - "Host" in the nation list runs --preexec and --postexec in the game's
#    folder around the step; a command that does not start is told and the
#    step goes on;
#  - past the script's end the program ends in order.
# Usage: turnloop.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
fixture=$(dirname "$prog")/tests/turnfixture
[ -x "$fixture" ] || { fail "no fixture writer at $fixture"; exit 1; }
export VRN6_SAVE="$work/save" VRN6_SEAM=5 VRN6_TESTCLOCK=1000
g=$VRN6_SAVE/fixgame

# A fresh fixture game; sets openorders to the open nation's order file.
newgame() {
    rm -rf "$VRN6_SAVE"
    mkdir -p "$VRN6_SAVE"
    local said
    said=$("$fixture" "$VRN6_SAVE" "$@") || { fail "fixture: $said"; exit 1; }
    openorders=$(sed -n 2p <<<"$said" | cut -d' ' -f2-)
}
# The script: one line per frame.
script() { printf '%s\n' "$@" >"$work/script"; }
turnof() { od -An -tu4 -j14 -N4 "$1" | tr -d ' '; }
# Runs the windowed program under the script.
play() {
    rm -f log.txt
    VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d "$@" >"$work/out" 2>"$work/err"
    code=$?
    log=$(cat log.txt 2>/dev/null)
    rm -f log.txt
}
idle="- - - - -"

# The game named on the command line: Return plays the last unfinished
# nation (the open one), 'e' ends its turn, Escape leaves the list.
newgame
script $idle "key return" $idle "key e" $idle "key esc" $idle
play fixgame
[ "$code" = 0 ] || fail "named game: exit code $code: $(tail -3 "$work/err")"
[ -s "$openorders" ] || fail "named game: no order file $openorders"
[ "$(turnof "$openorders")" = 3 ] || fail "named game: the order file is not of turn 3"
grep -qF "ppt: 2h file of" <<<"$log" || fail "named game: the log does not tell the order file written"
# The order file is the nation's orders to the host.
rm -f log.txt
"$prog" -T --nocrashbox --nosteam --host fixgame >"$work/out" 2>"$work/err"
code=$?
[ "$code" = 0 ] || fail "host: exit code $code: $(cat "$work/err")"
grep -qF "Turn 3 of fixgame hosted: 1 of 2 human nations played" "$work/out" ||
    fail "host: the played turn was not read back: $(cat "$work/out")"
[ "$(turnof "$g/ftherlnd")" = 4 ] || fail "host: the turn did not advance"

# The same from the main menu.
newgame
script $idle "key l" $idle "clickon fixgame" "key return" $idle "key return" $idle "key e" $idle "key esc" $idle "key q" $idle
play
[ "$code" = 0 ] || fail "main menu: exit code $code: $(tail -3 "$work/err")"
[ -s "$openorders" ] || fail "main menu: no order file"
grep -qF "choosegame: 1 games" <<<"$log" || fail "main menu: the game was not listed"
grep -qF "playturn: fixgame" <<<"$log" || fail "main menu: the game was not opened"
grep -qF "MainMenu" <<<"$log" || fail "main menu: no menu"

# One nation with a turn file in a game with a world file: its turn opens
# at once and, once ended, the next pass hosts.
newgame --onlyopen
# The start-up's frames, the turn ended on the turn screen; the month is
# hosted without frames, and the next turn's screen finds the script used
# up.
script - - - "key e" -
play fixgame
[ "$code" = 0 ] || fail "one nation: exit code $code: $(tail -3 "$work/err")"
grep -qF "Host it" <<<"$log" || fail "one nation: the month was not hosted"
[ "$(turnof "$g/ftherlnd")" = 4 ] || fail "one nation: the turn did not advance"
grep -qF "the input script ended" <<<"$log" || fail "one nation: the program did not end with its script"

# With automatic hosting, once both nations have ended their turns (the
# one with a password asks for it) the next pass hosts the month.
newgame --autohost
script $idle "key return" $idle "key e" $idle "key return" $idle "type sesame" "key return" $idle "key e" $idle "key esc" $idle
play fixgame
[ "$code" = 0 ] || fail "automatic hosting: exit code $code: $(tail -3 "$work/err")"
grep -qF "Host it" <<<"$log" || fail "automatic hosting: the month was not hosted"
[ "$(turnof "$g/ftherlnd")" = 4 ] || fail "automatic hosting: the turn did not advance"

# Hosting from the list runs the admin's commands in the game's folder.
newgame
script $idle "key h" $idle $idle "key esc" $idle
play --preexec "touch preran" --postexec "touch postran" fixgame
[ "$code" = 0 ] || fail "host from the list: exit code $code: $(tail -3 "$work/err")"
[ -e "$g/preran" ] || fail "host from the list: --preexec did not run in the game's folder"
[ -e "$g/postran" ] || fail "host from the list: --postexec did not run in the game's folder"
[ "$(turnof "$g/ftherlnd")" = 4 ] || fail "host from the list: the turn did not advance"

# A command that does not start: told, and the step goes on.
newgame
script $idle "key h" $idle $idle "key return" $idle $idle "key esc" $idle "key esc" $idle
play --preexec "no_such_command_anywhere_here" fixgame
[ "$code" = 0 ] || fail "failed command: exit code $code: $(tail -3 "$work/err")"
grep -qF "Failed to execute user command" <<<"$log" || fail "failed command: not told"
[ "$(turnof "$g/ftherlnd")" = 4 ] || fail "failed command: the step did not go on"

[ -z "$(ls -A "$work/tmp" 2>/dev/null | grep -v '^pulse$')" ] || fail "temporary folder left: $(ls -A "$work/tmp")"
echo "$fails failed"
[ "$fails" = 0 ]
