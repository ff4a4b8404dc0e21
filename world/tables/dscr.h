// The description texts: key entries (":key" or "::prefix key") each
// followed by their text, closed by ":end". Entries that mods add go behind
// the built-in end, so a lookup from the end finds them first.
#pragma once

constexpr int DSCRCAP = 40000;
constexpr int SPELLDSCRCAP = 16000;

extern const char *dscrtab[DSCRCAP];
extern const char *spelldscrtab[SPELLDSCRCAP];
// Slots whose text the table owns: the heap copies the description commands
// write. Only these are ever freed.
extern bool dscrheap[DSCRCAP];
extern bool spelldscrheap[SPELLDSCRCAP];
// The closing entry both tables start with.
extern const char dscrend[];

// The index of the text after the key entry, searching backwards from
// ":end": first "::prefix key" ("::key" without a prefix), then ":key"
// (case ignored); -1 when none.
int finddscr(const char *prefix, const char *key);
int findspelldscr(const char *key);
// The description of a monster type: "mon<nr>", else its name; 0 when none.
int mondscridx(int mnr);
// Both tables back to only their ":end" entry (the state before the game
// data is read); the texts the tables own are freed.
void resetdscrs();
