#!/bin/bash
# Two players' road through the lobby, the whole program on a virtual
# screen driven by its input script, against the tests' lobby server on
# 127.0.0.1 (tests/net/progs/lobbytestserver.cpp):
#   player A (Varnholde6 --lobby --ipadr 127.0.0.1 --port P) creates "duel"
#   with a password in the middle ages, adds a player slot on "Setup Lobby
#   Game" and leaves the game and the lobby;
#   player B, started with "duel --lgpasswd Secret", joins the game at once,
#   sees its set-up screen and leaves; his program remembers the game as a
#   lobby entry without its password.
# The lobby then lists "duel", and neither program left files in its
# working folder.
set -u
source "$(dirname "$0")/../progsandbox.bash"
source "$(dirname "$0")/gameserver.bash"
server=$(dirname "$prog")/tests/lobbytestserver
client=$(dirname "$prog")/tests/lobbyclient
for p in "$server" "$client"; do [ -x "$p" ] || { fail "no $p"; exit 1; }; done
mkdir -p "$work/lobby" "$work/a/save" "$work/a/conf" "$work/b/save" "$work/b/conf"
pid=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
"$server" "$work/lobby" "$prog" >"$work/srv.out" 2>"$work/srv.err" &
pid=$!
port=$(lobbyport "$work/srv.out")
[ -n "$port" ] || { fail "no lobby port: $(cat "$work/srv.out" "$work/srv.err")"; exit 1; }

# player WHO SCRIPT-LINES... -- ARGS...: runs the program for the player.
player() {
    local who=$1
    shift
    : >"$work/script"
    while [ "$1" != "--" ]; do
        printf '%s\n' "$1" >>"$work/script"
        shift
    done
    shift
    rm -f log.txt
    VRN6_SAVE="$work/$who/save" VRN6_CONF="$work/$who/conf" VRN6_TESTCLOCK=1000 \
        VRN6_INPUTSCRIPT="$work/script" onscreen "$prog" -w --nocrashbox --nosteam -d \
        --lobby --ipadr 127.0.0.1 --port "$port" "$@" >"$work/out" 2>"$work/err"
    code=$?
    log=$(cat log.txt 2>/dev/null)
    rm -f log.txt
}
idle="- - - - - - - - - -"

player a "await Create New Game" "key c" "await Game Name" "type duel" "key return" \
    "await Password" "type Secret" "key return" "await Select Era" "key return" \
    "await <New Player>" $idle "key n" $idle $idle "key esc" \
    "await Create New Game" $idle "key esc" $idle --
[ "$code" = 0 ] || fail "A: exit code $code: $(tail -3 "$work/err")"
grep -q "new game created: lg" <<<"$log" || fail "A: the game was not created: $(grep -i lobby <<<"$log" | tail -5)"
grep -q -- "--- netlobbysetupgame ---" <<<"$log" || fail "A: no set-up screen"
grep -q "netlobbyclient finished game" <<<"$log" || fail "A: did not come back to the lobby"

player b "await <New Player>" $idle "key esc" $idle -- duel --lgpasswd Secret
[ "$code" = 0 ] || fail "B: exit code $code: $(tail -3 "$work/err")"
grep -q "autoconnecting to .* 'duel'" <<<"$log" || fail "B: did not join at once: $(grep -i lobby <<<"$log" | tail -5)"
grep -q -- "--- netlobbysetupgame ---" <<<"$log" || fail "B: no set-up screen"
grep -q "addprevcon: 'lobby' [0-9-]* (duel)" <<<"$log" || fail "B: the game was not remembered"
[ -s "$work/b/conf/prevcons" ] || fail "B: no remembered connections kept"

info=$("$client" "connect $port; hello 5550009; list" 2>&1 | tail -1)
grep -q "duel:" <<<"$info" || fail "the lobby does not list duel: $info"
[ -z "$(ls -A "$work/cwd" | grep -v '^log' )" ] || fail "files written in the working folder: $(ls -A "$work/cwd")"
exit $((fails > 0))
