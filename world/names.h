// Names of units, commanders, nations and provinces.
#pragma once

// Fills the fixed personal names of monster types (unique beings always bear
// the same name). Called once at the first world reset and again whenever
// mods restore the compiled-in tables.
void setfixednames();

// The display name of a unit: for now the name of its monster type, "" for
// a negative or out-of-range unit.
const char *unitname(int unr);
