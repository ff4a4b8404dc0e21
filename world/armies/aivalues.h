// What the computer players think of units and provinces, as far as the
// world rules ask it: battle set-up and resolution, the host and the random
// pretender weigh units with the same number the computer players use.
#pragma once

#include <cstdint>

// Combat strength of one unit for army comparisons: hit points weighed by
// defence, protection and attack, raised for ethereal, regenerating,
// fearsome, burning, trampling and holy units, by morale and by weapon
// reach; never below 5. 0 for a negative unit number.
int unitstr(int unr);
// While a hold is open, unitstr keeps what it found for a unit that leads
// nobody, carries nothing, rides with no master and holds no effect, and
// answers another that looks the same from it: nothing of the world may
// change until the hold closes (a sum over an army in one go). Holds nest.
struct unitstrhold {
    unitstrhold();
    ~unitstrhold();
    unitstrhold(const unitstrhold &) = delete;
    unitstrhold &operator=(const unitstrhold &) = delete;
};
// 0: unitstr keeps under a hold; -1: it weighs every unit anew (the plain
// road, for the tests that hold both equal); 1: it weighs both ways,
// answers the plain one and counts a difference in strkeptmisses.
extern int strkeepmode;
// Answers kept under a hold given again, and differences seen on both roads.
extern int64_t strkepthits, strkeptmisses;
// 0, 1 or 2: how much the province's holders threaten the nation. 0 when
// owner and fort holder are both independents or special monsters, or both
// on the nation's team; 2 when the nation is at war with the fort holder;
// else 1.
int landthreat(int nat, int lnr);
// The nation's war level towards another as the computer players read it:
// 0 for a nation below 5 on either side, the stored signed level else.
int aiwarlevel(int nat, int other);
