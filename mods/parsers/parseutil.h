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

// The weapon and armour tables open their rows alike: #select... names a
// row in quotes or by number, #new... gives a number or takes the first
// free row. What differs is carried here.
struct modrowkind {
    const char *word;               // "weapon", "armor": the command's and messages' word
    int cap;                        // rows in the table
    int64_t modfirst;               // the lowest row a mod's #new... may give
    int (*find)(const char *name);  // the row of a name, -1 unknown
    void (*touch)();                // the table's restore copy, before the first change
    int (*freenbr)();               // the first free row, -1 none
    void (*clear)(int nr, int clearname);
};
// A row named in quotes or by number: -1 for an unknown name or a number
// outside the table; lognonexisting logs an unknown name.
int modrowarg(const modrowkind &k, const char *arg, bool lognonexisting);
// The opening commands while no row is open (p is the text after the '#'):
// the row opened, or cur when p is neither. #select... names a row (an
// unknown one stops the mod); #new... gives a row (1 and up for built-in
// data, from modfirst for a mod; another stops the mod) or takes the first
// free one, and clears it with its name: -1 when the table is full.
int modopenrow(const modrowkind &k, const modsource &m, const char *p, int cur);
