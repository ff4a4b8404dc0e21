#!/bin/bash
# Text-only mode: a message the rules show reaches standard output as a line
# of text, through the message box door, with no window; the string prompt
# reads the first word of a line from standard input, at most 999
# characters of a long one, cut to its field.
# Usage: textonly.sh PROGRAM
set -u
source "$(dirname "$0")/../progsandbox.bash"
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save"
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE"

run -T --nocrashbox --makemap fx --mapsize 1200 800 --mapprov 40 --nothread --quiet
[ "$code" -eq 0 ] || fail "makemap: exit code $code: $err"

run -T --nocrashbox --newgame g --mapfile fx.map --era 1 --normai 5 --quiet
[ "$code" -eq 0 ] || fail "newgame: exit code $code: $err"

# --verify without a game name asks for one on standard input; the word
# read names the game whose world file gets its report.
report="$VRN6_SAVE/g/ftherlnd.chk"
# verifyasked WHAT INPUT GAME: the answer INPUT (a line, or "EOF" for no
# input at all) names GAME.
verifyasked() {
    local what=$1 input=$2 game=$3
    rm -f "$report"
    if [ "$input" = EOF ]; then
        run -d --nocrashbox --verify </dev/null
    else
        run -d --nocrashbox --verify < <(printf '%s\n' "$input")
    fi
    [ "$code" -eq 0 ] || fail "verify, $what: exit code $code: $err"
    grep -qF "Enter Game Name: " <<<"$out" || fail "verify, $what: no prompt on stdout: $out"
    grep -qxF "verify: game '$game'" <<<"$log" || fail "verify, $what: the log does not name '$game'"
    if [ "$game" = g ]; then
        grep -qx "Fatherland file" "$report" 2>/dev/null || fail "verify, $what: no report of the world file"
    else
        [ ! -e "$report" ] || fail "verify, $what: a report of game g"
    fi
}
long=$(printf 'a%.0s' $(seq 5000))
blanks=$(printf ' %.0s' $(seq 4998))
verifyasked "the first word of the line" "  g and more words" g
verifyasked "a 5000-character line with a short first word" "g$blanks!" g
verifyasked "one word of 5000 characters, cut to the 32 of the field" "$long" "${long:0:32}"
verifyasked "an empty line" "" ""
verifyasked "no input at all" EOF ""
run -d --nocrashbox --verify g </dev/null
[ "$code" -eq 0 ] && [ -s "$report" ] || fail "verify g: exit code $code, report missing"
grep -qF "Enter Game Name" <<<"$out" && fail "verify g: asked for the name the command line gave"

# A map made for a later version of the game: the map reader tells the
# player so.
echo "#vrnversion 99999999" >>"$VRN6_LOCALMAPS/fx/fx.map"
run -T --nocrashbox --newgame g2 --mapfile fx.map --era 1 --normai 5 --quiet
grep -qxF "This scenario requires a newer version of Varnholde." <<<"$out" ||
    fail "newer map: stdout lacks the message line (code $code): $out / $err"
[ "$code" -ne 0 ] || fail "newer map: a game was made from a refused map"

echo "$fails failed"
[ "$fails" = 0 ]
