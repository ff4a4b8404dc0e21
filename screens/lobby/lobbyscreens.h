// The lobby client's screens: the lobby with its list of games and the
// server's status box.
#pragma once

#include <cstdint>

#include "net/lobbyclient/lobbyclient.h"

// The lobby screen's codes; a game's row is LB_GAME + its place in the
// list, its "<del>" LB_DEL + the same.
constexpr int LB_CREATE = 1, LB_REFRESH = 2, LB_FILTER = 3, LB_STATUS = 4, LB_EXIT = 999;
constexpr int LB_MAXROWS = 10000, LB_GAME = 100000, LB_DEL = 200000;

// Builds "Network Lobby" for the table as it stands: the filter, the
// player (me) whose games come first with "<del>", Refresh greyed while
// its cool-down runs. Answers the number of rows listed.
int buildlobbyscreen(const char *filter, int64_t me, int refreshgrey);
// The record index of a listed row (from the last build), or -1.
int lobbyrowat(int row);
// Builds "Network Server Status".
void buildlobbystatus(const lobbyserverstatus &s);

// The lobby: connects to it, says hello and shows the lobby screen until
// the player leaves it.
void connectlobby();
// The lobby screen on a connection that has said its hello.
void netlobbyscreen();
