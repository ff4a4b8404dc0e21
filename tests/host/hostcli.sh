#!/bin/bash
# Hosting from the command line without a game to host: a name that could
# leave the save folder is refused before any path is made from it, a game
# without a world file ends with "no fatherland file found"; both exit 1
# and create nothing in the save folder.
source "$(dirname "$0")/../progsandbox.bash"
export VRN6_SAVE="$work/save"
mkdir -p "$VRN6_SAVE"

for bad in "../escape" "a/b" ".."; do
    run -T --nocrashbox --host "$bad"
    [ "$code" -eq 1 ] || fail "'$bad': exit code $code, expected 1"
    grep -qF "game name" <<<"$err" || fail "'$bad': stderr lacks the refusal: $err"
done
run -T --nocrashbox --host nosuchgame
[ "$code" -eq 1 ] || fail "missing world: exit code $code, expected 1"
grep -qF "no fatherland file found" <<<"$err" || fail "missing world: stderr: $err"
[ -z "$(ls -A "$VRN6_SAVE")" ] || fail "save folder not empty: $(ls -A "$VRN6_SAVE")"
[ ! -e "$work/escape" ] || fail "a folder was made outside the save folder"
exit $((fails > 0))
