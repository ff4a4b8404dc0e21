/*
 * Helpers that read and change the shared unit, commander and battlefield tables in place. Unit
 * walks filter on hit points, squad, province or owner themselves, so a walk may reach the dead or
 * departed. A square's list holds unit numbers, with -2 for a freed place and -1 for its end, and
 * the functions that scan or edit squares rely on those marks. The path grid works as a sequence:
 * clearpathgrid empties it, setpathcost seeds it, and repeated pathrelax calls spread the costs.
 */
#include "battle/units/batops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "world/battle/battlefield.h"
#include "world/battle/bfquery.h"
#include "battle/units/battlecreate.h"
#include "units/commander.h"
#include "battle/combat/damage.h"
#include "world/battle/sqflags.h"
#include "world/battle/sqgen.h"
#include "units/unitfx.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/weather.h"
#include "world/game/settings.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/nations/teams.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/montype.h"
#include "world/units/mountgroup.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

// Indexed by team leader, not by nation. markblessed only writes entries and never clears one, so
// an old mark stays until something else resets it.
uint8_t blessmark[500];
// A cell holds -1 while unreached, -999 when pathrelax must leave it alone, and otherwise a cost
// counted as 2 for a straight step and 3 for a diagonal one.
int16_t pathgrid[250][250];

namespace {

constexpr int BLOODSLAVE = 326;
constexpr int ORDER_ROUT = 5;
constexpr int ORDER_GUARD = 8;

// A negative number means no unit, and the caller quietly does nothing. A number past the table is
// a program error and goes to fatalif with the caller's message.
bool badunit(int unr, const char *msg)
{
    if (unr < 0) return true;
    fatalif(unr >= MAXUNITS, msg);
    return false;
}

// The unit's place in its square's list, -1 when it is not there.
int slotof(int unr, int x, int y)
{
    // The scan may stop at the first -1 because nothing valid lies behind the end mark, while a
    // freed place (-2) must be passed over.
    for (int i = 0; i < BFSQUNITS; i++) {
        int v = battlefield.unit[x][y][i];
        if (v == -1) return -1;
        if (v == unr) return i;
    }
    return -1;
}

// The batland test matters when no battle is set: without it a unit with province -1 would match a
// batland of -1.
bool onbattle(int unr) { return unit[unr].hp > 0 && unit[unr].lnr == batland && batland >= 0; }

}  // namespace

void gathersquadless(int nation)
{
    const int s = newsquadnr(9999);
    fatalif(s == -1, "cms failed");
    for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
        unitrec &u = unit[i];
        // Commanders (cnr 0 or more) stay out of the squad, and so do units that already have one.
        if (u.hp <= 0 || u.lnr != batland || u.owner != nation || u.squad != -1 || u.cnr >= 0) continue;
        u.squad = s;
        rostersquad(i);
    }
}

void bloodslavesquads(int nation)
{
    fatalif(nation > 499, "css: bad player");
    // At sea no slaves are made and the commanders keep them as gems.
    if (batland < 0 || issea(batland)) return;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int cu = com[c].unr;
        if (cu < 0 || cu >= MAXUNITS || unit[cu].hp <= 0 || unit[cu].lnr != batland || unit[cu].owner != nation)
            continue;
        const int n = com[c].gems[8];
        if (n <= 0) continue;
        // The number is drawn before the gems are touched, so a commander for whom none is left
        // keeps his slaves.
        const int s = newsquadnr(nation);
        if (s == -1) continue;
        // The -2 coordinates leave the slaves unplaced; they only join the squad here.
        newsquadunits(BLOODSLAVE, nation, n, batland, s, -2, -2);
        com[c].gems[8] = 0;
        // The order must follow the creation of the units, since setsquadorder writes only to
        // members already present.
        setsquadorder(s, ORDER_GUARD, cu, 0, 0);
    }
}

void setsquadorder(int squad, int order, int target, int par, int par2)
{
    // Squad -1 marks units without a squad and must not be treated as one big squad.
    if (squad == -1) return;
    for (int i = squadwalknext(squad, -1); i >= 0; i = squadwalknext(squad, i)) {
        unitrec &u = unit[i];
        if (u.squad != squad || u.hp <= 0 || u.order == ORDER_ROUT || u.lnr < 0) continue;
        u.order = static_cast<uint8_t>(order);
        u.ordtarget = target;
        u.ordpar = par;
        u.ordpar2 = par2;
    }
}

void putgrouporder(int unr, int order, int target, int par, int par2)
{
    if (badunit(unr, "putgrouporder: bad unr")) return;
    dbg2("putgrouporder %d %d %d %d\n", unr, order, target, par);
    unitrec &u = unit[unr];
    // A commander takes the order alone even when his squad field is set; for others the whole
    // squad is changed, except its routing members.
    if (u.cnr < 0 && u.squad != -1) {
        setsquadorder(u.squad, order, target, par, par2);
        return;
    }
    if (u.lnr < 0) return;
    // Unlike the squad path, this one also replaces a rout order.
    u.order = static_cast<uint8_t>(order);
    u.ordtarget = target;
    u.ordpar = par;
    u.ordpar2 = par2;
}

void unsquare(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    unitrec &u = unit[unr];
    if (u.batx >= 0 && u.baty >= 0 && u.batx < BFMAX && u.baty < BFMAX) {
        int32_t *sq = battlefield.unit[u.batx][u.baty];
        int i = slotof(unr, u.batx, u.baty);
        if (i >= 0) {
            squarechanged(u.batx, u.baty);
            fieldchanged(u.baty, u);
            // Closes the gap so that the list stays dense: removing 7 from 5, 7, 9, -1 leaves 5,
            // 9, -1, -1. Indexes behind the unit shift by one, so a caller looping over this
            // square must allow for that.
            for (; i < BFSQUNITS - 1; i++) sq[i] = sq[i + 1];
            sq[BFSQUNITS - 1] = -1;
        }
    }
    // Cleared even when the unit was in no list, which also drops the carrier number that a
    // carried unit keeps in baty.
    u.batx = u.baty = -1;
}

void unsquare2(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    unitrec &u = unit[unr];
    if (u.batx >= 0 && u.baty >= 0 && u.batx < BFMAX && u.baty < BFMAX) {
        int i = slotof(unr, u.batx, u.baty);
        if (i >= 0) {
            squarechanged(u.batx, u.baty);
            fieldchanged(u.baty, u);
            // Units behind this place keep their indexes, so a loop over the square can go on. The
            // mark must not be -1, which would hide them from every scan that stops at the end
            // mark.
            battlefield.unit[u.batx][u.baty][i] = -2;
        }
    }
    u.batx = u.baty = -1;
}

int nextbatcom(int cnr, int nation)
{
    if (highestcom < 0) return -1;
    // Runs one full circle and tests cnr itself last: with highestcom 4 and cnr 3 the order is 4,
    // 0, 1, 2, 3. A lone commander is therefore returned again, and cnr -1 starts at 0.
    for (int k = 1; k <= highestcom + 1; k++) {
        int c = (cnr + k) % (highestcom + 1);
        // The remainder of a negative number is negative in C++, so it is shifted back into range.
        if (c < 0) c += highestcom + 1;
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        if (unit[u].owner == nation && onbattle(u)) return c;
    }
    return -1;
}

// A result of 1 does not promise a place on the field; x and y can still be negative and the
// caller has to test them.
int getbatpos(int unr, int *x, int *y)
{
    *x = *y = -1;
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "getbatpos: bad unr");
    int u = unr;
    // A group member takes the position of member 0 of its group.
    if (unit[u].master >= 0) u = mountgroupmbr(u, 0);
    // A batx of -2 marks a carried unit, whose baty then holds the carrier's unit number instead
    // of a coordinate.
    if (u >= 0 && u < MAXUNITS && unit[u].batx == -2) u = unit[u].baty;
    if (u < 0 || u >= MAXUNITS) return 1;
    *x = unit[u].batx;
    *y = unit[u].baty;
    return 1;
}

// Each square has one vote, given by the first unit in its list, and the unit's own square votes
// too. Four friendly squares against five others give 0, while a tie or an empty neighbourhood
// gives 1.
int safetarget(int unr)
{
    if (unr < 0) return 1;
    int px, py;
    getbatpos(unr, &px, &py);
    int friends = 0, others = 0;
    for (int x = px - 1; x <= px + 1; x++)
        for (int y = py - 1; y <= py + 1; y++) {
            if (!onfield(x, y)) continue;
            int o = battlefield.unit[x][y][0];
            if (o < 0 || o >= MAXUNITS || unit[o].hp <= 0) continue;
            if (unit[o].owner == unit[unr].owner)
                friends++;
            else
                others++;
        }
    return friends >= others ? 1 : 0;
}

int enemynear(int unr)
{
    if (badunit(unr, "enemynear: bad unr")) return 0;
    const unitrec &u = unit[unr];
    if (u.hp <= 0 || u.batx == -2 || u.batx < 0 || u.baty < 0) return 0;
    for (int x = u.batx - 1; x <= u.batx + 1; x++)
        for (int y = u.baty - 1; y <= u.baty + 1; y++) {
            int o = sqother(x, y, unr);
            if (o < 0) continue;
            // Units of OBJECTNATION have another owner but do not count as enemies.
            if (unit[o].owner != u.owner && unit[o].owner != OBJECTNATION) return 1;
        }
    return 0;
}

namespace {

// A slave is free for cnr when nobody holds it or its holder is cnr, dead
// or off this battle.
bool freeslave(int s, int cnr)
{
    // Effect 687 stores the holder's commander number plus 1, so that commander 0 differs from no
    // holder: a value of 0 becomes -1 here, and 1 becomes commander 0.
    int tag = static_cast<int>(getunitfx(s, static_cast<ukey>(687))) - 1;
    if (tag < 0 || tag == cnr) return true;
    if (tag >= MAXCOMS) return true;
    int cu = com[tag].unr;
    return cu < 0 || cu >= MAXUNITS || unit[cu].hp <= 0 || unit[cu].lnr != batland;
}

}  // namespace

// Searches the squares themselves, 17 by 17 around the commander, so slaves that stand in no
// square's list are not counted.
int nofslaves(int cnr, int freeonly)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "nofslaves: bad cnr");
    int cu = com[cnr].unr;
    fatalif(cu < 0 || cu >= MAXUNITS, "nofslaves: bad u");
    int n = 0;
    const int cx = unit[cu].batx, cy = unit[cu].baty;
    for (int x = cx - 8; x <= cx + 8; x++)
        for (int y = cy - 8; y <= cy + 8; y++) {
            if (!onfield(x, y)) continue;
            for (int i = 0; i < BFSQUNITS; i++) {
                int s = battlefield.unit[x][y][i];
                // The end mark stops the list, while a freed place (-2) falls through to the next
                // test and is skipped.
                if (s == -1) break;
                if (s < 0 || s >= MAXUNITS) continue;
                const unitrec &r = unit[s];
                if (r.mnr != BLOODSLAVE || r.hp <= 0 || r.owner != unit[cu].owner) continue;
                if (freeonly && !freeslave(s, cnr)) continue;
                n++;
            }
        }
    return n;
}

int tagslaves(int cnr, int count)
{
    if (count < 1) return 0;
    fatalif(cnr < 0 || cnr >= MAXCOMS, "tagslaves: bad cnr");
    const int cu = com[cnr].unr;
    fatalif(cu < 0 || cu >= MAXUNITS, "tagslaves: bad u");
    const int cx = unit[cu].batx, cy = unit[cu].baty;
    int n = 0;
    for (int s = battlewalknext(-1); s >= 0 && n < count; s = battlewalknext(s)) {
        const unitrec &r = unit[s];
        if (r.mnr != BLOODSLAVE || r.lnr != batland || r.hp <= 0 || r.owner != unit[cu].owner) continue;
        // The batx test is needed besides the distance: a slave off the field at -1 would
        // otherwise seem close to a commander near the left edge.
        if (std::abs(r.batx - cx) > 8 || std::abs(r.baty - cy) > 8 || r.batx < 0) continue;
        // Slaves already tagged by this commander pass as free and count towards the limit, so the
        // result is not the number of newly won slaves.
        if (!freeslave(s, cnr)) continue;
        setunitfx(s, static_cast<ukey>(687), cnr + 1);
        n++;
    }
    return n;
}

void settleundying(int unr)
{
    if (badunit(unr, "settleundying: bad unr")) return;
    const int u = getundying(unr);
    // The damage dealt equals the undying value: with 5 hit points and a value of 8 the unit takes
    // 8, while with 12 hit points it takes nothing.
    if (u >= 1 && u >= unit[unr].hp && !isundead(unr)) damage(-1, unr, u, uint64_t{1} << 54, 0, 0);
    // Without an undying value and without flag bit 0 there is nothing to settle, and hit points
    // above the maximum are left as they are.
    if (u < 1 && (unit[unr].flags & 1) == 0) return;
    // The bit is cleared before getmaxhp is asked, so the ceiling is the one that holds without
    // it.
    unit[unr].flags &= ~uint64_t{1};
    const int mx = getmaxhp(unr);
    if (unit[unr].hp > mx) unit[unr].hp = static_cast<int16_t>(mx);
}

void settleundyingall()
{
    for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i))
        if (unit[i].lnr == batland && batland >= 0) settleundying(i);
}

void uwgrums(float x, float y, float width, float depth)
{
    const int g = settings.gfxlevel;
    // Scales the 1500 particles of each ring: 375 up to level 7, 750 at levels 8 and 9, and 1500
    // above that or for a negative level.
    const float mult = g < 0 ? 1.0f : (g <= 7 ? 0.25f : (g <= 9 ? 0.5f : 1.0f));
    setweathertype(27, 223, 0, 0, 0, 99999.0f);
    int made = 0, culled = 0;
    for (int i = 0; i < 20; i++) {
        // s is twice r, so box i reaches r beyond the field on every side, from 20 at the first to
        // 115 at the last. The overlap makes the particles densest near the field.
        const float r = 20.0f + 5 * i, s = 40.0f + 10 * i;
        // The lower of two opposite corners, less 2 at the spawn, starts the box beneath the
        // terrain at both.
        const float ground = std::min(getheight(x - r, y - r), getheight(x - r + s + width, y - r + s + depth));
        const int n = static_cast<int>(mult * 1500);
        spawnweather(n, x - r, ground - 2.0f, y - r, s + width, r + 10, s + depth);
        made += n;
        culled += cullweather();
    }
    dbg("Creating uw grums %d, culled %d, mult %f\n", made, culled, mult);
}

int canberserk(int unr)
{
    if (badunit(unr, "canberserk: bad unr")) return 0;
    if (isfixedmorale(unr)) return 0;
    // A member of a group also needs a positive attribute 639.
    if (unit[unr].master >= 0 && unitattr(unr, static_cast<ukey>(639), 1) <= 0) return 0;
    return batround < 100 ? 1 : 0;
}

// Sums current hit points plus those of further forms, then scales each unit down by the first
// matching weight. The divisions round up, so a living unit adds at least 1.
int teamhp(int nation, int *part)
{
    if (part) *part = 0;
    if (batland < 0 || nation < 0) return 0;
    int total = 0, summoned = 0;
    for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
        const unitrec &u = unit[i];
        if (u.hp <= 0 || u.lnr != batland || u.owner != nation || u.order == ORDER_ROUT) continue;
        if (u.mnr < 0 || u.mnr >= monstercap) continue;
        int v = u.hp;
        int base = monster[u.mnr].hp;
        int shape = static_cast<int>(unitattr(i, ukey::shapechange, 0));
        // Only the gain over the present form counts: a unit at 10 hit points with a table value
        // of 15 and a shape of 40 counts 10 + 25 = 35.
        if (shape > 0 && shape < monstercap && monster[shape].hp > base) v += monster[shape].hp - base;
        int further = static_cast<int>(unitattr(i, static_cast<ukey>(194), 0));
        // A negative value is no monster number, so findmonflags has to supply one first.
        if (further < 0) further = findmonflags(0, static_cast<ukey>(637), -further, -further);
        if (further > 0 && further < monstercap) v += monster[further].hp;
        // Temporary kind 3 comes first, so no later weight is added to it. Ten hit points count 3
        // here, or 1 when terrain bit 29 is set.
        if (u.batstate == 3)
            v = (landmap[batland].terrain & (uint64_t{1} << 29)) ? (v + 9) / 10 : (v + 3) / 4;
        else if (u.flags2 & ((uint64_t{1} << 48) | (uint64_t{1} << 50)))
            v = (v + 3) / 4;
        else if (monrawattr(u.mnr, static_cast<ukey>(380), 0) > 0)
            v = (v + 1) / 2;
        total += v;
        if (u.batstate == 1) summoned += v;
    }
    if (part) *part = summoned;
    return total;
}

void markblessed()
{
    for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
        const unitrec &u = unit[i];
        if (u.hp <= 0 || u.lnr != batland || batland < 0 || !isblessed(i)) continue;
        int lead = teamleader(u.owner);
        if (lead < 0 || lead >= 500) continue;
        // The mark follows the blesses of the team leader, not of the unit's owner, so all blessed
        // units of a team agree on it.
        blessmark[lead] = dominion[lead].blesses[0] != 0 ? 2 : 3;
    }
}

void clearpathgrid()
{
    for (auto &col : pathgrid)
        for (int16_t &c : col) c = -1;
}

int pathcost(int x, int y)
{
    // The same value that pathrelax treats as closed, so callers can test both cases alike.
    if (!onfield(x, y)) return -999;
    return pathgrid[x][y];
}

void setpathcost(int x, int y, int cost)
{
    if (onfield(x, y)) pathgrid[x][y] = static_cast<int16_t>(cost);
}

// Works in place, so a cell improved early in the pass can pass its cost on later in the same
// pass. Costs thus run far towards higher x and y but back only slowly; one pass is not enough in
// general, and a result of 0 means the grid is settled.
int pathrelax()
{
    int changed = 0;
    for (int x = 0; x < battlefield.width && x < BFMAX; x++)
        for (int y = 0; y < battlefield.height && y < BFMAX; y++) {
            int c = pathgrid[x][y];
            // Only reached cells spread, so without a seed of 0 or more nothing happens.
            if (c < 0) continue;
            for (int nx = x - 1; nx <= x + 1; nx++)
                for (int ny = y - 1; ny <= y + 1; ny++) {
                    if ((nx == x && ny == y) || !onfield(nx, ny)) continue;
                    int v = pathgrid[nx][ny];
                    if (v == -999) continue;
                    int step = (nx == x || ny == y) ? 2 : 3;
                    // An unreached cell needs its own test because -1 is less than any cost. From
                    // a cell at 2, a straight neighbour at 5 drops to 4, while one at 3 stays.
                    if ((c + step < v || v == -1) && !(getsqflags(nx, ny) & SQF_BLOCKED)) {
                        pathgrid[nx][ny] = static_cast<int16_t>(c + step);
                        changed++;
                    }
                }
        }
    return changed;
}

int squareblocked(int x, int y)
{
    if (!onfield(x, y)) return 1;
    return (getsqflags(x, y) & SQF_BLOCKED) ? 1 : 0;
}

namespace {

// Monster flags of a water being: amphibious, aquatic, or poorly amphibious.
constexpr uint64_t WATERBEING = mf_amphibian | mf_aquatic | mf_pooramphibian;

// Zero and negative numbers fail, so at sea an entry keeps only types given as real monster
// numbers.
bool waterbeing(int mnr)
{
    return mnr > 0 && mnr < monstercap && (monster[mnr].flags & WATERBEING) != 0;
}

}  // namespace

void adddefentry(int lnr, int comtype, int unittype, int mult, deflist &list)
{
    if (comtype == 0 && unittype == 0) return;
    // A unit entry without a count gets 10; an entry with only a commander keeps what it was
    // given.
    int m = (mult < 1 && unittype != 0) ? 10 : mult;
    if (lnr >= 0 && lnr < MAXLAND && issea(lnr)) {
        if (comtype != 0 && !waterbeing(comtype)) comtype = 0;
        if (unittype != 0 && !waterbeing(unittype)) {
            unittype = 0;
            // The default of 10 belonged to the unit just dropped, so the caller's value returns
            // for the commander left alone.
            m = mult;
        }
    }
    if (comtype == 0 && unittype == 0) return;
    // Takes the first free slot, so the list must be zeroed before its first entry. When all slots
    // are taken the entry is dropped without a word.
    for (int i = 0; i < DEFENTRIES; i++) {
        if (list.com[i] != 0 || list.unit[i] != 0) continue;
        list.com[i] = comtype;
        list.unit[i] = unittype;
        list.mult[i] = m;
        return;
    }
}

void adddefentry2(int lnr, int comtype, int unittype, int mult, int uwcom, int uwunit, int uwmult,
                  deflist &list)
{
    // Each under-water value replaces its land value separately. A zero leaves the land type in
    // place, and adddefentry then drops that type at sea unless it is a water being.
    if (lnr >= 0 && lnr < MAXLAND && issea(lnr)) {
        if (uwunit != 0) unittype = uwunit;
        if (uwcom != 0) comtype = uwcom;
        if (uwmult > 0) mult = uwmult;
    }
    adddefentry(lnr, comtype, unittype, mult, list);
}

void addsquadfear(int squad, int amount)
{
    if (squad < 0) return;
    for (int i = squadwalknext(squad, -1); i >= 0; i = squadwalknext(squad, i)) {
        unitrec &u = unit[i];
        if (u.hp <= 0 || u.squad != squad) continue;
        // The sum is clamped as an int before it is narrowed to 16 bits: 24990 + 50 is stored as
        // 25000. A negative amount lowers the tally, but not below 0.
        const int f = u.moraleproblems + amount;
        u.moraleproblems = static_cast<int16_t>(f > 25000 ? 25000 : f < 0 ? 0 : f);
    }
}
