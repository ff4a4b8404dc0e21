// The game's own data, written in the mod language under data/game/ and
// embedded in the program: read at start by the same parsers in built-in
// mode, before the command line and before the first world reset.
#pragma once

// Reads every embedded data text ("game/..." except the README) in name
// order, then leaves each table as the game ships it: end rows right behind
// the last row of the data, description ends, sprite maxima and sample marks
// re-based, no restore copy held. A broken data text ends the program with
// the mod error naming it.
void loadbuiltindata();
// The same, for the program's start only, before anything else has written
// to the tables: the big tables are still zero past the rows marked at load,
// and rows the data never reaches are left untouched (same bytes, a few
// megabytes written instead of fifty).
void loadbuiltindataatstart();
// Runs one text in built-in mode and re-bases the tables it touched (tests
// use it for small data fixtures).
void loadbuiltintext(const char *text, const char *label);
// How many data texts the last loadbuiltindata read.
int builtintexts();
// How many times loadbuiltindata has read the whole data in this process.
int builtinloads();
// Calls hook after every whole read of the data (null: none); the test
// programs keep the tables as the data left them.
void onbuiltinload(void (*hook)());
