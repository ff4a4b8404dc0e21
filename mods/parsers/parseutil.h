// Argument readers the entity parsers share beyond those of every mod
// command.
#pragma once

#include <cstdint>

#include "mods/core/modtext.h"

// The number that begins the rest of the line (blanks skipped), or def when
// the line does not begin with one ("abc" and an empty line give def).
int64_t modoptnum(const char *arg, int64_t def);
// The number of a value command: an empty rest of line stops the mod with
// msg; text without digits reads 0.
int64_t modreqnum(const char *arg, const char *msg);
// Two numbers "a b" on the rest of the line; a missing one reads 0.
void modtwonums(const char *arg, int64_t *a, int64_t *b);
// 1 when the sprite commands load images: never for built-in data, never
// without graphics.
int modloadsprites(const modsource &m);
// The attribute key of a magic boost of path: 10 + path for 0..9, 20..22
// for the paths 51..53, 0 for any other.
int modboostkey(int64_t path);
