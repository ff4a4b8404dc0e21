// The province names the game's own data gives each of the ten terrain
// lists of landnames.h. The built-in data fills them at start, before the
// first world reset; mods never reach them. A list the data leaves empty
// keeps the compiled-in names.
#pragma once

constexpr int LANDNAMEDATALISTS = 10;
constexpr int LANDNAMEDATACAP = 400;  // names a list may hold
constexpr int LANDNAMEDATALEN = 36;   // a province name field

// Empties list k (0..9); nothing for another k.
void clearlandnamedata(int k);
// Appends a name to list k, cut to 35 characters. 0 when k is out of range,
// the list is full, or the name is empty or "end" (which closes a list);
// 1 when taken.
int addlandnamedata(int k, const char *name);
// Names in list k, 0 for a list the data left empty or a bad k.
int landnamedatacount(int k);
// The i-th name of list k; "" out of range.
const char *landnamedataword(int k, int i);
