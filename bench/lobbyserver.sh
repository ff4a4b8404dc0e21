#!/usr/bin/env bash
# The lobby server under load, as whole-program runs of the tests' lobby
# server (tests/net/progs/lobbytestserver.cpp) with the game program as its
# children:
#  1. 500 games in the save folder loaded at start (goal: under 2 s to the
#     port line);
#  2. 300 connections spread over loopback addresses asking for the game
#     list every 5 s while 50 more watch games (goal: 99 % of the answers
#     within 200 ms);
#  3. the same while ten games make their worlds and then host a turn in
#     their children at once (goal: the same latency).
# Usage: bench/lobbyserver.sh [BUILD]   (default build/); VRN6_BENCH_SECONDS
# sets the length of each measured phase (default 30). Results on standard
# output.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/net/gameserver.bash
dir=$(realpath "${1:-build}")
prog="$dir/Varnholde6"
server="$dir/tests/lobbytestserver"
client="$dir/tests/lobbyclient"
player="$dir/tests/scriptplayer"
seconds=${VRN6_BENCH_SECONDS:-30}
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
export HOME="$work/home"
save="$work/save"
mkdir -p "$HOME" "$save" "$work/cwd"
cd "$work/cwd"

start() {
    rm -f "$work/srv.out"
    "$server" "$save" "$prog" >"$work/srv.out" 2>"$work/srv.err" &
    pid=$!
    port=$(lobbyport "$work/srv.out" 600 0.01)
    [ -n "$port" ] || { echo "the lobby did not start"; cat "$work/srv.err"; exit 1; }
}
cl() { "$client" "connect $port; $*"; }

# 500 games of 100 players, five each.
start
script=""
for p in $(seq 1 100); do
    script+="hello $((1000 + p));"
    for g in 1 2 3 4 5; do script+=" create g${p}_$g - 1;"; done
done
cl "$script" | awk '$1 == "created" && $2 == 1 {print $4}' >"$work/ids"
kill $pid
wait $pid || true
echo "phase 1: $(ls "$save"/srvgame_*.cfg | wc -l) games in the save folder"
t0=$(date +%s.%N)
start
t1=$(date +%s.%N)
echo "  loaded and listening in $(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.2f", b-a}') s ($(grep -c '' "$work/ids") game ids)"

# The askers and watchers: frames of the transport, the lobby's messages.
asker() {
    python3 - "$port" "$1" "$work/ids" <<'PY'
import selectors, socket, struct, sys, time
port, secs = int(sys.argv[1]), int(sys.argv[2])
ids = [int(x) for x in open(sys.argv[3]).read().split()]
sel = selectors.DefaultSelector()
def frame(payload): return b"fH" + struct.pack("<I", len(payload)) + payload
def hello(i): return frame(struct.pack("<BhhqH", 0, 4499, 605, 900000 + i, 1))
conns = []
for i in range(350):
    c = socket.socket(); c.bind(("127.0.0.%d" % (10 + i % 40), 0)); c.connect(("127.0.0.1", port))
    c.setblocking(False)
    st = {"sock": c, "buf": b"", "sent": None, "lat": [], "watch": i >= 300}
    conns.append(st); sel.register(c, selectors.EVENT_READ, st)
    out = hello(i)
    if st["watch"]:
        out += frame(struct.pack("<Bi", 4, ids[i % len(ids)]) + b"\0") + frame(bytes([56, 1, 0]))
    c.sendall(out)
    if not st["watch"]: st["sent"] = time.monotonic()
end = time.monotonic() + secs
nextask = time.monotonic() + 5
while time.monotonic() < end:
    for key, _ in sel.select(0.01):
        st = key.data
        try: data = st["sock"].recv(1 << 20)
        except BlockingIOError: continue
        if not data: sel.unregister(st["sock"]); continue
        buf = st["buf"] = st["buf"] + data if st["buf"] else bytearray(data)
        pos = 0
        while pos < len(buf):
            if buf[pos] == 0x65: pos += 1; continue
            if len(buf) - pos < 6: break
            n = struct.unpack_from("<I", buf, pos + 2)[0]
            if len(buf) - pos < 6 + n: break
            pos += 6 + n
            if st["sent"] is not None:
                st["lat"].append(time.monotonic() - st["sent"]); st["sent"] = None
        st["buf"] = buf[pos:] if pos < len(buf) else b""
    if time.monotonic() >= nextask:
        nextask += 5
        for st in conns:
            if not st["watch"] and st["sent"] is None:
                st["sock"].sendall(frame(bytes([22]))); st["sent"] = time.monotonic()
lat = sorted(l for st in conns for l in st["lat"])
if not lat: print("  no answers"); sys.exit(1)
p99 = lat[max(0, int(len(lat) * 0.99) - 1)]
print("  answers %d, median %.1f ms, 99%% %.1f ms, slowest %.1f ms, within 200 ms %.2f%%" % (
    len(lat), lat[len(lat) // 2] * 1000, p99 * 1000, lat[-1] * 1000,
    100.0 * sum(1 for l in lat if l <= 0.2) / len(lat)))
PY
}

echo "phase 2: 300 connections asking for the list every 5 s, 50 watching, for $seconds s"
asker "$seconds"

# Ten games of two administrators (a single human may start; five active
# games each), each with the human's design and a computer player.
printf '4040\n4041\n' >"$save/lobbyadmins"
mkdir -p "$work/d"
VRN6_SAVE="$work/d" "$player" design x 5 >/dev/null
design=$(ls "$work"/d/x/*.2h)
hosts=()
for g in $(seq 0 9); do
    admin=$((4040 + g / 5))
    id=$(cl "hello $admin; create busy$g - 1" | awk '$1 == "created" {print $4}')
    cl "hello $admin; join $id -; slot 0 1 5 0 0; slot 1 12 7 0 0; slot 2 -3 995 0 0; slot 3 -3 995 0 0;
        design 0 1 $design; settings 0 5 -; info" >/dev/null
    hosts+=("$admin:$id")
done
echo "phase 3: the same while ten games make their worlds and host a turn in their children"
asker "$seconds" &
askpid=$!
t0=$(date +%s)
each() { for h in "${hosts[@]}"; do cl "hello ${h%:*}; join ${h#*:} -; $*" >/dev/null; done; }
each "start; info"
each "waitinfo 2 1 600000"
t1=$(date +%s)
each "forcehost; info"
each "waitinfo 2 2 600000"
t2=$(date +%s)
wait $askpid || true
echo "  ten worlds made in $((t1 - t0)) s and hosted in $((t2 - t1)) s" \
    "($(grep -c "Hosting turn 1 -> 2" "$save/lobbylog.txt") hostings logged)"
