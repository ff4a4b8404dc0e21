#!/bin/bash
# What a hostile player or an unlucky host admin may leave in the folders
# of a small game (a 24-province map, nation 5 human with a stored design,
# nation 16 a computer player), run through the whole program. Each row of
# the table below lays one case into a fresh copy of the game and runs one
# road of the program; it checks the exit code, the message (standard
# error, standard output or the log) and what became of the game's folder:
#   same    the folder holds the same files, byte for byte, as before
#   hosted  the step went on: the world file is that of the next turn
#   none    no game folder was written
# and prints the row's result with the folder's checksum before and after.
# FIFOs end at once (the runs are bounded by `timeout` only to turn a hang
# into a failure); huge files are sparse, so they cost the disk nothing.
source "$(dirname "$0")/../progsandbox.bash"
player=${VRN6_E2E_PLAYER:-$(dirname "$prog")/tests/scriptplayer}
[ -x "$player" ] || { fail "no scripted player at $player"; exit 1; }
export VRN6_LOCALMAPS="$work/maps" VRN6_SEAM=51
mkdir -p "$VRN6_LOCALMAPS" "$work/designs"
huge=17G   # above every kind's bound, the largest being the map recipe's 16 GiB

VRN6_SAVE="$work/maps" run -T --nocrashbox --makemap hx --mapsize 800 600 --mapprov 24 --nothread --quiet
[ "$code" -eq 0 ] || { fail "makemap: exit code $code: $err"; exit 1; }
VRN6_SAVE="$work/designs" "$player" design hx 5 >/dev/null 2>"$work/perr" ||
    { fail "design: $(cat "$work/perr")"; exit 1; }
design=$(cd "$work/designs/hx" && ls ./*.2h | head -1)
design=${design#./}
cp -r "$work/maps" "$work/maps.orig"

# The base game: created, with nation 5's orders for the first month.
base=$work/base
mkdir -p "$base/hx"
cp "$work/designs/hx/$design" "$base/hx/"
VRN6_SAVE="$base" run -T --nocrashbox --newgame hx --mapfile hx.map --era 1 --normai 16 --comptrn --quiet
[ "$code" -eq 0 ] || { fail "newgame: exit code $code: $err"; exit 1; }
VRN6_SAVE="$base" "$player" orders hx 5 - >/dev/null 2>"$work/perr" || { fail "orders: $(cat "$work/perr")"; exit 1; }
orders=$design   # the order file has the design's name: the nation's file stem
stem=${orders%.2h}
turnf=$stem.trn
t1=$(od -An -tu4 -j14 -N4 "$base/hx/ftherlnd" | tr -d ' ')   # the turn the base game is at

# The folder's checksum: every entry with its kind and size, and the bytes of
# the files that are not sparse giants.
folderstate() {
    [ -d "$1" ] || { echo "-"; return; }
    (cd "$1" && find . -mindepth 1 | sort | while read -r f; do
        if [ -L "$f" ]; then echo "$f link $(readlink "$f")"
        elif [ -p "$f" ]; then echo "$f fifo"
        elif [ -d "$f" ]; then echo "$f dir"
        elif [ "$(stat -c %s "$f")" -gt 100000000 ]; then echo "$f big $(stat -c %s "$f")"
        else echo "$f $(sha256sum <"$f" | cut -c1-16)"; fi
    done) | sha256sum | cut -c1-12
}
worldturn() {
    # The turn number of the world file's header: bytes 14..17, little-endian.
    # Only a file is read: the test itself must not wait on a FIFO either.
    [ -f "$1/hx/ftherlnd" ] || return
    od -An -tu4 -j14 -N4 "$1/hx/ftherlnd" 2>/dev/null | tr -d ' '
}

# A fresh copy of the game and the maps for each row.
fresh() {
    rm -rf "$work/s" "$work/maps"
    mkdir -p "$work/s"
    cp -r "$base/hx" "$work/s/hx"
    cp -r "$work/maps.orig" "$work/maps"
    rm -f "$work/victim"
    echo "the admin's own file" >"$work/victim"
}
# A fresh save folder for a new game (the design laid in, no game yet).
freshnew() {
    fresh
    rm -rf "$work/s/hx"
    mkdir -p "$work/s/hx"
    cp "$work/designs/hx/$design" "$work/s/hx/"
}
fifo() { rm -f "$1" && mkfifo "$1"; }
giant() { truncate -s "$huge" "$1"; }
linkto() { rm -f "$1" && ln -s "$work/victim" "$1"; }

# Roads: the host step, a new game, the map maker, the order check.
road() {
    local what=$1
    shift
    case "$what" in
    host) VRN6_SAVE="$work/s" timeout 120 "$prog" -T --nocrashbox "$@" --host hx ;;
    newgame) VRN6_SAVE="$work/s" timeout 120 "$prog" -T --nocrashbox --newgame "${1:-hx}" --mapfile hx.map \
        --era 1 --normai 16 --comptrn ;;
    makemap) VRN6_SAVE="$work/maps" timeout 120 "$prog" -T --nocrashbox --makemap "${1:-hx}" --mapsize 800 600 \
        --mapprov 24 --nothread --quiet --tgapreview ;;
    verify) VRN6_SAVE="$work/s" timeout 120 "$prog" -T --nocrashbox --verify hx ;;
    # A player's side: the nation's turn file read for the month's orders.
    player) VRN6_SAVE="$work/s" timeout 120 "$player" orders hx 5 - ;;
    esac
}

# name | set-up | road and its words | exit | message (regex) | folder
table=(
    "fifo order file|fifo s/hx/$orders|host|0|2h file is no regular file|hosted"
    "fifo world file|fifo s/hx/ftherlnd|host|1|ftherlnd.* is no regular file|same"
    "fifo map file|fifo maps/hx/hx.map|newgame|1|hx.map is no regular file|none"
    "fifo map recipe|fifo maps/hx/hx.zmp|newgame|1|hx.zmp' is no regular file|none"
    "fifo turn file|fifo s/hx/$turnf|player|1|trn is no regular file and is not read as a turn file|same"
    "fifo stored design|fifo s/hx/$design|newgame|0|is no regular file and is not read as a stored design|-"
    "huge order file|giant s/hx/$orders|host|0|2h file is too large|hosted"
    "huge world file|giant s/hx/ftherlnd|host|1|larger than any world file|same"
    "huge map file|giant maps/hx/hx.map|newgame|1|larger than any map file|none"
    "huge map recipe|giant maps/hx/hx.zmp|newgame|1|larger than any map recipe|none"
    "huge turn file|giant s/hx/$turnf|player|1|larger than any turn file|same"
    "huge stored design|giant s/hx/$design|newgame|0|larger than any stored design can be|-"
    "folder as order file|mkdirfor s/hx/$orders|host|0|2h file is no regular file|hosted"
    "link as stats.txt|linkto s/hx/stats.txt|host --statfile|0||hosted"
    "link as statusdump.txt|linkto s/hx/statusdump.txt|host --statusdump|0||hosted"
    "link as scores.html|linkto s/hx/scores.html|host --scoredump|0||hosted"
    "link as hostack|linkto s/hx/hostack|host --hostack|0||hosted"
    "link as the backup|linkto s/hx/turnbup$t1.txz|host --backup|0||hosted"
    "link as a turn file|linkto s/hx/$turnf|host|0||hosted"
    "link as the world file|linkto s/hx/ftherlnd|host|1|ftherlnd|same"
    "link as a computer's part|linkto s/hx/ai_16.tmp.part|host --multiai 2|0||hosted"
    "link as an order report|linkto s/hx/$stem.chk|verify|0||-"
    "link as the world report|linkto s/hx/ftherlnd.chk|verify|0||-"
    "link as endstats.txt|linkto s/hx/endstats.txt|host --endturn 1|0||-"
    "link as the map file|linkto maps/hx/hx.map|makemap|0||-"
    "link as the map recipe|linkto maps/hx/hx.zmp|makemap|0||-"
    "link as the map preview|linkto maps/hx/hx.tga|makemap|0||-"
    "link as a .tmp of the step|linkto s/hx/ftherlnd.tmp|host|0||hosted"
    # The automatic host appends its statistics in the working folder when
    # it hosts from turn 5.
    "link as superstats.txt|linkto cwd/superstats.txt|host --superhost=$((6 - t1))|0||-"
    "fifo as superstats.txt|fifo cwd/superstats.txt|host --superhost=$((6 - t1))|0||-"
    "full disk|fulldisk 90|host|1|previous turn is kept|same"
    "full disk, battle replays|fulldisk 5|host|1|Write error! Disc full|same"
    "long name, new game|:|newgame aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaY|1|Game name too long|-"
    "long name, host|:|longhost|1|Game name too long|same"
)
mkdirfor() { rm -f "$1" && mkdir "$1"; }

printf '%-26s %-5s %-13s %-13s %s\n' "case" "exit" "before" "after" "message"
for row in "${table[@]}"; do
    IFS='|' read -r name setup how want msg folder <<<"$row"
    # VRN_HOSTILE_ONLY=regex runs only the rows whose names match.
    [ -z "${VRN_HOSTILE_ONLY:-}" ] || grep -qE -- "$VRN_HOSTILE_ONLY" <<<"$name" || continue
    if [ "${how%% *}" = newgame ]; then freshnew; else fresh; fi
    full=0
    case "$setup" in
    fulldisk*) full=${setup#fulldisk } ;;
    :) ;;
    *) (cd "$work" && $setup) ;;
    esac
    before=$(folderstate "$work/s/hx")
    t0=$(worldturn "$work/s")
    rm -f log.txt
    start=$SECONDS
    # shellcheck disable=SC2086
    set -- $how
    case "$1" in
    longhost) VRN6_SAVE="$work/s" timeout 120 "$prog" -T --nocrashbox --host \
        hxaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa >"$work/out" 2>"$work/err" ;;
    host)
        shift
        if [ "$full" != 0 ]; then
            # Room for files up to the given percentage of the world file: at
            # 90 the battles' own files fit and the new world file does not,
            # at 5 not even a battle's replay does. The signal of a file grown
            # too large is ignored, so the write fails.
            kb=$(( $(stat -c %s "$work/s/hx/ftherlnd") * full / 102400 ))
            (ulimit -f "$kb" && trap '' XFSZ && road host "$@") >"$work/out" 2>"$work/err"
        else
            road host "$@" >"$work/out" 2>"$work/err"
        fi ;;
    *) road "$@" >"$work/out" 2>"$work/err" ;;
    esac
    code=$?
    took=$((SECONDS - start))
    said="$(cat "$work/err" "$work/out" log.txt 2>/dev/null)"
    after=$(folderstate "$work/s/hx")
    line=$(grep -E -m1 -- "${msg:-.}" <<<"$said" | cut -c1-90)
    printf '%-26s %-5s %-13s %-13s %s\n' "$name" "$code" "$before" "$after" "${msg:+$line}"
    [ "$code" != 124 ] || fail "$name: hung until the time-out"
    [ "$code" = "$want" ] || fail "$name: exit code $code, expected $want: $(tail -3 "$work/err")"
    [ "$took" -lt 60 ] || fail "$name: took $took s"
    [ -z "$msg" ] || grep -qE -- "$msg" <<<"$said" || fail "$name: no message /$msg/: $(tail -c 400 <<<"$said")"
    case "$folder" in
    same) [ "$before" = "$after" ] || fail "$name: the game's folder changed" ;;
    hosted) [ "$(worldturn "$work/s")" = $((t0 + 1)) ] || fail "$name: the step was not hosted (turn $(worldturn "$work/s"))" ;;
    none) [ ! -e "$work/s/hx/ftherlnd" ] || fail "$name: a game was written" ;;
    esac
    # Nothing half-written stays behind, and no link was written through.
    left=$(find "$work/s" "$work/maps" -name '*.tmp' ! -type l 2>/dev/null)
    [ -z "$left" ] || fail "$name: temporary files left: $left"
    # Nor in the program's own temporary folder, whichever way it ended.
    left=$(find "$work/tmp" -mindepth 1 -maxdepth 1 2>/dev/null)
    [ -z "$left" ] || fail "$name: the temporary folder holds: $left"
    [ "$(cat "$work/victim")" = "the admin's own file" ] || fail "$name: a link was followed"
    # A link the road refuses to read stays where it was; one in place of a
    # file the road writes is replaced by that file.
    case "$setup:$folder" in
    *:same) ;;
    *cwd/superstats.txt:*)
        f=$work/cwd/superstats.txt
        [ -f "$f" ] && [ ! -L "$f" ] && [ "$(head -1 "$f")" = "Participating nations in game 'hx'" ] ||
            fail "$name: the statistics were not written to a file of their own" ;;
    linkto*)
        target=$work/${setup#linkto }
        case "$target" in
        *.tmp | *.part) [ ! -e "$target" ] && [ ! -L "$target" ] ||
            fail "$name: the link at the temporary name is left" ;;
        *) [ -f "$target" ] && [ ! -L "$target" ] || fail "$name: $target was not written as a file of its own" ;;
        esac ;;
    esac
done
# The broken link of a map: one to a province above the last of the world
# (the map's own and the planes the new game adds) is dropped with a line
# naming it, and the game created on the map is hosted.
freshnew
echo "#neighbour 1 1900" >>"$work/maps/hx/hx.map"
road newgame >"$work/out" 2>"$work/err"
code=$?
grep -q "#neighbour 1 1900 names a province the map does not have" "$work/err" ||
    fail "broken #neighbour: no line naming it: $(grep -i neighbour "$work/err" | head -3)"
[ "$code" = 0 ] || fail "broken #neighbour: newgame exit code $code: $(tail -3 "$work/err")"
VRN6_SAVE="$work/s" "$player" orders hx 5 - >/dev/null 2>&1
road host >"$work/out" 2>"$work/err"
code=$?
printf '%-26s %-5s %-13s %-13s %s\n' "broken #neighbour" "$code" "-" "$(folderstate "$work/s/hx")" "then hosted"
[ "$code" = 0 ] || fail "broken #neighbour: the game cannot be hosted: $(tail -3 "$work/err")"
rm -f log.txt
exit $((fails > 0))
