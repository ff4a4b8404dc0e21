// The host step: turns a saved game one month for every nation at once.
#pragma once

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
