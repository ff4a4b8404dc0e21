# Sourced by the program-level test scripts: a private home, temporary and
# working folder for the built program (removed on exit), no display and no
# settings from outside, and the helpers the scripts share.
#   prog   the program under test (the script's first argument)
#   work   the private folder; the program runs in $work/cwd
#   fail   counts and prints a failure; fails holds the count
#   run WORDS...  runs the program; sets code, out, err and log (the
#          program's log file, removed before and after the run), then
#          calls afterrun WORDS... when the script defines it
prog=$(realpath "$1")
# The window tests' virtual screen, one server per run (tests/xvfbrun).
xvfbrun=$(realpath "$(dirname "${BASH_SOURCE[0]}")/xvfbrun")
onscreen() { bash "$xvfbrun" "$@"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp" "$work/home" "$work/cwd"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/tmp" TEMP="$work/tmp" TMP="$work/tmp" TMPDIR="$work/tmp"
# The sound server's client keeps its own runtime files apart from the
# program's temporary folder, which the scripts check is left empty.
export PULSE_RUNTIME_PATH="$work/pulse"
unset DISPLAY WAYLAND_DISPLAY VRN6_CONF VRN6_SAVE VRN6_MODS VRN6_LOCALMAPS
cd "$work/cwd" || exit 1

fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

run() {
    rm -f log.txt
    "$prog" "$@" >"$work/out" 2>"$work/err"
    code=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    log=$(cat log.txt 2>/dev/null)
    rm -f log.txt
    if declare -F afterrun >/dev/null; then afterrun "$@"; fi
}
