#!/bin/bash
# The game client end to end over TCP on 127.0.0.1: the program serves a
# game of era 1 with two password-protected human nations and one mod
# with a picture of its own on a port the system picks, and two players
# join it with the whole windowed program on virtual screens, driven by
# input scripts (VRN6_INPUTSCRIPT), each in folders of its own:
#  - player A joins with -C, downloads the game's mod and map files, chooses
#    Haldemar, types its password, plays the turn and uploads the orders;
#    the connection is remembered; the game screen is pictured;
#  - player B comes back through the main menu's Network menu to the
#    remembered server (written here as A's menu would have) and plays
#    Thornmere; --tcpquery shows both nations "played" (or quick hosting
#    has already made turn 2), and quick hosting makes turn 2;
#  - both players come back, confirm the nation found on their disk and
#    download turn 2; A plays turn 2 and uploads it;
#  - A opens the turn again and is killed (SIGKILL) on the turn screen: the
#    server keeps the orders uploaded; with other orders on its disk, A
#    started again answers "Conflict" with the local moves and sends them.
# Usage: clientroad.sh PROGRAM
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../progsandbox.bash"
source "$here/gameserver.bash"
clientprogs
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save" VRN6_MODS="$work/mods"
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE/g1" "$VRN6_MODS/stones/pics"
fxmap
# The game's one mod, with a picture of its own that the players lack too.
printf '%s\n' '#modname "Standing Stones"' '#description "A darker look for the first monster."' '#version 1.0' \
    '#selectmonster 1' '#spr1 "pics/rock.tga"' '#end' >"$VRN6_MODS/stones/stones.zqm"
cp "$here/../fixtures/fuzz/fuzz_images/raw24.tga" "$VRN6_MODS/stones/pics/rock.tga"
"$player" design g1 5 sesame >/dev/null || fail "design 5"
"$player" design g1 7 granite >/dev/null || fail "design 7"
run -T --nocrashbox --newgame g1 --mapfile fx.map --era 1 --enablemod stones/stones.zqm --quiet
[ "$code" -eq 0 ] || { fail "newgame: exit code $code: $err"; exit 1; }

"$prog" -T --nocrashbox --tcpserver --ipadr 127.0.0.1 --nomaster g1 >"$work/srv.out" 2>"$work/srv.err" &
server=$!
players=()
trap 'kill $server ${players[*]} 2>/dev/null; wait 2>/dev/null; [ -n "${VRN_KEEP:-}" ] && { rm -rf "$VRN_KEEP"; cp -r "$work" "$VRN_KEEP"; }; rm -rf "$work"' EXIT
port=$(serverport "$work/srv.out" '^g1, Connections')
[ -n "$port" ] || { fail "no port line: $(cat "$work/srv.out" "$work/srv.err")"; exit 1; }

# A player's own folders: save, maps, mods and settings.
for p in a b c d; do mkdir -p "$work/$p/save" "$work/$p/maps" "$work/$p/mods" "$work/$p/home"; done
# script FILE LINES...: the input script, one line per frame.
script() {
    local f=$1
    shift
    printf '%s\n' "$@" >"$f"
}
# play PLAYER SCRIPT ARGS...: the windowed program of the player under the
# script; sets code and log (the player's log of this run).
play() {
    local p=$1 s=$2
    shift 2
    (
        cd "$work/$p" || exit 1
        rm -f log.txt
        HOME="$work/$p/home" VRN6_SAVE="$work/$p/save" VRN6_LOCALMAPS="$work/$p/maps" VRN6_MODS="$work/$p/mods" \
            VRN6_INPUTSCRIPT="$s" exec bash "$xvfbrun" timeout 300 "$prog" -w --nocrashbox --nosteam -d "$@" \
            >"$work/$p/out" 2>"$work/$p/err"
    )
    code=$?
    log=$(cat "$work/$p/log.txt" 2>/dev/null)
    runs=$((runs + 1))
    cp "$work/$p/log.txt" "$work/$p/log.$runs" 2>/dev/null
}
runs=0
idle() { printf -- '-\n%.0s' $(seq "$1"); }
turnof() { od -An -tu4 -j14 -N4 "$1" | tr -d ' '; }
sum() { md5sum <"$1" | cut -d' ' -f1; }
query() { run -T --tcpquery --ipadr 127.0.0.1 --port "$port"; }

# Player A: -C, the nation chosen, its password typed twice (the turn file
# and the turn itself), the messages closed, the turn ended; the game
# screen then labels the nation "- Haldemar" and is pictured.
script "$work/a.s" "await Select Your Nation" - "clickon Haldemar" - "key return" \
    "await Enter password" "type sesame" "key return" \
    "await Exit" "key return" "await Enter password" "type sesame" "key return" \
    "await Messages" "key esc" $(idle 10) "key e" \
    "await - Haldemar" "shot $work/a/game.png" - - "key esc" $(idle 5)
play a "$work/a.s" -C --ipadr 127.0.0.1 --port "$port"
[ "$code" = 0 ] || fail "A: exit code $code: $(tail -3 "$work/a/err")"
grep -q "addprevcon: '127.0.0.1' $port (g1)" <<<"$log" || fail "A: the connection was not remembered"
[ -s "$work/a/home/.varnholde6/prevcons" ] || fail "A: no prevcons file"
for f in fx.map fx.zmp; do
    cmp -s "$work/a/save/g1/$f" "$VRN6_LOCALMAPS/fx/$f" || fail "A: the map file $f is not the server's"
done
[ -s "$work/a/save/g1/early_haldemar.2h" ] || fail "A: no local order file"
for f in stones.zqm pics/rock.tga; do
    cmp -s "$work/a/mods/stones/$f" "$VRN6_MODS/stones/$f" || fail "A: the mod's $f is not the server's"
done
cmp -s "$work/a/save/g1/early_haldemar.2h" "$VRN6_SAVE/g1/early_haldemar.2h" || fail "A: the orders were not uploaded"
[ -e "$work/a/save/g1/early_thornmere.trn" ] && fail "A: another nation's turn file came"
grep -q "sesame" "$work/a/log.txt" "$work/srv.out" "$work/srv.err" && fail "A: the password reached a log"
# The game information of the turn file came before the map request.
tl=$(grep -n 'game information from the turn file' <<<"$log" | head -1 | cut -d: -f1)
ml=$(grep -n 'map downloaded (fx.map)' <<<"$log" | head -1 | cut -d: -f1)
[ -n "$tl" ] && [ -n "$ml" ] && [ "$tl" -lt "$ml" ] || fail "A: the turn file's game information was not read first"
[ -s "$work/a/game.png" ] || fail "A: no picture of the game screen"

query
[[ "$out" == *"player 5: Haldemar"*"(played)"* ]] || fail "query after A: $out"

# Player B: the remembered server from the main menu's Network menu.
cp "$work/a/home/.varnholde6/prevcons" "$work/b/home/.varnholde6/" 2>/dev/null ||
    { mkdir -p "$work/b/home/.varnholde6" && cp "$work/a/home/.varnholde6/prevcons" "$work/b/home/.varnholde6/"; }
script "$work/b.s" $(idle 12) "key n" "await 127.0.0.1" "clickon 127.0.0.1" "await Select Your Nation" - "clickon Thornmere" - "key return" \
    "await Enter password" "type granite" "key return" \
    "await Exit" "key return" "await Enter password" "type granite" "key return" \
    "await Messages" "key esc" $(idle 10) "key e" \
    "await - Thornmere" - - "key esc" $(idle 5)
play b "$work/b.s"
[ "$code" = 0 ] || fail "B: exit code $code: $(tail -3 "$work/b/err")"
cmp -s "$work/b/save/g1/early_thornmere.2h" "$VRN6_SAVE/g1/early_thornmere.2h" || fail "B: the orders were not uploaded"
cmp -s "$work/b/mods/stones/pics/rock.tga" "$VRN6_MODS/stones/pics/rock.tga" || fail "B: the mod's picture is not the server's"

# Both played: quick hosting may already have made turn 2.
query
[[ "$out" == *"player 5: Haldemar"*"(played)"* && "$out" == *"player 7: Thornmere"*"(played)"* ]] ||
    [[ "$out" == *"Turn: 2"* ]] || fail "query after B: $out"
# Quick hosting once both have played.
for _ in $(seq 300); do [ "$(turnof "$VRN6_SAVE/g1/ftherlnd")" = 2 ] && break; sleep 0.1; done
[ "$(turnof "$VRN6_SAVE/g1/ftherlnd")" = 2 ] || { fail "no turn 2: $(tail -3 "$work/srv.out")"; exit 1; }

# Both download turn 2: the nation found on the disk is confirmed.
for p in a:Haldemar:sesame:haldemar b:Thornmere:granite:thornmere; do
    IFS=: read -r who name pass stem <<<"$p"
    script "$work/$who.s" "await Play the following" "key y" "await Enter password" "type $pass" "key return" \
        "await Exit" "key esc" $(idle 5)
    play "$who" "$work/$who.s" -C --ipadr 127.0.0.1 --port "$port"
    [ "$code" = 0 ] || fail "$name turn 2: exit code $code: $(tail -3 "$work/$who/err")"
    [ "$(turnof "$work/$who/save/g1/early_$stem.trn")" = 2 ] || fail "$name: no turn 2 file"
    cmp -s "$work/$who/save/g1/early_$stem.trn" "$VRN6_SAVE/g1/early_$stem.trn" || fail "$name: not the server's turn file"
done

# A plays turn 2 and uploads the orders.
# The turn file is current now: no download asks the password, but the
# turn does, and so does the upload on its fresh connection.
script "$work/a.s" "await Play the following" "key y" \
    "await Exit" "key return" "await Enter password" "type sesame" "key return" \
    "await Messages" "key esc" $(idle 10) "key e" \
    "await Enter password" "type sesame" "key return" "await - Haldemar" "key esc" $(idle 5)
play a "$work/a.s" -C --ipadr 127.0.0.1 --port "$port"
[ "$code" = 0 ] || fail "A turn 2: exit code $code: $(tail -3 "$work/a/err")"
[ "$(turnof "$VRN6_SAVE/g1/early_haldemar.2h")" = 2 ] || fail "A: no orders of turn 2 on the server"
uploaded=$(sum "$VRN6_SAVE/g1/early_haldemar.2h")

# A opens its turn again and is killed on the turn screen: the server's
# order file stays the one uploaded.
script "$work/a.s" "await Play the following" "key y" \
    "await Exit" "key return" "await Enter password" "type sesame" "key return" \
    "await Messages" "key esc" "await never shown"
rm -f "$work/a/log.txt"
(cd "$work/a" && HOME="$work/a/home" VRN6_SAVE="$work/a/save" VRN6_LOCALMAPS="$work/a/maps" VRN6_MODS="$work/a/mods" \
    VRN6_INPUTSCRIPT="$work/a.s" exec bash "$xvfbrun" "$prog" -w --nocrashbox --nosteam -d -C --ipadr 127.0.0.1 \
    --port "$port" >"$work/a/out" 2>"$work/a/err") &
shell=$!
players+=("$shell")
pid=""
for _ in $(seq 900); do
    grep -q "calcmovearrows" "$work/a/log.txt" 2>/dev/null && pid=$(pgrep -x Varnholde6 -P "$shell") && break
    sleep 0.1
done
[ -n "$pid" ] || fail "A never reached the turn screen: $(tail -5 "$work/a/log.txt")"
[ -n "$pid" ] && kill -9 "$pid"
wait "$shell" 2>/dev/null
cp "$work/a/log.txt" "$work/a/log.killed" 2>/dev/null
[ "$(sum "$VRN6_SAVE/g1/early_haldemar.2h")" = "$uploaded" ] || fail "the killed player changed the server's orders"
# The orders A keeps on its disk differ from the server's now: started
# again, A settles by sending them ("Conflict", the local moves).
VRN6_SAVE="$work/a/save" "$player" orders g1 5 sesame >/dev/null || fail "A's local orders"
cmp -s "$work/a/save/g1/early_haldemar.2h" "$VRN6_SAVE/g1/early_haldemar.2h" && fail "A's local orders are the server's"
script "$work/a.s" "await Play the following" "key y" "await Send local moves" "clickon Send local moves" \
    "await Enter password" "type sesame" "key return" "await Exit" "key esc" $(idle 5)
play a "$work/a.s" -C --ipadr 127.0.0.1 --port "$port"
[ "$code" = 0 ] || fail "A settling: exit code $code: $(tail -3 "$work/a/err")"
cmp -s "$work/a/save/g1/early_haldemar.2h" "$VRN6_SAVE/g1/early_haldemar.2h" || fail "A's local orders were not sent"

echo "$fails failed"
[ "$fails" = 0 ]
