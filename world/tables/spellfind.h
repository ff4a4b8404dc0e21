// Spells by name, and the first free spell row.
#pragma once

#include <cstdint>

#include "world/tables/spellattrs.h"  // spellname2nbr, freespellnbr

// As spellname2nbr, but no such spell stops the program.
int name2spell(const char *name);
// Stores a pair in the spell's attribute list: with set the pair of the key
// gets the value, otherwise (or when absent) the first free pair takes it.
// 1 when stored; 0 for a spell outside the table or a full list.
int setspellattr(int snr, int64_t key, int64_t value, int set);
