#!/bin/bash
# Making a random map from the command line: --makemap writes the map file
# and its recipe (and with --tgapreview a preview) into a folder of the
# map's name in the local map folder and ends with exit code 0; with the
# seam fixed for the whole run two runs write the same bytes, with the work
# threads as without them, and the bytes of the known maps; a parent's
# kill file ends a map-making child quietly at its next step.
source "$(dirname "$0")/../progsandbox.bash"
export VRN6_LOCALMAPS="$work/maps"
mkdir -p "$VRN6_LOCALMAPS"
m="$VRN6_LOCALMAPS"

run -T --nocrashbox --makemap t --mapsize 1024 768 --mapprov 60 --nothread
[ "$code" -eq 0 ] || fail "makemap: exit code $code: $err"
[ -s "$m/t/t.map" ] || fail "no t/t.map"
[ -s "$m/t/t.zmp" ] || fail "no t/t.zmp"
[ ! -e "$m/t/t.tga" ] || fail "a preview without --tgapreview"
grep -qx "#imagefile t.zmp" "$m/t/t.map" || fail "t.map does not name its recipe"
grep -q "^#neighbour " "$m/t/t.map" || fail "t.map has no neighbours"

# The extension of the name is cut, a preview is written on request.
run -T --nocrashbox --makemap p.map --mapsize 600 500 --mapprov 20 --nothread --tgapreview --quiet
[ "$code" -eq 0 ] || fail "preview: exit code $code: $err"
[ -s "$m/p/p.tga" ] || fail "no p/p.tga with --tgapreview"
[ -z "$out" ] || fail "--quiet printed: $out"

# Repeatable with the seam fixed: the same bytes twice, with and without
# the worker threads.
for threads in --nothread ""; do
    rm -rf "$m/r" "$work/first"
    VRN6_SEAM=4242 run -T --nocrashbox --makemap r --mapsize 800 600 --mapprov 40 --tgapreview $threads --quiet
    [ "$code" -eq 0 ] || fail "repeat 1 $threads: exit code $code: $err"
    mv "$m/r" "$work/first"
    VRN6_SEAM=4242 run -T --nocrashbox --makemap r --mapsize 800 600 --mapprov 40 --tgapreview $threads --quiet
    [ "$code" -eq 0 ] || fail "repeat 2 $threads: exit code $code: $err"
    for f in r.map r.zmp r.tga; do
        cmp -s "$work/first/$f" "$m/r/$f" || fail "$f differs between two runs with the seam fixed $threads"
    done
done

# The work threads make the very files the caller's thread makes alone,
# and both the files these sums hold: wrapping east-west, north-south only,
# and not at all, many rivers, extra islands, a wet rugged world.
while read -r sums args; do
    IFS=, read -r mapsum zmpsum tgasum <<<"$sums"
    for threads in --nothread ""; do
        rm -rf "$m/m"
        VRN6_SEAM=4242 run -T --nocrashbox --makemap m $args --tgapreview $threads --quiet
        [ "$code" -eq 0 ] || fail "sums $args $threads: exit code $code: $err"
        for f in map:$mapsum zmp:$zmpsum tga:$tgasum; do
            got=$(md5sum <"$m/m/m.${f%%:*}" | cut -c1-32)
            [ "$got" = "${f#*:}" ] || fail "m.${f%%:*} of $args $threads: $got, not ${f#*:}"
        done
    done
done <<'CASES'
b592311f30f7d98ac4f70acde6ee4cfd,17962df8df784661532e83996277eba6,9056dde9702611cb5c64c80b81fd1c59 --mapsize 800 600 --mapprov 40
d1c43e06ce0288ca2ed9b1ff7208d640,f2b981b194633d82faa98e0e09496c53,c96f4bb2151a505cfc9de46e0f087f8d --mapsize 1200 900 --mapprov 90 --vwrap --nohwrap --riverpart 300 --extraislands 50
f8b689394568cb986538e0477d0aa148,b651a8bea43719e675e7a0df79331773,423564c01ef20ed1ef8457ef7acb8974 --mapsize 1000 700 --mapprov 60 --vwrap --seapart 70 --hills 40 --rugedness 60
4366da1be7a7810a2e1140c6179283b6,71d23bd670555459dff1629873c2c731,134a9584e7491453e9113b8ac1976b1a --mapsize 2000 1400 --mapprov 200 --nohwrap --noundercaves
CASES

# The files are made in a private folder inside the map's and moved in
# when complete, the map last: traced where the system call tracer works,
# no file of the map's folder is opened for writing, and each is renamed
# there from the private folder, recipe and preview before the map; the
# private folder is gone at the end. Without the tracer, the folder watched
# while the child works never shows a map file without its recipe and
# preview, nor one but the finished one.
rm -rf "$m/w" "$work/seen" "$work/trace"
mkdir -p "$work/seen"
words=(-T --nocrashbox --makemap w --mapsize 2000 1400 --mapprov 200 --tgapreview --nothread --quiet)
if command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null; then
    strace -f -qq -e trace=open,openat,creat,rename,renameat,renameat2 -o "$work/trace" "$prog" "${words[@]}" \
        >/dev/null 2>&1
    code=$?
    [ "$code" -eq 0 ] || fail "traced: exit code $code"
    grep -E "open(at)?\(.*\"$m/w/w\.(map|zmp|tga)\".*O_(WRONLY|RDWR|CREAT)" "$work/trace" &&
        fail "a file of the map's folder was written in place"
    order=$(grep -E "rename.*\"$m/w/\.making/w\.[a-z]+\", \"$m/w/w\.[a-z]+\"" "$work/trace" |
        sed -E 's/.*\.making\/w\.([a-z]+)".*/\1/' | tr '\n' ' ')
    [ "$order" = "zmp tga map " ] || fail "the files were not moved in, map last: '$order'"
else
    "$prog" "${words[@]}" >/dev/null 2>&1 &
    child=$!
    n=0
    while kill -0 "$child" 2>/dev/null; do
        if [ -f "$m/w/w.map" ]; then
            n=$((n + 1))
            cp "$m/w/w.map" "$work/seen/$n.map" 2>/dev/null
            [ -f "$m/w/w.zmp" ] && [ -f "$m/w/w.tga" ] || fail "the map file was there before its recipe and preview"
        fi
        sleep 0.002
    done
    wait "$child"
    code=$?
    [ "$code" -eq 0 ] || fail "watched: exit code $code"
    for f in "$work"/seen/*.map; do
        [ -e "$f" ] || continue
        cmp -s "$f" "$m/w/w.map" || fail "a map file was seen before it was complete ($(wc -c <"$f") bytes)"
    done
fi
[ -s "$m/w/w.map" ] || fail "moved in: no w/w.map"
[ ! -e "$m/w/.making" ] || fail "moved in: the private folder was left"

# A bad map name is refused before a path is made of it.
run -T --nocrashbox --makemap ../escape --nothread
[ "$code" -eq 1 ] || fail "bad name: exit code $code"
[ ! -e "$work/escape" ] && [ ! -e "$m/../escape" ] || fail "a folder was made outside the map folder"

# The kill file of the child's number ends it at its next step, code 0.
conf="$HOME/.varnholde6"
mkdir -p "$conf"
touch "$conf/.killvrn6_5"
run -T -d --nocrashbox --makemap k --mapsize 512 512 --mapprov 20 --nothread --killnbr 5
[ "$code" -eq 0 ] || fail "kill file: exit code $code: $err"
grep -qF "vrn6 exited on killfile 5" <<<"$log$out" || fail "kill file: no log line"
[ ! -e "$m/k/k.zmp" ] || fail "kill file: the recipe was written"
rm -f "$conf/.killvrn6_5"
# Another number's file does not stop it.
touch "$conf/.killvrn6_6"
run -T --nocrashbox --makemap k --mapsize 512 512 --mapprov 20 --nothread --killnbr 5 --quiet
[ "$code" -eq 0 ] && [ -s "$m/k/k.zmp" ] || fail "another kill number stopped the map: $code"
exit $((fails > 0))
