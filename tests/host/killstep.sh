#!/bin/bash
# The host step killed at many moments: at each named point of the commit
# (before its record, before every rename, after the last) through the
# VRN6_STOPAT seam, and after random delays from outside. After every kill
# the game's folder holds a whole turn:
#  - no commit record: the files of the previous turn (what the step had
#    only begun under temporary names aside), and hosting again gives the
#    files of the step that was not stopped;
#  - a commit record: the next reader of the folder (the order check,
#    --verify) completes it, and the folder then holds the files of the step
#    that was not stopped.
# The seam is fixed, so an uninterrupted step gives the same bytes each time.
source "$(dirname "$0")/../progsandbox.bash"
player=${VRN6_E2E_PLAYER:-$(dirname "$prog")/tests/scriptplayer}
[ -x "$player" ] || { fail "no scripted player at $player"; exit 1; }
export VRN6_LOCALMAPS="$work/maps" VRN6_SEAM=51
mkdir -p "$VRN6_LOCALMAPS" "$work/designs"

VRN6_SAVE="$work/maps" run -T --nocrashbox --makemap kx --mapsize 800 600 --mapprov 24 --nothread --quiet
[ "$code" -eq 0 ] || { fail "makemap: exit code $code: $err"; exit 1; }
for n in 5 7; do
    VRN6_SAVE="$work/designs" "$player" design kx "$n" >/dev/null 2>"$work/perr" ||
        { fail "design $n: $(cat "$work/perr")"; exit 1; }
done
base=$work/base
mkdir -p "$base/kx"
cp "$work/designs/kx/"*.2h "$base/kx/"
VRN6_SAVE="$base" run -T --nocrashbox --newgame kx --mapfile kx.map --era 1 --normai 16 --comptrn --quiet
[ "$code" -eq 0 ] || { fail "newgame: exit code $code: $err"; exit 1; }
for n in 5 7; do
    VRN6_SAVE="$base" "$player" orders kx "$n" - >/dev/null 2>"$work/perr" || fail "orders $n: $(cat "$work/perr")"
done

# The game's files as a list of names and checksums; the unused files of a
# step stopped before its commit (*.tmp) and the order check's reports are
# no part of a turn.
turnfiles() {
    (cd "$1/kx" && find . -type f ! -name '*.tmp' ! -name '*.chk' | sort | xargs sha256sum)
}
copybase() { rm -rf "$1" && mkdir -p "$1" && cp -r "$base/kx" "$1/kx"; }
host() { VRN6_SAVE="$1" "$prog" -T --nocrashbox --host kx >"$work/out" 2>"$work/err"; }

# The step not stopped, and the number of files its commit puts in place.
copybase "$work/ref"
host "$work/ref" || { fail "the uninterrupted step: $(tail -3 "$work/err")"; exit 1; }
ref=$(turnfiles "$work/ref")
old=$(turnfiles "$base")
[ "$ref" != "$old" ] || { fail "the step changed nothing"; exit 1; }
renames=$(cd "$work/ref/kx" && ls ftherlnd ./*.trn | wc -l)

# The folder after a kill: a whole turn, and the files of the uninterrupted
# step once completed or hosted again.
judge() {
    local what=$1 dir=$2
    if [ -e "$dir/kx/turn.commit" ]; then
        VRN6_SAVE="$dir" "$prog" -T --nocrashbox --verify kx >"$work/out" 2>"$work/err" ||
            fail "$what: the reader refused the folder: $(tail -3 "$work/err")"
        [ ! -e "$dir/kx/turn.commit" ] || fail "$what: the commit record is left"
        [ "$(turnfiles "$dir")" = "$ref" ] || fail "$what: the completed commit is not the uninterrupted step"
        echo "$what: completed by the next reader"
    elif [ "$(turnfiles "$dir")" = "$ref" ]; then
        echo "$what: the step had finished"
    else
        [ "$(turnfiles "$dir")" = "$old" ] || fail "$what: neither the old turn nor the new one: $(diff <(echo "$old") <(turnfiles "$dir") | head -6)"
        host "$dir" || fail "$what: hosting again: $(tail -3 "$work/err")"
        [ "$(turnfiles "$dir")" = "$ref" ] || fail "$what: hosting again did not give the uninterrupted step"
        echo "$what: the old turn, hosted again"
    fi
}

points=(commit-record)
for i in $(seq 0 $((renames - 1))); do points+=("commit-rename-$i"); done
points+=(commit-done)
for p in "${points[@]}"; do
    copybase "$work/k"
    VRN6_STOPAT=$p VRN6_SAVE="$work/k" "$prog" -T --nocrashbox --host kx >/dev/null 2>&1
    c=$?
    [ "$c" -eq 137 ] || fail "$p: the step was not stopped there (exit code $c)"
    judge "$p" "$work/k"
done

# Kills from outside after random delays over the length of a whole step.
start=$(date +%s%N)
copybase "$work/t"
host "$work/t"
steptime=$(( ($(date +%s%N) - start) / 1000000 ))
RANDOM=51
for i in $(seq 1 8); do
    copybase "$work/k"
    delay=$(( RANDOM % (steptime + 1) ))
    VRN6_SAVE="$work/k" "$prog" -T --nocrashbox --host kx >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    judge "random kill after $delay ms" "$work/k"
done
exit $((fails > 0))
