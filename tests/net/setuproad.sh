#!/bin/bash
# A game made on the server: the program serves an empty game folder with
# --era 1; two scripted clients upload their pretender designs, one picks
# a team and a role, one asks to start. The server prints its "Setup port"
# lines, cuts the time left to 15 seconds, creates the game and from then
# on answers the game information with the active status.
source "$(dirname "$0")/../progsandbox.bash"
source "$(dirname "$0")/gameserver.bash"
clientprogs
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save"
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE" "$work/designs"

fxmap
for n in 5 7; do VRN6_SAVE="$work/designs" "$player" design g2 $n >/dev/null || fail "design $n"; done
d5=$(ls "$work/designs/g2/"*haldemar*.2h)
d7=$(ls "$work/designs/g2/"*thornmere*.2h)

"$prog" -T --nocrashbox --tcpserver --ipadr 127.0.0.1 --era 1 --mapfile fx.map g2 >"$work/srv.out" 2>"$work/srv.err" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$work"' EXIT
port=$(serverport "$work/srv.out" '^Setup port')
[ -n "$port" ] || { fail "no port line: $(cat "$work/srv.out" "$work/srv.err")"; exit 1; }
grep -qx "Setup port $port (clients may start)" "$work/srv.out" || fail "no set-up line: $(cat "$work/srv.out")"

got=$("$client" "connect $port; hello 605; design 5 $d5; sleep 3000; info" 2>&1)
[[ "$got" == *"status 1 game g2 era 1 turn -1 key 0 maystart 1 timeleft -1 humans 5 played"* ]] ||
    fail "first design: $got"
# Another connection may not replace that design, nor choose for it.
"$client" "connect $port; hello 605; design 5 $d7; team 5 3; sleep 500" >/dev/null 2>&1
grep -q 'Design for nation 5 from connection [0-9]* refused: another player' "$work/srv.err" || fail "design over another's"
grep -q 'Team of nation 5 from connection [0-9]* refused: not its player' "$work/srv.err" || fail "team of another's nation"
# A design for nation 600 ends that connection with the notice.
got=$("$client" "connect $port; hello 605; send 3458022c00000000; closed 3000" 2>&1)
[[ "$got" == *"notice 12"*closed ]] || fail "design for nation 600: $got"
grep -q 'Design for nation 600 from connection [0-9]* refused' "$work/srv.err" || fail "no line for nation 600"
got=$("$client" "connect $port; hello 605; design 7 $d7; team 7 2; role 7 1; start; sleep 3000; info; await 2 120000" 2>&1)
[[ "$got" =~ humans\ 5\ 7\ played ]] || fail "second design: $got"
[[ "$got" == *"status 2 game g2 era 1 turn 1 "* ]] || fail "no active game after the start request: $got"
grep -q "^Setup port $port, 15 seconds (clients may start)$" "$work/srv.out" || fail "the time left was not cut to 15 s"
grep -q '^g2, open: 8, players 2, ais 0$' "$work/srv.out" || fail "no count line"
[ -e "$VRN6_SAVE/g2/ftherlnd" ] || fail "no world file"
grep -q '^g2, Connections ' "$work/srv.out" || fail "no console line after the creation"
kill -0 $server 2>/dev/null || fail "the server ended: $(tail -3 "$work/srv.err")"
kill $server
wait $server 2>/dev/null

# Served again on the test clock, the console line comes every 60 s of its
# time: many within a few seconds, each the same line while nothing happens.
VRN6_TESTCLOCK=1000 "$prog" -T --nocrashbox --tcpserver --ipadr 127.0.0.1 g2 >"$work/srv3.out" 2>"$work/srv3.err" &
server=$!
sleep 3
kill $server
wait $server 2>/dev/null
lines=$(grep -c '^g2, Connections 0, No timer (quick host)$' "$work/srv3.out")
[ "$lines" -ge 3 ] || fail "console lines on the test clock: $(head -5 "$work/srv3.out")"
grep -q '^Haldemar- Thornmere- $' "$work/srv3.out" || fail "the nations' line: $(head -5 "$work/srv3.out")"

# With --noclientstart a client's start request changes nothing.
"$prog" -T --nocrashbox --tcpserver --ipadr 127.0.0.1 --era 1 --noclientstart g4 >"$work/srv4.out" 2>"$work/srv4.err" &
server=$!
port=$(serverport "$work/srv4.out" '^Setup port')
got=$("$client" "connect $port; hello 605; design 5 $d5; sleep 3000; start; sleep 1000; info" 2>&1)
[[ "$got" == *"maystart 0 timeleft -1 humans 5 played" ]] || fail "start request without clients may start: $got"
grep -q 'seconds' "$work/srv4.out" && fail "a timer started: $(cat "$work/srv4.out")"
grep -qx "Setup port $port" "$work/srv4.out" || fail "set-up line without clients may start: $(cat "$work/srv4.out")"
[ "$fails" -eq 0 ] && echo "setuproad: ok"
exit $((fails > 0))
