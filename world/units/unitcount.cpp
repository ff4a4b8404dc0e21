/*
 * Answers counting and lookup questions by walking the unit, commander, province or nation table
 * afresh on each call, so a result reflects the tables as they stand at that moment. The unit and
 * commander counts mostly share one test for a living unit of a given place and owner; commander
 * scans first go from the commander slot to its unit. Monster searches share one matching rule for
 * types and tags. Nothing is written, so the calls need no order among themselves. A few small
 * arithmetic helpers stand at the end.
 */
#include "world/units/unitcount.h"

#include <algorithm>

#include "world/host/hostquery.h"
#include "world/units/communion.h"
#include "runtime/arith.h"
#include "runtime/rng.h"
#include "world/units/combatval.h"
#include "world/armies/commagic.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/units/monshape.h"
#include "world/units/montype.h"
#include "world/tables/monster.h"
#include "world/nations/nationteams.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

// Mount, co-rider and carried-being marks of the second flag word: such a
// unit rides along with another and is no soldier of its own.
constexpr uint64_t riderbits = (1ull << 48) | (1ull << 49) | (1ull << 50);

// The highest slot in use is capped at the table's end, so loops that run up to and including it
// never index past the array.
int lastunit() { return std::min(highestunit, MAXUNITS - 1); }
int lastcom() { return std::min(highestcom, MAXCOMS - 1); }

// Hit points are tested first because a dead unit's record still holds a place and an owner.
bool livehere(int u, int lnr, int nat)
{
    const unitrec &r = unit[u];
    return r.hp > 0 && (lnr == -1 || r.lnr == lnr) && (nat == -1 || r.owner == nat);
}

// The living unit of a commander slot standing in the province for the
// nation, or -1.
int comunithere(int c, int lnr, int nat)
{
    // The commander's unit number is checked before it indexes the unit table.
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) return -1;
    return livehere(u, lnr, nat) ? u : -1;
}

// A type outside the table answers 0, which no tag can match: tags are negative references, so the
// number looked for is at least 1.
int montag(int mnr)
{
    if (mnr < 0 || mnr >= monstercap) return 0;
    return monattr(mnr, ukey::montag);
}

}  // namespace

int countcomsin(int lnr, int nat)
{
    int n = 0;
    for (int c = 0; c <= lastcom(); c++)
        if (comunithere(c, lnr, nat) >= 0) n++;
    return n;
}

int countunitsin(int lnr, int nat)
{
    int n = 0;
    for (int u = 0; u <= lastunit(); u++)
        if (livehere(u, lnr, nat) && unit[u].master < 0) n++;
    return n;
}

int countbaseunitsin(int lnr, int nat, int mnr, int kind)
{
    const int base = mnr == -1 ? -1 : basemonster(mnr);
    int n = 0;
    for (int u = 0; u <= lastunit(); u++) {
        if (!livehere(u, lnr, nat)) continue;
        // Both sides are reduced to their base form, so units in another shape of the same monster
        // are counted too.
        if (base != -1 && basemonster(unit[u].mnr) != base) continue;
        if ((kind == 1 || kind == 2) && unit[u].master >= 0) continue;
        if (kind == 2 && (unit[u].flags2 & riderbits)) continue;
        if (kind == 3 && issneaking(u)) continue;
        n++;
    }
    return n;
}

int countforeignunits(int lnr, int nat)
{
    int n = 0;
    // The shared test is not used here, since it would take -1 as any province or owner.
    for (int u = 0; u <= lastunit(); u++)
        if (unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner != nat) n++;
    return n;
}

int countfreeunits(int lnr, int nat, int mnr)
{
    int n = 0;
    for (int u = 0; u <= lastunit(); u++) {
        const unitrec &r = unit[u];
        if (!livehere(u, lnr, nat)) continue;
        if (mnr != -1 && r.mnr != mnr) continue;
        if (r.squad != -1 || r.master != -1 || r.cnr >= 0) continue;
        n++;
    }
    return n;
}

int countmages(int lnr, int nat, int flag)
{
    int n = 0;
    for (int c = 0; c <= lastcom(); c++) {
        const int u = comunithere(c, lnr, nat);
        // The path test takes the commander slot, the communion test the unit number.
        if (u < 0 || !haspaths(c)) continue;
        if (flag == 1 && iscommunionmaster(u, 0)) continue;
        n++;
    }
    return n;
}

int armysize(int lnr, int nat)
{
    int sum = 0;
    for (int u = 0; u <= lastunit(); u++)
        if (livehere(u, lnr, nat)) sum += monsize(unit[u].mnr);
    return sum;
}

int armyweight(int lnr, int nat)
{
    int sum = 0;
    for (int u = 0; u <= lastunit(); u++) {
        if (!livehere(u, lnr, nat)) continue;
        const int s = getsize(u);
        // Giants crowd a province far beyond their size.
        sum += s >= 6 ? 10 : s;
    }
    return sum;
}

int countteamtemples(int nat)
{
    int n = 0;
    for (int p = 1; p <= std::min(highestland, MAXLAND - 1); p++)
        if (land[p].temple && sameteam(land[p].fortowner, nat)) n++;
    return n;
}

int countnationtemples(int nat)
{
    int n = 0;
    for (int p = 1; p <= std::min(highestland, MAXLAND - 1); p++)
        if (land[p].temple && land[p].fortowner == nat) n++;
    return n;
}

int montypematch(int mref, int mnr)
{
    // Two negative references are compared as tags, without looking up a type. Otherwise the
    // negative one is negated: -7 against type 12 matches when the montag of 12 is 7.
    if (mref < 0 && mnr < 0) return mref == mnr;
    if (mref < 0) return montag(mnr) == -mref;
    if (mnr < 0) return montag(mref) == -mnr;
    return mref == mnr;
}

int findunitofmon(int mref)
{
    int dead = -1;
    for (int u = 0; u <= lastunit(); u++) {
        if (!montypematch(mref, unit[u].mnr)) continue;
        if (unit[u].hp > 0) return u;
        // Only the first dead match is remembered, and the scan goes on because a living one in a
        // higher slot still wins.
        if (dead < 0) dead = u;
    }
    return dead;
}

int findunitmon(int mref, int nat, int lnr, int liveonly)
{
    int dead = -1;
    for (int u = 0; u <= lastunit(); u++) {
        const unitrec &r = unit[u];
        if ((nat != -1 && r.owner != nat) || (lnr != -1 && r.lnr != lnr)) continue;
        if (!montypematch(mref, r.mnr)) continue;
        if (r.hp > 0) return u;
        if (dead < 0) dead = u;
    }
    return liveonly ? -1 : dead;
}

int capitalnation2(int lnr)
{
    if (lnr <= 0) return -1;
    for (int n = 5; n < MAXNATIONS; n++)
        if (kingdom[n].capital == lnr) return n;
    return -1;
}

int distance(int x1, int y1, int x2, int y2)
{
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    // Offsets 3 and 4 give the root of 25, which is 5. The sum of squares must fit in an int.
    return isqrt(dx * dx + dy * dy);
}

int randhash(uint32_t v)
{
    // The top eight bits are ignored, and the order of the other three bytes does not matter:
    // 0x010203 and 0x030201 hash alike.
    const uint32_t s = randtab[v >> 16 & 255] + randtab[v >> 8 & 255] + randtab[v & 255];
    return static_cast<int>(s % 10000);
}

int stepcost(int count, int cap)
{
    const int c = count < 0 ? -count : count;
    int sum = 0;
    // With count 5 and cap 3 the steps are 1, 2, 3, 3, 3, giving 12; count -5 gives -12, and 0
    // gives 0.
    for (int k = 1; k <= c; k++) sum += std::min(k, cap);
    return count < 0 ? -sum : sum;
}

int provsizesum(int lnr, int owner)
{
    int sum = 0;
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        const unitrec &u = unit[i];
        // Unlike in armyweight, the province is exact here: -1 does not mean any.
        if (u.hp <= 0 || u.lnr != lnr || (owner != -1 && u.owner != owner)) continue;
        const int s = getsize(i);
        // Sizes 2, 5 and 6 add 2, 5 and 10, giving 17.
        sum += s >= 6 ? 10 : s;
    }
    return sum;
}
