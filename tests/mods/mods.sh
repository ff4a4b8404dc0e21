#!/bin/bash
# Mods through the built program: --enablemod runs the fixture mod at start,
# --nomods runs none, a broken mod ends the start with exit code 1 and a
# message naming the mod and the command, and leaves the saved files alone.
# Usage: mods.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
here=$(cd "$(dirname "$0")" && pwd)
export VRN6_MODS="$here/../fixtures/mods"

haslog() { grep -qF -- "$2" <<<"$log" || fail "$1: log lacks '$2'"; }
lacklog() { grep -qF -- "$2" <<<"$log" && fail "$1: log has '$2'"; }

# The enabled fixture runs through all fifteen parsers at start.
run -T -d --lobbyserver --nocrashbox --enablemod good/good.zqm
[ "$code" = 0 ] || fail "--enablemod good: exit code $code ($err)"
haslog "--enablemod good" "Executing all mods (hem 0)"
haslog "--enablemod good" " Loading sounds good.zqm"
haslog "--enablemod good" " Loading general good.zqm"
haslog "--enablemod good" " Loading aitemplates good.zqm"

# The start-up check sees the tables as shipped: a mod that moves a row the
# check finds by number still starts.
run -T -d --lobbyserver --nocrashbox --enablemod moved/moved.zqm
[ "$code" = 0 ] || fail "--enablemod moved: exit code $code ($err)"
haslog "--enablemod moved" "Data tables checked"
haslog "--enablemod moved" " Loading spells moved.zqm"

# --nomods: no list, nothing enabled, nothing executed.
run -T -d --lobbyserver --nocrashbox --enablemod good/good.zqm --nomods
[ "$code" = 0 ] || fail "--nomods: exit code $code ($err)"
haslog "--nomods" "GetModInfo (nomods)"
lacklog "--nomods" "Loading sounds"

# A mod outside the mods folder is never enabled.
run -T -d --lobbyserver --nocrashbox --enablemod ../mods/good/good.zqm
case "$out" in *"Can't find mod: ../mods/good/good.zqm"*) ;; *) fail "outside path: '$out'" ;; esac
lacklog "outside path" "Loading sounds"

# A broken mod ends the start: exit code 1, the mod and the command named,
# and the saved files as they were.
run -T --lobbyserver --nocrashbox
before=$(cd "$HOME" && find . -type f -exec md5sum {} + | sort)
run -T --lobbyserver --nocrashbox --enablemod broken/broken.zqm
[ "$code" = 1 ] || fail "broken mod: exit code $code"
case "$err" in *"Mod broken/broken.zqm, line 2: bad selectsound [300]"*) ;; *) fail "broken mod: stderr '$err'" ;; esac
after=$(cd "$HOME" && find . -type f -exec md5sum {} + | sort)
[ "$before" = "$after" ] || fail "broken mod: saved files changed"
[ -z "$(ls -A "$work/tmp")" ] || fail "broken mod: left a temporary folder"

if [ "$fails" -ne 0 ]; then echo "$fails failure(s)"; exit 1; fi
exit 0
