#!/bin/bash
# The built program reads the game data before anything else and starts
# with it: the start ends with exit code 0, a mod finds the data rows by
# name, and a mod that uses the data-only fort commands is run like any
# other mod (the commands mean nothing to it) without stopping the start.
# Usage: startdata.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
mkdir -p "$work/mods/data"
export VRN6_MODS="$work/mods"


run -T -d --lobbyserver --nocrashbox
[ "$code" = 0 ] || fail "plain start: exit code $code ($err)"

# Rows picked by name are found: the data was read before the mods ran (a
# name no row has stops the start).
cat >"$work/mods/data/byname.zqm" <<'MOD'
#modname "By Name"
#selectweapon "Head Butt"
#dmg 1
#end
#selectarmor "Chain Mail"
#prot 13
#end
#selectmonster "Bishop Fish"
#hp 20
#end
MOD
run -T -d --lobbyserver --nocrashbox --enablemod data/byname.zqm
[ "$code" = 0 ] || fail "by-name mod: exit code $code ($err)"
grep -qF " Loading aitemplates byname.zqm" <<<"$log" || fail "by-name mod: the mod did not run"

cat >"$work/mods/data/forts.zqm" <<'MOD'
#modname "Fort Mod"
#newfort 1
#name "Mod Fort"
#cost 1
#end
#blessdescr 3 "A mod's words."
MOD
run -T -d --lobbyserver --nocrashbox --enablemod data/forts.zqm
[ "$code" = 0 ] || fail "fort mod: exit code $code ($err)"
grep -qF " Loading aitemplates forts.zqm" <<<"$log" || fail "fort mod: the mod did not run"

# The same start fails with a name the data lacks, so the checks above mean
# something.
sed -i 's/Bishop Fish/No Such Creature/' "$work/mods/data/byname.zqm"
run -T -d --lobbyserver --nocrashbox --enablemod data/byname.zqm
[ "$code" = 1 ] || fail "unknown name: exit code $code"
exit "$fails"
