// The host step: turns a saved game one month for every nation at once.
#pragma once

#include <cstdint>

constexpr int WEALTHITEMBYTES = 4000;  // a count for each of the 2000 items

// The wealth of a human nation taken before its orders are merged; the
// wealth check of the step compares the merged world with it.
struct wealthsnap {
    int32_t taken;    // 1 when taken this step
    int32_t kvalue;   // the nation's whole wealth in gold
    int32_t gems[9];  // by path
    int16_t *items;   // WEALTHITEMBYTES, kept for the life of the process
};
extern wealthsnap snapshot[500];

// Loads the game's world file, merges the order file of every nation that
// may give orders, runs the phase sequence and writes the next world file
// and turn files with a fresh turn key. expturn is the turn the caller
// believes current (-1 unknown; only logged). Ends the program for a
// missing world file, a refused game name, the end turn reached, the
// superhost count used up and any failed check.
void host(const char *gname, int expturn);

// The batch road of the command line (--host, --finalhost, --superhost):
// hosts the game named there, once or as often as --superhost allows.
void hostfromcommandline();
