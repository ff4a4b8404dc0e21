#!/bin/bash
# The committed placeholder rows are exactly what a fresh run of
# scripts/gendata writes from the committed data files: nobody added or
# removed rows without re-running it.
# Usage: gendata.sh PROGRAM (the program is not needed)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$root"/data/game/*.txt "$work/"
rm -f "$work"/90_placeholders_*
bash "$root/scripts/gendata" "$work" || { echo "FAIL: scripts/gendata failed"; exit 1; }
fails=0
for f in "$root"/data/game/90_placeholders_* "$work"/90_placeholders_*; do
    name=$(basename "$f")
    if ! cmp -s "$root/data/game/$name" "$work/$name"; then
        echo "FAIL: $name differs from a fresh scripts/gendata run"
        diff "$root/data/game/$name" "$work/$name" | head -5
        fails=$((fails + 1))
    fi
done
# A row authored in a data file is never written again as a placeholder.
printf '#newweapon 5\n#name "Test Blade"\n#end\n' >"$work/10_fixture.txt"
bash "$root/scripts/gendata" "$work"
grep -q '^#newweapon 5$' "$work/90_placeholders_weapons.txt" && { echo "FAIL: authored weapon 5 got a placeholder"; fails=$((fails + 1)); }
grep -q '^#newweapon 6$' "$work/90_placeholders_weapons.txt" || { echo "FAIL: weapon 6 lacks its placeholder"; fails=$((fails + 1)); }
[ "$fails" = 0 ] && echo "gendata: placeholders up to date"
exit "$fails"
