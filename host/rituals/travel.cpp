// Rituals of travel: the caster alone or with his army to another
// province or plane, a projection of himself, gems and items sent to
// another commander, and a lasting gate to the Void.
//
// A random province of another plane is the computer players' pick, and
// the gate's new border belongs to the map: both calls go up on purpose.
#include "host/rituals/travel.h"

#include <algorithm>

#include "ai/randlands.h"
#include "battle/magic/hitunit.h"
#include "units/pickers.h"
#include "events/nbors.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "battle/magic/magicrules.h"
#include "magic/spells/ritualrules.h"
#include "map/graph/graph.h"
#include "newgame/population/population.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/longmarch.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "world/units/unit.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"
#include "world/armies/squad.h"

namespace {

constexpr int path_death = 5;
constexpr int eff_damage = 2;
constexpr int k_deathprot = 664;
constexpr int fx_projected = 331;
// Ceiling on a receiver's whole stock, all kinds together, not on each kind.
constexpr int GEMCAP = 40;
constexpr int GEMKINDS = 8;  // Fire .. Glamour

bool sea(int lnr) { return (landmap[lnr].terrain & tmask(tb_sea)) != 0; }
bool forest(int lnr) { return (landmap[lnr].terrain & tmask(tb_forest)) != 0; }

// The caster leaves alone: his army stays behind without him.
void goalone(ritualcast &r, int lnr)
{
    comrec &c = com[r.cnr];
    // Clearing the order before the move keeps it from standing once the caster is elsewhere; the
    // other rituals that move him do the same.
    c.hostorder = 0;
    setulnr(r.unr, lnr);
    // The squad slots are written directly, so comsquadschanged and fixsquadkeys must follow to
    // bring whatever depends on them back in step.
    for (int32_t &s : c.squad) s = -1;
    comsquadschanged();
    fixsquadkeys();
}

// Like the other rituals here it answers rit_go whether or not anyone moved, so the result does
// not tell the caller that the journey took place.
int teleport(ritualcast &r)
{
    if (com[r.cnr].orderarg[2] <= 0) return rit_go;
    const int t = rittarget(r);
    if (t < 0) return rit_go;
    goalone(r, t);
    return rit_go;
}

int gateway(ritualcast &r)
{
    const int t = rittarget(r);
    if (t < 0) return rit_go;
    com[r.cnr].hostorder = 0;
    telearmy(r.cnr, t, 0);
    return rit_go;
}

// The chosen province is only an aim: half the time the path bends to a random neighbour, and
// ritreach then judges the province finally picked, not the one ordered.
int trod(ritualcast &r)
{
    int t = com[r.cnr].orderarg[2];
    if (t < 1 || t > highestland || t >= MAXLAND) return rit_go;
    if (rndn(100) < 50) {
        const int n = randpassnbor(t);
        // The neighbour counts only when it is forest and both provinces are sea or both are land;
        // otherwise the ordered province stands.
        if (n > 0 && forest(n) && sea(n) == sea(t)) t = n;
    }
    t = ritreach(r, t);
    if (t < 0) return rit_go;
    com[r.cnr].hostorder = 0;
    telearmy(r.cnr, t, 0);
    return rit_go;
}

// Moves the squads unit by unit instead of through telearmy, because each unit runs its own risk
// on the way. The caster goes last and has no stealth roll to save him.
int realmofdeath(ritualcast &r)
{
    const int t = rittarget(r);
    if (t < 0) return rit_go;
    // One percentage for the whole company: at 30, each traveller escapes the deadly second blow
    // on rolls 0 to 29.
    const int p = comsquadvalue(r.cnr, static_cast<ukey>(k_deathprot), 1, 1);
    int lost = 0;
    for (int k = 0; k < COMSQUADS; k++) {
        const int sq = com[r.cnr].squad[k];
        if (sq < 0) continue;
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].hp <= 0 || unit[u].squad != sq) continue;
            if (isimmobile(u)) {
                // Units that cannot move stay in the old province and leave the squad, so it is
                // not split over two provinces.
                unit[u].squad = -1;
                continue;
            }
            // The unit is moved before it is hit, so one that dies falls in the target province.
            setulnr(u, t);
            hitunit(-1, u, 1, eff_damage, 128, 0, 1, path_death, -1, 0);
            if (!(p > 0 && rndn(100) < p)) {
                const int s = getstealth(u);
                // Stealth is the second chance after protection fails. The cap of 90 leaves rolls
                // 91 to 99 deadly even for the stealthiest unit.
                const bool hidden = s > 0 && rndn(100) <= std::min(s, 90);
                if (!hidden) hitunit(-1, u, 999, eff_damage, 0x1080, 0, -1, path_death, -1, 0);
            }
            // Counted once after both blows; units already dead were skipped above, so the total
            // holds only losses of this journey.
            if (unit[u].hp <= 0) lost++;
        }
    }
    setulnr(r.unr, t);
    com[r.cnr].hostorder = 0;
    hitunit(-1, r.unr, 1, eff_damage, 128, 0, 1, path_death, -1, 0);
    if (!(rndn(100) < p)) hitunit(-1, r.unr, 999, eff_damage, 0x1080, 0, -1, path_death, -1, 0);
    if (unit[r.unr].hp <= 0) lost++;
    // Immobile units had their squad number cleared directly above, so the keys are mended only
    // after the last change.
    fixsquadkeys();
    if (lost > 0)
        ritline(r, "%d units were lost during the journey through the realm of death.", lost);
    else
        ritline(r, "The journey through the realm of death went unexpectedly well. No one was lost.");
    return rit_go;
}

int otherplane(ritualcast &r)
{
    // The effect's damage value serves as the number of the plane to visit, so it is checked
    // against the planes in play before use.
    const int p = static_cast<int>(r.damage);
    if (p < 0 || p > highestplane) return rit_go;
    const int t = ritreach(r, randplaneprov(-1, p, 0));
    if (t < 0) return rit_go;
    goalone(r, t);
    return rit_go;
}

// The caster stays where he is. A temporary commander is made in the target province and dressed
// up with his name, magic and battle orders; the squads themselves are not copied.
int projectself(ritualcast &r)
{
    const int t = rittarget(r);
    if (t < 0) return rit_go;
    // The damage value tells poptempgang what to create. A negative commander, or one without a
    // unit, ends the ritual before anything is copied.
    const int c = poptempgang(-1, static_cast<int>(r.damage), 0, r.nation, t, 2);
    if (c < 0 || com[c].unr < 0) {
        dbg("projectself %s at %d\n", com[r.cnr].name, t);
        return rit_go;
    }
    comrec &me = com[r.cnr];
    comrec &copy = com[c];
    // The levels come from gm rather than straight from the caster's path array, so the copy's own
    // array holds the values gm reports for him.
    for (int p = 0; p < NPATHS; p++) copy.path[p] = static_cast<uint8_t>(gm(r.cnr, p));
    std::copy(me.name, me.name + 36, copy.name);
    // All 36 bytes were copied, so the last is forced to zero in case the name filled the field.
    copy.name[35] = 0;
    // The effect's value is the caster's monster type, which ties the projection to its original.
    setunitfx(copy.unr, static_cast<ukey>(fx_projected), unit[r.unr].mnr);
    copy.comx = me.comx;
    copy.comy = me.comy;
    copy.comorder = me.comorder;
    copy.comtarget = me.comtarget;
    std::copy(me.squadval, me.squadval + COMSQUADS, copy.squadval);
    dbg("projectself %s at %d\n", me.name, t);
    return rit_go;
}

// Who receives what the caster sends: the unit the order names when it
// stands in the named province and serves the nation, else any commander
// of the nation there; -1 when none, or when the ritual cannot reach him.
int receiver(ritualcast &r)
{
    const comrec &me = com[r.cnr];
    const int lnr = me.orderarg[2];
    const int u = me.orderarg[3];
    const uint64_t spec = spell[r.snr].sflags;
    int c = -1;
    if (u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner == r.nation &&
        unit[u].cnr >= 0 && affectedby(u, eff_damage, spec) >= 1)
        c = unit[u].cnr;
    // A named unit that fails a test above is no dead end: one commander is drawn instead. The
    // draw is not repeated, so if the ritual cannot affect him there is no receiver.
    if (c < 0 && lnr >= 1 && lnr < MAXLAND) c = randcom_any(lnr, r.nation, 1);
    if (c < 0 || com[c].unr < 0 || affectedby(com[c].unr, eff_damage, spec) < 1) return -1;
    return c;
}

int sendgems(ritualcast &r)
{
    const int c = receiver(r);
    if (c < 0) {
        ritline(r, "No suitable receiver was found and the gems were returned to %s.", com[r.cnr].name);
        return rit_go;
    }
    comrec &from = com[r.cnr];
    comrec &to = com[c];
    int held = 0;
    // Nine slots are counted here but only the first eight can be sent, so whatever lies in the
    // last slot still takes up room.
    for (int p = 0; p <= 8; p++) held += to.gems[p];
    int carried = 0;
    for (int p = 0; p < GEMKINDS; p++) carried += from.gems[p];
    // With strength 20, 12 gems carried and a receiver holding 35, the room is 5 and 5 gems go. A
    // receiver already above the cap gives room 0, not a negative number.
    const int want = std::min({r.strength, carried, std::max(0, GEMCAP - held)});
    int moved = 0;
    // Kinds are drawn evenly, whatever the amounts, and a draw on an empty kind is wasted. The
    // limit of 1000 draws ends the loop in any case, so the message reports moved and not want.
    for (int draw = 0; draw < 1000 && moved < want; draw++) {
        const int p = rndn(GEMKINDS);
        if (from.gems[p] == 0) continue;
        from.gems[p]--;
        to.gems[p]++;
        moved++;
    }
    ritline(r, "%d gems were transferred to %s.", moved, to.name);
    return rit_go;
}

int senditem(ritualcast &r)
{
    comrec &me = com[r.cnr];
    const int i = me.orderarg[4];
    dbg("itemcarrier c%d, l%d, i%d\n", me.orderarg[3], me.orderarg[2], i);
    // The number is read first and the order slot emptied at once, so no later reading of the
    // order finds the item again.
    me.orderarg[4] = 0;
    if (i < 1 || i >= MAXITEMS) return rit_go;
    const int c = receiver(r);
    if (c < 0) {
        ritline(r, "No suitable receiver was found and the %s was returned to the treasury.", item[i].name);
        return rit_go;
    }
    getitem(c, i);
    ritline(r, "%s was transferred to %s.", item[i].name, com[c].name);
    return rit_go;
}

// All the conditions are tested before the map is touched, so a failed casting leaves no half-made
// gate.
int voidgate(ritualcast &r)
{
    if (r.damage != 1 || r.lnr < 1 || r.lnr > highestland) return rit_go;
    if (voidplane < 0 || voidplane > highestplane) return rit_go;
    const int g = randplaneprov(-1, voidplane, 0);
    if (g < 1) return rit_go;
    addnborpair(r.lnr, g);
    // Both ends carry the gateway mark, matching the border that was added as a pair.
    landmap[r.lnr].terrain |= tmask(tb_gateway);
    landmap[g].terrain |= tmask(tb_gateway);
    return rit_go;
}

}  // namespace

bool istraveleffect(int effect)
{
    // This list must match the switch in rittravel: an effect named only here would be claimed as
    // travel and then do nothing.
    switch (effect) {
    case 10019: case 10095: case 10077: case 10079: case 10090: case 10155: case 10168: case 10160:
    case 10161: case 10163:
        return true;
    default:
        return false;
    }
}

int rittravel(ritualcast &r, int effect)
{
    switch (effect) {
    case 10019:
    case 10095: return teleport(r);
    case 10077: return gateway(r);
    case 10079: return trod(r);
    case 10090: return realmofdeath(r);
    case 10155: return otherplane(r);
    case 10168: return projectself(r);
    case 10160: return sendgems(r);
    case 10161: return senditem(r);
    case 10163: return voidgate(r);
    default: return rit_go;
    }
}
