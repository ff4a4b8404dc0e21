#!/bin/bash
# A game set up through the windowed client over TCP on 127.0.0.1: the
# program serves an empty game folder of era 1 on a port the system picks
# ("clients may start"), and two players, each with a stored pretender
# design in folders of their own, join it with -C under input scripts:
#  - player A chooses Haldemar on "Select which nation to play", picks its
#    design, is told its god now rules Haldemar, and disconnects;
#  - player B chooses Thornmere the same way and presses "Start Game": the
#    server makes the world, B chooses its nation, types its password and
#    downloads its first turn file;
#  - A comes back, chooses Haldemar and downloads its turn file.
# Usage: clientsetup.sh PROGRAM
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../progsandbox.bash"
source "$here/gameserver.bash"
clientprogs
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save"
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE"
fxmap

"$prog" -T --nocrashbox --tcpserver --ipadr 127.0.0.1 --era 1 --mapfile fx.map g2 >"$work/srv.out" 2>"$work/srv.err" &
server=$!
trap 'kill $server 2>/dev/null; wait 2>/dev/null; [ -n "${VRN_KEEP:-}" ] && { rm -rf "$VRN_KEEP"; cp -r "$work" "$VRN_KEEP"; }; rm -rf "$work"' EXIT
port=$(serverport "$work/srv.out" '^Setup port')
[ -n "$port" ] || { fail "no port line: $(cat "$work/srv.out" "$work/srv.err")"; exit 1; }

# A player's own folders, with the player's stored design of the nation.
for p in a:5:sesame b:7:granite; do
    IFS=: read -r who n pass <<<"$p"
    mkdir -p "$work/$who/save" "$work/$who/maps" "$work/$who/mods" "$work/$who/home"
    god=$(VRN6_SAVE="$work/$who/save" "$player" design newlords "$n" "$pass") || fail "design $n"
    printf -v "god_$who" '%s' "$god"
done
[ -n "$god_a" ] && [ -n "$god_b" ] || { fail "no god names"; exit 1; }
script() {
    local f=$1
    shift
    printf '%s\n' "$@" >"$f"
}
idle() { printf -- '-\n%.0s' $(seq "$1"); }
# play PLAYER SCRIPT: the windowed client of the player under the script;
# sets code and log.
play() {
    local p=$1 s=$2
    (
        cd "$work/$p" || exit 1
        rm -f log.txt
        HOME="$work/$p/home" VRN6_SAVE="$work/$p/save" VRN6_LOCALMAPS="$work/$p/maps" VRN6_MODS="$work/$p/mods" \
            VRN6_INPUTSCRIPT="$s" exec bash "$xvfbrun" timeout 300 "$prog" -w --nocrashbox --nosteam -d \
            -C --ipadr 127.0.0.1 --port "$port" >"$work/$p/out" 2>"$work/$p/err"
    )
    code=$?
    log=$(cat "$work/$p/log.txt" 2>/dev/null)
    cp "$work/$p/log.txt" "$work/$p/log.$((++runs))" 2>/dev/null
}
runs=0
turnof() { od -An -tu4 -j14 -N4 "$1" | tr -d ' '; }

# A: the design goes up, then A leaves the game being set up.
# A box takes a click from its second frame on: each click follows an
# empty frame after the box shows.
script "$work/a.s" "await Select which nation to play" - "clickon Haldemar" "await Select Pretender" - "clickon $god_a" \
    "await Ok" - "clickon Ok" "await Disconnect" - "clickon Disconnect" $(idle 5)
play a "$work/a.s"
[ "$code" = 0 ] || fail "A: exit code $code: $(tail -3 "$work/a/err")"
got=$("$client" "connect $port; hello 605; info; sleep 300" 2>&1)
[[ "$got" == *"status 1 game g2 era 1 "*"humans 5 played"* ]] || fail "A's design did not reach the server: $got"
[ -e "$VRN6_SAVE/g2/ftherlnd" ] && fail "the game started without a start"

# B: the design goes up and B starts the game; the world is made, and B
# chooses its nation and downloads turn 1.
script "$work/b.s" "await Select which nation to play" - "clickon Thornmere" "await Select Pretender" - "clickon $god_b" \
    "await Ok" - "clickon Ok" "await Start Game" - "clickon Start Game" \
    "await Select Your Nation" - "clickon Thornmere" - "key return" \
    "await Enter password" "type granite" "key return" "await Exit" "key esc" $(idle 5)
play b "$work/b.s"
[ "$code" = 0 ] || fail "B: exit code $code: $(tail -3 "$work/b/err")"
[ -e "$VRN6_SAVE/g2/ftherlnd" ] || fail "no world on the server: $(tail -3 "$work/srv.out")"
[ "$(turnof "$work/b/save/g2/early_thornmere.trn")" = 1 ] || fail "B: no turn 1 file"
cmp -s "$work/b/save/g2/early_thornmere.trn" "$VRN6_SAVE/g2/early_thornmere.trn" || fail "B: not the server's turn file"
grep -q "granite\|sesame" "$work/a/log.txt" "$work/b/log.txt" "$work/srv.out" "$work/srv.err" &&
    fail "a password reached a log"

# A comes back to the game now running and downloads its turn 1.
script "$work/a.s" "await Select Your Nation" - "clickon Haldemar" - "key return" \
    "await Enter password" "type sesame" "key return" "await Exit" "key esc" $(idle 5)
play a "$work/a.s"
[ "$code" = 0 ] || fail "A back: exit code $code: $(tail -3 "$work/a/err")"
cmp -s "$work/a/save/g2/early_haldemar.trn" "$VRN6_SAVE/g2/early_haldemar.trn" || fail "A: not the server's turn file"

echo "$fails failed"
[ "$fails" = 0 ]
