#!/usr/bin/env bash
# The game server under load, as whole-program runs: a 200-province game
# of era 1 (--makemap, --newgame) whose every nation is human with a
# password (given in the first turn's orders by tests/host/progs/
# scriptplayer and hosted once) is served by the program in text mode.
#  1. 200 connections each ask for the game information once a second
#     (goals: 99 % answered within 100 ms; the server under 10 % of one core);
#  2. the same while a client per nation fetches its turn file and uploads
#     its order file with its password (goal: no game-information answer
#     waits for a password check; the time until all are done is reported);
#  3. 5000 idle connections spread over 20 loopback addresses (goal: under
#     2 % of one core).
# Usage: bench/gameserver.sh [BUILD]   (default build/); VRN6_BENCH_SECONDS
# sets the length of each phase (default 60). Results on standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/net/gameserver.bash
dir=$(realpath "${1:-build}")
prog="$dir/Varnholde6"
player="$dir/tests/scriptplayer"
client="$dir/tests/netclient"
seconds=${VRN6_BENCH_SECONDS:-60}
work=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill $server 2>/dev/null; rm -rf "$work"' EXIT
export HOME="$work/home" VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save"
mkdir -p "$HOME" "$VRN6_LOCALMAPS" "$VRN6_SAVE/gs" "$work/cl" "$work/cwd"
cd "$work/cwd"

VRN6_SAVE="$work/maps" "$prog" -T --nocrashbox --makemap bm --mapsize 2000 1400 --mapprov 200 --quiet >/dev/null
# Every playable nation of era 1: a stored design each.
nations=()
for n in $(seq 5 120); do
    if VRN6_SAVE="$work/designs" "$player" design gs "$n" >/dev/null 2>&1; then nations+=("$n"); fi
done
cp "$work/designs/gs/"*.2h "$VRN6_SAVE/gs/" 2>/dev/null || true
"$prog" -T --nocrashbox --newgame gs --mapfile bm.map --era 1 --quiet >/dev/null
playing=()
for n in "${nations[@]}"; do
    VRN6_SAVE="$VRN6_SAVE" "$player" orders gs "$n" "pw$n" >/dev/null 2>&1 && playing+=("$n")
done
"$prog" -T --nocrashbox --host gs --quiet >/dev/null
cp -r "$VRN6_SAVE/gs" "$work/cl/"
# Each nation's turn-2 orders, kept aside for its upload.
for n in "${playing[@]}"; do
    VRN6_SAVE="$work/cl" "$player" orders gs "$n" "pw$n" >/dev/null 2>&1 || continue
    cp "$(ls -t "$work/cl/gs/"*.2h | head -1)" "$work/o$n.2h"
done
echo "game: ${#playing[@]} human nations with passwords, $(du -sh "$VRN6_SAVE/gs" | cut -f1)"

"$prog" -T --nocrashbox --tcpserver --ipadr 127.0.0.1 --noquickhost gs >"$work/srv.out" 2>"$work/srv.err" &
server=$!
port=$(serverport "$work/srv.out" '^gs, Connections' 200)
[ -n "$port" ] || { echo "the server did not start"; cat "$work/srv.err"; exit 1; }

cpu() { awk '{print $14 + $15}' "/proc/$server/stat"; }
tick=$(getconf CLK_TCK)

# Phase 1 and 2: askers in one python process; phase 2 adds the clients.
asker() {
    python3 - "$port" "$seconds" <<'PY'
import selectors, socket, struct, sys, time
port, secs = int(sys.argv[1]), int(sys.argv[2])
sel = selectors.DefaultSelector()
def frame(payload): return b"fH" + struct.pack("<I", len(payload)) + payload
conns = []
for i in range(200):
    c = socket.create_connection(("127.0.0.1", port)); c.setblocking(False)
    st = {"sock": c, "buf": b"", "sent": None, "lat": []}
    conns.append(st); sel.register(c, selectors.EVENT_READ, st)
    c.sendall(frame(bytes([61, 0x5d, 0x02]))); st["sent"] = time.monotonic()
end = time.monotonic() + secs
nextask = time.monotonic() + 1
while time.monotonic() < end:
    for key, _ in sel.select(0.01):
        st = key.data
        try: data = st["sock"].recv(65536)
        except BlockingIOError: continue
        if not data: sel.unregister(st["sock"]); continue
        st["buf"] += data
        while st["buf"]:
            if st["buf"][0:1] == b"e": st["buf"] = st["buf"][1:]; continue
            if len(st["buf"]) < 6: break
            n = struct.unpack("<I", st["buf"][2:6])[0]
            if len(st["buf"]) < 6 + n: break
            st["buf"] = st["buf"][6 + n:]
            if st["sent"] is not None:
                st["lat"].append(time.monotonic() - st["sent"]); st["sent"] = None
    if time.monotonic() >= nextask:
        nextask += 1
        for st in conns:
            if st["sent"] is None:
                st["sock"].sendall(frame(bytes([3]))); st["sent"] = time.monotonic()
lat = sorted(l for st in conns for l in st["lat"])
if not lat: print("no answers"); sys.exit(1)
p99 = lat[int(len(lat) * 0.99) - 1]
print("answers %d, median %.1f ms, 99%% %.1f ms, slowest %.1f ms, within 100 ms %.2f%%" % (
    len(lat), lat[len(lat) // 2] * 1000, p99 * 1000, lat[-1] * 1000,
    100.0 * sum(1 for l in lat if l <= 0.1) / len(lat)))
PY
}

c0=$(cpu)
echo "phase 1: 200 connections asking for the game information every second for $seconds s"
asker
c1=$(cpu)
echo "  server: $(awk -v a="$c0" -v b="$c1" -v t="$tick" -v s="$seconds" 'BEGIN{printf "%.2f", 100*(b-a)/t/s}') % of one core"

echo "phase 2: the same while every nation fetches its turn file and uploads its orders"
asker &
askpid=$!
sleep 2
start=$(date +%s.%N)
pids=()
for n in "${playing[@]}"; do
    "$client" "connect $port; hello 605; turn $n pw$n $work/t$n; orders $n pw$n $work/o$n.2h; bye" >"$work/c$n.out" 2>&1 &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done
done_at=$(date +%s.%N)
ok=$(grep -l 'accepted 1' "$work"/c*.out | wc -l)
saved=$(grep -l 'saved 1' "$work"/c*.out | wc -l)
echo "  ${ok} of ${#playing[@]} turn files fetched and ${saved} order files stored, with their passwords, in $(awk -v a="$start" -v b="$done_at" 'BEGIN{printf "%.1f", b-a}') s"
wait $askpid || true

echo "phase 3: 5000 idle connections over 20 loopback addresses for $seconds s"
python3 - "$port" "$seconds" "$work/held" <<'PY' &
import socket, struct, sys, time
port, secs, mark = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
hello = b"fH" + struct.pack("<I", 3) + bytes([61, 0x5d, 0x02])
socks = []
for i in range(5000):
    s = socket.socket(); s.bind(("127.0.0.%d" % (10 + i % 20), 0)); s.connect(("127.0.0.1", port)); s.sendall(hello)
    socks.append(s)
time.sleep(3)  # the hellos answered
open(mark, "w").write("%d\n" % len(socks))
time.sleep(secs + 2)
PY
idle=$!
for _ in $(seq 600); do [ -s "$work/held" ] && break; sleep 0.1; done
c0=$(cpu)
sleep "$seconds"
c1=$(cpu)
wait $idle || true
echo "  $(cat "$work/held") connections held; server: $(awk -v a="$c0" -v b="$c1" -v t="$tick" -v s="$seconds" 'BEGIN{printf "%.2f", 100*(b-a)/t/s}') % of one core"
