// What other screens and rules need of a spell by its number.
#pragma once

// The spell's name, "" for a number outside the table or an empty row.
const char *spellname(int snr);
// The spell's effect number, 0 for none.
int spelleffect(int snr);
