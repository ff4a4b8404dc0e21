#!/bin/bash
# The socket test pair as a person starts it: --testsend serves port 4444
# and sends its 12,000,000-byte block part by part to the first receiver,
# twice; --testrec connects to it and logs each packet with its first two
# bytes. Both run until killed.
source "$(dirname "$0")/../progsandbox.bash"

# Each in a folder of its own, where its log goes (-d: the log lines).
mkdir -p "$work/s" "$work/r"
# Another run of this test may hold the port for a while: wait for it.
for try in $(seq 1 60); do
    (cd "$work/s" && exec "$prog" --nocrashbox -d --testsend) >"$work/send.out" 2>&1 &
    spid=$!
    sleep 0.5
    kill -0 $spid 2>/dev/null && break
    wait $spid
    spid=
    sleep 1
done
[ -n "$spid" ] || { echo "FAIL: --testsend could not serve port 4444: $(cat "$work/send.out")"; exit 1; }
(cd "$work/r" && exec "$prog" --nocrashbox -d --testrec) >"$work/rec.out" 2>&1 &
rpid=$!

got() { cat "$work/rec.out" "$work/r/log.txt" 2>/dev/null | grep -c "got packet from -1, len 12000000"; }
for i in $(seq 1 600); do
    [ "$(got)" -ge 2 ] && break
    kill -0 $rpid 2>/dev/null || break
    sleep 0.1
done
kill $spid $rpid 2>/dev/null
wait $spid $rpid 2>/dev/null
all=$(cat "$work/rec.out" "$work/send.out" "$work/r/log.txt" "$work/s/log.txt" 2>/dev/null)

[ "$(got)" -eq 2 ] || fail "the receiver got $(got) blocks, not 2: $(tail -5 "$work/r/log.txt" "$work/rec.out")"
[ "$(grep -c '^\[0 1\]$' <<<"$all")" -eq 2 ] || fail "the blocks do not start with 0 1"
grep -q "^connected$" <<<"$all" || fail "the receiver did not say it connected"
grep -q "^sending test packet 1 to 0$" <<<"$all" || fail "no first block sent"
grep -q "^sending test packet 2 to 0$" <<<"$all" || fail "no second block sent"
# Byte for byte: a block whose whole checksum differed would have stopped
# the receiver.
grep -q "bad fullcrc" <<<"$all" && fail "a block arrived damaged"
[ "$fails" -eq 0 ] && echo "testsendrec: ok"
exit "$fails"
