// Spells cast without a choice: items' autospells and commanders' bonus
// spells, in the battle tick.
#pragma once

// The spell an item's autospell name stands for: the named one, or a random
// pick of the list for "Nethgul"; -1 when the name is no spell (a mod took
// it away).
int autospellnr(const char *name);
// Phase 0..3 of the pass: items cast their autospells in phase 0, bonus
// spells come in the phases their number reaches.
void autospells(int unr, int phase);
