#!/bin/bash
# The scripted new game: --newgame on a map made by --makemap writes the
# world file and the turn files and ends with exit code 0; two runs with
# the seam fixed write the same bytes; the failures of a batch creation end
# with exit code 1 and leave their acknowledgement marker in the game's
# folder.
source "$(dirname "$0")/../progsandbox.bash"
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save"
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE"
s="$VRN6_SAVE"

run -T --nocrashbox --makemap fx --mapsize 1200 800 --mapprov 60 --nothread --quiet
[ "$code" -eq 0 ] || fail "makemap: exit code $code: $err"

# Two computer nations with turn files.
run -T -d --nocrashbox --newgame g1 --mapfile fx.map --era 1 --normai 5 --normai 7 --comptrn
[ "$code" -eq 0 ] || fail "newgame: exit code $code: $err"
grep -q "Creation of new game completed" <<<"$log" || fail "newgame: no completion line in the log"
[ -s "$s/g1/ftherlnd" ] || fail "newgame: no ftherlnd"
for n in early_haldemar early_thornmere; do
    [ -s "$s/g1/$n.trn" ] || fail "newgame: no $n.trn"
done
[ -s "$s/g1/__under_g1.map" ] || fail "newgame: no cave plane"
ls "$s/g1" | grep -q '\.tmp' && fail "newgame: a temporary file was left: $(ls "$s/g1")"

# Every nation of the late era as a computer player on the made map.
run -T --nocrashbox --newgame all3 --mapfile fx.map --era 3 --allai --quiet
[ "$code" -eq 0 ] && [ -s "$s/all3/ftherlnd" ] || fail "allai: exit code $code: $err"

# Without --comptrn computer nations get no turn files.
run -T --nocrashbox --newgame g2 --mapfile fx.map --era 1 --normai 5 --quiet
[ "$code" -eq 0 ] || fail "no comptrn: exit code $code: $err"
[ -s "$s/g2/ftherlnd" ] && [ ! -e "$s/g2/early_haldemar.trn" ] || fail "no comptrn: $(ls "$s/g2")"

# The same bytes twice with the seam fixed.
for i in 1 2; do
    mkdir -p "$work/s$i"
    VRN6_SAVE="$work/s$i" VRN6_SEAM=77 run -T --nocrashbox --newgame r --mapfile fx.map --era 1 --normai 5 \
        --normai 7 --comptrn --quiet
    [ "$code" -eq 0 ] || fail "repeat $i: exit code $code: $err"
done
for f in ftherlnd early_haldemar.trn early_thornmere.trn __under_r.map; do
    cmp -s "$work/s1/r/$f" "$work/s2/r/$f" || fail "$f differs between two runs with the seam fixed"
done

# The created game can be hosted.
run -T --nocrashbox --host g1
[ "$code" -eq 0 ] || fail "hosting the new game: exit code $code: $err"

# Failures: exit code 1, the message, and the marker of the kind.
check() {  # marker message words...
    local marker=$1 msg=$2 game=$3
    shift 2
    rm -rf "$s/$game"
    run -T --nocrashbox --hostack --newgame "$@"
    [ "$code" -eq 1 ] || fail "$game: exit code $code, expected 1"
    grep -qF "$msg" <<<"$err" || fail "$game: stderr lacks '$msg': $err"
    [ -s "$s/$game/$marker" ] || fail "$game: no $marker marker: $(ls "$s/$game" 2>&1)"
    [ ! -e "$s/$game/ftherlnd" ] || fail "$game: a world file was written"
}
check hostfin "no players" np --mapfile fx.map --era 1
check nwcrash "Map specified by --mapfile was not found" nomap --mapfile nosuch.map --era 1 --normai 5
run -T --nocrashbox --newgame
[ "$code" -eq 1 ] && grep -qF "Game name must be specified" <<<"$err" || fail "no name: $code $err"
exit $((fails > 0))
