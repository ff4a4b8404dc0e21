// The lobby server for the tests: it serves the games of the save folder
// named as its argument on a port the system picks (printed as "Lobby
// port: N") at 127.0.0.1, until SIGTERM.
#include <csignal>
#include <cstdio>

#include "net/lobbyserver/loop.h"
#include "runtime/log.h"

namespace {
volatile int quit = 0;
void stop(int) { quit = 1; }
}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lobbytestserver SAVEDIR\n");
        return 2;
    }
    debuglevel = 1;
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    std::signal(SIGPIPE, SIG_IGN);
    return runlobby(argv[1], 0, "127.0.0.1", &quit) == 0 ? 0 : 1;
}
