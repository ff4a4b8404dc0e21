#!/bin/bash
# Without options the program wants its window. With no display to open it
# on, it ends with "Failed to init OpenGL", says that there is no display
# and that -T takes the text-only roads, with exit code 1, leaves no
# temporary folder, and logs nothing at debug level 0.
prog=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/tmp" "$dir/home" "$dir/cwd"
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/tmp" TEMP="$dir/tmp" TMP="$dir/tmp" TMPDIR="$dir/tmp"
unset DISPLAY WAYLAND_DISPLAY
cd "$dir/cwd" || exit 1
"$prog" --nocrashbox >out.txt 2>err.txt
rc=$?
if [ "$rc" -ne 1 ]; then echo "exit code $rc, expected 1"; exit 1; fi
if ! grep -qF "Failed to init OpenGL" err.txt; then echo "stderr lacks the message:"; cat err.txt; exit 1; fi
if ! grep -qF "no display found (run with -T" err.txt; then echo "stderr does not name the missing display:"; cat err.txt; exit 1; fi
if [ -s out.txt ]; then echo "unexpected output:"; cat out.txt; exit 1; fi
if [ -n "$(ls -A "$dir/tmp")" ]; then echo "temporary folder left: $(ls -A "$dir/tmp")"; exit 1; fi
if [ -e log.txt ]; then echo "log.txt written at debug level 0"; exit 1; fi
exit 0
