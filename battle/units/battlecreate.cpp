/*
 * Creates units and commanders straight in a province and readies them for battle. The makers
 * share one order: resolve the code to a monster, create the unit, add its mount group, set its
 * temporary kind and squad, and only then place it through deploy_nf. A squad number is drawn when
 * the caller gives none, and x -2 skips the placing. separateonfield instead puts an existing unit
 * back into a square's list when its group breaks up.
 */
#include "battle/units/battlecreate.h"
#include "world/units/batroster.h"

#include <cstring>

#include "battle/combat/swallow.h"
#include "world/battle/battlefield.h"
#include "battle/setup/batprep.h"
#include "battle/setup/deploy.h"
#include "battle/units/batops.h"
#include "units/commander.h"
#include "units/create.h"
#include "units/remove.h"
#include "units/seasonshape.h"
#include "magic/summon.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/armies/longmarch.h"
#include "world/nations/names.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/monshape.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/armies/squad.h"

namespace {

// Squad numbers for the battle's own squads come from the shared block.
constexpr int BATTLESQUADS = 9999;
constexpr int GROUPMAX = 10;

// Every member of the unit's group, the unit first.
template <class Fn>
void forgroup(int unr, Fn fn)
{
    // A bad number for the unit itself ends the loop, while a gap among the other members is only
    // skipped.
    int seen = 0;
    for (int n = 0; n < GROUPMAX; n++) {
        int m = n == 0 ? unr : mountgroupmbr(unr, n);
        if (m < 0 || m >= MAXUNITS) {
            if (n == 0) break;
            continue;
        }
        // The lookup can return the unit itself at a later index; without this test fn would run
        // on it twice.
        if (n > 0 && m == unr) continue;
        fn(m);
        if (++seen >= GROUPMAX) break;
    }
}

// A member of a temporary group: its kind, its home for defenders, its
// season's form, full health and fresh battle state off the field.
void jointemp(int m, int kind, int home, bool fullhp)
{
    // A negative home leaves the home province as the creation set it.
    unit[m].batstate = static_cast<uint8_t>(kind);
    if (home >= 0) unit[m].homelnr = static_cast<int16_t>(home);
    seasonshape(m);
    // Must follow seasonshape, because the maximum has to be that of the form the unit now has.
    if (fullhp) unit[m].hp = static_cast<int16_t>(getmaxhp(m));
    ibu1(m, 1);
}

}  // namespace

int newtempunit(int code, int x, int y, int nation, int squad, int kind)
{
    const int mnr = getsummonmnr(nation, -1, batland, code, nullptr);
    if (mnr < 0 || mnr >= monstercap) fatal("newtempunit: bad mnr");
    // A monster that cannot live in the battle province is refused before anything is created, so
    // there is nothing to undo.
    if (!monfitsland(mnr, batland)) return -1;
    const int u = newunit(mnr, nation, batland, cm_normal);
    if (u < 0) return -1;
    newunitgroup(u, cm_normal);
    unit[u].batstate = static_cast<uint8_t>(kind);
    if (kind == TEMP_DEFENDER) unit[u].homelnr = static_cast<int16_t>(batland);
    seasonshape(u);
    ibu1(u, 1);
    if (squad == -1) squad = newsquadnr(BATTLESQUADS);
    // The unit already exists here, so it is taken out by hand: no hit points and no province.
    if (squad == -1) {
        unit[u].hp = 0;
        setulnr(u, -1);
        return -1;
    }
    unit[u].squad = squad;
    rostersquad(u);
    // An unplaced unit counts as a success and keeps its squad for a later deployment.
    if (x == -2) return u;
    const int r = deploy_nf(u, x, y);
    dbg2("newtempunit: %s got placed at %d,%d (%d)\n", unitname(u), unit[u].batx, unit[u].baty, r);
    if (r <= 0) {
        // The unit is gone with its group; its number must not be handed
        // back as if it stood on the field.
        dbg("*** failed to deploy temp unit %s\n", unitname(u));
        removegroup(u);
        return -1;
    }
    return u;
}

int newsquadunits2(int code, int nation, int count, int lnr, int squad, int xp, int kind, int x, int y)
{
    if (squad == -1) squad = newsquadnr(BATTLESQUADS);
    if (squad == -1) return -1;
    int last = -1;
    for (int i = 0; i < count; i++) {
        // The code is resolved again for each unit. A failure here or in newunit ends the loop, so
        // fewer than count units may be made, and the result is the last one that was.
        const int mnr = getsummonmnr(nation, -1, lnr, code, nullptr);
        if (mnr < 0) break;
        const int u = newunit(mnr, nation, lnr, cm_normal);
        if (u < 0) break;
        newunitgroup(u, cm_normal);
        unit[u].squad = squad;
        rostersquad(u);
        unit[u].batstate = static_cast<uint8_t>(kind);
        unit[u].xp = static_cast<int16_t>(xp);
        // The result is not looked at: a unit that finds no place still belongs to the squad and
        // can be the one returned.
        if (x != -2) deploy_nf(u, x, y);
        last = u;
    }
    return last;
}

int newsquadunits(int code, int nation, int count, int lnr, int squad, int x, int y)
{
    return newsquadunits2(code, nation, count, lnr, squad, 0, TEMP_SUMMONED, x, y);
}

int ntu2c(int cnr, int code, int count, int kind)
{
    dbg2("ntu2c %d %dx%d\n", cnr, count, code);
    if (cnr < 0 || count <= 0) return -1;
    fatalif(cnr >= MAXCOMS, "nt2c: bad cnr");
    const int cu = com[cnr].unr;
    fatalif(cu < 0 || cu >= MAXUNITS, "nt2c: bad unr");
    const int nation = unit[cu].owner;
    // Tested before a squad is drawn, so that an unusable code does not leave the commander with
    // an empty squad.
    if (getsummonmnr(nation, -1, batland, code, nullptr) < 0) return -1;
    int squad = newsquadnr(nation);
    const int lnr = unit[cu].lnr;
    // A commander outside any province gets no units, though the squad number drawn is still
    // returned.
    if (lnr < 0 || squad == -1) return squad;
    int slot = 0;
    while (slot < COMSQUADS && com[cnr].squad[slot] != -1) slot++;
    if (slot < COMSQUADS) {
        com[cnr].squad[slot] = squad;
        comsquadschanged();
    } else {
        // With every squad slot taken the units join his first squad, and the number just drawn is
        // not used.
        squad = com[cnr].squad[0];
    }
    for (int i = 0; i < count; i++) {
        // A code of 0 or more is the monster number itself; only negative codes are resolved, here
        // with the commander and his province.
        const int mnr = code >= 0 ? code : getsummonmnr(nation, cu, lnr, code, nullptr);
        if (mnr < 0 || mnr >= monstercap) break;
        const int u = newunit(mnr, nation, lnr, cm_normal);
        if (u < 0) break;
        newunitgroup(u, cm_normal);
        // Every member of the mount group gets the kind, home and full health, but only u itself
        // joins the squad below.
        forgroup(u, [&](int m) { jointemp(m, kind, lnr, true); });
        unit[u].squad = squad;
        rostersquad(u);
    }
    return squad;
}

int newtempcom(int code, int x, int y, int nation, int namesource, int kind)
{
    // Without coordinates he starts at the right-hand deployment column, halfway up the field.
    if (x == -1 && y == -1) {
        y = battlefield.height / 2;
        x = rightdepx;
    }
    const int mnr = getsummonmnr(nation, -1, batland, code, nullptr);
    if (mnr < 0) return -1;
    const int c = newcom(mnr, nation, batland);
    if (c < 0) return c;
    if (namesource >= 0 && namesource < MAXCOMS) std::memcpy(com[c].name, com[namesource].name, COMNAMELEN);
    const int cu = com[c].unr;
    // Only a defender is given the battle province as home.
    forgroup(cu, [&](int m) { jointemp(m, kind, kind == TEMP_DEFENDER ? batland : -1, true); });
    if (x != -2 && deploy_nf(cu, x, y) <= 0) {
        dbg("*** failed to deploy temp com %s\n", unitname(cu));
        removegroup(cu);
    }
    return c;
}

void separateonfield(int unr, int lx, int ly)
{
    if (batland < 0 || unr < 0 || unr >= MAXUNITS) return;
    // Comes first so that the unit is never listed on two squares, and so that a dead member
    // leaves the field too.
    unsquare(unr);
    if (unit[unr].hp <= 0) return;
    if (lx < 0) {
        // The group stood off the field; so does the member, inside the
        // group's carrier when it was carried.
        unit[unr].batx = lx;
        if (lx == -2) notecarried(unr);
        return;
    }
    if (battlefield.width <= 0 || battlefield.height <= 0) {
        dbg("deploy_nf: No battleground to deploy %s on\n", unitname(unr));
        return;
    }
    if (unit[unr].lnr != batland) {
        dbg("deploy_nf: %s is in the wrong province\n", unitname(unr));
        return;
    }
    if (lx >= BFMAX || ly < 0 || ly >= BFMAX) return;
    int32_t *sq = battlefield.unit[lx][ly];
    for (int i = 0; i < BFSQUNITS; i++) {
        // Either a freed place or the end of the list will do, whichever comes first.
        if (sq[i] != -1 && sq[i] != -2) continue;
        const bool end = sq[i] == -1;
        sq[i] = unr;
        // Taking the end place overwrites the end mark, so it moves on by one: 4, -1 becomes 4,
        // unr, -1. A freed place needs no new mark, and the last place has no room for one.
        if (end && i < BFSQUNITS - 1) sq[i + 1] = -1;
        unit[unr].batx = lx;
        unit[unr].baty = ly;
        noteonfield(lx, ly, unit[unr]);
        return;
    }
    // Reached only when the square's list is full; deploy_nf then looks for a place from the same
    // square.
    deploy_nf(unr, lx, ly);
}
