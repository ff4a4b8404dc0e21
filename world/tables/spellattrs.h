// Lookups over a spell's attribute list and the spell table by name.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"

// The first value of the key, def when absent or the spell lies outside
// the table.
int64_t spellattrdef(int snr, ukey key, int64_t def);
// The value of the n-th pair (from 0) carrying the key, def when fewer.
int64_t spellattrnth(int snr, ukey key, int64_t def, int n);
// 1 when some pair has both the key and the value.
int spellhasattr(int snr, ukey key, int64_t value);
// With replace set the first pair of the key gets the value; otherwise, or
// when the key is absent, a new pair is appended. 0 when the list is full.
int setspellattr(int snr, ukey key, int64_t value, int replace);
// The first pair of the key gets the value, else a pair is appended.
int putspellattr(int snr, ukey key, int64_t value);
// The first row from 1500 up that is free, for a spell a mod creates; -1.
int freespellnbr();
// The last spell up to the end row whose name matches without regard to
// case; -1 (and a log line) when none.
int spellname2nbr(const char *name);
// The same for n names at once, into out[0..n): one walk of the table.
void spellnames2nbrs(const char *const *names, int n, int *out);
