#!/usr/bin/env bash
# The picture generator beside the program: two runs give the same sprite
# files and contact sheets byte for byte, it reports its time, and the
# sprite files together stay small.
set -u
dir=$(cd "$(dirname "$1")" && pwd)
mkart=$dir/mkart
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
"$mkart" "$work/a" "$work/as" >"$work/out1" || fail "the first run failed"
"$mkart" "$work/b" "$work/bs" >"$work/out2" || fail "the second run failed"
grep -Eq '^mkart: [0-9]+ sprite files, [0-9]+ sprites, [0-9.]+ MB in [0-9.]+ s$' "$work/out1" ||
    fail "no timing line: $(cat "$work/out1")"
cat "$work/out1"
for f in "$work"/a/*.trs; do
    cmp -s "$f" "$work/b/$(basename "$f")" || fail "$(basename "$f") differs between two runs"
done
for f in "$work"/as/*.png; do
    cmp -s "$f" "$work/bs/$(basename "$f")" || fail "sheet $(basename "$f") differs between two runs"
done
[ "$(ls "$work"/a/*.trs | wc -l)" = 33 ] || fail "$(ls "$work"/a/*.trs | wc -l) sprite files, wanted 33"
size=$(cat "$work"/a/*.trs | wc -c)
[ "$size" -lt 52428800 ] || fail "the sprite files take $size bytes, more than 50 MB"
if "$mkart" "$work/a" 2>"$work/err"; then fail "one argument was taken"; fi
grep -q usage "$work/err" || fail "no usage line for bad arguments"
[ $fails = 0 ] && echo "mkart draws the same files every time"
exit $fails
