// Shared terms of the combat value rules (defence, attack, weapons, armour,
// speed): the lookups every getter repeats, kept in one place so each getter
// reads as its list of steps. Private to the combat value files.
#pragma once

#include <cstdint>

#include "world/battle/battlefield.h"
#include "world/magic/enchquery.h"
#include "runtime/exit.h"
#include "world/tables/attrkeys.h"
#include "world/armies/comlinks.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/tables/worldrecs.h"

// A key by its number, for keys the key table gives no name.
constexpr ukey uk(int n) { return static_cast<ukey>(n); }
constexpr nkey nk(int n) { return static_cast<nkey>(n); }

constexpr bool hasbit(uint64_t word, int bit) { return ((word >> bit) & 1) != 0; }

// Global enchantments the combat rules look at.
constexpr int ench_seabless = 2;     // sea province: bonus for the caster's units
constexpr int ench_healthgift = 30;  // the caster's team gains hit points in its dominion
constexpr int ench_darkdominion = 32;
constexpr int ench_swampland = 85;   // every province counts as swamp
constexpr int ench_glyphs = 100;     // enemies lose magic resistance
constexpr int ench_calmsleep = 127;

inline int64_t uattr(int unr, ukey k) { return unitattr(unr, k, 1); }
inline int64_t uattrmax(int unr, ukey k) { return unitattr(unr, k, 0); }
inline int64_t ufx(int unr, ukey k) { return getunitfx(unr, k); }

// Stops on a unit number beyond the table; false for "none", a free slot or
// a dead unit, which answer the neutral value (all but the unit whose dying
// is being resolved).
inline bool okunit(int unr, const char *msg)
{
    if (unr < 0)
        return false;
    fatalif(unr >= MAXUNITS, msg);
    return unit[unr].hp > 0 || unr == dyingunit;
}

// The unit's province when it stands in one, else -1.
inline int unitprov(int unr)
{
    int lnr = unit[unr].lnr;
    return lnr >= 0 && lnr < MAXLAND ? lnr : -1;
}

inline bool seaprov(int lnr)
{
    return lnr >= 0 && lnr < MAXLAND && hasbit(landmap[lnr].terrain, tb_sea);
}

// Swamp for the penalties: a swamp province, or any land province while the
// swamp enchantment lies on it.
inline bool swampprov(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND || seaprov(lnr))
        return false;
    return hasbit(landmap[lnr].terrain, tb_swamp) || findench(ench_swampland, lnr, -1) >= 0;
}

// A commander's heroic ability and its strength; 0, 0 for a plain unit.
struct heroic {
    int kind;
    int str;
};

inline heroic unitheroic(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS)
        return {0, 0};
    return {com[cnr].heroability, com[cnr].heroabilityval};
}

inline bool heroin(heroic h, int a) { return h.kind == a; }
inline bool heroin(heroic h, int a, int b) { return h.kind == a || h.kind == b; }
inline bool heroin(heroic h, int a, int b, int c) { return h.kind == a || h.kind == b || h.kind == c; }

// Experience that comes in the middle turn of each season ("yearturn").
inline bool yearturn()
{
    int t = turn > 0 ? turn : 0;
    return (t % 12) % 3 == 1;
}

inline int seasonofturn()
{
    int t = turn > 0 ? turn : 0;
    return (t % 12) / 3;
}

// The monster row of a living unit's type, stopping with msg on a type
// outside the table.
inline monrec &unitmon(int unr, const char *msg)
{
    int mnr = unit[unr].mnr;
    fatalif(mnr < 0 || mnr >= monstercap, msg);
    return monster[mnr];
}

inline bool livingunit(int unr) { return unr >= 0 && unr < MAXUNITS && unit[unr].hp > 0; }
