#!/bin/bash
# The command line of the built program: usage and version output, unknown
# switches and refused values, exit codes, and that these early ends leave no
# temporary folder or log behind.
# Usage: cmdline.sh PROGRAM
set -u
prog=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
fixture="$here/../fixtures/usage.txt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp" "$work/home" "$work/cwd"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/tmp" TEMP="$work/tmp" TMP="$work/tmp" TMPDIR="$work/tmp"
cd "$work/cwd" || exit 1

fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# run WORDS...: sets out, err and code.
run() {
    "$prog" "$@" >"$work/out" 2>"$work/err"
    code=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    if [ -n "$(ls -A "$work/tmp")" ] || [ -n "$(ls -A "$work/cwd")" ]; then
        fail "$*: left files behind: $(ls -A "$work/tmp" "$work/cwd")"
        rm -rf "$work/tmp"/* "$work/cwd"/*
    fi
}

expect() {  # WHAT WANT-CODE WANT-STDERR-SUBSTRING
    [ "$code" = "$2" ] || fail "$1: exit code $code, wanted $2"
    case "$err" in *"$3"*) ;; *) fail "$1: stderr '$err' lacks '$3'" ;; esac
}

# --help: the whole usage text, exactly, on standard output.
for w in --help -h; do
    run $w
    expect "$w" 0 ""
    [ -z "$err" ] || fail "$w: wrote to stderr: $err"
    cmp -s "$work/out" "$fixture" || { fail "$w: usage text differs"; diff "$work/out" "$fixture" | head; }
done
[ "$(wc -l <"$fixture")" = 198 ] || fail "fixture does not hold 198 lines"

# --help shows the current values of the settings it names.
run --bridges 10 --randpitch 7 --seapart 30 --help
expect "help after changes" 0 ""
grep -qxF "    --bridges X      Bridge chance 0-100, 0=no bridges (default 10)" "$work/out" || fail "bridges line"
grep -qxF "    --randpitch X   Set max sound effect pitch randomness (default 7)" "$work/out" || fail "randpitch line"
grep -qxF "    --seapart X      Percent of map that is below water level (default 30)" "$work/out" || fail "seapart line"

# --version: the version line with the build stamp, then one more line.
for w in --version -v; do
    run $w --bogus
    expect "$w" 0 ""
    first=$(head -n1 "$work/out")
    [[ "$first" =~ ^Varnholde\ 6,\ version\ 6\.05\ \([A-Z][a-z][a-z]\ [\ 0-9][0-9]\ [0-9]{4}\ [0-9]{2}:[0-9]{2}:[0-9]{2}\)$ ]] ||
        fail "$w: first line '$first'"
    [ "$(wc -l <"$work/out")" = 2 ] || fail "$w: not two lines"
done

# Listings that print nothing yet still end at once with code 0.
for w in --listbless --liststartarmy; do
    run $w --bogus
    expect "$w" 0 ""
    [ -z "$out$err" ] || fail "$w: printed '$out$err'"
done

# The built-in nations under their era heading, ended at once with code 0.
run --listnations --bogus
expect "--listnations" 0 ""
want="----- Era 1 -----
  5  Haldemar, Kingdom of the Oath
  7  Thornmere, The Green Concord
 13  Kharduun, The Iron Clans
 16  Ashkarr, Kingdom of Cinders
 19  Ulvasse, Realm of Reeds
 22  Sarathi, Empire of the Nine Seals
 24  Vinterhal, The Storm Coast
 25  Tzocalli, The Sun-Blood Dominion
 31  Gormarok, Hall of the Hill Giants
 44  Morvaine, The Dreaming Realm
----- Era 2 -----
 50  Ostvald, The Chapter Kingdom
 51  Carrowmere, The Canal Republic
 52  Sylvarre, The Verdant Compact
 53  Caprith, The Wild Chase
 54  Ossuvar, The Empire of Bones
 55  Kesh Tamur, The Kingdom of Veiled Tombs
 56  Esmerane, The Emerald Courts
 57  Brannoc, The Horse Clans of the Steppe
 58  Qesh Amar, The Sultanate of Glass Sands
 59  Thrumhal, The Sealed Mountain
----- Era 3 -----
 95  Aurenthal, The Wheel of Rebirth
 96  Corvessa, The Geared Republic
 97  Lantheer, The League of Physicians
 98  Ssarith, The Serpent Delta
 99  Kallevan, The Sky Isles
100  Drumhollow, The Burrow Kingdom
101  Grimholt, The Rime Witches
102  Vitrea, The Glass City
103  Lawmere, The Assize of Lawmere
104  Cindrath, The Burning Dominion"
[ "$out" = "$want" ] || fail "--listnations: printed '$out'"
[ -z "$err" ] || fail "--listnations: stderr '$err'"

# Unknown words: message on stderr only, code 1, no usage text.
for w in --Window -- -q; do
    run -w $w
    expect "unknown $w" 1 "unknown switch: $w"
    [ "$err" = "unknown switch: $w" ] || fail "unknown $w: stderr '$err'"
    [ -z "$out" ] || fail "unknown $w: printed '$out'"
done
run --bogus --help
expect "unknown before help" 1 "unknown switch: --bogus"
[ -z "$out" ] || fail "unknown before help printed the usage"
run --hosttime 3 -12
expect "hour -12" 1 "unknown switch: -2"

# Values refused at once.
run --port 0; expect "port 0" 1 "bad port (0)"
run --port 65536; expect "port 65536" 1 "bad port (65536)"
run --maxunits 600001; expect "maxunits" 1 "bad maxunits (600001)"
run --forceevent 12 1 -1 102; expect "forced chance" 1 "bad forcedevent chance"
run --forceevent 13000 1 -1 50; expect "forced event" 1 "bad forcedevent number (13000)"
run --forceevent 12 1 1990 50; expect "forced province" 1 "bad forcedevent province (1990)"
run --easyai 4; expect "ai nation" 1 "bad ai player (4)"
run --makemap my-map; expect "makemap" 1 "Bad filename for random map"
run ../evil; expect "game name" 1 "Bad game name: ../evil"

# Values at the ends of their ranges are taken: the words after them are read.
run --port 65535 --maxunits 600000 --forceevent -1 1 1989 0 -w --help
expect "accepted" 0 ""
cmp -s "$work/out" "$fixture" || fail "accepted: usage text not printed"

if [ $fails -ne 0 ]; then
    echo "$fails failure(s)"
    exit 1
fi
echo "all command-line checks passed"
