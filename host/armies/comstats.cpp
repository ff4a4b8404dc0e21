/*
 * Keeps one commander's battle settings, and separately one retreat order, in file-level slots
 * between a save and its restore, so pairs of the same kind cannot nest: a second save overwrites
 * the first.
 */
#include "host/armies/comstats.h"

#include "world/units/unit.h"

namespace {

constexpr int RETREAT = 7;

struct saved {
    int cnr = -1;
    uint8_t order = 0, target = 0;
    int8_t x = 0, y = 0;
    int16_t val[COMSQUADS] = {};
};
saved stats;
int retreating = -1;

bool hasunit(int cnr) { return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0; }

}  // namespace

void savecomstats(int cnr)
{
    stats = saved{};
    if (!hasunit(cnr)) return;
    comrec &k = com[cnr];
    stats.cnr = cnr;
    stats.order = k.comorder;
    stats.target = k.comtarget;
    stats.x = k.comx;
    stats.y = k.comy;
    k.comorder = k.comtarget = 0;
    k.comx = k.comy = 0;
    for (int s = 0; s < COMSQUADS; s++) {
        stats.val[s] = k.squadval[s];
        k.squadval[s] = -1;
    }
}

void restorecomstats()
{
    // A commander left without a unit since the save gets nothing written back.
    if (!hasunit(stats.cnr)) return;
    comrec &k = com[stats.cnr];
    k.comorder = stats.order;
    k.comtarget = stats.target;
    k.comx = stats.x;
    k.comy = stats.y;
    for (int s = 0; s < COMSQUADS; s++) k.squadval[s] = stats.val[s];
    // With the slot emptied, a second restore does nothing.
    stats.cnr = -1;
}

void suspendretreat(int cnr)
{
    retreating = -1;
    if (!hasunit(cnr) || com[cnr].comorder != RETREAT) return;
    retreating = cnr;
    com[cnr].comorder = 0;
}

void resumeretreat()
{
    if (hasunit(retreating)) com[retreating].comorder = RETREAT;
    retreating = -1;
}
