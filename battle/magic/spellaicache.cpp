/*
 * Answers questions about the units on the battlefield by scanning the unit table, and keeps most
 * answers so that weighing many spells does not repeat the scans. The stored answers are keyed by
 * nation, province or masks, not by the state of the units, so deaths and moves go unnoticed until
 * resetspellaicache runs. Apart from the blessing memo, where 0 means empty, a value of -1 marks
 * an answer not yet taken, which lets a count of 0 be remembered too.
 */
#include "battle/magic/spellaicache.h"

#include <array>
#include <cstring>

#include "world/battle/battlefield.h"
#include "battle/magic/spellscore.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/nations/kingdom.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitweapons.h"

uint8_t spellaimark[SPELLAIMARKS];

namespace {

constexpr int HASPATHS = 8;

struct keyedcount {
    int nation;
    int value;
};
struct hasslot {
    int nation;
    int lnr;
    int value;
};

keyedcount missilememo = {-1, -1};
keyedcount magememo = {-1, -1};
// Static storage begins as zeros, not as the -1 of an empty slot, so resetspellaicache has to run
// before the first query.
std::array<hasslot, HASPATHS> hasmemo;
std::array<int, MAXNATIONS> blessmemo{};  // 0 not yet computed
unsigned long long resistmask[2] = {0, 0};
int resistanswer = -1;

// A live unit of another nation on the battle's province, never an object.
bool enemyhere(int u, int nation)
{
    const unitrec &r = unit[u];
    return r.hp > 0 && r.lnr == batland && batland >= 0 && r.owner != nation && r.owner != OBJECTNATION;
}

// 7 against 2 gives 1, since 7 exceeds 6; 6 against 2 gives 0. Nobody counted at all gives 2,
// which is why enemyshare tests for that case first.
int share(int yes, int no)
{
    return no == 0 ? 2 : (yes > 3 * no ? 1 : 0);
}

}  // namespace

void resetspellaicache()
{
    missilememo = {-1, -1};
    magememo = {-1, -1};
    for (hasslot &h : hasmemo) h = {-1, -1, -1};
    resistmask[0] = resistmask[1] = 0;
    resistanswer = -1;
    blessmemo.fill(0);
    std::memset(spellaimark, 0, sizeof spellaimark);
}

int enemymissiles(int nation)
{
    if (missilememo.value >= 0 && missilememo.nation == nation) return missilememo.value;
    int n = 0;
    for (int u = 0; u <= highestunit; u++)
        if (enemyhere(u, nation) && getitemweapon(u, 0) > 0) n++;
    missilememo = {nation, n};
    return n;
}

int enemymages(int nation)
{
    if (magememo.value >= 0 && magememo.nation == nation) return magememo.value;
    int n = 0;
    for (int u = 0; u <= highestunit; u++) {
        if (!enemyhere(u, nation)) continue;
        const int c = u2c(u);
        if (c >= 0 && haspaths(c)) n++;
    }
    magememo = {nation, n};
    return n;
}

int enemyhas(int nation, int lnr, int path, uint64_t monmask, uint64_t flagmask, uint64_t flag2mask, int key)
{
    if (path < 0 || path >= HASPATHS) return 0;
    hasslot &h = hasmemo[size_t(path)];
    // The masks and the attribute key are not compared, so between resets a path's slot answers
    // for whichever masks filled it.
    if (h.value >= 0 && h.nation == nation && h.lnr == lnr) return h.value;
    int found = 0;
    for (int u = 0; u <= highestunit && !found; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != lnr || lnr < 0 || r.owner == nation || r.owner == OBJECTNATION) continue;
        const int c = u2c(u);
        if (c >= 0 && gm(c, path) > 0) found = 1;
        else if (monmask && (monrow(r.mnr).flags & monmask)) found = 1;
        else if (flagmask && (getunitflags(u) & flagmask)) found = 1;
        else if (flag2mask && (getunitflags2(u) & flag2mask)) found = 1;
        else if (key > 0 && unitattr(u, static_cast<ukey>(key), 1) > 0) found = 1;
    }
    h = {nation, lnr, found};
    return found;
}

int enemyshare(int nation, uint64_t monmask, uint64_t unitmask)
{
    int yes = 0, no = 0;
    for (int u = 0; u <= highestunit; u++) {
        if (!enemyhere(u, nation)) continue;
        if ((monrow(unit[u].mnr).flags & monmask) || (unit[u].flags & unitmask)) yes++;
        else no++;
    }
    return yes + no == 0 ? 0 : share(yes, no);
}

int blessscore(int nation)
{
    // A nation outside the table has no slot, so its worth is computed on each call.
    if (nation < 0 || nation >= MAXNATIONS) return blessworth(nation);
    int &m = blessmemo[size_t(nation)];
    if (m == 0) m = blessworth(nation);
    return m;
}

int armyresists(int c, unsigned long long a, unsigned long long b)
{
    // Only the two masks are compared, not the commander; asking for another nation's army needs a
    // reset in between.
    if (resistanswer >= 0 && resistmask[0] == a && resistmask[1] == b) return resistanswer;
    const int nation = c >= 0 && com[c].unr >= 0 ? unit[com[c].unr].owner : -1;
    int yes = 0, no = 0;
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != batland || unit[u].owner != nation) continue;
        if ((monrow(unit[u].mnr).flags & a) || (unit[u].flags & b)) yes++;
        else no++;
    }
    resistmask[0] = a;
    resistmask[1] = b;
    resistanswer = share(yes, no);
    return resistanswer;
}
