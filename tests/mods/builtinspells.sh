#!/bin/bash
# The built-in spell text is what scripts/genspells writes from the spell
# list: a fresh run gives the committed data/game/60_spells.txt byte for
# byte, and an unknown flag name in the list stops the generator.
# Usage: builtinspells.sh PROGRAM (the program is not needed)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

bash "$root/scripts/genspells" "$work/60_spells.txt" || fail "genspells failed"
cmp -s "$work/60_spells.txt" "$root/data/game/60_spells.txt" ||
    fail "data/game/60_spells.txt differs from a fresh run of scripts/genspells"

# A broken list is refused and leaves no output behind.
mkdir -p "$work/tree/scripts" "$work/tree/data/game"
cp "$root/scripts/genspells" "$work/tree/scripts/"
printf '900|Bad|2|0|0|1|-1|0|5|2|5|0|10|1|0|F+NOSUCH||x\n' > "$work/tree/scripts/spells.tab"
if bash "$work/tree/scripts/genspells" "$work/tree/out.txt" 2>"$work/err"; then
    fail "an unknown flag was accepted"
fi
grep -q "unknown flag NOSUCH in row 900" "$work/err" || fail "no message for the unknown flag: $(cat "$work/err")"
ls "$work/tree" | grep -q "^out" && fail "a refused list left an output file"

[ $fails = 0 ] && echo "builtinspells: all passed"
exit $((fails > 0))
