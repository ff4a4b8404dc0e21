// The served game's activity: one row per hosted turn of who played it,
// kept for the last 20 turns while the server runs (the Recent Game
// Activity screen and quick hosting's hold-ups read it).
#pragma once

#include <array>

constexpr int STATROWS = 20;

struct gamestats {
    std::array<std::array<int, 500>, STATROWS> row{};
    int highest = -1;   // newest row's index, -1 none
    int turn = -1;      // turn of the newest row
};

gamestats &serverstats();
// Appends a row for the turn about to be hosted: per nation 1 when its order
// file is current, 0 a human nation without one, -1 a computer nation, -2
// any other. The oldest row goes when 20 are kept. Ends the program when
// the world file cannot be read.
void update_stats(gamestats &s, const char *gname);
// Turns in a row, newest first, in which the nation did not play.
int missedturns(const gamestats &s, int nation);
