// The lobby server for the tests: it serves the games of the save folder
// named as its argument on a port the system picks (printed as "Lobby
// port: N") at 127.0.0.1, until SIGTERM. The second argument is the game
// program that makes the worlds and hosts the turns (an absolute path).
// SIGUSR1 moves the lobby's clock on by 22 days and a second, so that the
// idle clean-up can be seen without waiting.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "mods/core/builtindata.h"
#include "net/lobby/lobbygame.h"
#include "net/lobbyserver/hosting.h"
#include "net/lobbyserver/loop.h"
#include "net/lobbyserver/store.h"
#include "runtime/log.h"
#include "world/nations/nation.h"

namespace {
volatile int quit = 0;
void stop(int) { quit = 1; }
void jump(int) { lobbyclockjump = LOBBYIDLELIMIT + 1; }

int eraof(int n) { return n >= 0 && n < MAXNATIONS && nation[n].filestem[0] ? nation[n].era : 0; }
}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: lobbytestserver SAVEDIR [PROGRAM]\n");
        return 2;
    }
    debuglevel = 1;
    // The nations' names, eras and file names: the games' files are named
    // after them and the start check asks their eras.
    loadbuiltindataatstart();
    setlobbyeraof(eraof);
    if (argc == 3) {
        char full[4096];
        if (!realpath(argv[2], full)) {
            std::fprintf(stderr, "no program '%s'\n", argv[2]);
            return 2;
        }
        setlobbychildprog(full);
    }
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    std::signal(SIGUSR1, jump);
    std::signal(SIGPIPE, SIG_IGN);
    return runlobby(argv[1], 0, "127.0.0.1", &quit) == 0 ? 0 : 1;
}
