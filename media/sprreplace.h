// Replacement sprites: images that mods put in place of a sprite of a
// sprite file (or give a new sprite number). The sprite store makes the
// sprite's texture and reads its size and pixels from the image instead.
#pragma once

constexpr int MAXREPLSPR = 20000;

// Sets (path not null) or removes (path null) the replacement of sprite nr
// of file 0..37; answers the entry index, -1 for a bad sprite or a full
// table. Either way the sprite's textures and size are forgotten.
int replacesprite(int file, int nr, int value, const char *path);
// Removes every replacement, forgetting the textures and sizes of the
// sprites they replaced.
void clearreplacesprites();
// The image path replacing the sprite, or null.
const char *replacedsprite(int file, int nr);
// The entry's value (bit 0: shown at half size), 0 when none.
int replacedvalue(int file, int nr);
// The replacing image when it can be read (sized as an image file), else
// null: an image that cannot be read is said once in the log, and the
// sprite file's own sprite stands in for it.
const char *usablereplacement(int file, int nr);
// Says once that the replacing image of the sprite cannot be read, and
// answers null (for a reader that found it out later).
const char *badreplacement(int file, int nr);
// Entries in use (highest index + 1).
int replspritecount();
// Logs every entry as "file:number -> path".
void logreplacements();
