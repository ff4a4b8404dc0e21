#!/bin/bash
# A lobby game set up, started and played by two players with the whole
# program on virtual screens, driven by their input scripts, against the
# tests' lobby server on 127.0.0.1 (tests/net/progs/lobbytestserver.cpp),
# which makes the world and hosts the turns with the program under test:
#   player A (--lobby --ipadr 127.0.0.1 --port P) creates "duel" with a
#   password in the early ages, closes a slot, gives the two open slots and
#   the computer slot their nations, loads his stored god for the first,
#   makes the independents stronger and waits for B's god;
#   player B, started with "duel --lgpasswd Secret", joins at once and loads
#   his stored god for the second slot;
#   A starts the game on a random map; both wait through "Creating new
#   world", fetch their turn files, play turn 1 and send their orders, and
#   quick hosting makes turn 2, which both see;
#   A sets the host schedule and the time left, and reverts to turn 1;
#   B, started again without the command line's game, opens the
#   remembered entry "Lobby: duel" from the Network menu, types the
#   password, and sees the game back at turn 1.
# Every wait is on what the screens show, never on a fixed time.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../progsandbox.bash"
source "$here/gameserver.bash"
bin=$(dirname "$prog")/tests
server="$bin/lobbytestserver" client="$bin/lobbyclient" player="$bin/scriptplayer"
for p in "$server" "$client" "$player"; do [ -x "$p" ] || { fail "no $p"; exit 1; }; done
mkdir -p "$work/lobby" "$work/a/save" "$work/a/conf" "$work/b/save" "$work/b/conf"
pid=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; wait 2>/dev/null; [ -n "${VRN_KEEP:-}" ] && { rm -rf "$VRN_KEEP"; cp -r "$work" "$VRN_KEEP"; }; rm -rf "$work"' EXIT
# The lobby's children are the program under test, their words noted.
printf '#!/bin/bash\necho "$*" >>"%s/children"\nexec "%s" "$@"\n' "$work" "$prog" >"$work/child"
chmod +x "$work/child"
"$server" "$work/lobby" "$work/child" >"$work/srv.out" 2>"$work/srv.err" &
pid=$!
port=$(lobbyport "$work/srv.out")
[ -n "$port" ] || { fail "no lobby port: $(cat "$work/srv.out" "$work/srv.err")"; exit 1; }

# Each player's god, stored as the pretender screens store one.
goda=$(VRN6_SAVE="$work/a/save" "$player" design newlords 5) || fail "A's god"
godb=$(VRN6_SAVE="$work/b/save" "$player" design newlords 7) || fail "B's god"

# script FILE LINES...: the input script, one line a frame.
script() {
    local f=$1
    shift
    printf '%s\n' "$@" >"$f"
}
# play WHO SCRIPT ARGS...: the player's program on its own virtual screen
# and folders; answers its exit code, its log kept as WHO/log.txt.
play() {
    local who=$1 s=$2
    shift 2
    (
        cd "$work/$who" || exit 1
        rm -f log.txt
        VRN6_SAVE="$work/$who/save" VRN6_CONF="$work/$who/conf" VRN6_INPUTSCRIPT="$s" \
            exec bash "$xvfbrun" timeout 800 "$prog" -w --nocrashbox --nosteam -d "$@" \
            >"$work/$who/out" 2>"$work/$who/err"
    )
}
# ran WHO WHAT CODE: the run ended in order with every wait of its script met.
ran() {
    [ "$3" = 0 ] || fail "$1 ($2): exit code $3: $(tail -3 "$work/$1/err")"
    grep -q "await for .* ran out" "$work/$1/log.txt" &&
        fail "$1 ($2): $(grep "ran out" "$work/$1/log.txt" | head -1)"
}
haslog() { grep -qF -- "$3" "$2" || fail "$1: no '$3' in $(basename "$2")"; }
idle() { printf -- '-\n%.0s' $(seq "$1"); }

# A turn played on the turn screen: its messages closed, the turn ended.
turn=("await Messages" - "key esc" $(idle 10) "key e")

script "$work/a1.s" "await Create New Game" - "key c" "await Game Name" - "type duel" "key return" \
    "await Password" - "type Secret" "key return" "await Select Era" - "clickon Early Ages" - "key return" \
    "await Normal AI" - - "clickid 1003" "await Choose Controller" - "clickon Close" "await <New Player>" - - \
    "clickid 1200" "await Choose Nation" - "clickon Haldemar" "await Haldemar" - \
    "clickid 1201" "await Choose Nation" - "clickon Thornmere" "await Thornmere" - \
    "clickid 1202" "await Choose Nation" - "clickon Ashkarr" "await Ashkarr" - \
    "clickid 1600" "await Select Pretender" - "clickon $goda" "await $goda" - \
    "clickon <Game Settings>" "await Strength of independents" - "clickon Strength of independents" - \
    "key return" "await <New Player>" - \
    "await $godb" - "await Start Game" - "clickon Start Game" "await Creating new world" - \
    "await Game Administration" - "clickon Haldemar" "${turn[@]}" "await duel (turn 2)" - \
    "clickon Game Administration" "await Set host schedule" - "clickon Set host schedule" \
    "await Set Host Interval in hours" - "clickon Set Host Interval in hours" "await Hours between hosts" - \
    "type 36" "key return" "await Host Interval" - "key esc" "await Set current time left" - \
    "clickon Set current time left" "await Hours left" - "type 20" "key return" "await Revert latest turn" - \
    "clickon Revert latest turn" "await Are you sure" - "key return" "await Turn reverted" - "key return" \
    "await Set host schedule" - "key esc" "await duel (turn 1)" - "key esc" $(idle 3) "key esc" $(idle 3)
play a "$work/a1.s" --lobby --ipadr 127.0.0.1 --port "$port" &
apid=$!
# B starts once the lobby lists the game, so that his first list holds it.
for _ in $(seq 600); do
    "$client" "connect $port; hello 5550009; list" 2>&1 | tail -1 | grep -q "duel:" && break
    sleep 0.5
done
script "$work/b1.s" "await Thornmere" - - "clickid 1601" "await Select Pretender" - "clickon $godb" "await $godb" - \
    "await Creating new world" - "await Game Administration" - "clickon Thornmere" "${turn[@]}" \
    "await duel (turn 2)" - "key esc" $(idle 5)
play b "$work/b1.s" --lobby --ipadr 127.0.0.1 --port "$port" duel --lgpasswd Secret
ran b "joined, played turn 1" $?
wait $apid
ran a "created, started, played turn 1, administered" $?

la=$work/a/log.txt lb=$work/b/log.txt ll=$work/lobby/lobbylog.txt
haslog "A's god" "$la" "Newlord loaded for nation 5"
haslog "B joined at once" "$lb" "autoconnecting to"
haslog "B's god" "$lb" "Newlord loaded for nation 7"
haslog "the world" "$ll" "World of 'duel' created"
# The independents' strength A chose went to the world's making.
grep -q -- "--indepstr 1 .*--newgame duel" "$work/children" ||
    fail "the changed setting did not reach the world: $(cat "$work/children")"
for who in a b; do
    stem=$([ $who = a ] && echo early_haldemar || echo early_thornmere)
    [ -s "$work/$who/save/duel/$stem.trn" ] || fail "$who: no turn file fetched: $(ls "$work/$who/save/duel")"
    [ -s "$work/$who/save/duel/$stem.2h" ] || fail "$who: no orders written"
    haslog "$who's orders" "$work/$who/log.txt" "got 2h ack"
done
haslog "quick hosting" "$ll" "Hosting turn 1 -> 2"
haslog "the revert" "$ll" "reverttoturn 1, lg0, 'duel'"
[ -z "$(ls -A "$work/cwd" | grep -v '^log')" ] || fail "files in the working folder: $(ls -A "$work/cwd")"

# The remembered entry, from the main menu's Network menu: the password
# is asked, as the entry keeps none.
grep -q "Secret" "$work/b/conf/prevcons" && fail "the lobby password was kept"
script "$work/b2.s" $(idle 12) "key n" "await Lobby: duel" - "clickon Lobby: duel" "await Password" - "type Secret" \
    "key return" "await duel (turn 1)" - "key esc" $(idle 5) "key esc" $(idle 5)
play b "$work/b2.s"
ran b "the remembered entry" $?
haslog "B came back" "$lb" "autoconnecting to"

if [ "$fails" -ne 0 ]; then
    tail -n 30 "$ll"
    echo "$fails failure(s)"
    exit 1
fi
echo "lobby client play road passed"
