// The damage tally: what a series of hits outside battle (an enchantment's
// month, a curse) did to one nation, so its message can end with the names
// of the most valuable commanders who fell.
#pragma once

#include <cstdint>

struct damagetally {
    int32_t wounded;
    int32_t killed;
    int32_t comskilled;
    int32_t unitskilled;
    int32_t topvalue[3];   // the three most valuable killed commanders,
    int32_t topcom[3];     // descending by value
    int32_t topmnr[3];
    int32_t tops;          // how many of the three are filled
    int32_t notedvalue;    // the victim noted before the current hit
    int32_t notedhp;
    int32_t notedmnr;
};
extern damagetally dctally;

void dc_reset();
// Notes the victim before a hit: its hit points and, for a commander, its
// value and monster type.
void dc_beforehit(int unr);
// Counts what the hit did to the victim noted before it.
void dc_afterhit(int unr);
// Appends to text (of n bytes) the sentence on the most valuable killed
// commanders, nothing when none.
void dc_imptomsg(char *text, int n);
