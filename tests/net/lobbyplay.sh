#!/bin/bash
# A lobby game played through, end to end on 127.0.0.1: the tests' lobby
# server (tests/net/progs/lobbytestserver.cpp) runs the game program under
# test as its children, and scripted lobby clients with the scripted player
# (tests/host/progs/scriptplayer.cpp) make the designs and the orders:
#  - a game is set up with two human slots and a computer one, the designs
#    uploaded, the settings changed, and started on a random map: status 5,
#    then 2 when the child made the world;
#  - turn files are fetched (27) and orders uploaded (33); quick hosting
#    runs the host child and the turn becomes 2; a watcher is told;
#  - nation passwords are checked, an older turn's orders are not stored;
#  - "maintmsg.txt" holds the hosting back, a revert gives turn 1 again,
#    the administration log holds the game's lines, the status page is
#    written;
#  - children that crash, fail or hang (a stand-in program) are counted and
#    the fifth failure disables their game, while the other games go on;
#  - a map made by the game program, uploaded with the start, becomes the
#    world of another game;
#  - the clean-up removes idle games when the clock has run 22 days.
source "$(dirname "$0")/../progsandbox.bash"
source "$(dirname "$0")/gameserver.bash"
bin=$(dirname "$prog")/tests
server="$bin/lobbytestserver"
client="$bin/lobbyclient"
player="$bin/scriptplayer"
for p in "$server" "$client" "$player"; do [ -x "$p" ] || { fail "no $p"; exit 1; }; done
save="$work/save"
mkdir -p "$save" "$work/play/vale"
pid=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

# start SAVE PROGRAM: the lobby server in the folder with its children.
start() {
    rm -f "$work/srv.out"
    "$server" "$1" "$2" >"$work/srv.out" 2>"$work/srv.err" &
    pid=$!
    port=$(lobbyport "$work/srv.out")
    [ -n "$port" ] || { fail "no port line: $(cat "$work/srv.out" "$work/srv.err")"; exit 1; }
}
stop() { kill $pid; wait $pid; pid=""; }
cl() { "$client" "connect $port; $*" 2>&1; }
haslog() { grep -qF -- "$3" "$2/lobbylog.txt" || fail "$1: the lobby log lacks '$3'"; }
is() { [ "$2" = "$3" ] || fail "$1: got '$2', wanted '$3'"; }

ALICE=5550001 BOB=5550002
start "$save" "$prog"

# The designs of the two human nations, as a player's game stores them.
for n in 5 7; do
    mkdir -p "$work/d$n"
    VRN6_SAVE="$work/d$n" "$player" design vale $n >"$work/god$n" 2>"$work/perr" || fail "design $n: $(cat "$work/perr")"
done
d5=$(ls "$work"/d5/vale/*.2h) d7=$(ls "$work"/d7/vale/*.2h)
stem5=$(basename "$d5" .2h) stem7=$(basename "$d7" .2h)

out=$(cl "hello $ALICE; create vale - 1")
read -r _ _ idx gid <<<"$(sed -n 2p <<<"$out")"
[ -n "$gid" ] || { fail "create: $out"; exit 1; }
"$client" "connect $port; hello $BOB; join $gid -; watch; await 7 60000; await 7 60000" >"$work/watch.out" 2>&1 &
watcher=$!
sleep 0.3
out=$(cl "hello $ALICE; join $gid -; slot 0 1 5 0 0; slot 1 1 7 0 0; slot 2 12 16 0 0; slot 3 -3 995 0 0;
          design 0 1 $d5; design 1 2 $d7; settings 4 5 -; info; pretenders; start; waitinfo 2 1 300000")
is "set-up" "$(sed -n 3p <<<"$out")" "info $idx 1 $ALICE vale 4 1/5 1/7 12/16 -3/995 msg="
# Each human slot shows its god by the name his design holds.
is "gods' names" "$(sed -n 4p <<<"$out")" "pretenders $(cat "$work/god5")|$(cat "$work/god7")||"
is "world made" "$(tail -1 <<<"$out")" "info $idx 2 $ALICE vale turn=1 5:1:1 7:1:1 16:12:0 msg="
wait $watcher
[ "$(grep -c '^got 7$' "$work/watch.out")" -eq 2 ] || fail "the watcher was not told: $(cat "$work/watch.out")"
haslog "creation" "$save" "Creating new game 'vale'"
[ -s "$save/srvgame_vale/log_creation.txt" ] || fail "no creation log: $(ls "$save/srvgame_vale")"
[ -f "$save/srvgame_vale/ftherlnd" ] || fail "no world in the game's folder"

# Turn 1 for both humans: fetched, played by the scripted player, uploaded.
# Nation 7 asks for a password in its first orders.
play() { # NATION PASS NEWPASS
    local t=$work/play/vale/$2.trn
    got=$(cl "hello $ALICE; join $gid -; turn $1 $3 $t" | tail -1)
    [ "${got% *}" = "turn $1 1" ] || fail "turn file of $1: $got"
    (cd "$work/play" && VRN6_SAVE="$work/play" "$player" orders vale "$1" "$4" >/dev/null 2>"$work/perr") ||
        fail "orders of $1: $(cat "$work/perr")"
    is "orders of $1" "$(cl "hello $ALICE; join $gid -; orders $1 $4 $work/play/vale/$2.2h" | tail -1)" "orderack 1"
}
play 5 "$stem5" - -
cp "$work/play/vale/$stem5.2h" "$work/old5.2h"
play 7 "$stem7" - sesame
# Every human played: quick hosting runs the host child.
is "hosted" "$(cl "hello $ALICE; join $gid -; waitinfo 2 2 300000" | tail -1)" \
    "info $idx 2 $ALICE vale turn=2 5:1:1 7:1:1 16:12:0 msg="
haslog "quick host" "$save" "autohost for 'vale'"
haslog "hosting" "$save" "Hosting turn 1 -> 2"

# Passwords and stale orders against the game in play.
rows=(
    "turn 7 wrong $work/x.trn|turn 7 0 -1|wrong password for nation 7 of 'vale'"
    "turn 7 sesame $work/x.trn|turn 7 1 SIZE|"
    "getorders 7 wrong $work/x.2h|orders 7 0 -1|wrong password for nation 7"
    "orders 5 - $work/old5.2h|orderack -2|orders of nation 5 of 'vale' from"
    "turn 499 - $work/x.trn|turn 499 -1 -1|message 26 for nation 499 of 'vale'"
    "turn 7 w1 $work/x.trn; turn 7 w2 $work/x.trn; turn 7 w3 $work/x.trn; closed 3000|closed|too many wrong nation passwords"
)
for r in "${rows[@]}"; do
    IFS='|' read -r script want line <<<"$r"
    got=$(cl "hello $BOB; join $gid -; $script" | tail -1)
    [ "$want" = "turn 7 1 SIZE" ] && got=$(sed -E 's/ [0-9]+$/ SIZE/' <<<"$got")
    is "'$script'" "$got" "$want"
    [ -z "$line" ] || haslog "'$script'" "$save" "$line"
done
grep -rq sesame "$save" && fail "a nation password is kept readable"

# Maintenance holds a forced hosting back; without it the turn goes on.
printf 'Moving house' >"$save/maintmsg.txt"
cl "hello $ALICE; join $gid -; forcehost; sleep 1500" >/dev/null
haslog "maintenance" "$save" "Delay host of game 'vale', maintenance"
is "held back" "$(cl "hello $ALICE; join $gid -; info" | tail -1 | cut -d' ' -f1-6)" "info $idx 2 $ALICE vale turn=2"
rm "$save/maintmsg.txt"
is "hosted after it" "$(cl "hello $ALICE; join $gid -; waitinfo 2 3 300000" | tail -1 | cut -d' ' -f1-6)" \
    "info $idx 2 $ALICE vale turn=3"

# Only the creator reverts; the turn before comes back whole.
is "revert by another" "$(cl "hello $BOB; join $gid -; revert 3" | tail -1)" "reverted 0"
is "revert" "$(cl "hello $ALICE; join $gid -; revert 3; info" | tail -2 | tr '\n' '|')" \
    "reverted 1|info $idx 2 $ALICE vale turn=2 5:1:1 7:1:1 16:12:0 msg=|"
log=$(cl "hello $ALICE; join $gid -; adminlog" | tail -1)
for l in "Game started" "Turn 1 hosted" "Force host" "Reverted to turn 2"; do
    grep -qF "$l" <<<"$log" || fail "admin log lacks '$l': $log"
done
grep -q "Vrn6 - vale" "$save/www/vale.html" 2>/dev/null || fail "no status page"
grep -q "Turn unfinished" "$save/www/vale.html" || fail "status page: $(cat "$save/www/vale.html")"
is "map info" "$(cl "hello $ALICE; join $gid -; mapinfo" | tail -1 | cut -d' ' -f1-2)" "mapinfo 0"
is "map outside" "$(cl "hello $ALICE; join $gid -; map ../../lobbylog.txt" | tail -1)" "map 0"

# Only the creator forces a hosting.
cl "hello $BOB; join $gid -; forcehost; info" >/dev/null
haslog "force host by another" "$save" "refused message 40 from"

# Killed while a child hosts, the lobby takes the game up where it was: the
# child that outlived it finishes the turn, and the turn is not hosted twice.
cl "hello $ALICE; join $gid -; forcehost; sleep 300" >/dev/null
grep -q "Hosting game 'vale', turn 2" "$save/lobbylog.txt" || fail "no hosting before the kill"
{ kill -9 $pid && wait $pid; } 2>/dev/null
start "$save" "$prog"
is "after a restart" "$(cl "hello $ALICE; join $gid -; waitinfo 2 3 300000" | tail -1 | cut -d' ' -f1-6)" \
    "info $idx 2 $ALICE vale turn=3"
haslog "the child's turn seen" "$save" "World of 'vale' is at turn 3 now"
sleep 3
is "hosted once" "$(cl "hello $ALICE; join $gid -; info" | tail -1 | cut -d' ' -f1-6)" "info $idx 2 $ALICE vale turn=3"
[ -f "$save/srvgame_vale/$stem5.trn" ] || fail "a turn file was lost"
# Reverted twice, the game is back at its first turn with the orders its
# players had given for it (quick hosting is off after a revert).
is "back to turn 1" "$(cl "hello $ALICE; join $gid -; revert 3; revert 2; info; sleep 2500; info" | tail -4 | tr '\n' '|')" \
    "reverted 1|reverted 1|info $idx 2 $ALICE vale turn=1 5:1:0 7:1:0 16:12:0 msg=|info $idx 2 $ALICE vale turn=1 5:1:0 7:1:0 16:12:0 msg=|"

# A map of the creator's own, uploaded with the start, becomes the world:
# made by the game program, kept in the game's folder, and played on.
mkdir -p "$work/maps"
(cd "$work/maps" && VRN6_SAVE="$work/maps" VRN6_LOCALMAPS="$work/maps" "$prog" -T --nocrashbox --makemap fen \
    --mapsize 500 340 --mapprov 12 --nothread --quiet >/dev/null 2>"$work/perr") || fail "makemap: $(cat "$work/perr")"
fmap=$(find "$work/maps" -name fen.map) fzmp=$(find "$work/maps" -name fen.zmp)
[ -n "$fmap" ] && [ -n "$fzmp" ] || fail "makemap made: $(find "$work/maps" -type f)"
out=$(cl "hello $ALICE; create fen - 1")
fid=$(sed -n 2p <<<"$out" | cut -d' ' -f4) fidx=$(sed -n 2p <<<"$out" | cut -d' ' -f3)
out=$(cl "hello $ALICE; join $fid -; slot 0 1 5 0 0; slot 1 1 7 0 0; slot 2 12 16 0 0; slot 3 -3 995 0 0;
          design 0 1 $d5; design 1 2 $d7; settings 4 5 - fen.map; start fen.map=$fmap fen.zmp=$fzmp; waitinfo 2 1 300000")
is "world on the uploaded map" "$(tail -1 <<<"$out" | cut -d' ' -f1-6)" "info $fidx 2 $ALICE fen turn=1"
cmp -s "$save/srvgame_fen/fen.map" "$fmap" || fail "the uploaded map is not the game's: $(ls "$save/srvgame_fen")"
[ -f "$save/srvgame_fen/ftherlnd" ] || fail "no world of fen"
# The game's map is the uploaded one (one plane, 0 the highest).
is "its map" "$(cl "hello $ALICE; join $fid -; mapinfo" | tail -1 | cut -d' ' -f1-3)" "mapinfo 0 fen.map"
stop

# Children that crash, fail or hang: a stand-in for the game program, told
# by a file in its working folder what to do.
fake="$work/fakegame"
cat >"$fake" <<'EOF'
#!/bin/bash
case "$(cat mode 2>/dev/null)" in
crash) echo crashed >nwcrash; exit 1 ;;
hang) exec sleep 600 ;;
*) exit 3 ;;
esac
EOF
chmod +x "$fake"
save2="$work/save2"
mkdir -p "$save2"
start "$save2" "$fake"
setup() { # NAME: a game ready to start, its id printed
    local o
    o=$(cl "hello $ALICE; create $1 - 1; slot 0 1 5 0 0; slot 1 1 7 0 0; design 0 1 $d5; design 1 2 $d7; info" | sed -n 2p)
    cut -d' ' -f4 <<<"$o"
}
g1=$(setup crashy) g2=$(setup steady)
echo crash >"$save2/srvgame_crashy/mode"
for i in 1 2 3 4 5; do
    cl "hello $ALICE; join $g1 -; start; sleep 400" >/dev/null
    # A start while the last creation still runs is not a new failure: the
    # next start waits until this one is counted, however busy the machine.
    for _ in $(seq 300); do
        grep -qF "markcorrupt 'crashy' ($i)" "$save2/lobbylog.txt" && break
        sleep 0.2
    done
done
haslog "crash" "$save2" "*** Game 'crashy' has crashed during creation"
haslog "five failures" "$save2" "*** Game 'crashy' disabled after 5 failures"
is "disabled" "$(cl "hello $ALICE; join $g1 -; info" | tail -1 | cut -d' ' -f1-5)" "info 0 -5 $ALICE crashy"
is "the other game" "$(cl "hello $ALICE; join $g2 -; info" | tail -1 | cut -d' ' -f1-5)" "info 1 1 $ALICE steady"
[ -f "$save2/srvgame_crashy.cfg" ] || fail "the disabled game's files went"
echo hang >"$save2/srvgame_steady/mode"
is "hanging child" "$(cl "hello $ALICE; join $g2 -; start; waitinfo 5 0 5000" | tail -1 | cut -d' ' -f1-5)" \
    "info 1 5 $ALICE steady"
# Only the creator (or anyone when the game says so) starts it.
cl "hello $BOB; join $g2 -; start; info" >/dev/null
haslog "start by another" "$save2" "start of 'steady' refused for"
grep -q "start of 'steady' refused for [0-9]* (-12" "$save2/lobbylog.txt" || fail "start by another: not -12"
# A start with its map: the files are kept in the game's folder.
g3=$(setup mapped)
cl "hello $ALICE; join $g3 -; start isle.map=$d5 isle.tga=$d7; sleep 500" >/dev/null
cmp -s "$save2/srvgame_mapped/isle.map" "$d5" && cmp -s "$save2/srvgame_mapped/isle.tga" "$d7" ||
    fail "the uploaded map: $(ls "$save2/srvgame_mapped")"
grep -q "Map uploaded: 2 files" "$save2/srvgame_mapped/gamelog.txt" || fail "no map upload line"
# 22 days on: the hanging child is ended and counted, then the idle
# clean-up removes the games one a pass.
kill -USR1 $pid
sleep 3
haslog "too long" "$save2" "*** Game 'steady' took too long time to create"
haslog "clean-up" "$save2" "cleanup: removing game"
for _ in $(seq 80); do [ -e "$save2/srvgame_steady.cfg" ] || [ -e "$save2/srvgame_mapped.cfg" ] || break; sleep 0.1; done
[ -e "$save2/srvgame_steady.cfg" ] && fail "the idle game is left"
[ -e "$save2/srvgame_mapped.cfg" ] && fail "the idle game is left"
ps -o pid= --ppid $pid | grep -q . && fail "the hanging child lives on"
stop

if [ "$fails" -ne 0 ]; then
    tail -n 40 "$save/lobbylog.txt" "$save2/lobbylog.txt"
    echo "$fails failure(s)"
    exit 1
fi
echo "lobby play road passed"
