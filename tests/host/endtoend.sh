#!/bin/bash
# The host step end to end: a game of the built-in content, created with
# --newgame on a 60-province map with a cave plane, six first-era computer
# nations and the independents, is hosted turn after turn in two fresh save
# folders with the seam fixed. A game of computer nations alone is over at
# once on a plain host, so each turn is one step of --superhost=1. After
# every turn every file of the game's folder (world file, turn files with
# their battle replays, stats.txt, statusdump.txt, the marker files) is the
# same byte for byte in both folders, and in a third folder hosted with
# --nothread. A last run with --endturn at the turn reached ends the game
# and writes the same endstats.txt in all three.
#   VRN6_E2E_TURNS  turns to host (default 4 for the test run; 8 by hand)
source "$(dirname "$0")/../progsandbox.bash"
turns=${VRN6_E2E_TURNS:-4}
export VRN6_LOCALMAPS="$work/maps" VRN6_SEAM=51
mkdir -p "$VRN6_LOCALMAPS"

VRN6_SAVE="$work/maps" run -T --nocrashbox --makemap fx --mapsize 1200 800 --mapprov 60 --nothread --quiet
[ "$code" -eq 0 ] || { fail "makemap: exit code $code: $err"; exit 1; }

# Creates the game in save folder $1.
create() {
    mkdir -p "$1"
    VRN6_SAVE="$1" run -T --nocrashbox --newgame e2e --mapfile fx.map --era 1 \
        --normai 5 --normai 7 --normai 13 --normai 16 --normai 19 --normai 22 --comptrn --quiet
    [ "$code" -eq 0 ] || fail "newgame in $1: exit code $code: $err"
}

# Hosts turn $2 in save folder $1 with the extra words after it.
hostturn() {
    local dir=$1 t=$2
    shift 2
    # superstats.txt goes to the working folder: one per save folder.
    mkdir -p "$dir/cwd"
    cd "$dir/cwd" || exit 1
    VRN6_SAVE="$dir" run -T --nocrashbox --statfile --statusdump --hostack --superhost=1 --comptrn "$@" --host e2e
    cd "$work/cwd" || exit 1
    [ "$code" -eq 0 ] || fail "turn $t in $dir: exit code $code: $err"
}

# The files of two game folders are the same, byte for byte.
same() {
    local a=$1/e2e b=$2/e2e what=$3
    local la lb
    la=$(cd "$a" && find . -type f | sort)
    [ -n "$la" ] || { fail "$what: no files in $a"; return; }
    lb=$(cd "$b" && find . -type f | sort)
    [ "$la" = "$lb" ] || { fail "$what: the folders hold other files: $(diff <(echo "$la") <(echo "$lb") | head -5)"; return; }
    local f
    while read -r f; do
        cmp -s "$a/$f" "$b/$f" || fail "$what: $f differs"
    done <<<"$la"
}

for d in s1 s2 s3; do create "$work/$d"; done
same "$work/s1" "$work/s2" "new game"
for t in $(seq 1 "$turns"); do
    hostturn "$work/s1" "$t"
    hostturn "$work/s2" "$t"
    hostturn "$work/s3" "$t" --nothread
    same "$work/s1" "$work/s2" "turn $t"
    same "$work/s1" "$work/s3" "turn $t, --nothread"
    [ "$fails" -eq 0 ] || break
done

# The game ends at the turn reached: endstats.txt, and nothing hosted.
ends=()
for d in s1 s2 s3; do
    VRN6_SAVE="$work/$d" run -T --nocrashbox --endturn 1 --host e2e
    ends+=("$code")
done
[ "${ends[*]}" = "${ends[0]} ${ends[0]} ${ends[0]}" ] || fail "--endturn: exit codes differ: ${ends[*]}"
same "$work/s1" "$work/s2" "--endturn"
same "$work/s1" "$work/s3" "--endturn, --nothread"

g="$work/s1/e2e"
[ -s "$g/ftherlnd" ] || fail "no world file: $(ls "$g")"
[ -s "$g/stats.txt" ] || fail "no stats.txt: $(ls "$g")"
[ -s "$g/statusdump.txt" ] || fail "no statusdump.txt: $(ls "$g")"
ls "$g"/*.trn >/dev/null 2>&1 || fail "no turn files: $(ls "$g")"
[ -s "$g/endstats.txt" ] || fail "no endstats.txt after --endturn: $(ls "$g")"
ls "$g" | grep -q '\.tmp' && fail "a temporary file was left: $(ls "$g")"
exit $((fails > 0))
