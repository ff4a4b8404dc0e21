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
// A prefix is joined to the key with one blank. Readers and writers of the
// tables ask this; the screens ask the lookups below, which answer 0 for
// none.
int finddscr(const char *prefix, const char *key);

// The screens' lookups: the index of the text, 0 for none (dscrtext then
// gives the fallback).
// The key formatted (up to 2499 characters).
int getdscrf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// A monster type's: "mon<nr>", else its name; 0 also for an empty text.
int mondscr(int mnr);
// A spell's text by its name, and its details ("details <name>"): from the
// start of the spell table, "::" keys before ":" keys. Above 7999 the
// program ends; a negative number has none.
int getspldscr(int snr);
int getspldetdscr(int snr);
// A nation's era text, summary and brief text: "era<era> nation<nr>", else
// "era<era> <name>" (likewise "summary" and "brief"); 0 above nation 499.
int eradscr(int nat);
int summarydscr(int nat);
int briefdscr(int nat);
// The text at an index, the fallback for 0.
const char *dscrtext(int i);
const char *spelldscrtext(int i);
// Both tables back to only their ":end" entry (the state before the game
// data is read); the texts the tables own are freed.
void resetdscrs();
