#!/bin/bash
# The lobby server end to end: the tests' lobby server (tests/net/progs/
# lobbytestserver.cpp) serves a save folder on a port the system picks at
# 127.0.0.1, and scripted lobby clients (tests/net/progs/lobbyclient.cpp)
# create, join, change and delete games over real sockets:
#  - a game is created, joined with its password, its slots and message
#    changed, and a watcher is told of each change;
#  - the hostile rows below are each refused with a log line while the
#    other games and connections go on;
#  - "maintmsg.txt" is told to every player at hello;
#  - map uploads are held to one per game and two on the lobby at once;
#  - the games are on disk and the server loads them again after SIGKILL.
source "$(dirname "$0")/../progsandbox.bash"
source "$(dirname "$0")/gameserver.bash"
bin=$(dirname "$prog")/tests
# VRN6_LOBBYSERVER: another build of it (the thread checker's).
server=${VRN6_LOBBYSERVER:-$bin/lobbytestserver}
client="$bin/lobbyclient"
[ -x "$server" ] && [ -x "$client" ] || { fail "no lobbytestserver or lobbyclient in $bin"; exit 1; }
save="$work/save"
mkdir -p "$save"
pid=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

start() {
    rm -f "$work/srv.out"
    "$server" "$save" >"$work/srv.out" 2>"$work/srv.err" &
    pid=$!
    port=$(lobbyport "$work/srv.out")
    [ -n "$port" ] || { fail "no port line: $(cat "$work/srv.out" "$work/srv.err")"; exit 1; }
}
cl() { "$client" "connect $port; $*" 2>&1; }
lobbylog() { cat "$save/lobbylog.txt" 2>/dev/null; }
haslog() { grep -qF -- "$2" <<<"$(lobbylog)" || fail "$1: the lobby log lacks '$2'"; }
is() { [ "$2" = "$3" ] || fail "$1: got '$2', wanted '$3'"; }

ALICE=81985529216486895 BOB=4242 ADMIN=777
start

out=$(cl "hello $ALICE; create fjord Secret 2")
read -r _ _ idx gid <<<"$(sed -n 2p <<<"$out")"
is "hello" "$(head -1 <<<"$out")" "welcome 0 0"
[ "$(sed -n 2p <<<"$out" | cut -d' ' -f1-2)" = "created 1" ] || fail "create: $out"
[ -f "$save/srvgame_fjord.cfg" ] || fail "no configuration file"
grep -q Secret "$save/srvgame_fjord.cfg" && fail "the join password is kept readable"

# A watcher (Bob, who joined with the password in other letters) sees each
# change the creator makes, with the creator's identity hidden.
"$client" "connect $port; hello $BOB; join $gid secret; watch; await 7 8000; info" >"$work/watch.out" 2>&1 &
watcher=$!
sleep 0.5
out=$(cl "hello $ALICE; join $gid Secret; slot 0 1 20 0 0; slot 1 1 21 0 0; slot 2 13 22 0 0; slot 3 0 995 0 0; msg Turns at dusk; info")
wait $watcher
is "creator's view" "$(tail -1 <<<"$out")" "info $idx 1 $ALICE fjord 4 1/20 1/21 13/22 0/995 msg=Turns at dusk"
# A slot whose nation is left to chance comes from the set-up screen as a
# negative nation: it is kept as a random nation and can be given to a
# computer player and back.
is "a nation left to chance" "$(cl "hello $ALICE; join $gid Secret; slot 3 12 -1 0 0; info; slot 3 0 -1 0 0; info" | tail -2 | tr '\n' '|')" \
    "info $idx 1 $ALICE fjord 4 1/20 1/21 13/22 12/995 msg=Turns at dusk|info $idx 1 $ALICE fjord 4 1/20 1/21 13/22 0/995 msg=Turns at dusk|"
grep -q '^joined 1$' "$work/watch.out" || fail "join with the password: $(cat "$work/watch.out")"
grep -q '^got 7$' "$work/watch.out" || fail "the watcher was not told: $(cat "$work/watch.out")"
grep -q "^info $idx 1 .* fjord " "$work/watch.out" || fail "watcher's info: $(cat "$work/watch.out")"
grep -q "^info $idx 1 $ALICE " "$work/watch.out" && fail "the watcher saw the creator's identity"
haslog "watchers" "gameinfo dirty (lgnr $idx), gameinfo sent to"
# Whoever joins is told the settings (19) and the schedule (35); the status
# page tells the game is being set up.
is "settings at join" "$(cl "hello $BOB; join $gid secret; await 19 3000" | tail -1)" "got 19"
is "schedule at join" "$(cl "hello $BOB; join $gid secret; await 35 3000" | tail -1)" "got 35"
grep -q "Game is being setup" "$save/www/fjord.html" 2>/dev/null || fail "no set-up status page"

# Hostile rows: the script, what the client prints last, the log line.
rows=(
    "send 1600; closed 3000|closed|a message before its hello"
    "hello 0|welcome -3 This lobby needs a player identity. Start the game once more to make one.|without an identity"
    "hello $BOB 600|welcome -1 0|old version 600"
    "hello $BOB; create srvgame_x - 1|created -2|create 'srvgame_x' refused"
    "hello $BOB; create ../x - 1|created -2|create '../x' refused"
    "hello $BOB; create newlords - 1|created -2|create 'newlords' refused"
    "hello $BOB; create a123456789012345678901234567890123456789 - 1|created -2|refused"
    "hello $BOB; create fjord - 1|created -4|create 'fjord' refused"
    "hello $BOB; join $gid wrong; join $gid wrong2; join $gid wrong3; closed 3000|closed|too many wrong join passwords"
    "hello $BOB; join $gid secret; del $gid; list|list 1 fjord:$(($ALICE ^ 0))|refused message 20"
    "hello $BOB; join $gid secret; msg mine now; slot 2 1 30 0 0; timeleft 5; info|info $idx 1 ALIAS fjord 4 1/20 1/21 13/22 0/995 msg=Turns at dusk|refused slot 2"
    "hello $BOB; join $gid secret; slot 3 1 31 0 0; info|info $idx 1 ALIAS fjord 4 1/20 1/21 13/22 1/31 msg=Turns at dusk|"
    "hello 12345; join $gid secret; settings 4 20 -; del $gid; list|list 1 fjord:$ALICE|refused message 18"
    "hello $ALICE; join $gid Secret; settings 4 20 - ../../x.map; info|info $idx 1 ALIAS fjord 4 1/20 1/21 13/22 1/31 msg=Turns at dusk|refused: map file '../../x.map'"
    "hello $ALICE; join $gid Secret; timeleft 3240000; info|info $idx 1 ALIAS fjord 4 1/20 1/21 13/22 1/31 msg=Turns at dusk|time left 3240000 s for 'fjord' cut to 2000000 s"
)
for r in "${rows[@]}"; do
    IFS='|' read -r script want line <<<"$r"
    got=$(cl "$script" | tail -1)
    got=$(sed -E "s/^info ([0-9]+) ([0-9]+) -?[0-9]+ /info \1 \2 ALIAS /" <<<"$got")
    want=$(sed -E "s/^info ([0-9]+) ([0-9]+) ALIAS /info \1 \2 ALIAS /" <<<"$want")
    case "$want" in list*) got=$(cl "hello $ALICE; list" | tail -1); want="list 1 fjord:$ALICE" ;; esac
    is "hostile '$script'" "$got" "$want"
    [ -z "$line" ] || haslog "hostile '$script'" "$line"
    kill -0 $pid 2>/dev/null || { fail "the server died after '$script'"; start; }
done

# The alias another player sees, said back as an identity, gives no rights.
alias=$(cl "hello $BOB; list" | tail -1 | sed -n 's/.*fjord:\(-\?[0-9]*\).*/\1/p')
[ -n "$alias" ] && [ "$alias" != "$ALICE" ] || fail "no alias: $alias"
cl "hello $alias; join $gid Secret; del $gid; msg taken; info" >/dev/null
is "alias as identity" "$(cl "hello $ALICE; list" | tail -1)" "list 1 fjord:$ALICE"
haslog "alias as identity" "refused message 20"

# Hostile frames and uploads from raw peers: each is closed (or its packet
# dropped) with a line naming why, and the lobby answers the next player.
peer="$bin/netpeer"
printf 'x' >"$work/one.map"
planes=""
for n in $(seq 30); do planes+=" p$n.map=$work/one.map"; done
parts=""
for o in $(seq 0 16); do parts+="; part 17000000 $((o * 1000000)) 1000000 22"; done
frames=(
    "peer|raw 41; sleep 300|bad frame kind byte"
    "peer|head f H 16777217; sleep 300|frame length above the bound"
    "peer|head f H 100; bytes 10 1; cut|"
    "peer|zpacket 500000000 1000 0; sleep 300|unpacked length above the bound"
    "peer|part 600000000 0 100 1; sleep 300|part-wise total 600000000"
    "peer|sleep 1${parts}; sleep 1500|a packet beyond the bound that only a map upload may use"
    "peer|drip 20 66480d000000 00 9313 5d02 0100000000000000 0100; sleep 300|"
    "client|hello $ALICE; join $gid Secret; start ../../x.map=$work/one.map; closed 3000|file name '../../x.map'"
    "client|hello $ALICE; join $gid Secret; start x.exe=$work/one.map; closed 3000|file name 'x.exe'"
    "client|hello $ALICE; join $gid Secret; slot 0 1 20 0 0; start $planes; closed 3000|more than 10 planes of 20 files"
)
for r in "${frames[@]}"; do
    IFS='|' read -r who script line <<<"$r"
    if [ "$who" = peer ]; then "$peer" "connect $port; $script" >/dev/null 2>&1; else cl "$script" >/dev/null; fi
    sleep 0.2
    if [ -n "$line" ]; then
        cat "$work/srv.out" "$work/srv.err" "$save/lobbylog.txt" | grep -qF -- "$line" ||
            fail "hostile '${script:0:60}': no line '$line'"
    fi
    kill -0 $pid 2>/dev/null || { fail "the server died after '${script:0:60}'"; start; }
    is "answered after '${script:0:60}'" "$(cl "hello $BOB; list" | tail -1 | cut -d' ' -f1-2)" "list 1"
done
ls "$save"/srvgame_fjord/*.up "$save"/x.map "$save"/p1.map 2>/dev/null && fail "a refused upload left files"

# Five games for one player, and a sixth refused.
for n in 1 2 3 4; do cl "hello $ALICE; create more$n - 1" >/dev/null; done
is "a sixth game" "$(cl "hello $ALICE; create sixth - 1" | tail -1)" "created -6"
is "another player's first" "$(cl "hello $BOB; create sixth - 1" | tail -1 | cut -d' ' -f1-2)" "created 1"

# The administration log holds the game's lines; the status counts games.
is "admin log" "$(cl "hello $ALICE; join $gid Secret; adminlog" | tail -1)" "adminlog 13 Game created|"
is "status" "$(cl "hello $ALICE; status" | tail -1)" "status 6 0 0"
printf 'Back at noon' >"$save/maintmsg.txt"
is "status in maintenance" "$(cl "hello $ALICE; status" | tail -1)" "status 6 0 1"
is "maintenance told at hello" "$(cl "hello $BOB; await 51 3000" | tail -1)" "got 51 Back at noon"
rm "$save/maintmsg.txt"

# Killed without a word, the server loads every game again.
{ kill -9 $pid && wait $pid; } 2>/dev/null
start
haslog "restart" "loaded 6 lobbygames"
# (the games are loaded in the folder's order, so the index may differ)
is "after the restart" "$(cl "hello $ALICE; join $gid Secret; info" | tail -1 | cut -d' ' -f1,3-)" \
    "info 1 $ALICE fjord 4 1/20 1/21 13/22 1/31 msg=Turns at dusk"

# The creator deletes the game: its files go, the others stay.
cl "hello $ALICE; del $gid; sleep 300" >/dev/null
[ -e "$save/srvgame_fjord.cfg" ] && fail "the deleted game's file is left"
[ -d "$save/srvgame_fjord" ] && fail "the deleted game's folder is left"
[ -e "$save/srvgame_more1.cfg" ] || fail "another game's file went"
grep -q "^Deleting game [0-9]* 'fjord'$" "$save/lobbylog.txt" || fail "delete: no log line"

# Map uploads part by part: one per game at a time and two on the lobby at
# once. Raw peers say hello, join a game and send the first part of a start
# (its first byte 10), then hold the upload open; a later one for the same
# game, or a third one, is closed while it comes; the first ones go on.
le() { # VALUE BYTES: little-endian hex
    local v=$1 i out=""
    for ((i = 0; i < $2; i++)); do out+=$(printf '%02x' $(((v >> (8 * i)) & 255))); done
    echo "$out"
}
upgid() { cl "hello 5151; create $1 - 1" | sed -n 2p | cut -d' ' -f4; }
u1=$(upgid upone) u2=$(upgid uptwo) u3=$(upgid upthree)
[ -n "$u1" ] && [ -n "$u2" ] && [ -n "$u3" ] || fail "upload games: '$u1' '$u2' '$u3'"
uploader() { # FROM GAME HOLDMS (each from its own address, so the log tells them)
    "$peer" "connect $port 127.0.0.1 $1; raw 6648 0f000000 00 9311 5d02 $(le $((7000 + ${1##*.})) 8) 0100;
             raw 6648 06000000 04 $(le $2 4) 00; sleep 300; part 5000000 0 1000 10; sleep $3" >/dev/null 2>&1
}
dropped() { grep "^dropping connection [0-9]* (${1//./\\.}:[0-9]*): " "$save/lobbylog.txt" | sed 's/.*): //'; }
# The refusal of a peer, once the lobby has come to it: on a busy machine a
# peer started a moment ago may not have been read yet.
droppedsoon() {
    local i
    for ((i = 0; i < 150; i++)); do
        [ -n "$(dropped "$1")" ] && break
        sleep 0.1
    done
    dropped "$1"
}
ups=()
# The first uploads hold on long enough for the later ones to find them
# coming, however slowly the machine starts each peer.
for r in "127.0.0.11 $u1" "127.0.0.12 $u1" "127.0.0.13 $u2" "127.0.0.14 $u3"; do
    uploader $r 12000 &
    ups+=($!)
    sleep 0.6
done
is "a second upload for one game" "$(droppedsoon 127.0.0.12)" "one map upload per game at a time"
is "a third upload on the lobby" "$(droppedsoon 127.0.0.14)" "two map uploads on the lobby at once"
haslog "a second upload for one game" "map upload for 'upone' from"
haslog "a third upload on the lobby" "refused: two are coming already"
is "answered while uploads come" "$(cl "hello $BOB; list" | tail -1 | cut -d' ' -f1)" "list"
wait "${ups[@]}"
# The first two held on; once they ended, new ones come again.
uploader 127.0.0.15 $u3 300
uploader 127.0.0.16 $u1 300
for a in 11 13 15 16; do is "upload from 127.0.0.$a kept" "$(dropped 127.0.0.$a)" ""; done

kill $pid
wait $pid
is "orderly stop" "$?" "0"
pid=""
if [ "$fails" -ne 0 ]; then echo "$fails failure(s)"; exit 1; fi
echo "lobby road passed"
