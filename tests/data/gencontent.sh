#!/usr/bin/env bash
# The generated data files are what scripts/gencontent makes of the tables
# now: a table changed without running it (or a file edited by hand) fails.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/scripts/gencontent" "$work" || { echo "FAIL: scripts/gencontent failed"; exit 1; }
fails=0
for f in "$work"/*; do
    name=$(basename "$f")
    if ! cmp -s "$f" "$root/data/game/$name"; then
        echo "FAIL: data/game/$name differs from a fresh run of scripts/gencontent"
        fails=$((fails + 1))
    fi
done
[ "$(ls "$work" | wc -l)" -ge 5 ] || { echo "FAIL: too few files generated"; fails=$((fails + 1)); }
[ $fails = 0 ] && echo "generated data is current"
exit $fails
