#!/usr/bin/env bash
# The sprite-file writer beside the program: pictures in, a sprite file the
# program reads out; bad input refused with a message and exit code 1.
set -u
dir=$(cd "$(dirname "$1")" && pwd)
mktrs=$dir/mktrs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
# A 2 x 1 raw 24-bit tga: a red and a blue pixel.
printf '\0\0\2\0\0\0\0\0\0\0\0\0\2\0\1\0\30\0\0\0\377\377\0\0' >"$work/two.tga"
"$mktrs" -v 3 -p raw "$work/out.trs" "$work/two.tga" @second "$work/two.tga" || fail "mktrs refused good pictures"
head=$(od -An -tx1 -N8 "$work/out.trs" | tr -d ' \n')
[ "$head" = "5443530000020003" ] || fail "header $head is not TCS, two sprites, version 3"
grep -q "second" "$work/out.trs" || fail "the label is not in the file"
# Entry 0 at 12: width 2, height 1.
entry=$(od -An -tx1 -j12 -N2 "$work/out.trs" | tr -d ' \n')
[ "$entry" = "0201" ] || fail "first entry's size $entry is not 2 x 1"
if "$mktrs" "$work/bad.trs" "$work/none.tga" 2>"$work/err"; then fail "a missing picture was taken"; fi
grep -q "none.tga" "$work/err" || fail "the refusal does not name the picture"
if "$mktrs" -v 9 "$work/bad.trs" "$work/two.tga" 2>/dev/null; then fail "version 9 was taken"; fi
"$mktrs" --placeholders "$work" || fail "placeholders not written"
[ -s "$work/monster.trs" ] && [ -s "$work/flag.trs" ] || fail "placeholder files missing"
[ $fails = 0 ] && echo "mktrs writes sprite files"
exit $fails
