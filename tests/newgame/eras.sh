#!/bin/bash
# A scripted new game in each era with every nation of that era as a
# computer player: the game is created, its nations are exactly those the
# program lists under the era, and no garrison, leader or start army names
# a monster or an item the data lacks.
source "$(dirname "$0")/../progsandbox.bash"
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save"
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE"
s="$VRN6_SAVE"

run -T --nocrashbox --makemap eras --mapsize 2000 1200 --mapprov 160 --nothread --quiet
[ "$code" -eq 0 ] || fail "makemap: exit code $code: $err"

run --listnations
listing=$out

# The turn-file names of the nations listed under an era: the era's word
# and the nation's name in plain lower-case letters.
eranations() {  # era word
    awk -v e="----- Era $1 -----" '/^-----/ { on = ($0 == e); next } on' <<<"$listing" |
        sed -E 's/^ *[0-9]+  //; s/,.*//' | tr 'A-Z' 'a-z' | sed -E "s/[^a-z0-9]+/_/g; s/^/$2_/; s/$/.trn/" | sort
}

words=(none early middle late)
for era in 1 2 3; do
    g="era$era"
    want=$(eranations "$era" "${words[$era]}")
    [ "$(wc -l <<<"$want")" -ge 5 ] || fail "era $era: the listing names too few nations: $want"
    run -T -d --nocrashbox --newgame "$g" --mapfile eras.map --era "$era" --allai --comptrn
    [ "$code" -eq 0 ] || { fail "era $era: exit code $code: $err"; continue; }
    grep -q "Creation of new game completed" <<<"$log" || fail "era $era: no completion line in the log"
    [ -s "$s/$g/ftherlnd" ] || fail "era $era: no ftherlnd"
    got=$(cd "$s/$g" && ls -- *.trn 2>/dev/null | sort)
    [ "$got" = "$want" ] || fail "era $era: turn files '$(echo $got)', expected '$(echo $want)'"
    misses=$(grep -E "No item called|no monster called" <<<"$log" | sort -u)
    [ -z "$misses" ] || fail "era $era: the data lacks what the game names: $misses"
done
exit $((fails > 0))
