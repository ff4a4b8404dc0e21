#!/usr/bin/env bash
# The program started from an empty folder, with no data folder named,
# finds the data folder the build made beside it: its sprite files are the
# sign of a data folder.
set -u
dir=$(cd "$(dirname "$1")" && pwd)
prog=$dir/$(basename "$1")
data=$dir/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
for f in monster.trs flag.trs; do
    if [ "$(head -c 3 "$data/$f" 2>/dev/null)" != "TCS" ]; then
        echo "FAIL: $data/$f is not a sprite file"
        fails=$((fails + 1))
    fi
done
# Text-only mode without a batch road logs its folders and then refuses.
(cd "$work" && env -u VRN6_DATA HOME="$work" timeout 60 "$prog" -T -d --nocrashbox >out.txt 2>&1)
if ! grep -qF "datapath='$data'" "$work/log.txt" "$work/out.txt" 2>/dev/null; then
    echo "FAIL: the program did not take $data as its data folder"
    grep -h "datapath" "$work/log.txt" "$work/out.txt" 2>/dev/null
    fails=$((fails + 1))
fi
[ $fails = 0 ] && echo "the build's data folder is found"
exit $fails
