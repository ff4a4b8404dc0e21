// The lobby client's rules: where the lobby is, who the player is to it,
// the names a new game may take, and the lobby's answers read as the
// screens need them.
#pragma once

#include <cstdint>

#include "net/lobby/lobbygame.h"

// The lobby's address and port for this run: --ipadr and --port when given,
// else the last ones that connected (kept in the configuration folder),
// else 127.0.0.1 and the lobby's own port.
void lobbyaddress(char *addr, int size, int *port);
// Remembers an address and port that connected, for the next run.
void rememberlobby(const char *addr, int port);
// The port to connect to: 0 or less is the lobby's own port; 1 to 1023
// cannot be used (-1, "Bad port number").
int lobbyport(int port);

// The player's lobby identity: 64 random bits made at the first lobby
// connection, never 0, kept in the configuration folder readable by the
// player alone. 0 when none can be made or kept.
int64_t lobbyidentity();

// The name a new game takes from what the player typed: 0 and the
// sanitized name in out, or the refusal to show.
const char *lobbygamename(const char *typed, char *out, int size);

// The reason on a greyed "Start Game" for a start check below 1 (buf holds
// "Start Game (%d)" for a code without its own text).
const char *startreason(int code, char *buf, int size);
// What a create result shows (nullptr for a game created).
const char *createrefusal(int code);
// What a join result shows (nullptr for a game joined); remembered: the
// game's index is known.
const char *joinrefusal(int code, int remembered, char *buf, int size);

// Sends the hello with the player's identity.
void lobbyhello(int64_t identity);
// Reads a welcome (after its type byte): 1 with the game list read; the
// program ends on a refusal (-1 the version, -3 the server's text: orderly;
// any other: "Connection refused").
int lobbywelcome();
// Reads a game list (after its type byte, or after a welcome's result):
// the number of games kept. More than the lobby holds stops the program
// ("bad nof games"); a game whose name could not name a folder is left
// out with a log line.
int netlobbyrecgames();

// The lobby screen's list: the games whose name holds the filter (any
// case), the player's own first, each part in table order; at most max
// (10000 on the screen) record indexes into rows; answers their number.
int lobbyrows(const char *filter, int64_t me, int *rows, int max);
// A game's status as the list shows it: "(game setup)", "(playing)", ...
// ("(disabled %d)" into buf for any other).
const char *lobbystatustext(int status, char *buf, int size);
// A game's name as its row shows it: "%s (%s)" with its message, line
// breaks left out.
void lobbyrowname(const lobbygame &g, char *out, int size);
// 0 while the game is busy on the server (being made or hosted, or a free
// record) and cannot be deleted.
int lobbymaydelete(int status);
// The set-up screen's wait between game information requests, by how long
// the program has run: 5 s in the first 15 minutes, 15 s up to two hours,
// then 90 s.
int setupcooldown(int runms);

// The server status of message 25 as the status box shows it.
struct lobbyserverstatus {
    int version = 0, games = 0, active = 0, connections = 0, memmb = 0;
    int lines = 0;
    char line[3][4000] = {};
};
// Reads message 25 (after its type byte): at most three text lines kept.
void readlobbystatus(lobbyserverstatus &s);
