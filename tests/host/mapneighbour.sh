#!/bin/bash
# A map whose #neighbour line names a province just past its last one: the
# new game drops the link with a line naming it, no province of the world
# joins a cave or The Void through it, and the game is hosted. A link of two
# provinces the map has stays. Each row makes a fresh game from a copy of a
# map made by the map maker (the generator gives 66 provinces for 62 of
# land with the fixed seam) with one line added.
source "$(dirname "$0")/../progsandbox.bash"
player=${VRN6_E2E_PLAYER:-$(dirname "$prog")/tests/scriptplayer}
census=$(dirname "$prog")/tests/worldcensus
for p in "$player" "$census"; do [ -x "$p" ] || { fail "no $p"; exit 1; }; done
export VRN6_LOCALMAPS="$work/maps" VRN6_SEAM=51
mkdir -p "$VRN6_LOCALMAPS" "$work/designs"

VRN6_SAVE="$work/maps" run -T --nocrashbox --makemap nb --mapsize 800 600 --mapprov 62 --nothread --quiet
[ "$code" -eq 0 ] || { fail "makemap: exit code $code: $err"; exit 1; }
VRN6_SAVE="$work/designs" "$player" design nb 5 >/dev/null 2>"$work/perr" ||
    { fail "design: $(cat "$work/perr")"; exit 1; }
cp -r "$work/maps" "$work/maps.orig"
last=$(grep '^#terrain' "$work/maps/nb/nb.map" | awk '{print $2}' | sort -n | tail -1)
echo "the map's last province: $last"
[ "$last" = 66 ] || echo "note: the generator gave $last provinces, not 66; the rows follow the map"

# Rows: name | line added | whether a line must name it | 1's link kept
rows=(
    "past the last|#neighbour 1 $((last + 1))|yes|no"
    "far past the last|#neighbour 1 1900|yes|no"
    "two of the map's own|#neighbour 1 $last|no|yes"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name line named kept <<<"$row"
    rm -rf "$work/maps" "$work/s"
    cp -r "$work/maps.orig" "$work/maps"
    mkdir -p "$work/s/nb"
    cp "$work/designs/nb/"*.2h "$work/s/nb/"
    echo "$line" >>"$work/maps/nb/nb.map"
    VRN6_SAVE="$work/s" run -T --nocrashbox --newgame nb --mapfile nb.map --era 1 --normai 16 --comptrn --quiet
    [ "$code" = 0 ] || { fail "$name: newgame exit code $code: $(echo "$err" | tail -3)"; continue; }
    if [ "$named" = yes ]; then
        echo "$err" | grep -q "${line#\#} names a province the map does not have (it ends at $last), ignored" ||
            fail "$name: no line naming '$line': $(echo "$err" | grep -i neighbour | head -3)"
    else
        ! echo "$err" | grep -q "names a province the map does not have" ||
            fail "$name: a link of the map's own provinces was refused: $err"
    fi
    # The link as the created world keeps it, on both sides or on neither.
    far=${line##* }
    links=$(VRN6_SAVE="$work/s" "$census" links nb)
    one=$(echo "$links" | grep '^1:')
    there=no
    echo " $one " | grep -q " $far " && there=yes
    [ "$there" = "$kept" ] || fail "$name: province 1's link to $far kept: $there ($one)"
    if [ "$far" -le "$(echo "$links" | tail -1 | cut -d: -f1)" ]; then
        back=no
        echo " $(echo "$links" | grep "^$far:") " | grep -q " 1 " && back=yes
        [ "$back" = "$kept" ] || fail "$name: province $far's link to 1 kept: $back"
    fi
    # Hosting the created game: the whole-world check of every step passes.
    VRN6_SAVE="$work/s" "$player" orders nb 5 - >/dev/null 2>"$work/perr" ||
        { fail "$name: orders: $(cat "$work/perr")"; continue; }
    VRN6_SAVE="$work/s" run -T --nocrashbox --host nb --quiet
    printf '%-22s %-26s newgame 0, host %s\n' "$name" "$line" "$code"
    [ "$code" = 0 ] || fail "$name: the created game cannot be hosted: $(echo "$err" | tail -3)"
    echo "$out$err" | grep -q "blackhole\|bad neighbor" && fail "$name: the step found a broken link: $err"
done
exit $((fails > 0))
