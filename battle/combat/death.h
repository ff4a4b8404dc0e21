// Death in battle: the second half of damage, for a unit whose hit points
// have run out, and the shape changes some units take instead of dying or
// when wounded.
#pragma once

#include <cstdint>

// Units that changed shape on death in this battle and their types before,
// changed back after the battle. hshapechg is the highest entry in use, -1
// empty; the battle start empties it.
constexpr int SHAPECHGMAX = 100;
struct shapechgrec {
    int32_t unr;
    int32_t mnr;
};
extern shapechgrec shapechg[SHAPECHGMAX];
extern int hshapechg;

// What damage hands over to the dying: the blow and what the unit was when
// the blow fell (its square, size, type and own second flag word).
struct deathstate {
    int attacker = -1;
    int unr = -1;
    uint64_t flags = 0;
    int extra = 0;
    int loc = 0;
    int64_t r = 0;
    int x = -1;
    int y = -1;
    int size = 1;
    int mnr = 0;
    uint64_t flags2 = 0;
};

// The unit takes the shape newshape (negative: a random monster of that
// tag). With agecarry its age follows the new type's start age; fromdeath
// keeps the overkill in the new body's hit points. False when no shape was
// taken.
bool battleshape(int unr, int newshape, bool agecarry, int carry, bool fromdeath);
// The dying sequence of a unit at 0 hit points or less; damage's result.
int dyingsequence(const deathstate &ds);
