#!/bin/bash
# Text-only mode: a message the rules show reaches standard output as a line
# of text, through the message box door, with no window.
# Usage: textonly.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save"
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE"

run -T --nocrashbox --makemap fx --mapsize 1200 800 --mapprov 40 --nothread --quiet
[ "$code" -eq 0 ] || fail "makemap: exit code $code: $err"

# A map made for a later version of the game: the map reader tells the
# player so.
echo "#vrnversion 99999999" >>"$VRN6_LOCALMAPS/fx/fx.map"
run -T --nocrashbox --newgame g --mapfile fx.map --era 1 --normai 5 --quiet
grep -qxF "This scenario requires a newer version of Varnholde." <<<"$out" ||
    fail "newer map: stdout lacks the message line (code $code): $out / $err"
[ "$code" -ne 0 ] || fail "newer map: a game was made from a refused map"

echo "$fails failed"
[ "$fails" = 0 ]
