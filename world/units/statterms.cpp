/*
 * Works out single display terms from the unit, weapon, armour and nation records, changing none
 * of them. The gear encumbrance is computed once as a rounded whole and then split between extra
 * weapons and armour, so those two functions depend on each other's rounding. Bad unit, armour or
 * province numbers mostly yield 0, and the text functions return static buffers of their own.
 */
#include "world/units/statterms.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "runtime/log.h"
#include "world/tables/armor.h"
#include "world/tables/weapon.h"
#include "world/nations/nation.h"
#include "world/provinces/scales.h"
#include "world/units/combatterms.h"
#include "world/units/unitpred.h"
#include "world/units/combatval.h"
#include "world/units/unitarmor.h"
#include "world/units/unitflags.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"

namespace {

// bit is the lowest of three adjacent bits that hold one kind's level, so neighbouring kinds lie a
// factor of 8 apart.
struct cloudkind {
    int32_t bit;
    const char *name;
};
// The order the weapon box and the cloud box name a square's first cloud.
constexpr std::array<cloudkind, 10> cloudorder{{
    {0x1, "frost"},
    {0x8, "heat"},
    {0x40, "poison"},
    {0x200, "disease"},
    {0x1000, "sulphur"},
    {0x8000, "rust"},
    {0x40000, "death"},
    {0x200000, "sleep"},
    {0x1000000, "shimmering lights"},
    {0x8000000, "leeching"},
}};

}  // namespace

const char *areatext(int area)
{
    static char buf[50];
    if (area > 600)
        std::snprintf(buf, sizeof buf, "entire battlefield");
    else
        std::snprintf(buf, sizeof buf, "%d", area);
    return buf;
}

int cloudkindlevel(int32_t word, int32_t b)
{
    // Unsigned copies keep the masks and shifts well defined for a word with its top bit set.
    const uint32_t w = static_cast<uint32_t>(word), u = static_cast<uint32_t>(b);
    // With b 0x8, a word of 0x28 has the first and third bits set and gives 1 + 4 = 5.
    return ((w & u) ? 1 : 0) + ((w & (u << 1)) ? 2 : 0) + ((w & (u << 2)) ? 4 : 0);
}

const char *cloudname(int32_t word)
{
    static char buf[100];
    const char *name = "???";
    // The table's order decides, not the level: 0x48 holds both heat and poison and is named heat.
    for (const cloudkind &k : cloudorder)
        if (cloudkindlevel(word, k.bit) > 0) {
            name = k.name;
            break;
        }
    std::snprintf(buf, sizeof buf, "%s", name);
    return buf;
}

int quicknessfactor(int unr) { return speedpct(unr); }

namespace {

// The weight factor of the melee encumbrance (tenths): riders and mounted
// types carry their gear half as hard.
int encfactor(int unr)
{
    // Indexes the monster table unchecked, so callers must have passed fighting() first.
    const monrec &m = monster[unit[unr].mnr];
    return ((m.flags & mf_mounted) || hasbit(unit[unr].flags2, uf2_rider)) ? 5 : 10;
}

int extrawielded(int unr)
{
    int w = 0;
    for (int i = 0; i < 40; i++) {
        const int wnr = gmw(unr, i);
        if (wnr == 0)
            break;
        if (!(weapon[wnr].flags & wf_bonus))
            w++;
    }
    // The first weapon is free; the floor keeps an unarmed unit at 0 instead of -1.
    return std::max(0, w - 1);
}

bool fighting(int unr) { return okunit(unr, "statterms: bad unr") && unit[unr].mnr >= 0 && monster[unit[unr].mnr].enc != 0; }

}  // namespace

int multiweaponenc(int unr)
{
    if (!fighting(unr))
        return 0;
    // Tenths are rounded up: a rider with 3 extra weapons gets (15 + 9) / 10 = 2.
    return (encfactor(unr) * extrawielded(unr) + 9) / 10;
}

int armorenc(int unr)
{
    if (!fighting(unr))
        return 0;
    // The gear is rounded up as one load; the armour's share is what is
    // left of it after the extra weapons, so the parts add up to the whole.
    const int whole = (encfactor(unr) * (armorencsum(unr, 0) + extrawielded(unr)) + 9) / 10;
    // For a rider with armour 1 and one extra weapon the whole is (10 + 9) / 10 = 1 and the weapon
    // takes 1, leaving 0 for armour; rounded apart, the two would add up to 2.
    return whole - multiweaponenc(unr);
}

int riderburden(int unr) { return mountsizeenc(unr); }

int poisonpenalty(int unr)
{
    if (!okunit(unr, "poisonpenalty: bad unr") || unit[unr].poison == 0)
        return 0;
    // The inner floor of 1 prevents a division by zero. Poison 10 against 40 hit points gives 250
    // / 40 = 6.
    return std::min(50, unit[unr].poison * 25 / std::max(1, getmaxhp(unr)));
}

int underwaterlevel(int unr)
{
    if (!okunit(unr, "underwaterlevel: bad unr"))
        return 0;
    const uint64_t mf = getmonflags2(unr);
    if (mf & (mf_aquatic | mf_amphibian))
        return 2;
    return (mf & mf_swimming) ? 1 : 0;
}

int weaponchain(int wnr, int *out, int cap)
{
    int n = 0;
    int cur = wnr;
    while (cur != 0 && n < cap) {
        if (cur < 0 || cur >= weaponcap) {
            dbg("weaponchain: weapon %d names weapon %d, outside the table\n", wnr, cur);
            break;
        }
        // Lets through wnr itself plus weapchainmax links before a looping chain is cut; reaching
        // cap first ends the walk without a log line.
        if (n > weapchainmax) {
            dbg("weaponchain: the chain of weapon %d runs past %d links\n", wnr, weapchainmax);
            break;
        }
        out[n++] = cur;
        // A secondary may be stored negative; its absolute value is the weapon number to follow.
        const int next = weapon[cur].secondary;
        cur = next < 0 ? -next : next;
    }
    return n;
}

armorpiece armorpiecevals(int anr, int cond)
{
    armorpiece p{0, 0, 0, 0};
    if (anr <= 0 || anr >= armorcap)
        return p;
    int k[7] = {0, 0, 0, 0, 0, 0, 0};
    for (const armprot &a : armor[anr].prot) {
        if (a.loc == loc_none)
            break;
        if (a.loc > 0 && a.loc < 7)
            k[a.loc] += a.value;
    }
    p.head = k[loc_head] + k[loc_whole];
    // Body 10, arm 6, leg 4 and whole 2 make (20 + 6 + 4 + 8) / 4 = 9; the whole-body value counts
    // in full here and for the head.
    p.body = (2 * k[loc_body] + k[loc_arm] + k[loc_leg] + 4 * k[loc_whole]) / 4;
    p.shield = k[loc_shield];
    // Wear is applied before prt is derived, so the single value falls with the parts.
    if (cond == 1) {
        p.head = p.head * 80 / 100;
        p.body = p.body * 80 / 100;
        p.shield = p.shield * 80 / 100;
    } else if (cond >= 2) {
        p.head /= 2;
        p.body /= 2;
        p.shield /= 2;
    }
    p.prt = std::max({p.head, p.body, p.shield});
    // A piece covering head and body without a shield is averaged, rounded to nearest: head 10 and
    // body 15 give 1450 / 100 = 14, not the larger 15.
    if (p.shield == 0 && p.head > 0 && p.body > 0)
        p.prt = (20 * p.head + 80 * p.body + 50) / 100;
    return p;
}

int effturmoil(int lnr) { return lnr >= 0 && lnr < MAXLAND ? getscale(lnr, 0) : 0; }

int blesspart(int unr, int stat)
{
    if (!okunit(unr, "blesspart: bad unr") || !isblessed(unr))
        return 0;
    int key = 0;
    // Translates the statistic's item key into the key kingdomattr is asked with; a statistic not
    // listed has no blessing part.
    switch (stat) {
    case 1057: key = 1001; break;
    case 377: key = 1002; break;
    case 1058: key = 1006; break;
    case 181: key = 1016; break;
    case 161: key = 1003; break;
    default: return 0;
    }
    return kingdomattr(unit[unr].owner, static_cast<nkey>(key));
}
