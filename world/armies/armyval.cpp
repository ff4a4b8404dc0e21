/*
 * Answers questions about a commander's army by finding his unit and then combining a value over
 * the units that march with him, as a sum, a minimum, a maximum or a set of shared flags. Movement
 * and attribute questions start from liveunit and give 0 for a dead commander, while the ship and
 * size sums check only that the unit number is in range. Map moves have a cache of their own,
 * which holds old answers until clearmapmovecache is called. A negative commander number gets a
 * harmless answer, but in many of these functions one of MAXCOMS or above stops the program.
 */
#include "world/armies/armyval.h"

#include <algorithm>
#include <array>
#include <climits>

#include "world/armies/aivalues.h"
#include "world/armies/pillage.h"
#include "runtime/exit.h"
#include "world/units/combatval.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/tables/monster.h"
#include "world/armies/moveflags.h"
#include "world/nations/nation.h"
#include "world/units/speed.h"
#include "world/armies/squad.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitindex.h"
#include "world/units/unitstrat.h"

namespace {

constexpr nkey nk_domsail = static_cast<nkey>(381);  // the nation's ships need no ships
constexpr int pretenderbit = 10;                     // second flag word: a pretender god

// The commander's unit when it lives, else -1.
int liveunit(int cnr)
{
    if (cnr < 0) return -1;
    fatalif(cnr >= MAXCOMS, "army: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -1;
    return u;
}

// A living unit beside the commander's unit that marches with him.
bool besideinarmy(int i, int u, int cnr)
{
    const unitrec &r = unit[i];
    return r.hp > 0 && r.lnr == unit[u].lnr && inarmy(i, cnr);
}

// Space one unit takes on its commander's ships.
int shipspace(int i, int u)
{
    // The commander's own unit takes up space even when it is a ship. For others, a sailsize of 1
    // or more replaces the body size.
    if (i != u && unitattr(i, ukey::sailspace, 0) >= 1) return 0;  // itself a ship
    const int s = static_cast<int>(unitattr(i, ukey::sailsize, 0));
    return s >= 1 ? s : getmountedsize(i);
}

// Sum of f over the commander's unit and the army in line; mount-group
// members travel inside their master's figure.
template <class F>
int overline(int cnr, int u, F f)
{
    int t = f(u);
    for (const int i : unitswalk(unit[u].lnr))
        if (unit[i].master < 0 && unitinarmy(i, cnr)) t += f(i);
    return t;
}

// The screens' map-move cache. Moves are kept in 16 bits: a fast army's
// map move above 127 must not come back negative.
int mmvalid = 0;
// -1 marks a commander not worked out yet. Stored moves are clamped to 0 or more, so a real answer
// is never mistaken for it.
std::array<int16_t, MAXCOMS> mmmove;
std::array<int8_t, MAXCOMS> mmkind;

} // namespace

// Hit points are not looked at, so a dead commander whose unit number is still set keeps his
// nation.
int comnation(int cnr)
{
    if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS) return -1;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return -1;
    return unit[u].owner;
}

int cominprovince(int cnr, int lnr)
{
    const int u = liveunit(cnr);
    return u >= 0 && unit[u].lnr == lnr ? 1 : 0;
}

// The listed orders carry their target province in the first argument. With any other order, or an
// argument of 0 or less, he counts as staying where he stands.
int comdestination(int cnr)
{
    if (cnr < 0 || cnr > highestcom) return -1;
    const int u = liveunit(cnr);
    if (u < 0) return -1;
    switch (com[cnr].hostorder) {
    case 1: case 2: case 46: case 47: case 65: case 68:
        if (com[cnr].orderarg[0] > 0) return com[cnr].orderarg[0];
        break;
    default:
        break;
    }
    return unit[u].lnr;
}

int commapmove(int cnr)
{
    const int u = liveunit(cnr);
    if (u < 0) return 0;
    int m = getmountedmapmove(u);
    if (m <= 0) return 0;
    // The slowest sets the pace: moves of 16, 22 and 12 give 12.
    for (const int i : unitswalk(unit[u].lnr))
        if (besideinarmy(i, u, cnr)) m = std::min(m, getmountedmapmove(i));
    return m;
}

int commapmovecached(int cnr, int *kind)
{
    if (kind) *kind = 0;
    if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS) return 0;
    if (!mmvalid) {
        mmmove.fill(-1);
        mmkind.fill(0);
        mmvalid = 1;
    }
    if (mmmove[cnr] == -1) {
        const int m = commapmove(cnr);
        mmmove[cnr] = static_cast<int16_t>(std::clamp(m, 0, 32767));
        const int32_t f = armymove(cnr);
        // Teleporting wins when the army can both teleport and fly.
        mmkind[cnr] = (f & mv_teleport) ? 2 : (f & mv_fly) ? 1 : 0;
    }
    if (kind) *kind = mmkind[cnr];
    return mmmove[cnr];
}

void clearmapmovecache()
{
    // Only the mark is dropped; the arrays are wiped by the next commapmovecached call.
    mmvalid = 0;
}

uint64_t armycommonflags(int cnr)
{
    const int u = liveunit(cnr);
    if (u < 0) return 0;
    uint64_t r = monrow(unit[u].mnr).flags;
    // A flag survives only if the commander's unit and each unit marching with him has it: 6 and 3
    // leave 2.
    for (const int i : unitswalk(unit[u].lnr))
        if (besideinarmy(i, u, cnr)) r &= monrow(unit[i].mnr).flags;
    return r;
}

int comsquadvalue(int cnr, ukey key, int summode, int attrsum)
{
    const int u = liveunit(cnr);
    if (u < 0) return 0;
    // Starting from 0 means the largest value is never negative. A commander with no squad set
    // also gets 0, whatever his own unit has.
    int r = 0;
    for (int s = 0; s < COMSQUADS; s++) {
        const int k = com[cnr].squad[s];
        if (k == -1) continue;
        for (const int i : unitswalk(unit[u].lnr)) {
            const unitrec &x = unit[i];
            if (x.lnr != unit[u].lnr || x.hp <= 0 || (x.squad != k && i != u)) continue;
            const int v = static_cast<int>(unitattr(i, key, attrsum));
            r = summode ? r + v : std::max(r, v);
        }
    }
    return r;
}

int armyminattr(int cnr, ukey key, int attrsum)
{
    const int u = liveunit(cnr);
    if (u < 0) return 0;
    int64_t r = INT_MAX;
    for (const int i : unitswalk(unit[u].lnr))
        if (i == u || besideinarmy(i, u, cnr)) r = std::min(r, unitattr(i, key, attrsum));
    return static_cast<int>(r);
}

int comgemtotal(int cnr)
{
    if (cnr < 0) return 0;
    fatalif(cnr >= MAXCOMS, "comgemtotal: bad cnr");
    int t = 0;
    for (int p = 0; p <= 8; p++) t += com[cnr].gems[p];
    return t;
}

int comgems(int cnr, int path, int withbattle)
{
    if (cnr < 0 || path < 0) return 0;
    fatalif(cnr >= MAXCOMS, "comgems: bad cnr");
    const comrec &c = com[cnr];
    // Battle gems are counted only on request, for a single path as well as for a group.
    auto one = [&](int p) { return c.gems[p] + (withbattle ? c.battlegems[p] : 0); };
    if (path <= 8) return one(path);
    const int last = path == 56 ? 7 : 8;  // 56 leaves the Blood gems out
    int t = 0;
    for (int p = 0; p <= last; p++) t += one(p);
    return t;
}

int cansail(int cnr)
{
    if (cnr < 0) return 0;
    // An item or effect on the commander is enough; otherwise his nation's attribute decides.
    if (getitemfx(cnr, ukey::cansail, 1) > 0) return 1;
    const int n = comnation(cnr);
    if (n < 0 || n >= MAXNATIONS) return 0;
    return nationdefattr(n, nk_domsail) > 0 ? 1 : 0;
}

int armysailsize(int cnr)
{
    if (cnr < 0) return 0;
    fatalif(cnr >= MAXCOMS, "armysailsize: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    return overline(cnr, u, [u](int i) { return shipspace(i, u); });
}

int armyfitsships(int cnr)
{
    if (cnr < 0) return 0;
    fatalif(cnr >= MAXCOMS, "armyfitsships: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    // Two limits apply: the space of the whole army and the size of the largest single unit. With
    // space 60 and a limit of 2, an army needing only 32 still fails if one of its units has size
    // 3.
    const int64_t cap = getitemfx(cnr, ukey::sailspace, 1);
    int64_t largest = getitemfx(cnr, ukey::sailing, 0);
    // Without a stated limit, units up to size 9 may board.
    if (largest < 1) largest = 9;
    if (cap <= 0) return 0;
    if (armysailsize(cnr) > cap) return 0;
    for (const int i : unitswalk(unit[u].lnr))
        if (unit[i].master < 0 && unitinarmy(i, cnr) && shipspace(i, u) > largest) return 0;
    return 1;
}

int armytotalsize(int cnr)
{
    if (cnr < 0) return 0;
    fatalif(cnr >= MAXCOMS, "armytotalsize: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    return overline(cnr, u, [](int i) { return getmountedsize(i); });
}

int getpillagebonus(int cnr)
{
    if (cnr < 0) return 0;
    if (getitemfx(cnr, ukey::pillagebonus, 1) <= 0) return 0;
    // This also turns away a dead commander, whose map move is 0, so the unit number read next is
    // known to be valid.
    if (commapmove(cnr) < 20) return 0;
    const int u = com[cnr].unr;
    int b = unitpillstr(u);
    for (const int i : unitswalk(unit[u].lnr))
        if (unitinarmy(i, cnr) && unitattr(i, ukey::pillagebonus, 1) > 0) b += unitpillstr(i);
    // Half the sum, rounded up: 7 gives 4.
    return (b + 1) / 2;
}

int comvalue(int cnr)
{
    if (cnr < 0) return 0;
    fatalif(cnr >= MAXCOMS, "comvalue: bad cnr");
    const comrec &c = com[cnr];
    const int u = c.unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    // A unit strength of 40, a heroabilityval of 25, a gm answer of 3 and the prophet flag make 40
    // + 2 + 30 + 100 = 172.
    int v = unitstr(u);
    const int hero = c.heroabilityval / 10;
    if (hero > 0) v += hero;
    v += 10 * gm(cnr, 55);
    if (unit[u].flags & ufbit(uf1_prophet)) v += 100;
    if (unit[u].flags2 & ufbit(pretenderbit)) v += 5000;
    return std::clamp(v, 0, 9999);
}

// Walks the commander's own units beside him: his unit and the members of
// the squads he leads.
template <class F>
static int sumown(int cnr, F f)
{
    if (cnr < 0) return -1;
    fatalif(cnr >= MAXCOMS, "siege: bad cnr");
    const int u = com[cnr].unr;
    // -1 tells the callers that there was nothing to sum, and they turn it into 0.
    if (u < 0 || u >= MAXUNITS || unit[u].lnr < 0) return -1;
    int t = 0;
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        const unitrec &x = unit[i];
        if (x.lnr != unit[u].lnr || x.hp <= 0 || x.owner != unit[u].owner) continue;
        // Membership is asked from the squad's side, through squad2com, so a unit counts only
        // where its squad leads back to this commander.
        if (i == u || (x.squad != -1 && squad2com(x.squad) == cnr)) t += f(i);
    }
    return t;
}

int comsiegevalue(int cnr)
{
    const int t = sumown(cnr, [](int i) { return siegevalue(i); });
    // Dividing after summing keeps small values: fifteen units of 4 give 60 and so 6, where
    // dividing each one first would give 0.
    return t < 0 ? 0 : t / 10;
}

int compatrolvalue(int cnr)
{
    const int t = sumown(cnr, [](int i) { return getpatrolvalue(i); });
    return t < 0 ? 0 : t;
}

// The answer is the yes or no of armyfitsships, not an amount of space.
int sailcapacity(int cnr)
{
    return armyfitsships(cnr);
}
