/*
 * Moves a commander and the units of his squads to another province and makes the units pay for
 * the march. The commander goes first and without any roll; each unit then faces a roll for bad
 * legs and, where desert heat applies, a hit. Survivors follow him, while the dead stay in the
 * province they left. The losses gathered on the way choose the single message sent to his nation.
 */
#include "battle/units/longmarch.h"

#include "world/armies/longmarch.h"

#include "battle/magic/hitunit.h"
#include "runtime/rng.h"
#include "world/orders/comsel.h"
#include "world/messages/newmsg.h"
#include "runtime/exit.h"
#include "world/units/affliction.h"
#include "world/units/combatval.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/tables/monster.h"
#include "world/units/mountgroup.h"
#include "world/armies/moveflags.h"
#include "world/nations/names.h"
#include "world/provinces/provquery.h"
#include "world/provinces/sites.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

constexpr nkey nk_desertheat = nkey::site630;  // damage of a march through the site's deserts
constexpr uint64_t heatdamage = 0x800000000000a0ull;
constexpr int mt_commander = 2;

bool hasaffl(int unr, int bit)
{
    return (unit[unr].affl >> bit) & 1;
}

// Sets hit points to 0 directly, past the battle's hit rule. A master of -2 marks the head of a
// mount group, whose listed members die with it.
void killgroup(int unr)
{
    unit[unr].hp = 0;
    if (unit[unr].master == -2)
        for (int m : unit[unr].mount)
            if (m >= 0 && m < MAXUNITS) unit[m].hp = 0;
}

// Heat hurts what lives and has no desert survival of its own.
bool feelsheat(int unr)
{
    return !isinanimate(unr) && !(getmonflags2(unr) & mf_wastesurvival);
}

// Counts units, not hit points. died includes deaths from heat, and shrunk notes the rolls lost
// through reduced size, used only to choose the wording.
struct marchloss {
    int died = 0, crippled = 0, shrunk = 0, wounded = 0;
};

void report(int cnr, int nation, int from, int to, int heat, bool adjacent, const marchloss &l)
{
    // Wounds count only with heat, and nations up to 4 get no message.
    const bool hurt = l.died > 0 || l.crippled > 0 || (heat > 0 && l.wounded > 0);
    if (!hurt || nation <= 4) return;
    const int m = newmsg(-1, nation, mt_commander, cnr);
    if (m < 0) return;
    const char *who = comname(cnr);
    // Crippled and wounded are told as one number when there was heat: 2 and 4 give 6 wounded.
    const int hurtcount = l.crippled + l.wounded;
    if (heat > 0 && l.died > 0) {
        t2msg(m, "%d of %s's units died and %d were wounded during the long march through the scorching deserts.",
              l.died, who, hurtcount);
        return;
    }
    if (heat > 0 && hurtcount > 0) {
        t2msg(m, "%d of %s's units were wounded during the long march through the scorching deserts.",
              hurtcount, who);
        return;
    }
    // landname keeps a ring of texts, so both names stay valid for this call.
    const char *a = landname(from, nation, 0);
    // Only marches without heat get this far, since a hurt army with heat has returned above. On
    // an adjacent march nobody is newly crippled, so deaths are all there is to tell.
    const char *b = landname(to, nation, 0);
    if (adjacent)
        t2msg(m, "%d of %s's crippled units died during the march from %s to %s", l.died, who, a, b);
    else if (l.died > 0 && l.crippled > 0)
        t2msg(m, "%d of %s's crippled units died and %d limping units were crippled during the long march from %s to %s",
              l.died, who, l.crippled, a, b);
    else if (l.shrunk > 0)
        t2msg(m, "%d of %s's limping or shrunk units were crippled during the long march from %s to %s",
              l.crippled, who, a, b);
    else if (l.crippled > 0)
        t2msg(m, "%d of %s's limping units were crippled during the long march from %s to %s",
              l.crippled, who, a, b);
    else
        t2msg(m, "%d of %s's crippled units died during the long march from %s to %s", l.died, who, a, b);
}

} // namespace


// Returns 1 once the army has moved, and 0, with nothing changed, for a bad commander or target or
// when he is already there.
int longmarch(int cnr, int to)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || to > 1989 || to < 0) return 0;
    const int from = unit[u].lnr;
    if (to == from) return 0;
    const int32_t flags = armymove(cnr);
    const bool adjacent = isneighbour(from, to) != 0;
    int heat = 0;
    // Either of these march flags spares the whole army the heat.
    if (!(flags & (mv_teleport | mv_waste))) {
        if (from >= 0 && from < MAXLAND) heat += gf2(from, nk_desertheat, 1, 0, 0, 0);
        // Both ends of the march add up: 5 where it starts and 10 where it ends make a hit of 15.
        heat += gf2(to, nk_desertheat, 1, 0, 0, 0);
    }
    const int nation = unit[u].owner;
    // The old province, march flags and adjacency are all read before this, because from here on
    // the commander stands in the new province.
    setulnr(u, to);

    marchloss loss;
    // The province's units as they stand at each step: one the march kills
    // may leave others behind it.
    for (int i = placenext(from, -1); i >= 0; i = placenext(from, i)) {
        unitrec &x = unit[i];
        // Units with a master are skipped, as a group is handled once through its head.
        if (i == u || x.hp <= 0 || x.lnr != from || x.master >= 0 || x.squad < 0) continue;
        bool mine = false;
        for (int k : com[cnr].squad)
            if (k != -1 && k == x.squad) mine = true;
        if (!mine) continue;
        const int mount = ridermount(i);
        const int legs = mount >= 0 ? mount : i;  // the mount's legs carry the rider
        bool cripple = false;
        // The tests form a chain, so only the worst state of the legs is rolled for: crippled may
        // kill, while limping or shrunk may cripple, and only on a march beyond a neighbour.
        if (hasaffl(legs, af_crippled)) {
            // A roll up to 34 kills on the way to a neighbour and up to 69 on a longer march.
            if (rndn(100) <= (adjacent ? 34 : 69)) {
                killgroup(i);
                loss.died++;
                continue;
            }
        } else if (hasaffl(legs, af_limp)) {
            if (!adjacent && rndn(100) <= 24) cripple = true;
        } else if (getsize(legs) < monrow(unit[legs].mnr).size) {
            // Shrunk means that the present size is below the one in the monster table.
            if (!adjacent && rndn(100) < 20) {
                cripple = true;
                loss.shrunk++;
            }
        }
        if (heat > 0) {
            const int before = x.hp;
            // The heat is a hit like any other: resistances, wounds and death
            // come from the battle's hit rule, not a copy of it here.
            if (feelsheat(i)) hitunit_s(-1, i, heat, 2, heatdamage, 1, 0, -1);
            // The mount takes its own hit, with its own test for heat, apart from its rider.
            if (mount >= 0 && unit[mount].hp > 0 && feelsheat(mount))
                hitunit_s(-1, mount, heat, 2, heatdamage, 1, 0, -1);
            // Only the unit itself is judged; the loss of its mount alone adds to no count.
            if (x.hp <= 0) {
                loss.died++;
                continue;
            }
            if (x.hp < before) loss.wounded++;
        }
        setulnr(i, to);
        // Set only after the heat, so a unit that died of it is counted as dead and not also as
        // crippled.
        if (cripple) {
            unit[legs].affl |= uint64_t{1} << af_crippled;
            loss.crippled++;
        }
    }
    report(cnr, nation, from, to, heat, adjacent, loss);
    clearcomsel();
    return 1;
}
