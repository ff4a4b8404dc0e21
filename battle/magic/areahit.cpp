/*
 * Books the outcome of a blow on the records of both units: kill counters and combat flags for the
 * attacker, a combat flag for a victim left wounded.
 */
#include "battle/magic/areahit.h"

#include "world/battle/battlefield.h"
#include "battle/magic/spellscore.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/combatval.h"

int tramplingunit = -1;

static constexpr uint64_t B(int n) { return 1ull << n; }

void hitrecord(int attacker, int victim)
{
    if (attacker < 0 || victim < 0 || attacker >= MAXUNITS || victim >= MAXUNITS) return;
    unitrec &a = unit[attacker];
    unitrec &v = unit[victim];
    // Victims owned by OBJECTNATION count for nothing: destroying one gives neither kills nor
    // marks.
    if (v.owner == OBJECTNATION) return;
    if (v.hp > 0) {
        a.flags |= B(45);
    } else {
        a.kills++;
        if (attacker == tramplingunit) a.meleekills++;  // the trample kills
        if (batrunning) a.batkills++;
        if (a.hp > 0 && a.batx >= 0 && unitattr(attacker, ukey(554), 1) > 0 && !isinanimate(victim)) a.flags |= B(38);
        a.flags |= B(43) | B(45);
        if (attacker == tramplingunit) a.flags |= B(44);
    }
    // A survivor still at full hit points gets no mark from this hit.
    if (v.hp > 0 && v.hp < getmaxhp(victim)) v.flags |= B(45);
}

void afterhit(int attacker, int victim)
{
    hitrecord(attacker, victim);
}

void battleteleport(int unr)
{
    randomteleport(unr);
}
