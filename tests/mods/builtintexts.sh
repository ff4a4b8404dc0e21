#!/bin/bash
# The built-in spell and event texts are what scripts/genspells and
# scripts/genevents write from their lists: a fresh run gives the committed
# files byte for byte, and a broken list stops the generator without
# leaving any output behind.
# Usage: builtintexts.sh PROGRAM (the program is not needed)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

for g in spells events; do
    file=$(basename "$root"/data/game/*_"$g".txt)
    bash "$root/scripts/gen$g" "$work/$file" || fail "gen$g failed"
    cmp -s "$work/$file" "$root/data/game/$file" || fail "data/game/$file differs from a fresh run of scripts/gen$g"
done

# Broken lists are refused with a message, and leave no output behind.
refused() { # generator, list line, message
    rm -rf "$work/tree"
    mkdir -p "$work/tree/scripts"
    cp "$root/scripts/gen$1" "$work/tree/scripts/"
    printf '%s\n' "$2" > "$work/tree/scripts/$1.tab"
    if bash "$work/tree/scripts/gen$1" "$work/tree/out.txt" 2>"$work/err"; then
        fail "gen$1 accepted: $2"
    fi
    grep -qF "$3" "$work/err" || fail "gen$1: no '$3' for: $2 (got: $(cat "$work/err"))"
    ls "$work/tree" | grep -q "^out" && fail "gen$1 left an output file for: $2"
}
refused spells '900|Bad|2|0|0|1|-1|0|5|2|5|0|10|1|0|F+NOSUCH||x' "unknown flag NOSUCH in row 900"
refused events '3285|-9|Past the last row' "bad row 3285"
refused events $'7|-9|Once\n7|-9|Twice' "row 7 twice"

[ $fails = 0 ] && echo "builtintexts: all passed"
exit $((fails > 0))
