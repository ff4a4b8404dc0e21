#!/bin/bash
# The start-up of the built program without a window: the text-only check,
# the banner only with -d, the status query's missing address and port, the
# hand-over with the final settings, the settings file's version gate, and
# that no temporary folder is left behind by any early or batch end.
# Usage: startup.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
conf="$HOME/.varnholde6"

# After every run: no temporary folder may be left behind.
afterrun() {
    if [ -n "$(ls -A "$work/tmp")" ]; then
        fail "$*: left a temporary folder: $(ls -A "$work/tmp")"
        rm -rf "${work:?}/tmp/"*
    fi
}

expect() {  # WHAT WANT-CODE WANT-STDERR-SUBSTRING
    [ "$code" = "$2" ] || fail "$1: exit code $code, wanted $2 (stderr: $err)"
    case "$err" in *"$3"*) ;; *) fail "$1: stderr '$err' lacks '$3'" ;; esac
}

haslog() {  # WHAT LINE: the log holds the line exactly
    grep -qxF -- "$2" <<<"$log" || fail "$1: log lacks '$2'"
}

# In the log, each line comes after the one before it.
inorder() {  # WHAT LINE...
    local what=$1 prev=0 n
    shift
    for line in "$@"; do
        n=$(grep -nF -- "$line" <<<"$log" | head -n1 | cut -d: -f1)
        if [ -z "$n" ] || [ "$n" -le "$prev" ]; then fail "$what: '$line' missing or out of order"; return; fi
        prev=$n
    done
}

textmsg="Text only mode can only be used with --tcpserver, --tcpquery, --makemap, --newgame or --host"

# -T alone has no road that works without a window.
run -T --nocrashbox
expect "-T alone" 1 "$textmsg"
[ -z "$log" ] || fail "-T alone: logged at debug level 0"

# The arena battle test is a window road: -T refuses it before any battle.
run -T --vcrtest --vcrseed=5 --nocrashbox
expect "-T --vcrtest" 1 "$textmsg"
case "$out" in *"resolving real battle"*) fail "-T --vcrtest: the arena ran" ;; esac

# -T with a game to host passes the check; at debug level 0 nothing of the
# start is logged.
run -T --host fjord --nocrashbox
case "$err" in *"$textmsg"*) fail "-T --host refused as text-only" ;; esac
case "$log" in *"VARNHOLDE 6"*) fail "-T --host: banner logged without -d" ;; esac

# With -d the banner, the system line, the folders and the hand-over with
# the final settings reach the log, in that order.
run -T -d --host fjord --nocrashbox --gfxlevel 3
haslog "banner" "----- VARNHOLDE 6 -------"
haslog "version" "Version version 6.05 (605), dbglevel 1, pc_endian"
haslog "sound" "-- no sound --"
grep -q "^SetGraphicsQuality level 3," <<<"$log" || fail "detail: --gfxlevel 3 not applied"
haslog "hand-over" "start: game 'fjord', textonly 1, sound 0, host 1, verify 0, newgame 0, makemap '', net 0"
inorder "start-up order" "----- VARNHOLDE 6 -------" "OS version: " "datapath='" "temppath='$work/tmp/vrn6_" \
    "-- no sound --" "date: " "SetGraphicsQuality" "-- general_init --" "start: game"
case "$log" in *"opengl_init"* | *"sound_init"*) fail "text-only run opened a window or sound" ;; esac

# Every start checks the built-in tables before any mode runs; --nobugcheck
# skips the check.
haslog "data-table check" "Data tables checked: every row in place and in range"
inorder "check before mods, window and mode" "temppath=" "Data tables checked" "-- no sound --" "-- general_init --" "start: game"
run -T -d --host fjord --nocrashbox --nobugcheck
haslog "--nobugcheck" "Data-table check skipped (--nobugcheck)"
case "$log" in *"Data tables checked"*) fail "--nobugcheck still checked the tables" ;; esac

# The status query needs an address and a port; both are asked for after
# the detail level is set, without a window or sound.
run --tcpquery -d --nocrashbox
expect "--tcpquery" 1 "no --ipadr set"
inorder "--tcpquery order" "-- no sound --" "SetGraphicsQuality" "-- general_init --"
case "$log" in *"opengl_init"*) fail "--tcpquery opened a window" ;; esac
run --tcpquery --ipadr 127.0.0.1 --nocrashbox
expect "--tcpquery without port" 1 "no --port set"

# The lobby server returns at once: the start ends in order.
run -T --lobbyserver
expect "--lobbyserver" 0 ""

# The developer simulations run nothing in this build and end in order.
run -T --simulation
expect "--simulation" 0 ""
run -T --simbatspells
expect "--simbatspells" 0 ""

# The log is kept from run to run on this system: a second start appends.
rm -f log.txt
"$prog" -T -d --lobbyserver >/dev/null 2>&1
"$prog" -T -d --lobbyserver >/dev/null 2>&1
[ "$(grep -c -- '----- VARNHOLDE 6 -------' log.txt 2>/dev/null)" = 2 ] || fail "second start did not append to the log"
rm -f log.txt
[ -z "$(ls -A "$work/tmp")" ] || fail "--lobbyserver left a temporary folder"

# Nothing is left behind by the command line's own ends, the listings, the
# table check or a batch run (run checks the temporary root every time).
for words in "--help" "--version" "--bogus" "--listnations" "--listevents" "--listbless" "--check" \
    "-T --host fjord --nocrashbox" "--tcpquery --nocrashbox"; do
    # shellcheck disable=SC2086
    run $words
done

# --check says what it checked, and claims no check it did not run.
run --check
expect "--check" 0 ""
case "$out" in "Event check: "*" built-in events, none fires too often.") ;; *) fail "--check printed '$out'" ;; esac
run --nobugcheck --check
expect "--nobugcheck --check" 0 ""
[ "$out" = "Nothing checked: --nobugcheck skips the event check." ] || fail "--nobugcheck --check printed '$out'"

# A settings file older than version 260 is deleted unread at the next start.
mkdir -p "$conf"
printf '\x03\x01\x00\x00\x00\x00\x00\x00' >"$conf/vrn6config"
run -T --lobbyserver
[ -e "$conf/vrn6config" ] && fail "settings file of version 259 kept"

if [ "$fails" -ne 0 ]; then echo "$fails failure(s)"; exit 1; fi
exit 0
