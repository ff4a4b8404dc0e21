#!/bin/bash
# The road of an all-computer game, from a made map to hosted months: a map
# made by --makemap, a game of every nation of an era as computer players
# created on it by --newgame --allai (in each era), then its months hosted
# one at a time by the automatic host (--superhost=1), the computer players
# deciding inside each step: in-process, and again with the players in two
# child processes (--multiai 2). Each mode runs in two fresh folders with
# the seam fixed, and after every month:
#  - each step exits 0: the whole-world check at the end of every step
#    passed (a failed check ends the program);
#  - both folders hold the same files byte for byte.
# It prints, for the in-process games, the orders the computer nations give
# each month counted by kind (tests/host/progs/worldcensus.cpp begins the
# next step on the world file and runs it through the players' thinking)
# and the provinces that changed hands; at months 10, 20 and 30 (and the
# last month) a table of what each nation holds: provinces, gold, gems,
# blood slaves, laboratory items, the battles it won and lost and its
# orders by kind so far. It requires what the computer
# players must be seen doing:
#  - every nation gives movement and recruitment orders over the months
#    (its start army marches and its capital recruits from the first), and
#    research orders over a road of 10 months or more (a shorter road only
#    asks that research appears in the game);
#  - forging and ritual orders appear in the game of each era over the
#    full road's 30 months (a mage forges or casts only once a laboratory
#    and gems are at hand; a shorter road shows their counts and says they
#    were not required).
#   VRN6_ROAD_FULL=1    the full road: a 200-province map, 30 months in every
#                       era, --multiai in every era (about half an hour)
#   VRN6_ROAD_TURNS, VRN6_ROAD_PROVINCES, VRN6_ROAD_ERAS, VRN6_ROAD_MULTIAI_ERAS
#                       each part on its own (defaults of the test run: 2
#                       months, 40 provinces, eras 1 2 3, --multiai in era 1)
#   VRN6_E2E_CENSUS     the census program (default: beside the test binaries)
source "$(dirname "$0")/../progsandbox.bash"
if [ "${VRN6_ROAD_FULL:-0}" = 1 ]; then
    turns=30 provinces=200 eras="1 2 3" multieras="1 2 3"
else
    turns=2 provinces=40 eras="1 2 3" multieras="1"
fi
turns=${VRN6_ROAD_TURNS:-$turns}
provinces=${VRN6_ROAD_PROVINCES:-$provinces}
eras=${VRN6_ROAD_ERAS:-$eras}
multieras=${VRN6_ROAD_MULTIAI_ERAS:-$multieras}
census=${VRN6_E2E_CENSUS:-$(dirname "$prog")/tests/worldcensus}
[ -x "$census" ] || { fail "no census program at $census"; exit 1; }
export VRN6_LOCALMAPS="$work/maps" VRN6_SEAM=62
mkdir -p "$VRN6_LOCALMAPS"

# About 20 000 square pixels of map a province.
width=$(awk -v p="$provinces" 'BEGIN { printf "%d", sqrt(p * 20000 * 1.5) }')
height=$((width * 2 / 3))
VRN6_SAVE="$work/maps" run -T --nocrashbox --makemap road --mapsize "$width" "$height" --mapprov "$provinces" --nothread --quiet
[ "$code" -eq 0 ] || { fail "makemap: exit code $code: $err"; exit 1; }

# Runs the program in folder $1 (its own working folder) with the words
# after it; the exit code goes to $1/code, standard error to $1/err.
inside() {
    local dir=$1
    shift
    mkdir -p "$dir/cwd"
    (cd "$dir/cwd" && VRN6_SAVE="$dir" exec "$prog" -T --nocrashbox "$@" >"$dir/out" 2>"$dir/err")
    echo $? >"$dir/code"
}

# The files of the two folders' games are the same, byte for byte.
same() {
    local a=$1/road b=$2/road what=$3 la lb f
    la=$(cd "$a" && find . -type f | sort)
    lb=$(cd "$b" && find . -type f | sort)
    [ -n "$la" ] && [ "$la" = "$lb" ] || { fail "$what: the folders hold other files: $(diff <(echo "$la") <(echo "$lb") | head -5)"; return; }
    while read -r f; do
        cmp -s "$a/$f" "$b/$f" || fail "$what: $f differs"
    done <<<"$la"
}

declare -A total handed
# One era in one mode ("in-process" or "--multiai"): two folders, the game
# created in each, then the months.
road() {
    local era=$1 mode=$2 t d
    local words=()
    [ "$mode" = --multiai ] && words=(--multiai 2)
    local a=$work/e$era${mode#--}a b=$work/e$era${mode#--}b
    for d in "$a" "$b"; do inside "$d" --newgame road --mapfile road.map --era "$era" --allai --quiet & done
    wait
    for d in "$a" "$b"; do
        [ "$(cat "$d/code")" = 0 ] || { fail "era $era: newgame: exit code $(cat "$d/code"): $(tail -3 "$d/err")"; return; }
    done
    same "$a" "$b" "era $era $mode, new game"
    for t in $(seq 1 "$turns"); do
        if [ "$mode" = in-process ]; then
            VRN6_SAVE="$a" "$census" orders road >"$work/orders" 2>"$work/cerr" ||
                fail "era $era, month $t: census: $(cat "$work/cerr")"
            VRN6_SAVE="$a" "$census" owners road >"$work/before"
        fi
        for d in "$a" "$b"; do inside "$d" "${words[@]}" --superhost=1 road & done
        wait
        for d in "$a" "$b"; do
            [ "$(cat "$d/code")" = 0 ] || fail "era $era $mode, month $t: exit code $(cat "$d/code"): $(tail -3 "$d/err")"
        done
        same "$a" "$b" "era $era $mode, month $t"
        [ "$fails" -eq 0 ] || return
        [ "$mode" = in-process ] || continue
        VRN6_SAVE="$a" "$census" owners road >"$work/after"
        local changed
        changed=$(paste -d' ' "$work/before" "$work/after" | awk '$2 != $4 { printf " %d:%d>%d", $1, $2, $4 }')
        echo "era $era month $t: provinces changed hands:${changed:- none}"
        handed[$era]=$(( ${handed[$era]:-0} + $(wc -w <<<"$changed") ))
        local line n kv
        while read -r line; do
            echo "era $era month $t: $line"
            read -r _ n kv <<<"$line"
            for kv in $kv; do
                total[$era,$n,${kv%%=*}]=$(( ${total[$era,$n,${kv%%=*}]:-0} + ${kv#*=} ))
            done
        done <"$work/orders"
        VRN6_SAVE="$a" "$census" state road >"$work/state" 2>"$work/cerr" ||
            fail "era $era, month $t: census: $(cat "$work/cerr")"
        while read -r _ n kv; do
            for kv in $kv; do
                case ${kv%%=*} in
                won | lost) total[$era,$n,${kv%%=*}]=$(( ${total[$era,$n,${kv%%=*}]:-0} + ${kv#*=} )) ;;
                esac
            done
        done <"$work/state"
        if [ $((t % 10)) -eq 0 ] || [ "$t" -eq "$turns" ]; then
            table "$era" "$t" <"$work/state"
        fi
    done
}

# What each nation holds at month $2 of era $1 (standard input: the state
# census of that month), with its battles won and lost and its orders by
# kind summed over the months so far.
table() {
    local era=$1 t=$2 n kv line kind
    echo "era $era month $t: per nation: provinces gold gems slaves lab | battles won lost | orders by kind"
    while read -r _ n kv; do
        line="era $era month $t: nation $n:"
        for kv in $kv; do
            case ${kv%%=*} in won | lost) ;; *) line+=" ${kv}" ;; esac
        done
        line+=" | won=${total[$era,$n,won]:-0} lost=${total[$era,$n,lost]:-0} |"
        for kind in move recruitunits recruitcommanders research forge ritual preach search patrol empower build throne siege other; do
            line+=" $kind=${total[$era,$n,$kind]:-0}"
        done
        echo "$line"
    done
}

for era in $eras; do
    road "$era" in-process
    for m in $multieras; do [ "$m" = "$era" ] && road "$era" --multiai; done
done

# The totals over the months, each nation a line, and what a full road must
# show.
for era in $eras; do
    nations=$(for k in "${!total[@]}"; do IFS=, read -r e n _ <<<"$k"; [ "$e" = "$era" ] && echo "$n"; done | sort -nu)
    for n in $nations; do
        line="era $era nation $n over $turns months:"
        for kind in move recruitunits recruitcommanders research forge ritual preach search patrol empower build throne siege other; do
            line+=" $kind=${total[$era,$n,$kind]:-0}"
        done
        echo "$line"
        [ "${total[$era,$n,move]:-0}" -gt 0 ] || fail "era $era: nation $n gave no movement order in $turns months"
        [ $(( ${total[$era,$n,recruitunits]:-0} + ${total[$era,$n,recruitcommanders]:-0} )) -gt 0 ] ||
            fail "era $era: nation $n recruited nothing in $turns months"
        if [ "$turns" -ge 10 ]; then
            [ "${total[$era,$n,research]:-0}" -gt 0 ] || fail "era $era: nation $n gave no research order in $turns months"
        fi
    done
    [ -n "$nations" ] || fail "era $era: no computer nation gave orders"
    echo "era $era: provinces that changed hands over $turns months: ${handed[$era]:-0}"
    for kind in move recruit research forge ritual; do
        sum=0
        for n in $nations; do
            if [ "$kind" = recruit ]; then
                sum=$((sum + ${total[$era,$n,recruitunits]:-0} + ${total[$era,$n,recruitcommanders]:-0}))
            else
                sum=$((sum + ${total[$era,$n,$kind]:-0}))
            fi
        done
        echo "era $era: $kind orders in all: $sum"
        case $kind in
        forge | ritual)
            if [ "$turns" -ge 30 ]; then
                [ "$sum" -gt 0 ] || fail "era $era: no $kind order in $turns months"
            else
                echo "era $era: $kind orders not required in a road of $turns months (the full road of 30 requires them)"
            fi ;;
        *) [ "$sum" -gt 0 ] || fail "era $era: no $kind order in $turns months" ;;
        esac
    done
done
exit $((fails > 0))
