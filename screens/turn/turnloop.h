// The turn loop: from a chosen game to a nation's turn screen and back,
// hosting a local or hot-seat game in the same process when its players
// are done, and replaying a battle kept in a nation's turn file.
#pragma once

#include "world/nations/kingdom.h"

// The game being played and the nation whose turn is open (-1 none);
// inturn is 1 while a turn is open.
extern char curgamename[100];
extern int curnation;
extern int inturn;

// What the player typed last for a nation in this run of the program: a
// password that opens the nation spares the question next time.
constexpr int ENTEREDPWLEN = 32;
extern char enteredpw[MAXNATIONS][ENTEREDPWLEN];

// ppt's answers.
constexpr int PPT_PLAYED = 1;     // the turn was ended and the order file written
constexpr int PPT_LEFT = 2;       // left through the options menu
constexpr int PPT_CANCELLED = -1; // cancelled at the question about a played turn
constexpr int PPT_WRONGPW = -2;
constexpr int PPT_NOTURN = -3;    // the turn file is missing or damaged

// The local and hot-seat turn loop of the game: lists the nations with a
// turn file, opens the one the player picks (or the only one), hosts when
// asked or when every player is done, until the player leaves. A name that
// may not become a path is refused before anything is read.
void playturn(const char *gamename);

// Plays one turn of the nation: reads its turn file and its order file of
// the same turn, asks its password, opens the turn screen and writes the
// order file when the turn is ended. A nation outside 0..499 ends the
// program. The world holds the turn as played on return.
int ppt(int nation, const char *gamename);

// Replays battle `index` (from 0) of the nation's turn file: 1 when it was
// shown. The replay is found before anything is cleared, so a replay that is
// not there answers -1 and leaves the world as it was; otherwise the world
// is cleared before and after (the caller saves and restores it).
int Playvcr(int nation, const char *gamename, int index);

// Writes the order file of the turn open now with its header values, as
// ending the turn does: 1 when written, 0 when no turn is open.
int saveopenturn();
