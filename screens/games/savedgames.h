// The life of a saved game's folder as the player sees it: the list of
// saved games, "Choose Game", deleting a game with every file the program
// wrote for it, the questions asked before a game of the same name is
// replaced, and the "World Contents" page of the game's settings. Whether a
// name may be a game's folder is runtime/gamename.h's isgamefolder.
#pragma once

#include <cstdint>

#include "runtime/gamename.h"

constexpr int MAXLISTEDGAMES = 250;
constexpr int LISTEDFLAGS = 16;  // nations recorded per game

struct gamelistrec {
    int hgh;  // last index in use, -1 empty
    char name[MAXLISTEDGAMES][100];
    int16_t count[MAXLISTEDGAMES];                 // nations with a turn file, 0..16
    int16_t nations[MAXLISTEDGAMES][LISTEDFLAGS];  // ascending
};
extern gamelistrec gamelist;

// Fills the game list from the folder's entries in listing order: folders
// whose name may be a game's, with the (at most 16 lowest) nations that have
// a turn file there; stops after 250 games.
void findgames(const char *folder);

// "Choose Game": the chosen game's name into out (size bytes), empty when
// the player cancelled or no game exists.
void choosegame(char *out, int size);
// Its box over the game list as read last, with game number selected
// chosen (-1 none), laid out and shown.
void choosegamebox(int selected);

// Deletes the saved game: 0 when every deletion tried succeeded (also when
// there was no folder), -1 for a name that may not be a game folder's (so
// nothing outside the save folder is reached), -2 when the folder was not
// removed, another non-zero value when a file that existed stayed.
int dognow(const char *name);

// Asks the question, then deletes the game: 1 deleted (or nothing to
// delete), 0 cancelled, -1 the deletion failed. A game without a readable
// world or turn file, and every game in text-only mode, goes unasked.
int askdeletegame(const char *name, const char *question);

// Before a server's game is written over a local game of its name: 1 go on,
// 0 cancelled, -1 the deletion failed (or a name that may not be a game's).
int askoldgame(const char *name);

// The "World Contents" page of the game loaded now.
void worldcontents(const char *name);

// 1 when a world file or any nation's turn file of the game opens.
int gamefilesopen(const char *name);
