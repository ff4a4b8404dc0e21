#!/bin/bash
# The program as it stands quits in order: exit code 0 and nothing printed.
prog="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
"$prog" >out.txt 2>err.txt
rc=$?
if [ "$rc" -ne 0 ]; then echo "exit code $rc, expected 0"; exit 1; fi
if [ -s out.txt ] || [ -s err.txt ]; then echo "unexpected output:"; cat out.txt err.txt; exit 1; fi
if [ -e log.txt ]; then echo "log.txt written at debug level 0"; exit 1; fi
exit 0
