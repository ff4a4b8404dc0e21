#!/bin/bash
# The host admin's scores page through the built program: a game of one
# human and one computer nation, the computer's nation renamed by a mod to
# markup, hosted three months with --scoredump:
#  - every month writes scores.html afresh, its heading one month further;
#  - the renamed nation appears escaped, never as markup;
#  - no temporary file is left;
#  - a month hosted without the option writes no page.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../progsandbox.bash"
player=$(dirname "$prog")/tests/scriptplayer
[ -x "$player" ] || { fail "no scripted player at $player"; exit 1; }
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save" VRN6_SEAM=5 VRN6_MODS="$here/../fixtures/mods"
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE"
g=$VRN6_SAVE/g

run -T --nocrashbox --makemap fx --mapsize 1200 800 --mapprov 40 --nothread --quiet
[ "$code" -eq 0 ] || { fail "makemap: exit code $code: $err"; exit 1; }
mkdir -p "$work/designs" "$g"
VRN6_SAVE="$work/designs" "$player" design g 5 >/dev/null 2>"$work/perr" || { fail "design: $(cat "$work/perr")"; exit 1; }
cp "$work/designs/g/"*.2h "$g/"
stem=$(basename "$g"/*.2h .2h)
run -T --nocrashbox --enablemod scorenames.zqm --newgame g --mapfile fx.map --era 1 --normai 7 --quiet
[ "$code" -eq 0 ] && [ -s "$g/ftherlnd" ] || { fail "newgame: exit code $code: $err"; exit 1; }
rm "$g/$stem.2h"

last=0
for month in 1 2 3; do
    rm -f "$g/scores.html"
    run -T --nocrashbox --nosteam --scoredump --host g
    [ "$code" -eq 0 ] || fail "month $month: exit code $code: $err"
    [ -s "$g/scores.html" ] || { fail "month $month: no scores.html: $(ls "$g")"; continue; }
    t=$(sed -n 's|^<h3>Varnholde 6 Scores, g turn \([0-9]*\)</h3>$|\1|p' "$g/scores.html")
    [ -n "$t" ] || fail "month $month: no heading: $(head -12 "$g/scores.html")"
    [ "$month" -eq 1 ] || [ "$t" -eq $((last + 1)) ] || fail "month $month: turn $t after $last"
    last=${t:-0}
    grep -qF "<td>&lt;b&gt;&amp;Oak</td>" "$g/scores.html" ||
        fail "month $month: the renamed nation is not there escaped: $(grep -A1 "<td>Nation" "$g/scores.html" | head -4; grep "<td>[^0-9-]" "$g/scores.html" | sort -u | head)"
    grep -qF "<b>&Oak" "$g/scores.html" && fail "month $month: the nation's name went in as markup"
    [ "$(grep -c '<h4>' "$g/scores.html")" -eq 8 ] || fail "month $month: not eight tables"
    ls -a "$g" | grep -q '\.tmp$' && fail "month $month: a temporary file was left: $(ls -a "$g")"
done

rm -f "$g/scores.html"
run -T --nocrashbox --nosteam --host g
[ "$code" -eq 0 ] || fail "without the option: exit code $code: $err"
[ -e "$g/scores.html" ] && fail "a month without --scoredump wrote scores.html"

[ "$fails" -eq 0 ] && echo "scoredump: all passed"
exit $((fails > 0))
