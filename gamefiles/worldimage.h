// The world as a game's world file leaves it, kept in memory so that it can
// be put back many times without reading the file again: for a harness that
// hosts the same month of the same game over and over. The host step takes
// it instead of the world file while one is kept for the game it hosts.
#pragma once

// Clears the world and reads the game's world file into it, keeping what
// the read changed in the world's tables (the pages it wrote, as the read
// left them) and the header's values. The world stays as read. False, with
// nothing kept, when the world file cannot be read.
bool takeworldimage(const char *gname);

// Whether an image of this game's world is kept.
bool worldimagekept(const char *gname);

// On a world just cleared (clearworld(1)): the world reads as it did when the
// image was taken, the header's values included (fileversion, the game
// number, the master password's hash); the turn and the key are those of the
// world file read. False when no image of this game is kept.
bool putworldimage(const char *gname, int *turnout, int *key);

// Forgets the kept image.
void dropworldimage();

// Pages and bytes the kept image holds (0 when none), for the harness's log.
long worldimagebytes();
