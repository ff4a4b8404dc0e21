// Replacement sprites: images that mods put in place of a sprite of a
// sprite file (or give a new sprite number).
#pragma once

constexpr int MAXREPLSPR = 20000;

// Sets (path not null) or removes (path null) the replacement of sprite nr
// of file 0..37; answers the entry index, -1 for a bad sprite or a full
// table.
int replacesprite(int file, int nr, int value, const char *path);
// Removes every replacement.
void clearreplacesprites();
// The image path replacing the sprite, or null.
const char *replacedsprite(int file, int nr);
// Entries in use (highest index + 1).
int replspritecount();
