/*
 * Handles units that are held inside others, blood slaves spent for their mage, and the blessing
 * of a unit in battle. A held unit has batx -2 and its holder's number in baty; swallow writes
 * this pair and notes the unit in carriedlist, digestion reads it, and releaseswallowed walks the
 * list to find what a holder has. Digestion frees the held units itself when the holder is dead
 * afterwards. The two slave functions share one test of which slaves are in reach.
 */
#include "battle/combat/swallow.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "world/battle/combatkeys.h"
#include "battle/combat/damage.h"
#include "world/battle/battlefield.h"
#include "units/batitems.h"
#include "battle/setup/deploy.h"
#include "battle/units/batops.h"
#include "units/remove.h"
#include "world/battle/batlog.h"
#include "world/host/hostquery.h"
#include "battle/magic/communion.h"
#include "units/unitfx.h"
#include "world/nations/bless.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/teams.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"

namespace {

constexpr uint64_t bit(int b) { return uint64_t{1} << b; }
constexpr int mnr_bloodslave = 326;
// Compared with the commander's number plus one, so a slave of commander 0 reads 1 and not 0.
constexpr ukey uk_slaveof = static_cast<ukey>(687);
constexpr int SLAVERANGE = 8;

int64_t ua(int unr, ukey k) { return unitattr(unr, k, 1); }

// A blood slave within reach of the mage: alive in the battle, of the
// mage's nation, at most 8 squares away in x and in y.
bool slaveinrange(int mage, int s)
{
    const unitrec &u = unit[s];
    if (u.hp <= 0 || u.mnr != mnr_bloodslave || batland < 0 || u.lnr != batland) return false;
    if (u.owner != unit[mage].owner) return false;
    int mx = -1, my = -1, sx = -1, sy = -1;
    getbatpos(mage, &mx, &my);
    getbatpos(s, &sx, &sy);
    // Must come before the distances: two units both without a square could otherwise seem to
    // stand next to each other.
    if (mx < 0 || sx < 0) return false;
    return std::abs(mx - sx) <= SLAVERANGE && std::abs(my - sy) <= SLAVERANGE;
}

// Every unit that was put inside another since the last battle began, in
// unit order: a carried unit (square -2) is always among them, so freeing
// what a swallower holds looks only at these, not at the whole unit table.
// Entries stay until the next battle's start; each is asked afresh.
std::vector<int32_t> carriedlist;

// Turns a commander into the mage's unit number. Only the upper bound of cnr is checked, so
// callers must have turned away negative numbers.
int slavemage(int cnr, const char *badcnr, const char *badu)
{
    fatalif(cnr >= MAXCOMS, badcnr);
    const int mage = com[cnr].unr;
    fatalif(mage < 0 || mage >= MAXUNITS, badu);
    return mage;
}

}  // namespace

void swallow(int swallower, int victim, int mode)
{
    if (swallower < 0 || victim < 0 || swallower >= MAXUNITS || victim >= MAXUNITS) return;
    if (unit[swallower].hp <= 0 || unit[victim].hp <= 0) return;
    batlog(swallower, victim, 3, "%s was swallowed by %s", unittypename(victim), unittypename(swallower));
    separated(victim, 1);
    unitrec &v = unit[victim];
    // Asked again after separated(), so that a victim no longer alive by then is not stored inside
    // the swallower.
    if (v.hp <= 0) return;
    // Done while batx and baty still name the victim's old square; the lines below may overwrite
    // them with the holder's mark.
    unsquare(victim);
    // Here no hold is made: the victim leaves batland and its squad, and the swallower has nothing
    // to free later. unitplaced follows the change of lnr because it reports the new place.
    if (mode == SWALLOW_AWAY) {
        clearbateffects(victim);
        lostcommunion(victim);
        v.squad = -1;
        v.lnr = -11;
        unitplaced(victim);
        v.order = 0;
        return;
    }
    // From here on the two fields are no square: a victim held by unit 57 has -2 and 57.
    v.batx = -2;
    v.baty = swallower;
    notecarried(victim);
}

void notecarried(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    // The list stays sorted and free of doubles, which this search and the walk in
    // releaseswallowed both rely on. With 4, 9, 15 noted, 9 changes nothing and 12 goes in before
    // 15.
    const auto at = std::lower_bound(carriedlist.begin(), carriedlist.end(), unr);
    if (at == carriedlist.end() || *at != unr) carriedlist.insert(at, unr);
}

// Judges each entry by its unit's present batx, so it must run after the units were taken off the
// field; run before, it would keep the last battle's entries. Erasing leaves the others in order.
void keepcarried()
{
    // A record past the table's top keeps its square through the start of a
    // battle, and so its place in the list.
    std::erase_if(carriedlist, [](int32_t u) { return unit[u].batx != -2; });
}

void releaseswallowed(int swallower)
{
    if (swallower < 0 || swallower >= MAXUNITS) return;
    int x = -1, y = -1;
    getbatpos(swallower, &x, &y);
    // A swallower with no square of its own, such as one held inside another unit, lets its units
    // out at the middle of the field.
    if (!onfield(x, y)) {
        x = battlefield.width / 2;
        y = battlefield.height / 2;
    }
    // In unit order, as a walk of the table would meet them; a unit put
    // inside another while this runs is met in its turn too.
    for (int i = -1;;) {
        // Searches afresh by number on each pass, because an insertion by notecarried would
        // invalidate a kept iterator. As i only grows, the loop must end.
        const auto at = std::upper_bound(carriedlist.begin(), carriedlist.end(), i);
        if (at == carriedlist.end() || *at > highestunit) break;
        i = *at;
        unitrec &u = unit[i];
        // Passes over stale entries: units that died, were freed earlier or sit inside another
        // holder.
        if (u.hp <= 0 || u.batx != -2 || u.baty != swallower) continue;
        if (batover) {
            batlog(swallower, -1, 3, "%s died when swallowed", unitname(i));
            clearbateffects(i);
            slayunit(i);
            continue;
        }
        batlog(swallower, -1, 3, "%s was freed", unitname(i));
        // Clears the holder's mark before the unit is placed, so it no longer reads as held.
        u.batx = u.baty = -1;
        deploy_nf(i, x, y);
    }
}

void swalloweffect(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    unitrec &u = unit[unr];
    if (u.batx != -2) return;
    dbg2("swalloweffect on %s", unitname(unr));
    const int h = u.baty;
    bugcheck(h < 0 || h >= MAXUNITS, "bad swallower %d %d", unr, h);
    dbg("swalloweffect on %s by %s", unitname(unr), unitname(h));
    constexpr uint64_t digestflags = bit(7) | bit(55);
    // This and the two steps below each ask for hp again, since the one before may have killed the
    // unit.
    if (int64_t d = ua(h, bk::digest); d > 0 && u.hp > 0) {
        batlog(h, unr, 3, "Swallowed %s took %d points of damage from digestion", unitname(unr), static_cast<int>(d));
        damage(h, unr, d, digestflags, 0, 0);
    }
    if (int64_t a = ua(h, bk::aciddigest); a > 0 && u.hp > 0) {
        batlog(h, unr, 3, "Swallowed %s took %d points of damage from digestion", unitname(unr), static_cast<int>(a));
        damage(h, unr, a, digestflags | bit(41), 0, 0);
    }
    if (int64_t i = ua(h, bk::incorporate); i > 0 && u.hp > 0) {
        // Healing is limited to the hp the victim has left, so it must be worked out before the
        // damage: incorporate 10 on a unit with 4 hp heals 4.
        const int64_t healed = std::min<int64_t>(i, u.hp);
        batlog(h, unr, 3, "Swallowed %s took %d points of damage from digestion", unitname(unr), static_cast<int>(i));
        batlog(h, -1, 3, "%s healed %d points of damage by digesting", unitname(h), static_cast<int>(healed));
        damage(h, unr, i, digestflags, 0, 0);
        // The cap of 10000 keeps the sum well inside int16_t.
        if (unit[h].hp > 0) unit[h].hp = static_cast<int16_t>(std::min<int64_t>(unit[h].hp + healed, 10000));
    }
    // A dead unit drops the mark, so keepcarried will not hold on to it.
    if (u.hp <= 0) u.batx = -1;
    // Frees everything the dead holder carried, this unit too if it still lives.
    if (unit[h].hp <= 0) releaseswallowed(h);
}

int killslaves(int cnr, int count)
{
    if (cnr < 0) return 0;
    fatalif(cnr >= MAXCOMS, "killslaves: bad cnr");
    dbg2("killslaves %s %d", comname(cnr), count);
    const int mage = slavemage(cnr, "killslaves: bad cnr", "killslaves: bad u");
    int n = 0;
    // The first pass takes slaves bound to this commander, the second the others in reach. With
    // count 3 and two bound slaves, both of these go first and then one other.
    for (int pass = 0; pass < 2 && n < count; pass++) {
        for (int s = 0; s <= highestunit && s < MAXUNITS && n < count; s++) {
            if (!slaveinrange(mage, s)) continue;
            const bool mine = getunitfx(s, uk_slaveof) == cnr + 1;
            if (mine != (pass == 0)) continue;
            batlog(mage, s, 3, "Was sacrificed by %s", comname(cnr));
            slayunit(s);
            n++;
        }
    }
    return n;
}

int damageslaves(int cnr, int amount)
{
    if (cnr < 0) return 0;
    fatalif(cnr >= MAXCOMS, "damageslaves: bad cnr");
    dbg2("damageslaves %s %d", comname(cnr), amount);
    const int mage = slavemage(cnr, "damageslaves: bad cnr", "damageslaves: bad u");
    int left = amount;
    int total = 0;
    for (int s = 0; s <= highestunit && s < MAXUNITS && left > 0; s++) {
        if (!slaveinrange(mage, s)) continue;
        // Slaves are drained in unit order, not evenly: 12 damage over three slaves of 5 hp falls
        // as 5, 5 and 2. When the slaves run out, the total is below the amount asked.
        const int t = std::min<int>(unit[s].hp, left);
        batlog(mage, s, 3, "Was damaged %d HP by pain transfer from %s", t, comname(cnr));
        damage(mage, s, t, bit(7) | bit(54), 0, 2);
        total += t;
        left -= t;
    }
    return total;
}

void blessunit(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    unitrec &u = unit[unr];
    if ((u.flags & bit(uf1_blessed)) || u.hp <= 0) return;
    // Undead are passed over unless they are sacred.
    if (isundead(unr) && !issacred(unr)) return;
    // The province is checked before fd() is asked; a god outside any province gets no blessing.
    if ((u.flags2 & bit(uf2_god)) && !(u.lnr >= 0 && fd(u.owner, u.lnr) > 0)) return;
    if (isblessed(unr)) return;
    // Full health is measured on both sides of setting the flag, because the blessing can raise
    // it. The growth is added to current hp: 10 of 15 becomes 13 of 18.
    const int before = getmaxhp(unr);
    u.flags |= bit(uf1_blessed);
    const int grown = getmaxhp(unr) - before;
    if (grown > 0) u.hp = static_cast<int16_t>(std::min(u.hp + grown, 32000));
    if (blessfx(u.owner, 541, 0, 0) > 0) u.flags2 |= bit(uf2_twistfate);
    if (blessfx(u.owner, 547, 0, 0) > 0) u.flags2 |= bit(uf2_chargebody);
    if (ua(unr, bk::blessbers) > 0 && canberserk(unr)) u.flags |= bit(uf1_berserk);
    const int lead = teamleader(u.owner);
    // The mark is kept per team leader, not per nation, and tells whether the leader's first bless
    // slot is filled (2) or empty (3).
    if (lead >= 0 && lead < 500) blessmark[lead] = dominion[lead].blesses[0] != 0 ? 2 : 3;
}
