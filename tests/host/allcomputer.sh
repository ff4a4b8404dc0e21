#!/bin/bash
# An all-computer game hosted by the automatic host: a 60-province map made
# by --makemap, four first-era computer nations seated by --newgame, then
# --superhost=8 hosts eight months in one run, the computer players giving
# their orders inside each step, and exits 0. Passing turn 5 it writes the
# participants' lines to superstats.txt in the working folder. Hosted twice
# in fresh folders with the seam fixed, the game's files and superstats.txt
# are the same byte for byte; so they are with the computer players in two
# child processes (--multiai 2), hosted twice again.
#   VRN6_E2E_MULTIAI_TURNS  months of the --multiai runs (default 3 for the
#                           test run, which is slower with the child
#                           processes; 8 by hand)
source "$(dirname "$0")/../progsandbox.bash"
export VRN6_LOCALMAPS="$work/maps" VRN6_SEAM=62
mkdir -p "$VRN6_LOCALMAPS"
multiturns=${VRN6_E2E_MULTIAI_TURNS:-3}

VRN6_SAVE="$work/maps" run -T --nocrashbox --makemap ac --mapsize 1200 800 --mapprov 60 --nothread --quiet
[ "$code" -eq 0 ] || { fail "makemap: exit code $code: $err"; exit 1; }

# Creates the game in folder $1 and hosts it $2 months with the extra words
# after them; the run's output is left in $1/out, its exit code in $1/code.
play() {
    local dir=$1 months=$2
    shift 2
    mkdir -p "$dir/cwd"
    cd "$dir/cwd" || exit 1
    VRN6_SAVE="$dir" "$prog" -T --nocrashbox --newgame ac --mapfile ac.map --era 1 \
        --normai 5 --normai 7 --normai 13 --normai 16 --quiet >/dev/null 2>"$dir/err" ||
        { echo "newgame failed: $(cat "$dir/err")" >"$dir/out"; echo 1 >"$dir/code"; return; }
    VRN6_SAVE="$dir" "$prog" -T --nocrashbox --superhost="$months" "$@" ac >"$dir/out" 2>"$dir/err"
    echo $? >"$dir/code"
}

# The files of two game folders and their superstats.txt are the same.
same() {
    local a=$1 b=$2 what=$3 la lb f
    la=$(cd "$a/ac" && find . -type f | sort)
    lb=$(cd "$b/ac" && find . -type f | sort)
    [ -n "$la" ] && [ "$la" = "$lb" ] || { fail "$what: the folders hold other files: $(diff <(echo "$la") <(echo "$lb") | head -5)"; return; }
    while read -r f; do
        cmp -s "$a/ac/$f" "$b/ac/$f" || fail "$what: $f differs"
    done <<<"$la"
    [ ! -e "$a/cwd/superstats.txt" ] && [ ! -e "$b/cwd/superstats.txt" ] && return
    cmp -s "$a/cwd/superstats.txt" "$b/cwd/superstats.txt" || fail "$what: superstats.txt differs"
}

# Checks folder $1 after $2 months.
hosted() {
    local dir=$1 months=$2 what=$3 want k
    [ "$(cat "$dir/code")" = 0 ] || { fail "$what: exit code $(cat "$dir/code"): $(tail -3 "$dir/err")"; return; }
    want=$(for k in $(seq 1 "$months"); do echo "Turn nbr $k"; done)
    [ "$(grep '^Turn nbr' "$dir/out")" = "$want" ] || fail "$what: the months hosted: $(grep '^Turn nbr' "$dir/out" | tr '\n' ' ')"
    ls "$dir/ac/"*.trn >/dev/null 2>&1 && fail "$what: turn files without --comptrn: $(ls "$dir/ac")"
    [ -s "$dir/ac/ftherlnd" ] || fail "$what: no world file"
    ls -A "$dir/ac" | grep -q '\.tmp' && fail "$what: a temporary file was left: $(ls "$dir/ac")"
}

# Two runs at a time: each pair is the same game hosted the same way.
play "$work/p1" 8 &
play "$work/p2" 8 &
wait
play "$work/m1" "$multiturns" --multiai 2 &
play "$work/m2" "$multiturns" --multiai 2 &
wait
cd "$work/cwd" || exit 1

for d in p1 p2; do hosted "$work/$d" 8 "in-process, $d"; done
for d in m1 m2; do hosted "$work/$d" "$multiturns" "--multiai 2, $d"; done
same "$work/p1" "$work/p2" "in-process"
same "$work/m1" "$work/m2" "--multiai 2"

# superstats.txt: the participants' lines of turn 5, each computer nation
# with its level and type, and the closing rule.
s=$(cat "$work/p1/cwd/superstats.txt" 2>/dev/null)
[ "$(head -1 <<<"$s")" = "Participating nations in game 'ac'" ] || fail "superstats.txt: $s"
[ "$(grep -c ' (ai [0-9]*  type [0-9]*)$' <<<"$s")" -eq 4 ] || fail "superstats.txt lacks the four nations: $s"
[ "$(tail -1 <<<"$s")" = "----------------------------------------" ] || fail "superstats.txt does not end with its rule: $s"
exit $((fails > 0))
