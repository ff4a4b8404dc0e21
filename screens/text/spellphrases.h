// The short phrases that say what a spell's effect gives, for the spell
// boxes' lines.
#pragma once

// Appends the phrases of the spell's effect to out (size bytes with its
// end); nothing for spell 0 or below or for a size of 0 or less.
void spelleffectphrases(int snr, char *out, int size);
