// The lobby server's loop: one main thread that answers every lobby
// request in turn, counts each game's time by the clock and keeps the
// watchers of a game informed. Nothing in the program's own start runs it;
// the tests' lobby server does.
#pragma once

// Serves the games of the save folder on the port (0: one the system
// picks) at the address (empty: every local address) until *quit is set;
// prints "Lobby port: N" once listening. 0 when quit, -1 on a network error.
int runlobby(const char *savedir, int port, const char *listenaddr, volatile int *quit);

// Seconds the lobby's clock jumps at its next pass (the tests' lobby server
// sets it from a signal to bring on the idle clean-up).
extern volatile int lobbyclockjump;
