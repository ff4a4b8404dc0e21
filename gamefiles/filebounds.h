// The largest file each kind of game file can be for the game's limits.
// A file above its bound cannot be one the game wrote, so it is refused from
// its size alone, before a byte of it is read: a huge order file planted in
// a game folder costs the host step nothing.
#pragma once

#include <cstdint>

enum class filekind { orders, turn, world, design, map, recipe, replay, count };

// The bound in bytes, and the kind's name for messages ("order file" ...).
int64_t filebound(filekind k);
const char *filekindname(filekind k);

// What a look at the file found, before it is opened.
enum class filefit { fits, missing, notregular, toobig };
// Looks at the file by name only (a FIFO is never opened).
filefit checkfilefit(const char *path, filekind k);
// As checkfilefit; anything but fits or missing is logged with the file's
// name, the kind and the bound. Answers 1 when the file may be read.
int fitsbound(const char *path, filekind k);
