// Lookups by name of monster types, weapons, armours and magic items, as
// mod commands and pretender templates name them.
#pragma once

// "Name (nr)" exactly, else the first type whose name equals the text (case
// ignored); -1 when none. Rows up to the end row.
int findmonster(const char *text);
// The first weapon of the name (case ignored) that adds full strength, else
// the first of the name; -1 when none.
int findweapon(const char *text);
// The first armour before the end row of the name (case ignored); -1 none.
int findarmor(const char *text);
// The item among rows 1..1999 (unused rows skipped, up to the end row) of
// the name (case ignored); 0 when none.
int itemname2nr(const char *name);
