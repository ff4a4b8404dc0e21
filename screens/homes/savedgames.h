// The saved games a network client meets: whether a name may be a game's
// folder, deleting a saved game, and the question before a server's game
// replaces a local one of the same name.
#pragma once

// 1 when the name may be a game folder's: not empty, at most 99
// characters of a-z, A-Z, 0-9, '-' and '_', and not a reserved name.
int isgamefolder(const char *name);
// Deletes the saved game: 0 when every deletion tried succeeded (also when
// there was no folder), -1 for a name that may not be a game folder's (so
// nothing outside the save folder can be reached), -2 when the folder was
// not removed, another non-zero value when a file could not be removed.
int dognow(const char *name);
// Before a server's game is written over a local game of its name: 1 go on,
// 0 cancelled, -1 the deletion failed.
int askoldgame(const char *name);
