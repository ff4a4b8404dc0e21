/*
 * Draws heroic abilities, turns a unit into another monster type and scores commanders for fame,
 * working directly on the shared com and unit tables. choosehero redraws until heroallowed accepts
 * a code and stores it in the commander record; heroabilityname turns such a code back into text.
 * promote has to measure the old state, lost hit points and mount type, before it overwrites the
 * unit's type, because regainmount and the final hit point sum work from the new one. hofscore
 * only reads, and mixhash stands apart from the tables.
 */
#include "units/heroes.h"

#include <algorithm>
#include <cstdio>

#include "units/remove.h"
#include "units/mounts.h"
#include "magic/items/itemuse.h"
#include "magic/summon.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/mounts.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitstate.h"
#include "world/units/unitweapons.h"
#include "world/units/sidegen.h"

namespace {

struct heroability {
    int code;
    const char *name;
};

// Codes 1..12 form the common band and 100..113 the rare one. choosehero draws over exactly these
// two ranges and heroallowed switches on the same numbers, so a new entry also needs the bounds of
// the draw widened.
constexpr heroability heroabilities[] = {
    {1, "Enormous Strength"},     {2, "Heroic Battle Prowess"},   {3, "Lightning Reflexes"},
    {4, "Iron Will"},             {5, "Valor"},                   {6, "Unbreakable Skin"},
    {7, "Heroic Toughness"},      {8, "Heroic Quickness"},        {9, "Heroic Precision"},
    {10, "Heroic Endurance"},     {11, "Unequaled Obesity"},      {12, "Extraordinary Agility"},
    {100, "Awesome Presence"},    {101, "Battle Bellow"},         {102, "Command of the Undead"},
    {103, "Adept Research Ability"}, {104, "Third Eye"},          {105, "Unsurpassed Daftness"},
    {106, "Unsurpassed Cruelty"}, {107, "Soul Butchering Ability"}, {108, "Fast Casting Ability"},
    {109, "Troll Blood"},         {110, "Legendary Berserker"},   {111, "Unsurpassed Luck"},
    {112, "Giant Blood"},         {113, "Jinn Blood"},
};

constexpr int PATH_DEATH = 5;
constexpr int PATH_BLOOD = 8;
constexpr int UNDEADNATION = 61;  // a nation of the dead has no need of the gift
// Cleared together when a new type has no mount, so that neither the riding state nor the mark of
// a lost partner stays behind.
constexpr uint64_t RIDERBITS =
    ufbit(uf2_rider) | ufbit(uf2_mount) | ufbit(uf2_squadskip49) | ufbit(uf2_squadskip50);

bool monbit(int mnr, int bit) { return (monster[mnr].flags >> bit) & 1; }

// Whether the commander may keep the ability just drawn.
bool heroallowed(int code, int cnr)
{
    const comrec &c = com[cnr];
    const int u = c.unr;
    const int m = unit[u].mnr;
    const bool mage = magicuser(cnr) > 0;
    switch (code) {
    case 5:
        return !((monster[m].flags2 >> 24) & 1);
    case 9:
        return gmw(u, 0) != 0 || hasrawpaths(cnr);
    case 10:
        return monster[m].enc != 0;
    case 11:
    case 109:
        return !monbit(m, 30);
    case 102: {
        const int nat = unit[u].owner;
        // A death or blood path is enough, and so is a positive nation attribute. The owner is
        // range-checked first, as a unit without a valid nation has none to ask.
        const bool dark = c.path[PATH_DEATH] > 0 || c.path[PATH_BLOOD] > 0 ||
                          (nat >= 0 && nat < MAXNATIONS && nationdefattr(nat, static_cast<nkey>(210)) > 0);
        return dark && nat != UNDEADNATION;
    }
    case 103:
    case 108:
        return mage;
    case 104:
        return getitemfx(cnr, static_cast<ukey>(178), 1) <= 0;
    case 105:
        return !mage;
    case 110:
        // Refused only when all three hold: the type already has berserk, the commander is a mage
        // and the maximum is below 30 hit points. Such a mage is refused at 29 and accepted at 30.
        return !(monattr(m, ukey::berserk) > 0 && mage && getmaxhp(u) < 30);
    case 112:
        return getsize(u) < 6 && !monbit(m, 30);
    case 113:
        return !monbit(m, 30) && !monbit(m, 25);
    default:
        return true;
    }
}

}  // namespace

const char *heroabilityname(int code)
{
    static char name[64];
    mystrcpy(name, "Unknown Ability", sizeof name);
    for (const heroability &h : heroabilities)
        if (h.code == code)
            mystrcpy(name, h.name, sizeof name);
    return name;
}

int choosehero(int cnr)
{
    if (cnr < 0)
        return 0;
    fatalif(cnr >= MAXCOMS, "choosehero: bad cnr");
    comrec &c = com[cnr];
    const int u = c.unr;
    if (u < 0 || u >= MAXUNITS)
        return 0;
    // The band is fixed before the loop, with 7 chances in 100 for the rare one. A refused code is
    // redrawn within the same band, so refusals do not shift these odds.
    const bool rare = rndn(100) < 7;
    int code = 0;
    // Some ability of either band always fits (Enormous Strength, Awesome
    // Presence), so the draw ends.
    do
        code = rare ? 100 + rndn(14) : 1 + rndn(12);
    while (!heroallowed(code, cnr));
    c.heroability = static_cast<int16_t>(code);
    c.heroabilityval = 100;
    // The ability is already stored when getmaxhp is asked. Taking the larger value keeps hit
    // points that stand above the maximum, and the test for hp above 0 keeps a dead hero dead.
    if (code == 7 && unit[u].hp > 0)
        unit[u].hp = static_cast<int16_t>(std::max<int>(unit[u].hp, getmaxhp(u)));
    return code;
}

void promote(int unr, int mnr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "promote: bad unr");
    unitrec &r = unit[unr];
    // The code is resolved with the unit's present owner and province. If the result is below 1,
    // or the caller passed 0 or -1, the call ends below with the unit unchanged.
    if (mnr < -1) {
        int work = 0;
        mnr = getsummonmnr(r.owner, -1, r.lnr, mnr, &work);
    }
    dbg("promote: %s to %s\n", unitname(unr), mnr > 0 && mnr < monstercap ? monster[mnr].name : "none");
    if (mnr < 1)
        return;
    fatalif(mnr >= monstercap, "promote: bad mnr");
    // Must be taken while r.mnr is still the old type. Hit points above the old maximum count as
    // no loss.
    const int lost = std::max(0, getmaxhp(unr) - r.hp);
    const int oldmount = r.mnr > 0 ? monattr(r.mnr, ukey::mountmnr) : 0;
    const int newmount = monattr(mnr, ukey::mountmnr);
    const bool diffmount = oldmount != newmount;
    if (diffmount) {
        dbg("promote: diff mount\n");
        if (r.master == -2) {
            linkmounts_if(unr);
            // The mounts are copied out before the first is slain, so the walk does not depend on
            // links that a death may change. Members without the mount flag are left alone.
            int mounts[MOUNTSLOTS];
            int n = 0;
            for (int i = 0; i < MOUNTSLOTS && r.mount[i] >= 0; i++)
                if (unit[r.mount[i]].flags2 & ufbit(uf2_mount))
                    mounts[n++] = r.mount[i];
            for (int i = 0; i < n; i++) {
                dbg("promote: kill %s\n", unitname(mounts[i]));
                slayunit(mounts[i]);
                unit[mounts[i]].master = -1;
                sidechanged();
            }
            relinkmounts(unr);
            sidechanged();
            if (r.mount[0] < 0)
                r.master = -1;
        }
    }
    r.mnr = static_cast<int16_t>(mnr);
    dbg("promote: newshape %s\n", monster[mnr].name);
    // regainmount finds the mount type through r.mnr, so it has to follow the assignment above.
    // When both types ride the same mount, neither branch runs and the existing group stays
    // linked.
    if (diffmount && newmount > 0) {
        regainmount(unr);
        dbg("promote: regained mount %s\n", monster[newmount].name);
    } else if (newmount <= 0) {
        r.flags2 &= ~RIDERBITS;
    }
    itemviolation(unr, 1);
    if (r.squad >= 0) {
        const int sc = squad2com(r.squad);
        if (sc >= 0)
            enfll(sc);
    }
    // A unit at 10 of 20 whose new maximum is 40 ends at 40 - 10 / 2 = 35. The floor of 1 matters
    // when the new type is much frailer than the loss.
    r.hp = static_cast<int16_t>(std::max(1, getmaxhp(unr) - lost / 2));
}

int hofscore(int cnr)
{
    if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS)
        return -1;
    const comrec &c = com[cnr];
    const int u = c.unr;
    if (u < 0 || u >= MAXUNITS)
        return -1;
    const unitrec &r = unit[u];
    if (r.flags2 & ufbit(uf2_god))
        return -1;
    if (r.owner < 0 || r.owner >= MAXNATIONS)
        return -1;
    if (kingdom[r.owner].god == cnr)
        return -1;
    if (unitattr(u, ukey::unique, 0) > 0 || unitattr(u, static_cast<ukey>(468), 0) > 0)
        return -1;
    const int deaths = std::min<int>(c.deaths, 100);
    // With 100 xp, 23 kills, 5 melee kills, 2 deaths and 1 affliction the score is 100 + 4 + 2 *
    // (5 + 8) + 2 = 132.
    return r.xp + r.kills / 5 + 2 * (r.meleekills + 4 * deaths) + 2 * nbrafflictions(u);
}

int mixhash(int a, int b, int c, int d)
{
    // For 5, 300, 0, 130 the sum is 5 + (44 + 2) + 0 + 4 * (2 + 1) = 63. Sums below 1000 are
    // returned as they are, so the range 0..999 relies on arguments that are not negative.
    const int v = a + (b & 127) + (b >> 7) + 2 * ((c & 127) + (c >> 7)) + 4 * ((d & 127) + (d >> 7));
    return v < 1000 ? v : v % 1000;
}
