/*
 * Keeps the table of enchantments in force, where a record with enchnr of 0 or less is a free
 * slot. newench fills a slot, and the upkeep and expiry functions free it again by zeroing enchnr
 * once the caster, the place or the battle time no longer supports it. The conditions come from
 * attributes of the spell in enchval, which newench leaves at 0, so its caller has to set it
 * before they can apply.
 */
#include "magic/items/ench.h"

#include <cstring>

#include "world/battle/battlefield.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "runtime/log.h"
#include "world/messages/newmsg.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/lastrow.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

namespace {

// Spell attributes that tie an enchantment to its caster or its place.
constexpr ukey ek_casterstays = static_cast<ukey>(760);
constexpr ukey ek_ownfort = static_cast<ukey>(729);
constexpr ukey ek_teamowner = static_cast<ukey>(749);
constexpr ukey ek_needscale = static_cast<ukey>(774);
constexpr ukey ek_badterrain = static_cast<ukey>(1702);

// A mad caster (affliction bit 25) cannot keep up his enchantment.
constexpr int afflbit_insane = 25;
// A record with this caster passes casterholds without a unit behind it, while caster -1 is ended
// by the next enchupkeep.
constexpr int caster_none_ok = -2;

bool inforce(const enchrec &e) { return e.enchnr > 0; }

// The spell behind the record, for its attribute tests; -1 when none.
int enchspell(const enchrec &e)
{
    return e.enchval > 0 && e.enchval < MAXSPELLS ? e.enchval : -1;
}

int64_t eattr(const enchrec &e, ukey key, int64_t def = 0)
{
    const int s = enchspell(e);
    return s < 0 ? def : spellattrdef(s, key, def);
}

bool validprov(int lnr) { return lnr >= 1 && lnr < MAXLAND; }

bool casterholds(const enchrec &e)
{
    if (e.caster == caster_none_ok) return true;
    if (e.caster < 0 || e.caster >= MAXUNITS) return false;
    const unitrec &u = unit[e.caster];
    if (u.hp <= 0) return false;
    if (u.affl & (uint64_t(1) << afflbit_insane)) return false;
    if (e.castnation >= 0 && u.owner != e.castnation) return false;
    // Applies only to enchantments on a province; one with target -1 does not tie its caster to a
    // place.
    if (e.target >= 1 && eattr(e, ek_casterstays) >= 1 && u.lnr != e.target) return false;
    return true;
}

// The scale the enchantment needs to stay positive, -1 none.
int neededscale(const enchrec &e)
{
    // The default is -1 because 0 is a valid scale number.
    const int64_t v = eattr(e, ek_needscale, -1);
    return v >= 0 && v < NSCALES ? int(v) : -1;
}

// Everyone hears of the end of an enchantment that was known world-wide.
void announceend(const enchrec &e)
{
    const int s = enchspell(e);
    if (e.known < 1 || s < 0) return;
    const int m = newmsg(-1, -2, 0, 0);
    if (m >= 0) t2msg(m, "The %s has ended.", spell[s].name);
}

// "enemy province", "bad conditions" or nullptr when the place still suits
// the enchantment.
const char *placefault(const enchrec &e)
{
    // Indexes land directly, so callers check validprov first. The first fault found is the one
    // logged.
    const landrec &l = land[e.target];
    if (l.fortowner != e.castnation && eattr(e, ek_ownfort) >= 1) return "enemy province";
    if (!sameteam(l.owner, e.castnation) && eattr(e, ek_teamowner) >= 1) return "bad conditions";
    const int sc = neededscale(e);
    if (sc >= 0 && getscale(e.target, sc) <= 0) return "bad conditions";
    const int64_t bad = eattr(e, ek_badterrain);
    // The attribute is a mask of terrain bits; one shared bit is enough to end the enchantment.
    if (bad != 0 && (uint64_t(bad) & landmap[e.target].terrain) != 0) return "bad conditions";
    return nullptr;
}

}  // namespace

int newench(int enchnr, int target, int caster, int turns)
{
    dbg("newench %d by %s\n", enchnr, caster >= 0 && caster < MAXUNITS ? unitdesc(caster) : "none");
    // The lowest free slot is reused before the table grows, so slot order says nothing about age.
    int slot = highestench + 1;
    for (int i = 0; i <= lastench(); i++)
        if (ench[i].enchnr <= 0) {
            slot = i;
            break;
        }
    if (slot >= MAXENCH) {
        mess("*** out of ench\n");
        return -1;
    }
    enchrec &e = ench[slot];
    // Clears what the slot's former record left behind, such as an escratch that would end the new
    // one early.
    memset(&e, 0, sizeof e);
    e.enchnr = int16_t(enchnr);
    e.target = int16_t(target);
    e.power = int16_t(turns);
    e.caster = caster;
    e.castnation = int16_t(caster >= 0 && caster < MAXUNITS ? unit[caster].owner : -1);
    e.known = target == -1 ? 1 : 0;
    e.ench18 = -1;
    if (slot > highestench) highestench = slot;
    return slot;
}

void enchupkeep()
{
    for (int i = 0; i <= lastench(); i++) {
        enchrec &e = ench[i];
        if (!inforce(e) || casterholds(e)) continue;
        dbg("Enchantment %d ended, caster %s is gone\n", e.enchnr,
            e.caster >= 0 && e.caster < MAXUNITS ? unitname(e.caster) : "none");
        e.enchnr = 0;
    }
    // Runs after the caster pass, so an enchantment that fails both tests ends without an
    // announcement. Records without a nation or a valid province are not tested for their place.
    for (int i = 0; i <= lastench(); i++) {
        enchrec &e = ench[i];
        if (!inforce(e) || e.castnation < 0 || !validprov(e.target)) continue;
        const char *why = placefault(e);
        if (!why) continue;
        dbg("Enchantment %d was removed due to %s\n", e.enchnr, why);
        announceend(e);
        e.enchnr = 0;
    }
}

// Repeats just the scale test of placefault, so it can run on its own after scales move. A scale
// of 1 keeps the enchantment, 0 ends it.
void enchscaleupkeep()
{
    for (int i = 0; i <= lastench(); i++) {
        enchrec &e = ench[i];
        if (!inforce(e) || e.castnation < 0 || !validprov(e.target)) continue;
        const int sc = neededscale(e);
        if (sc < 0 || getscale(e.target, sc) >= 1) continue;
        dbg("Enchantment %d was removed due to wrong scale\n", e.enchnr);
        announceend(e);
        e.enchnr = 0;
    }
}

void expirebatench()
{
    const int lnr = batland;
    for (int i = 0; i <= lastench(); i++) {
        enchrec &e = ench[i];
        if (!inforce(e) || e.target != lnr) continue;
        // An escratch of 0 means no time limit here. With 500 the enchantment still holds at tick
        // 500 and ends once batticks is 501 or more.
        if (e.escratch > 0 && e.escratch < batticks) e.enchnr = 0;
    }
}
