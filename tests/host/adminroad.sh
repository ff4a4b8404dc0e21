#!/bin/bash
# The host admin's road on a game of one human nation (a stored design laid
# into the folder) and one computer nation:
#  - --newgame over a folder that holds a world file is refused, naming the
#    folder, and every file stays as it was;
#  - a plain --host prints one line per human nation whose order file was
#    missing or refused, then one line with the turn hosted and how many
#    played; a file of random bytes is told "corrupted";
#  - a host started while another holds the game's lock exits 1 with
#    "game g is being hosted" and changes nothing; a killed holder blocks
#    nobody;
#  - --preexec and --postexec run the admin's command lines in the game's
#    folder around the step; one that cannot start logs "Failed to execute
#    user command" and the step goes on;
#  - the markers of the step before are gone when the next step starts;
#  - --scoredump writes scores.html; --indeptrn gives the independents and
#    the special nations turn files and leaves no temporary file;
#  - --verify reports an order file of an older turn as stale;
#  - --finalhost lists only the nations of the game in the final scores;
#  - a cut or missing world file and a missing map are named.
source "$(dirname "$0")/../progsandbox.bash"
player=$(dirname "$prog")/tests/scriptplayer
[ -x "$player" ] || { fail "no scripted player at $player"; exit 1; }
export VRN6_LOCALMAPS="$work/maps" VRN6_SAVE="$work/save" VRN6_SEAM=5
mkdir -p "$VRN6_LOCALMAPS" "$VRN6_SAVE"
g=$VRN6_SAVE/g

# Every file of the game's folder with its checksum.
sums() { (cd "$g" && find . -type f | sort | xargs -r md5sum); }
turnof() { od -An -tu4 -j14 -N4 "$g/ftherlnd" | tr -d ' '; }

run -T --nocrashbox --makemap fx --mapsize 1200 800 --mapprov 40 --nothread --quiet
[ "$code" -eq 0 ] || { fail "makemap: exit code $code: $err"; exit 1; }
mkdir -p "$work/designs" "$g"
VRN6_SAVE="$work/designs" "$player" design g 5 >/dev/null 2>"$work/perr" || { fail "design: $(cat "$work/perr")"; exit 1; }
cp "$work/designs/g/"*.2h "$g/"
stem=$(basename "$g"/*.2h .2h)
run -T --nocrashbox --newgame g --mapfile fx.map --era 1 --normai 7 --quiet
[ "$code" -eq 0 ] && [ -s "$g/ftherlnd" ] || { fail "newgame: exit code $code: $err"; exit 1; }
# The design's copy is no order file of this game.
rm "$g/$stem.2h"

# A second --newgame on the running game.
before=$(sums)
run -T --nocrashbox --newgame g --mapfile fx.map --era 2 --normai 7 --quiet
[ "$code" -eq 1 ] || fail "newgame over a game: exit code $code"
grep -qF "$g already holds a game" <<<"$err" || fail "newgame over a game: stderr: $err"
[ "$(sums)" = "$before" ] || fail "newgame over a game changed the folder"

# A plain step without the human's order file. The workshop plug-in beside
# the program prints its own line when no store is running: --nosteam keeps
# this to the host's own words.
t0=$(turnof)
run -T --nocrashbox --nosteam --host g
[ "$code" -eq 0 ] || fail "host: exit code $code: $err"
want="'s 2h file was not found
Turn $t0 of g hosted: 0 of 1 human nations played"
[ "$(sed 's/^.*'"'"'s 2h/'"'"'s 2h/' <<<"$out")" = "$want" ] || fail "host: the console said: $out"
[ "$(turnof)" -eq $((t0 + 1)) ] || fail "host: the turn did not advance"

# Bytes of no game for orders.
yes "garbage of no game" | head -c 3000 >"$g/$stem.2h"
run -T --nocrashbox --host g
grep -q "^2h file for .* is corrupted!$" <<<"$out" || fail "random bytes: the console said: $out"
VRN6_SAVE=$VRN6_SAVE "$player" messages g 5 >"$work/said" 2>&1
grep -qF "Your 2h file containing all your orders was corrupted." "$work/said" ||
    fail "random bytes: the nation was not told so: $(head -c 400 "$work/said")"
grep -qF "You had no 2h file" "$work/said" && fail "random bytes: told it had no file"
rm -f "$g/$stem.2h"

# Another host holds the lock of the game's folder.
before=$(sums)
(exec 9<"$g" && flock 9 && touch "$work/held" && exec sleep 60) &
holder=$!
for _ in $(seq 100); do [ -e "$work/held" ] && break; sleep 0.1; done
run -T --nocrashbox --host g
[ "$code" -eq 1 ] || fail "locked: exit code $code"
grep -qF "game g is being hosted" <<<"$err" || fail "locked: stderr: $err"
[ "$(sums)" = "$before" ] || fail "locked: the folder changed"
# A killed holder blocks nobody.
kill -9 "$holder"
wait "$holder" 2>/dev/null
t0=$(turnof)
run -T --nocrashbox --host g
[ "$code" -eq 0 ] && [ "$(turnof)" -eq $((t0 + 1)) ] || fail "after a killed holder: exit code $code: $err"

# The admin's commands around the step, and the markers of the step before.
printf 'old' >"$g/hostfin"
t0=$(turnof)
run -T --nocrashbox --hostack --preexec 'pwd >pre.txt; ls >>pre.txt' \
    --postexec 'od -An -tu4 -j14 -N4 ftherlnd | tr -d " " >post.txt; flock -n . true || echo locked >>post.txt' --host g
[ "$code" -eq 0 ] || fail "pre/postexec: exit code $code: $err"
[ "$(head -1 "$g/pre.txt")" = "$(cd "$g" && pwd)" ] || fail "preexec ran in $(head -1 "$g/pre.txt")"
grep -qx hostfin "$g/pre.txt" || fail "preexec ran after the step started: $(cat "$g/pre.txt")"
[ "$(head -1 "$g/post.txt")" -eq $((t0 + 1)) ] || fail "postexec ran before the new world: $(cat "$g/post.txt")"
grep -qx locked "$g/post.txt" && fail "postexec ran with the lock held"
[ -e "$g/hostfin" ] && fail "the old hostfin marker is still there"
[ "$(cat "$g/hostack" 2>/dev/null)" = hosted ] || fail "no hostack marker of this step"
run -T --nocrashbox --host g
[ -e "$g/hostack" ] && fail "the old hostack marker is still there"
t0=$(turnof)
run -T --nocrashbox --preexec 'no_such_command_here' --host g
[ "$code" -eq 0 ] && [ "$(turnof)" -eq $((t0 + 1)) ] || fail "failed preexec: exit code $code: $err"
grep -qF "Failed to execute user command" <<<"$err" || fail "failed preexec: stderr: $err"
# A command line is the admin's own: it is never taken from a game file.
printf '; touch injected' >"$g/$stem.2h"
run -T --nocrashbox --host g
[ -e "$g/injected" ] && fail "a file's text reached a shell"
rm -f "$g/$stem.2h"

# The scores page, and turn files for the independents and specials.
run -T --nocrashbox --scoredump --indeptrn --host g
[ "$code" -eq 0 ] || fail "scoredump/indeptrn: exit code $code: $err"
grep -q "<h3>Varnholde 6 Scores, g turn [0-9]*</h3>" "$g/scores.html" || fail "scores.html: $(head -20 "$g/scores.html")"
grep -q "<h4>Victory Points</h4>" "$g/scores.html" || fail "scores.html lacks the last table"
grep -q "</html>" "$g/scores.html" || fail "scores.html is not closed"
for f in indep special1 special2 special3 special4; do
    [ -s "$g/$f.trn" ] || fail "--indeptrn: no $f.trn: $(ls "$g")"
done
ls -a "$g" | grep -q '\.tmp$' && fail "a temporary file was left: $(ls -a "$g")"

# An order file of an older turn.
VRN6_SAVE=$VRN6_SAVE "$player" orders g 5 - >/dev/null 2>"$work/perr" || fail "orders: $(cat "$work/perr")"
run -T --nocrashbox --verify g
grep -q "^2h file is OK!" "$g/$stem.chk" && ! grep -q "Stale" "$g/$stem.chk" || fail "verify, fresh: $(cat "$g/$stem.chk")"
run -T --nocrashbox --host g
run -T --nocrashbox --verify g
grep -q "^Stale: too old, the game is at turn" "$g/$stem.chk" || fail "verify, old: $(cat "$g/$stem.chk")"

# The final step.
run -T --nocrashbox --finalhost g
[ "$code" -eq 0 ] || fail "finalhost: exit code $code: $err"
VRN6_SAVE=$VRN6_SAVE "$player" messages g 5 >"$work/said" 2>&1
grep -qF "Final Scores" "$work/said" || fail "finalhost: no final scores: $(head -c 400 "$work/said")"
sed -n '/Final Scores/,/points$/p' "$work/said" | grep -q "unknown of\| of  [0-9]* points" &&
    fail "finalhost lists nations that are not in the game: $(sed -n '/Final Scores/,$p' "$work/said" | head)"

# The messages of a failed start name the file they are about.
c=$VRN6_SAVE/cut
cp -r "$g" "$c"
truncate -s $(($(stat -c %s "$c/ftherlnd") / 2)) "$c/ftherlnd"
run -T --nocrashbox --host cut
[ "$code" -eq 1 ] && grep -qF "file is truncated ($c/ftherlnd)" <<<"$err" || fail "cut world: $code: $err"
ls -a "$c" | grep -q '\.tmp$' && fail "cut world: a temporary file was left: $(ls -a "$c")"
rm "$c/ftherlnd"
run -T --nocrashbox --host cut
[ "$code" -eq 1 ] && grep -qF "no fatherland file found: $c/ftherlnd" <<<"$err" || fail "no world: $code: $err"
run -T --nocrashbox --newgame h --mapfile nosuch.map --era 1 --normai 7
[ "$code" -eq 1 ] && grep -qF "Map specified by --mapfile was not found: nosuch.map" <<<"$err" ||
    fail "no map: $code: $err"
exit $((fails > 0))
