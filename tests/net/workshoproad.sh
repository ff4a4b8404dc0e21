#!/bin/bash
# The workshop through the built program: with the stand-in store running
# and a map and a mod subscribed and installed, a new game finds the map
# through the workshop and is created; with the store stopped the same run
# finds it through the list saved last time ("oldworkshop"); with --nosteam
# the plug-in is never loaded; the text-only start still opens no window
# library with the plug-in beside the program.
# Usage: workshoproad.sh PROGRAM
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../progsandbox.bash"
build=$(dirname "$prog")
store="$build/vrn6store"
[ -x "$store" ] && [ -f "$build/wsbridge_osx.so" ] || { echo "FAIL: no plug-in or store beside $prog"; exit 1; }
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save"
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE"
haslog() { grep -qF -- "$2" <<<"$log" || fail "$1: log lacks '$2'"; }

# A map made by the program, moved into an installed item's folder.
run -T --nocrashbox --makemap wsridge --mapsize 1200 800 --mapprov 40 --nothread --quiet
[ "$code" -eq 0 ] || fail "makemap: exit code $code: $err"
items="$work/installed"
mkdir -p "$items/7000000101" "$items/7000000102"
mv "$VRN6_LOCALMAPS"/wsridge/* "$items/7000000101/" && rmdir "$VRN6_LOCALMAPS/wsridge" || fail "no made map"
cp -r "$here/../fixtures/mods/good/." "$items/7000000102/"

mkdir -m 700 "$work/sock"
export VRN6_STORE_SOCKET="$work/sock/store.sock"
"$store" --socket "$VRN6_STORE_SOCKET" --root "$work/root" \
    --subscribe 7000000101 --install 7000000101 "$items/7000000101" \
    --subscribe 7000000102 --install 7000000102 "$items/7000000102" >/dev/null &
spid=$!
for _ in $(seq 100); do [ -S "$VRN6_STORE_SOCKET" ] && break; sleep 0.05; done
[ -S "$VRN6_STORE_SOCKET" ] || fail "the store did not start"
[ "$(stat -c %a "$VRN6_STORE_SOCKET")" = 600 ] || fail "the store's socket is not 0600"

run -T -d --nocrashbox --newgame g --mapfile wsridge.map --era 1 --normai 5 --normai 6
[ "$code" -eq 0 ] || fail "through the workshop: exit code $code: $err"
haslog "through the workshop" "Found 2 subscribed workshop items"
haslog "through the workshop" "Item 0 installed on '$items/7000000101'"
haslog "through the workshop" "  it's a map"
haslog "through the workshop" "Item 1 installed on '$items/7000000102'"
haslog "through the workshop" "  it's a mod"
haslog "through the workshop" "Creation of new game completed"
[ -s "$VRN6_SAVE/g/ftherlnd" ] || fail "through the workshop: no game"
[ -n "$(find "$HOME" -name oldworkshop -size +0)" ] || fail "no oldworkshop saved"

kill "$spid"
wait "$spid" 2>/dev/null
rm -rf "$VRN6_SAVE/g"
run -T -d --nocrashbox --newgame g --mapfile wsridge.map --era 1 --normai 5 --normai 6
[ "$code" -eq 0 ] || fail "through oldworkshop: exit code $code: $err"
grep -qF "Steam init failed" <<<"$out" || fail "through oldworkshop: the plug-in did not say that the store is not running"
haslog "through oldworkshop" "loaded 2 workshop items (workshop '$items')"
haslog "through oldworkshop" "Creation of new game completed"
[ -s "$VRN6_SAVE/g/ftherlnd" ] || fail "through oldworkshop: no game"

# --nosteam: the loader never opens the plug-in.
rm -rf "$VRN6_SAVE/g"
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" run -T -d --nocrashbox --nosteam --newgame g --mapfile wsridge.map \
    --era 1 --normai 5 --normai 6
[ "$code" -eq 0 ] || fail "nosteam: exit code $code: $err"
grep -q "wsbridge_osx" "$work"/ld.* && fail "nosteam: the plug-in was loaded"
grep -qF "startsteam" <<<"$log" && fail "nosteam: the workshop was started"
rm -f "$work"/ld.*

# The text-only start with the plug-in beside the program.
bash "$here/../startup/windowlibs.sh" "$prog" >/dev/null || fail "windowlibs.sh with the plug-in present"

[ "$fails" = 0 ] || exit 1
echo "ok"
