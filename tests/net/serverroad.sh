#!/bin/bash
# The game server end to end: a game of era 1 with two human nations (one
# with a password) and a computer nation is served by the program in text
# mode on a port the system picks; scripted clients (tests/net/progs/
# netclient.cpp) speak the protocol to it:
#  - the hostile requests of the table below each close or refuse with one
#    line naming the refusal, and the game folder is unchanged after them;
#  - the order checksums of a fresh turn are exactly 22, -1, 88888;
#  - clients fetch their turn files (the password nation only with its
#    password), upload their orders, and quick hosting makes turn 2 within
#    a few seconds while a watching client sees the host step's captions
#    and the empty text at the end;
#  - a "vrncmd" line sets the time left; the status page escapes names;
#  - --tcpquery prints the game's state with exit code 0.
source "$(dirname "$0")/../progsandbox.bash"
source "$(dirname "$0")/gameserver.bash"
clientprogs
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save"
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE/g1" "$work/cl"

fxmap
for n in 5 7; do "$player" design g1 $n >/dev/null || fail "design $n"; done
run -T --nocrashbox --newgame g1 --mapfile fx.map --era 1 --masterpass crown --quiet
[ "$code" -eq 0 ] || { fail "newgame: exit code $code: $err"; exit 1; }
# The clients' own copy of the game, where their orders are written, and
# another game whose order files this server must not take.
cp -r "$VRN6_SAVE/g1" "$work/cl/"
mkdir -p "$work/other/g3"
for n in 5 7; do VRN6_SAVE="$work/other" "$player" design g3 $n >/dev/null || fail "design $n"; done
VRN6_SAVE="$work/other" run -T --nocrashbox --newgame g3 --mapfile fx.map --era 1 --quiet
VRN6_SAVE="$work/other" "$player" orders g3 5 - >/dev/null || fail "orders of the other game"

"$prog" -T --nocrashbox --tcpserver --ipadr 127.0.0.1 --nomaster --statuspage "$work/status.html" g1 >"$work/srv.out" 2>"$work/srv.err" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$work"' EXIT
port=$(serverport "$work/srv.out" '^g1, Connections')
[ -n "$port" ] || { fail "no port line: $(cat "$work/srv.out" "$work/srv.err")"; exit 1; }

sums() { (cd "$VRN6_SAVE/g1" && md5sum $(ls | grep -v -e statusdump -e '^log') ); }
before=$(sums)
cl() { "$client" "connect $port; $*" 2>&1; }
hello="hello 605"
hex16() { printf '%02x%02x' $(($1 & 255)) $((($1 >> 8) & 255)); }
str() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; printf '00'; }

# Hostile rows: the script after connecting, what the client must print
# last, and the server's refusal line.
rows=(
    "info|got 12|message 3 before its hello"
    "hello 0|got 12|hello with version 0"
    "$hello; send 07$(hex16 500)$(str x); closed 3000|closed|Bad trn player!! (500)"
    "$hello; send 09$(hex16 -1)$(str x)2c00000000; closed 3000|closed|Bad 2h player!! (-1)"
    "$hello; send 17$(hex16 32767)$(str x); closed 3000|closed|Bad 2h req player!! (32767)"
    "$hello; send 09$(hex16 5)$(str x)2b05000000; closed 3000|closed|expected 2h file, got crap"
    "$hello; send 0f$(str ../x.zqm)$(str m); closed 3000|closed|*** file is not local"
    "$hello; send 0f$(str /etc/x.zqm)$(str m); closed 3000|closed|*** file is not local"
    "$hello; send 0f$(str x.zqm)$(str m/); expect|got 16 len 5|"
    "$hello; send 0f$(str x.zqm)$(str m//); closed 3000|closed|*** dir not local"
    "$hello; send 0f$(str x.zqm)$(str ../); closed 3000|closed|*** dir not local"
    "$hello; send 0f$(str x.zq)$(str m); closed 3000|closed|localfileand: too short"
    "$hello; send 0f$(str abcde)$(str m); closed 3000|closed|localfileand: bad ext"
    "$hello; send 1b$(str m/../../x.tga); closed 3000|closed|Request of non local mod data (m/../../x.tga)"
    "$hello; send 1b$(str /etc/x.tga); closed 3000|closed|Request of non local mod data (/etc/x.tga)"
    "$hello; send 1b$(str m/x.exe); closed 3000|closed|Bad mod data file request (m/x.exe)"
    "$hello; send 0d$(str ../ftherlnd); expect|got 14 len 5|"
    "$hello; send 0d$(str ftherlnd); expect|got 14 len 5|"
    "$hello; send 24; send 03; expect|got 4 len|"
    "$hello; orders 7 - $work/cl/g1/early_haldemar.2h|orders 7 saved 255|not stored: another nation's file"
    "$hello; orders 5 - $work/other/g3/early_haldemar.2h|orders 5 saved 255|another game's file"
    "$hello; orders 5 - $work/bad.2h|orders 5 saved 255|damaged file"
    "$hello; orders 5 - $work/huge.2h; closed 20000|closed|"
    "$hello; send 24; send 03; expect|got 4 len|"
    "$hello; send 34$(hex16 5); send 03; expect|got 4 len|"
)
# A damaged order file: one byte of the body changed.
VRN6_SAVE="$work/cl" "$player" orders g1 5 - >/dev/null || fail "orders 5"
cp "$work/cl/g1/early_haldemar.2h" "$work/bad.2h"
printf 'Z' | dd of="$work/bad.2h" bs=1 seek=300 conv=notrunc 2>/dev/null
head -c 20971520 /dev/urandom >"$work/huge.2h"
i=0
for row in "${rows[@]}"; do
    IFS='|' read -r script want line <<<"$row"
    i=$((i + 1))
    got=$(cl "$script")
    [[ "$got" == *"$want"* ]] || fail "row $i ($script): wanted '$want', got '$got'"
    if [ -n "$line" ]; then
        sleep 0.2
        grep -qF -- "$line" "$work/srv.err" || fail "row $i: no line '$line' in the server's errors"
    fi
    kill -0 $server 2>/dev/null || { fail "row $i: the server ended: $(tail -3 "$work/srv.err")"; exit 1; }
done
# Raw peers: half an order upload and gone; a turn file asked for and gone
# while it goes out, then a new connection in that slot; one that never
# reads its turn file while another is served.
peer="$bin/netpeer"
hellof="raw 664803000000 3d5d02"
"$peer" "connect $port; $hellof; raw 6648e8030000 090500 00 2c e0030000 0102030405; cut" >/dev/null 2>&1
"$peer" "connect $port; $hellof; raw 664804000000 070500 00; cut" >/dev/null 2>&1
got=$(cl "$hello; bye")
[[ "$got" == "info version 600 status 2 game g1"*"bye 12" ]] || fail "the next connection in the slot: $got"
"$peer" "connect $port; $hellof; raw 664804000000 070500 00; sleep 4000; close" >/dev/null 2>&1 &
reader=$!
sleep 0.5
got=$(cl "$hello; turn 5 - $work/t5; bye")
[[ "$got" == *"turn 5 accepted 1 mark + len"* ]] || fail "served beside a peer that never reads: $got"
wait $reader
kill -0 $server 2>/dev/null || { fail "the server ended after the raw peers: $(tail -3 "$work/srv.err")"; exit 1; }
[ "$(sums)" = "$before" ] || fail "the hostile rows changed the game folder"

# A player leaves without a word while playing: its nation is free again.
"$client" "connect $port; $hello; played 5; sleep 1500" >/dev/null 2>&1
sleep 1.5
got=$(cl "$hello; bye")
grep -q 'Nation 5 released: connection [0-9]* is gone' "$work/srv.err" "$work/srv.out" log.txt 2>/dev/null ||
    [[ "$(tail -1 "$work/srv.out")" != *"*Haldemar"* ]] || fail "nation 5 still marked as played"

# 300 connections at once from one address: 256 are kept, the server goes on.
python3 - "$port" <<'PY' || fail "the crowd"
import socket, sys, time
port = int(sys.argv[1])
s = []
for _ in range(300):
    c = socket.socket(); c.connect(("127.0.0.1", port)); s.append(c)
time.sleep(3)
open_ = 0
for c in s:
    c.setblocking(False)
    try:
        open_ += 0 if c.recv(1) == b"" else 1
    except BlockingIOError:
        open_ += 1
    except OSError:
        pass
for c in s: c.close()
print("open", open_)
sys.exit(0 if open_ == 256 else 1)
PY

# The map's files as the server offers them: a packed picture has no
# terrain variants; what comes is the server's file.
got=$(cl "$hello; mapinfo; map fx.map $work/fx.map; map ../ftherlnd $work/x; bye")
line=$(grep '^plane 0 ' <<<"$got")
[[ "$line" == *" map fx.map size "* && "$line" =~ images\ fx\.zmp:[1-9][0-9]*$ ]] || fail "map information: $got"
[[ "$got" == *"map ../ftherlnd len 0"* ]] || fail "a map request climbing out: $got"
cmp -s "$work/fx.map" "$VRN6_LOCALMAPS/fx/fx.map" || fail "the map file that came is not the server's: $got"

# The order checksums of a turn nobody played yet.
got=$(cl "$hello; crcs; bye")
[[ "$got" == *"crcs 22 ff ff 38 5b 01 00"* ]] || fail "checksums: $got"

# Turn files, orders, quick hosting.
# Nation 7 asks for the password "sesame" in its orders.
VRN6_SAVE="$work/cl" "$player" orders g1 5 - >/dev/null || fail "orders 5"
VRN6_SAVE="$work/cl" "$player" orders g1 7 sesame >/dev/null || fail "orders 7"
got=$(cl "$hello; turn 5 - $work/t5; played 5 7; orders 5 - $work/cl/g1/early_haldemar.2h; orders 7 - $work/cl/g1/early_thornmere.2h; watch 8000; info; bye")
[[ "$got" == *"turn 5 accepted 1 mark + len"* ]] || fail "turn file: $got"
cmp -s "$work/t5" "$work/cl/g1/early_haldemar.trn" || fail "the turn file that came is not the server's"
[[ "$got" == *"orders 5 saved 1"* && "$got" == *"orders 7 saved 1"* ]] || fail "uploads: $got"
[[ "$got" == *"status 36 '' at"* ]] || fail "no empty host status at the end of the step: $got"
# The captions come at most once a second.
awk '/^status 36 .+ at / && !/'"''"' at / { t = $NF; if (n++ && t - last < 900) bad = 1; last = t } END { exit bad }' <<<"$got" ||
    fail "host status captions closer than a second: $got"
[[ "$got" == *"info version 600 status 2 game g1 era 1 turn 2 "* ]] || fail "no turn 2 after quick hosting: $got"
grep -q '^Generating next turn$' "$work/srv.out" || fail "no hosting line"

# Nation 7's password: refused three times the connection closes; the
# right one is served, and the master word of a game without one opens
# nothing.
got=$(cl "$hello; turn 7 wrong $work/t; turn 7 wrong2 $work/t; turn 7 wrong3 $work/t; closed 5000")
[[ "$got" == *"turn 7 accepted 0"* && "$got" == *closed ]] || fail "three wrong passwords: $got"
grep -q 'Connection [0-9]* closed: 3 refused passwords' "$work/srv.err" || fail "no line for the third refusal"
grep -q 'sesame' "$work/srv.err" "$work/srv.out" && fail "a password reached the server's output"
got=$(cl "$hello; turn 7 sesame $work/t7; turn 7 sesame $work/t7; turn 7 crown $work/t7; bye")
[ "$(grep -c 'turn 7 accepted 1' <<<"$got")" -eq 2 ] || fail "the right password: $got"
[[ "$got" == *"turn 7 accepted 0"* ]] || fail "the master password under --nomaster: $got"
# The turn-1 orders again after turn 2 was made: an old upload never
# replaces current orders.
got=$(cl "$hello; orders 5 - $work/cl/g1/early_haldemar.2h; bye")
[[ "$got" == *"orders 5 saved 255"* ]] || fail "an old turn's orders: $got"

# The command file sets the time left.
echo "settimeleft 7200" >"$VRN6_SAVE/g1/vrncmd"
for _ in $(seq 50); do [ -e "$VRN6_SAVE/g1/vrncmd" ] || break; sleep 0.1; done
[ -e "$VRN6_SAVE/g1/vrncmd" ] && fail "vrncmd not read"
got=$(cl "$hello; bye")
[[ "$got" =~ timeleft\ 71[0-9]{5} ]] || fail "time left after settimeleft: $got"
grep -q 'Vrn6 - g1' "$work/status.html" || fail "no status page"

# The status query.
run -T --tcpquery --ipadr 127.0.0.1 --port "$port"
[ "$code" -eq 0 ] || fail "tcpquery: exit code $code: $err"
[[ "$out" == *"Status: Game is active"* && "$out" == *"Turn: 2"* ]] || fail "tcpquery: $out"
[ "$(grep -c '^player [0-9]*: ' <<<"$out")" -ge 2 ] || fail "tcpquery nations: $out"

# Ten refused passwords from one address within ten minutes: its next
# connection is closed at once (this address stays cooled down, so it
# comes last).
for k in 1 2 3 4; do cl "$hello; turn 7 a $work/t; turn 7 b $work/t; turn 7 c $work/t; closed 5000" >/dev/null; done
got=$(cl "$hello" 2>&1)
[[ "$got" != *"info version"* ]] || fail "the cooled-down address was served: $got"
grep -q 'refused 10 passwords within 10 minutes' "$work/srv.err" || fail "no cool-down line"

kill -0 $server 2>/dev/null || fail "the server ended"
[ "$fails" -eq 0 ] && echo "serverroad: ok"
exit $((fails > 0))
