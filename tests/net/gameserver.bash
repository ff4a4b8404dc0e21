# What the script runs of the game server and the lobby server share
# (sourced, after tests/progsandbox.bash in the tests; the benchmarks use
# serverport and lobbyport alone).

# serverport OUT READY [TRIES]: waits up to TRIES tenths of a second (100 by
# default) for the server writing OUT to print its port line and a line
# matching READY; prints the port, empty when no port line came.
serverport() {
    local out=$1 ready=$2 tries=${3:-100} port=""
    for _ in $(seq "$tries"); do
        port=$(sed -n 's/^IP address: 127.0.0.1  Port number: \([0-9]*\)$/\1/p' "$out")
        [ -n "$port" ] && grep -q "$ready" "$out" && break
        sleep 0.1
    done
    echo "$port"
}

# lobbyport OUT [TRIES] [PAUSE]: waits up to TRIES pauses of PAUSE seconds
# (100 of 0.1 by default) for the lobby server writing OUT to print its port
# line; prints the port, empty when none came.
lobbyport() {
    local out=$1 tries=${2:-100} pause=${3:-0.1} port=""
    for _ in $(seq "$tries"); do
        port=$(sed -n 's/^Lobby port: \([0-9]*\)$/\1/p' "$out" 2>/dev/null)
        [ -n "$port" ] && break
        sleep "$pause"
    done
    echo "$port"
}

# clientprogs: sets bin, client and player to the scripted test programs
# beside the program; ends the test when they are missing.
clientprogs() {
    bin=$(dirname "$prog")/tests
    client="$bin/netclient"
    player="$bin/scriptplayer"
    [ -x "$client" ] && [ -x "$player" ] || { fail "no netclient or scriptplayer in $bin"; exit 1; }
}

# fxmap: makes the 30-province map fx.map in $VRN6_LOCALMAPS; ends the test
# when it cannot.
fxmap() {
    VRN6_SAVE="$VRN6_LOCALMAPS" run -T --nocrashbox --makemap fx --mapsize 1200 800 --mapprov 30 --nothread --quiet
    [ "$code" -eq 0 ] || { fail "makemap: exit code $code: $err"; exit 1; }
}
