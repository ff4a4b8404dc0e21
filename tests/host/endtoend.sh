#!/bin/bash
# The host step end to end: a game of the built-in content, created with
# --newgame on a 60-province map with a cave plane, with three human nations
# (stored designs in the game's folder), two computer nations and the
# independents, is hosted turn after turn in fresh save folders with the
# seam fixed. Every turn each human nation's orders are given by the
# scripted player (tests/host/progs/scriptplayer.cpp) through the order
# rules and saved through the order writer; on most turns one or two of the
# order files are damaged by a row of the table of hostile changes below.
# After every turn:
#  - every file of the game's folder (world file, turn files with their
#    battle replays, stats.txt, statusdump.txt, the marker files) is the
#    same byte for byte in every folder: the first two hosted alike, one
#    with -d (the full world check after every phase, the repairable faults
#    fatal), one with --nothread;
#  - a damaged nation is told why in its next turn and did not play, or (a
#    file with fields no order screen gives) played with those fields
#    emptied and a log line for each; the others played;
#  - no human nation is charged with an unexplained increase of wealth.
# At turn 2 a copy of the game is killed part-way through its step, at turn
# 3 the world file's write fails in another: either leaves the previous
# turn's files whole, and hosting the turn again gives exactly the files of
# the step that was not stopped.
# A last run with --endturn at the turn reached ends the game and writes the
# same endstats.txt everywhere.
#   VRN6_E2E_TURNS   turns to host (default 4 for the test run; 8 by hand)
#   VRN6_E2E_PLAYER  the scripted player (default: beside the test binaries)
#   VRN6_E2E_PLANNER the world planner (default: beside the test binaries)
# Once created, the game is laid out by tests/host/progs/worldplan.cpp:
# forts standing and one half built, temples, a laboratory and sites in
# free lands, a new mercenary band with nation 5's bid on it, two world
# enchantments and a scrying pool in force.
source "$(dirname "$0")/../progsandbox.bash"
turns=${VRN6_E2E_TURNS:-4}
player=${VRN6_E2E_PLAYER:-$(dirname "$prog")/tests/scriptplayer}
[ -x "$player" ] || { fail "no scripted player at $player"; exit 1; }
planner=${VRN6_E2E_PLANNER:-$(dirname "$prog")/tests/worldplan}
[ -x "$planner" ] || { fail "no world planner at $planner"; exit 1; }
export VRN6_LOCALMAPS="$work/maps" VRN6_SEAM=51
mkdir -p "$VRN6_LOCALMAPS"

humans=(5 7 13)
# Nation 7 asks for a password in its first order file and uses it after.
declare -A pass=([5]=- [7]=sesame [13]=-)
computers=(16 19)

# The table of hostile changes: hosting turn (counted from 1), nation,
# damage, and what the nation finds in its next turn ("merged": its orders
# were merged with the hostile fields emptied).
table=(
    "1 5 badorders merged"
    "1 13 cut Your 2h file containing all your orders was corrupted."
    "2 7 wrongpass Your 2h file had an incorrect password."
    "2 5 othergame Your 2h file was from another saved game."
    "3 13 badgifts merged"
    "3 7 badcrc Your 2h file containing all your orders was corrupted."
    "4 5 ninebytes Your 2h file was too short and could not be used."
    "4 13 stalekey Your 2h file was from an alternate universe."
    "5 7 flips Your 2h file containing all your orders was corrupted."
    "5 5 oldturn Your 2h file was too old."
    "6 13 none You had no 2h file."
    "6 7 badorders merged"
    "7 5 badgifts merged"
    "7 13 flips Your 2h file containing all your orders was corrupted."
    "8 7 cut Your 2h file containing all your orders was corrupted."
)
# The damage of nation $2 at turn $1 (empty: none).
damageof() {
    local row
    for row in "${table[@]}"; do
        read -r t n d _ <<<"$row"
        [ "$t" = "$1" ] && [ "$n" = "$2" ] && { echo "$d"; return; }
    done
}

VRN6_SAVE="$work/maps" run -T --nocrashbox --makemap fx --mapsize 1200 800 --mapprov 60 --nothread --quiet
[ "$code" -eq 0 ] || { fail "makemap: exit code $code: $err"; exit 1; }

# The designs of the human nations, written once and laid into every
# folder before the game is created.
mkdir -p "$work/designs"
for n in "${humans[@]}"; do
    VRN6_SAVE="$work/designs" "$player" design e2e "$n" >/dev/null 2>"$work/perr" ||
        { fail "design of nation $n: $(cat "$work/perr")"; exit 1; }
done

# The folders: name and the extra words of every host run there.
folders=(s1 s2 s3)
declare -A extra=([s1]="" [s2]="-d" [s3]="--nothread")

# Creates the game in save folder $1.
create() {
    mkdir -p "$1/e2e"
    cp "$work/designs/e2e/"*.2h "$1/e2e/"
    local ai=()
    for n in "${computers[@]}"; do ai+=(--normai "$n"); done
    VRN6_SAVE="$1" run -T --nocrashbox --newgame e2e --mapfile fx.map --era 1 "${ai[@]}" --comptrn --quiet
    [ "$code" -eq 0 ] || fail "newgame in $1: exit code $code: $err"
    VRN6_SAVE="$1" "$planner" e2e 5 >"$1.plan" 2>"$work/perr" || fail "worldplan in $1: $(cat "$work/perr")"
}

# The scripted players' orders for turn $2 in save folder $1.
giveorders() {
    local n d
    for n in "${humans[@]}"; do
        d=$(damageof "$2" "$n")
        VRN6_SAVE="$1" "$player" orders e2e "$n" "${pass[$n]}" $d >>"$work/orders.$(basename "$1")" 2>"$work/perr" ||
            fail "orders of nation $n, turn $2 in $1: $(cat "$work/perr")"
    done
}

# Hosts turn $2 in save folder $1 with the extra words after it; the log
# of the run is kept as $1.log.
hostturn() {
    local dir=$1 t=$2
    shift 2
    VRN6_SAVE="$dir" run -T --nocrashbox --statfile --statusdump --hostack --comptrn "$@" --host e2e
    printf '%s\n' "$log" >"$dir.log"
    [ "$code" -eq 0 ] || fail "turn $t in $dir: exit code $code: $err"
}

# The files of two game folders are the same, byte for byte.
same() {
    samefiles "$1/e2e" "$2/e2e" "$3"
}
samefiles() {
    local a=$1 b=$2 what=$3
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

# A step killed part-way: the step in folder $1 is killed by the stop seam
# as the horses' phase before the movement begins, with the world of the
# month half made in memory and nothing of it written yet.
killedstep() {
    local dir=$1
    mkdir -p "$dir/cwd"
    (cd "$dir/cwd" && VRN6_SAVE="$dir" VRN6_STOPAT=claimhorses exec "$prog" -T --nocrashbox --statfile \
        --statusdump --hostack --comptrn --host e2e >/dev/null 2>&1)
    local c=$?
    [ "$c" -eq 137 ] || fail "killed step: the step was not stopped at the horses' phase (exit code $c)"
}

# A step whose writer fails: the files it may write are limited to nine
# tenths of the size of the world file it starts from (more than the
# battles' own files need, less than the new world file), and the signal of
# a file grown too large is ignored, so the world file's write fails.
failedwriter() {
    local dir=$1 kb
    kb=$(( $(stat -c %s "$dir/e2e/ftherlnd") * 9 / 10240 ))
    mkdir -p "$dir/cwd"
    (cd "$dir/cwd" && ulimit -f "$kb" && trap '' XFSZ &&
        VRN6_SAVE="$dir" exec "$prog" -T --nocrashbox --statfile --statusdump --hostack --comptrn --host e2e \
        >/dev/null 2>"$dir/err")
    local c=$?
    [ "$c" -ne 0 ] || fail "failed writer: the step reported success"
    grep -q "the previous turn is kept" "$dir/err" || fail "failed writer: no word of the failure: $(tail -3 "$dir/err")"
}

# Turn $1 in a copy of folder s1, stopped part-way by $2 (killedstep or
# failedwriter): the previous turn's files stay whole, and hosting the turn
# again gives the files of the step that was not stopped (compared once s1
# has hosted it).
stopped() {
    local t=$1 how=$2 k=$work/k
    rm -rf "$k"
    mkdir -p "$k"
    cp -r "$work/s1/e2e" "$k/e2e"
    cp -r "$work/s1/e2e" "$k/before"
    "$how" "$k"
    # A step that started took away the markers of the step before (one
    # that failed writes its own): the game's own files are what stays.
    rm -f "$k/before/hostack" "$k/before/hostfin" "$k/e2e/hostack" "$k/e2e/hostfin"
    samefiles "$k/before" "$k/e2e" "turn $t, $how: the previous turn"
    hostturn "$k" "$t"
}

# After hosting turn $1 in folder s1: what each human nation was told and
# whether it played; nobody charged for wealth. The order check's log lines
# are read from the run with -d (only it logs them).
checkturn() {
    local t=$1 dir=$work/s1 dlog=$work/s2.log k=0 n d row want said played
    local stats
    stats=$(grep -E " (played|didn't play) this turn$" "$dir/e2e/stats.txt")
    for n in "${humans[@]}"; do
        k=$((k + 1))
        played=$(sed -n "${k}p" <<<"$stats")
        d=$(damageof "$t" "$n")
        said=$(VRN6_SAVE="$dir" "$player" messages e2e "$n")
        if [ -z "$d" ] || [ "$d" = badorders ] || [ "$d" = badgifts ]; then
            grep -q " played this turn$" <<<"$played" || fail "turn $t: nation $n ($d) did not play: $played"
            grep -q "Stale Turn\|Corrupted 2h file" <<<"$said" && fail "turn $t: nation $n ($d) was refused: $(grep 'Stale\|Corrupted' <<<"$said")"
        else
            grep -q " didn't play this turn$" <<<"$played" || fail "turn $t: nation $n ($d) played: $played"
            for row in "${table[@]}"; do
                read -r rt rn _ want <<<"$row"
                [ "$rt" = "$t" ] && [ "$rn" = "$n" ] && break
            done
            grep -qF "$want" <<<"$said" || fail "turn $t: nation $n ($d) was not told \"$want\": $(head -c 600 <<<"$said")"
        fi
        case "$d" in
        badorders) grep -q "order check: nation $n commander .* order 250: bad" "$dlog" ||
            fail "turn $t: nation $n: no log line for its order 250: $(grep 'order check' "$dlog" | head -5)" ;;
        badgifts) [ "$(grep -c "order check: nation $n message .* emptied" "$dlog")" -ge 3 ] ||
            fail "turn $t: nation $n: the three bad gifts were not emptied: $(grep 'order check' "$dlog" | head -5)" ;;
        esac
        grep -F "unexplainable increase of wealth" <<<"$said" | while read -r line; do
            echo "FAIL: turn $t: wealth check: $line"
        done | grep -q . && fail "turn $t: the wealth check charged a nation"
    done
}

for d in "${folders[@]}"; do create "$work/$d"; done
for d in "${folders[@]:1}"; do same "$work/s1" "$work/$d" "new game, $d"; done
# The plan laid out every kind of thing.
sed 's/^/  plan: /' "$work/s1.plan"
for what in "^fort 1 in" "^fort 2 in" "^fort 1 begun in" "^temple in" "^laboratory in" "^site " "^band .* by 5$" \
    "^enchantment 30 on -1" "^enchantment 19 on -1" "^enchantment 36 on [0-9]"; do
    grep -q "$what" "$work/s1.plan" || fail "the plan lacks $what: $(cat "$work/s1.plan")"
done
for t in $(seq 1 "$turns"); do
    # The folders hold the same turn files, so the players' order files
    # written in the first serve them all.
    giveorders "$work/s1" "$t"
    for d in "${folders[@]:1}"; do
        rm -f "$work/$d/e2e/"*.2h
        cp "$work/s1/e2e/"*.2h "$work/$d/e2e/" 2>/dev/null
    done
    case "$t" in
    2) stopped "$t" killedstep ;;
    3) stopped "$t" failedwriter ;;
    esac
    for d in "${folders[@]}"; do
        # shellcheck disable=SC2086
        hostturn "$work/$d" "$t" ${extra[$d]}
    done
    for d in "${folders[@]:1}"; do same "$work/s1" "$work/$d" "turn $t, ${extra[$d]:-again}"; done
    [ -d "$work/k" ] && { same "$work/s1" "$work/k" "turn $t, hosted again after the stop"; rm -rf "$work/k"; }
    checkturn "$t"
    if [ "$t" = 1 ]; then
        VRN6_SAVE="$work/s1" "$player" messages e2e 5 | grep -q "have been bought and will fight for our cause" ||
            fail "turn 1: nation 5 did not get the band it bid on"
    fi
    [ "$fails" -eq 0 ] || break
done
sed 's/^/  /' "$work/orders.s1"

# The game ends at the turn reached: endstats.txt, and nothing hosted.
ends=()
for d in "${folders[@]}"; do
    VRN6_SAVE="$work/$d" run -T --nocrashbox --endturn 1 --host e2e
    ends+=("$code")
done
[ "$(printf '%s\n' "${ends[@]}" | sort -u | wc -l)" -eq 1 ] || fail "--endturn: exit codes differ: ${ends[*]}"
for d in "${folders[@]:1}"; do same "$work/s1" "$work/$d" "--endturn, $d"; done

g="$work/s1/e2e"
[ -s "$g/ftherlnd" ] || fail "no world file: $(ls "$g")"
[ -s "$g/stats.txt" ] || fail "no stats.txt: $(ls "$g")"
[ -s "$g/statusdump.txt" ] || fail "no statusdump.txt: $(ls "$g")"
ls "$g"/*.trn >/dev/null 2>&1 || fail "no turn files: $(ls "$g")"
[ -s "$g/endstats.txt" ] || fail "no endstats.txt after --endturn: $(ls "$g")"
ls "$g" | grep -q '\.tmp' && fail "a temporary file was left: $(ls "$g")"
exit $((fails > 0))
