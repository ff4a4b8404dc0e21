// Lookups by name of monster types, weapons, armours and magic items, as
// mod commands and pretender templates name them.
#pragma once

#include "world/tables/itempick.h"  // itemname2nr, the item lookup by name

// "Name (nr)" exactly, else the first type whose name equals the text (case
// ignored); -1 when none. Rows up to the end row.
int findmonster(const char *text);
// The first weapon of the name (case ignored) that adds full strength, else
// the first of the name; -1 when none.
int findweapon(const char *text);
// The first armour before the end row of the name (case ignored); -1 none.
int findarmor(const char *text);
