// What every world fixture builds its rows from: the wipe of units,
// commanders and enchantments a test starts from, a humanoid creature type,
// a living unit of it, a commander on a unit, a bare item, a mount group and
// a lone world enchantment.
// Each fixture header adds its own row numbers and the fields its tests need.
#pragma once

#include <cstring>
#include <initializer_list>
#include <utility>

#include "world/battle/battlefield.h"
#include "world/tables/item.h"
#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/tables/worldrecs.h"

namespace fxcommon {

// An attribute key with its value, for rows built with extra attributes.
struct ukv {
    ukey key;
    int64_t value;
};

// Fatal stops end quietly, and the low unit and commander rows a fixture
// uses, every enchantment and the battle's province are cleared.
// Makes a and b neighbours on both sides, with the given border flag.
inline void linkprovs(int a, int b, int flag = 0)
{
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        landmaprec &m = landmap[x];
        int i = 0;
        while (i < MAXNBR && m.nbr[i] >= 1)
            i++;
        m.nbr[i] = static_cast<int16_t>(y);
        m.nbrflag[i] = static_cast<int16_t>(flag);
    }
}

inline void clearfixturerows(int units, int coms)
{
    nocrashbox = 1;
    for (int i = 0; i <= highestunit && i < units; i++)
        clearunit(i);
    highestunit = -1;
    for (int i = 0; i <= highestcom && i < coms; i++)
        clearcom(i);
    highestcom = -1;
    for (enchrec &e : ench)
        e.enchnr = 0;
    highestench = -1;
    batland = -1;
}

// A humanoid creature type (legs, arms, head) with the stats and flag word.
inline void basemon(int mnr, const char *name, const monstats &s, uint64_t flags)
{
    clearmon(mnr);
    setmonname(mnr, name);
    setmonstats(mnr, s);
    monster[mnr].shape = shape_humanoid;
    monster[mnr].flags = flags;
}

// A living unit of the type at hp, owned by owner, standing in lnr.
inline unitrec &baseunit(int unr, int mnr, int hp, int lnr, int owner)
{
    clearunit(unr);
    unitrec &u = unit[unr];
    u.mnr = static_cast<int16_t>(mnr);
    u.hp = static_cast<int16_t>(hp);
    u.lnr = static_cast<int16_t>(lnr);
    u.owner = static_cast<int16_t>(owner);
    if (unr > highestunit)
        highestunit = unr;
    return u;
}

// Every link of the unit reads "none", all its mount slots too.
inline void unlinkunit(unitrec &u)
{
    u.squad = -1;
    u.master = -1;
    u.cnr = -1;
    u.batx = u.baty = -1;
    for (int32_t &m : u.mount)
        m = -1;
}

// Makes the unit a commander in slot cnr with no items and no heroic ability.
inline comrec &basecom(int cnr, int unr)
{
    clearcom(cnr);
    comrec &c = com[cnr];
    std::memset(c.itemslot, 0, sizeof c.itemslot);
    c.heroability = 0;
    c.heroabilityval = 0;
    c.unr = unr;
    unit[unr].cnr = cnr;
    if (cnr > highestcom)
        highestcom = cnr;
    return c;
}

// An item row with nothing but its name.
inline void baseitem(int inr)
{
    clearitem(inr);
    setitemname(inr, "Fixture item");
}

// An item of the type whose only powers are the attributes.
inline void attritem(int inr, int type, std::initializer_list<ukv> attrs)
{
    baseitem(inr);
    setitemtype(inr, type, 1);
    for (ukv a : attrs)
        additemattr(inr, a.key, a.value);
}

// The one enchantment in play: a global one of no caster, in the first slot.
inline void worldench(int enchnr)
{
    ench[0] = enchrec{};
    ench[0].enchnr = static_cast<int16_t>(enchnr);
    ench[0].target = -1;
    ench[0].known = 1;  // might: in force over the whole world
    ench[0].castnation = -1;
    highestench = 0;
}

// Links mounts under a master as its group.
inline void mkgroup(int master, std::initializer_list<int> mounts)
{
    unit[master].master = -2;
    unit[master].flags2 |= uint64_t{1} << 47;
    int i = 0;
    for (int m : mounts) {
        unit[m].master = master;
        unit[m].flags2 |= uint64_t{1} << 48;
        unit[master].mount[i++] = m;
    }
    if (i < MOUNTSLOTS)
        unit[master].mount[i] = -1;
}

}  // namespace fxcommon
