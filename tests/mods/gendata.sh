#!/bin/bash
# The committed placeholder rows are exactly what a fresh run of
# scripts/gendata writes from the committed data files, and the core tables
# what scripts/gencore writes from scripts/core/: nobody changed rows
# without re-running them. No row number is authored by two data files.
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
# A row authored in a data file is never written again as a placeholder,
# and the placeholders around it stay.
first=$(awk '$1 == "#newweapon" { print $2; exit }' "$root/data/game/90_placeholders_weapons.txt")
second=$(awk '$1 == "#newweapon" { n++ } n == 2 { print $2; exit }' "$root/data/game/90_placeholders_weapons.txt")
printf '#newweapon %d\n#name "Test Blade"\n#end\n' "$first" >"$work/10_fixture.txt"
bash "$root/scripts/gendata" "$work"
grep -q "^#newweapon $first\$" "$work/90_placeholders_weapons.txt" && { echo "FAIL: authored weapon $first got a placeholder"; fails=$((fails + 1)); }
grep -q "^#newweapon $second\$" "$work/90_placeholders_weapons.txt" || { echo "FAIL: weapon $second lacks its placeholder"; fails=$((fails + 1)); }
# No row is authored twice: a later data file would silently win.
for c in newmonster newweapon newarmor newfort; do
    twice=$(cat "$root"/data/game/[0-8]*.txt | grep "^#$c [0-9]" | sort | uniq -d | head -5 | tr '\n' ' ')
    [ -z "$twice" ] || { echo "FAIL: rows authored twice: $twice"; fails=$((fails + 1)); }
done

# The weapons, armours and core monster rows are what scripts/gencore
# writes from its tables.
mkdir -p "$work/core"
bash "$root/scripts/gencore" "$work/core" || { echo "FAIL: scripts/gencore failed"; exit 1; }
for name in 10_weapons.txt 11_armors.txt 20_monsters_core.txt; do
    cmp -s "$root/data/game/$name" "$work/core/$name" || { echo "FAIL: $name differs from a fresh scripts/gencore run"; fails=$((fails + 1)); }
done
[ "$fails" = 0 ] && echo "gendata: placeholders up to date"
exit "$fails"
