/*
 * Answers questions about one unit: what kind of being it is, whether it flies, sees, lives in its
 * place or resists harm. Most answers combine three sources: the flags of its monster row, the
 * bits stored on the unit, and attributes or effect flags looked up through other modules. Many
 * questions build on others here, as blessing builds on isgod and issacred, and darkness penalties
 * on darkvision, which in turn may ask for the blessing. Nearly all accept a negative unit number
 * and give a fixed answer for it. The last functions walk whole tables of units or enchantments
 * instead.
 */
#include "world/units/unitpred.h"

#include <algorithm>

#include "world/battle/batvalues.h"
#include "world/battle/battlefield.h"
#include "world/host/hostquery.h"
#include "world/units/mounts.h"
#include "world/magic/enchquery.h"
#include "world/provinces/plane.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/tables/armor.h"
#include "world/units/combatval.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/units/mountgroup.h"
#include "world/nations/nation.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"

namespace {

// Keys without a name of their own in the key table.
constexpr ukey k_landliving = ukey::moveflag129;
constexpr ukey k_voidmadness = static_cast<ukey>(563);
constexpr ukey k_k1088 = ukey::k1088;
constexpr ukey k_autobless = static_cast<ukey>(1100);
constexpr nkey nk_sacredsea = static_cast<nkey>(54);
constexpr nkey nk_blessdarkvis = static_cast<nkey>(1015);
constexpr nkey nk_blessairshld = static_cast<nkey>(1012);
constexpr ukey k_uwregen = static_cast<ukey>(1067);
constexpr ukey k_undregen = static_cast<ukey>(1068);
constexpr ukey k_reconst = static_cast<ukey>(1069);
constexpr ukey k_tattoos[] = {ukey::beartattoo, ukey::horsetattoo, ukey::wolftattoo,
                              ukey::boartattoo, ukey::snaketattoo};

constexpr uint64_t sf_prophet = uint64_t{1} << 25;  // stored flags
constexpr uint64_t sf_blessed = uint64_t{1} << 0;
constexpr uint64_t sf_nolife = uint64_t{1} << 27;
constexpr uint64_t sf_invisible = uint64_t{1} << 30;
constexpr uint64_t s2_god = uint64_t{1} << 10;      // stored flags2
constexpr uint64_t s2_rider = uint64_t{1} << 47;
constexpr uint64_t s2_mount = uint64_t{1} << 48;
constexpr uint64_t s2_trueregen = uint64_t{1} << 29;
constexpr uint64_t sa_blind = uint64_t{1} << 12;    // stored afflictions
constexpr uint64_t sa_losthead = uint64_t{1} << 31;

constexpr int ench_waterbreath = 59;
constexpr int ench_darkness = 32;

// The unit's monster row, or null for a negative or impossible type.
const monrec *typeof_(int unr)
{
    int m = unit[unr].mnr;
    if (m < 0 || m >= monstercap)
        return nullptr;
    return &monster[m];
}

// A unit without a valid monster row reads as having no type flags, so the tests built on this
// find no trait instead of reading outside the table.
uint64_t tflags(int unr)
{
    const monrec *t = typeof_(unr);
    return t ? t->flags : 0;
}

// True when at least one of the given bits is set, not when all are; callers join bits with | to
// ask "any of these".
bool thas(int unr, uint64_t bits)
{
    return (tflags(unr) & bits) != 0;
}

int tnr(int unr) { return unit[unr].mnr; }

int64_t attr(int unr, ukey k) { return unitattr(unr, k, 1); }

// Checks both the highest used number and the table size, so a passing number can index unit[]
// directly.
bool inworld(int unr) { return unr >= 0 && unr <= highestunit && unr < MAXUNITS; }

bool inprovince(int lnr) { return lnr >= 0 && lnr < MAXLAND; }

// Under water: the unit stands in a sea province.
bool underwater(int unr)
{
    int l = unit[unr].lnr;
    return inprovince(l) && (landmap[l].terrain & tmask(tb_sea));
}

// The first mount among a rider's listed members, -1 when none.
int firstmount(int unr)
{
    // The links are brought in before the mount slots are read. The list ends at its first
    // negative slot, so a mount stored after a gap would not be found.
    linkmounts_if(unr);
    for (int i = 0; i < MOUNTSLOTS; i++) {
        int m = unit[unr].mount[i];
        if (m < 0)
            break;
        if (m < MAXUNITS && (unit[m].flags2 & s2_mount))
            return m;
    }
    return -1;
}

int cnrof(int unr) { return u2c(unr); }

}  // namespace

int isanimal(int unr) { return unr >= 0 && thas(unr, mf_animal); }
int isdemon(int unr) { return unr >= 0 && thas(unr, mf_demon); }
int isundead(int unr) { return unr >= 0 && thas(unr, mf_undead); }
int isinanimate(int unr) { return unr >= 0 && thas(unr, mf_inanimate); }
int isspiritform(int unr) { return unr >= 0 && thas(unr, mf_spiritform); }

// A negative number answers 1 here, unlike the kind tests above, which answer 0.
int isbodily(int unr)
{
    if (unr < 0)
        return 1;
    return thas(unr, mf_undead | mf_inanimate | mf_spiritform) ? 0 : 1;
}

int ismagicbeing(int unr)
{
    if (unr < 0)
        return 0;
    const monrec *t = typeof_(unr);
    return t && (t->flags2 & m2_magicbeing) ? 1 : 0;
}

int isfemale(int unr)
{
    if (unr < 0)
        return 0;
    return thas(unr, mf_female) || attr(unr, ukey::female) > 0;
}

int isethereal(int unr)
{
    if (unr < 0)
        return 0;
    return thas(unr, mf_ethereal) || (getunitflags(unr) & ufbit(uf1_ethereal));
}

// The stored no-life bit overrides the type. Without it, a unit lives unless its type is ethereal,
// inanimate or undead; an ethereal effect on the unit itself is not looked at.
int isliving(int unr)
{
    if (unr < 0)
        return 0;
    if ((unit[unr].flags & sf_nolife) || thas(unr, mf_ethereal | mf_inanimate))
        return 0;
    return isundead(unr) ? 0 : 1;
}

int inanimatemindless(int unr)
{
    if (unr < 0)
        return 0;
    const monrec *t = typeof_(unr);
    return t && t->mor == 50 && (t->flags & mf_inanimate) ? 1 : 0;
}

int isfixedmorale(int unr)
{
    if (unr < 0)
        return 0;
    const monrec *t = typeof_(unr);
    return (t && t->mor == 50) || getunitfx(unr, ukey::fixedmorale) > 0;
}

// Answers a number, not just yes or no: 100 for base morale 50, a fixed-morale effect, or an
// undead or demon type, else the unit's own k1088 value, which may be anything.
int ismindless(int unr)
{
    if (unr < 0)
        return 0;
    const monrec *t = typeof_(unr);
    if ((t && t->mor == 50) || getunitfx(unr, ukey::fixedmorale) >= 1 ||
        thas(unr, mf_undead | mf_demon))
        return 100;
    return (int)attr(unr, k_k1088);
}

// Wider than the stored god bit: prophets and types with the divinebeing attribute count too. Code
// that needs the god bit alone, such as issacred, tests it directly.
int isgod(int unr)
{
    if (unr < 0)
        return 0;
    const unitrec &r = unit[unr];
    return (r.flags2 & s2_god) || (r.flags & sf_prophet) ||
           monattr(r.mnr, ukey::divinebeing) > 0;
}

int notgod(int unr)
{
    return unr >= 0 && !isgod(unr);
}

// The god bit is tested first and excludes, so a unit with it is not sacred even if its type is
// holy. A prophet counts as both god and sacred here.
int issacred(int unr)
{
    if (!inworld(unr))
        return 0;
    const unitrec &r = unit[unr];
    if (r.flags2 & s2_god)
        return 0;
    if ((r.flags & sf_prophet) || thas(unr, mf_holy))
        return 1;
    // A commander of an unholy type becomes sacred through a level above 0 in path 9, unless its
    // type carries notsacred.
    int cnr = cnrof(unr);
    if (cnr >= 0 && com[cnr].path[9] > 0 && monattr(r.mnr, ukey::notsacred) < 1)
        return 1;
    return 0;
}

int isgodorsacred(int unr)
{
    return inworld(unr) && (isgod(unr) || issacred(unr));
}

// The tests run from unconditional to conditional, and their order matters: a prophet is blessed
// everywhere, while any other unit isgod accepts gets its whole answer from fd at its place and
// never reaches the later grounds.
int isblessed(int unr)
{
    if (!inworld(unr))
        return 0;
    const unitrec &r = unit[unr];
    if (r.flags & sf_prophet)
        return 1;
    if (isgod(unr))
        return fd(r.owner, r.lnr) > 0 ? 1 : 0;
    if ((r.flags & sf_blessed) || monattr_raw(r.mnr, ukey::spreaddom, 0) > 0)
        return 1;
    int cnr = cnrof(unr);
    // Items bless only a commander that is already sacred. issacred is used instead of the holy
    // type bit, so sacredness gained through path 9 is enough here, while the grounds further down
    // need a holy type.
    if (cnr >= 0 && issacred(unr) &&
        (comitemattr(cnr, k_autobless, 1, -1) > 0 ||
         comitemattr(cnr, ukey::spreaddom, 1, -1) > 0))
        return 1;
    if (!thas(unr, mf_holy))
        return 0;
    if (getunitfx(unr, ukey::battlebless654) >= 1 ||
        monattr_raw(r.mnr, k_autobless, 0) >= 1 ||
        monattr_raw(r.mnr, ukey::spreaddom, 0) >= 1)
        return 1;
    // The last ground is the master: a holy unit with a master number of 0 or more is blessed when
    // that master bestows autobless.
    if (r.master >= 0 && bestowattr(r.master, k_autobless, 1) >= 1)
        return 1;
    return 0;
}

int isimmobile(int unr)
{
    if (unr < 0 || !thas(unr, mf_immobile))
        return 0;
    const unitrec &r = unit[unr];
    if (r.master == -1 || !(r.flags2 & s2_rider))
        return 1;
    // An immobile rider moves with a living mount that can.
    int m = firstmount(unr);
    if (m < 0 || unit[m].hp <= 0)
        return 1;
    return thas(m, mf_immobile) ? 1 : 0;
}

int canfloat(int unr)
{
    if (unr < 0)
        return 0;
    return thas(unr, mf_float) || (getunitflags(unr) & ufbit(uf1_float));
}

// With a mount, only the mount's flight counts; the rider's own wings are not asked about. Without
// one the unit answers for itself.
int canflymounted(int unr, int flag)
{
    if (unr < 0)
        return 0;
    bug3(unr >= MAXUNITS, "canflymounted: bad unr", unr);
    int m = ridermount(unr);
    return canfly(m >= 0 ? m : unr, flag);
}

// A nonzero flag asks about battle, 0 about the map. The order of tests is the rule: blinking
// beats the no-fly field and storms, the bars come next, and only then the sources of flight, so a
// new source added above the bars would ignore them.
int canfly(int unr, int flag)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "canfly: bad unr");
    const unitrec &r = unit[unr];
    // In battle (flag set) nothing lifts a unit but blinking, its type's
    // wings, the flying bit of its flag words and a blessing its type answers
    // to: without any of them every road below ends in 0.
    if (flag != 0 && !thas(unr, mf_blink | mf_flying) && !(getunitflags(unr) & ufbit(uf1_flying)) &&
        monattr(r.mnr, ukey::blessfly) <= 0)
        return 0;
    // Blinking fails only when the void madness total is at least 1 and the unit lacks void
    // sanity; it may then still fly by the other roads.
    if (thas(unr, mf_blink) &&
        (attr(unr, ukey::voidsanity) > 0 || battleattrtotal(-1, k_voidmadness, 1) < 1))
        return 1;
    if (batland >= 0 && battlefield.nofly >= 1)
        return 0;
    // Under water the type alone decides: it must both fly and be amphibian or aquatic. Effects,
    // blessings and the storm test are not reached.
    if (underwater(unr))
        return thas(unr, mf_flying) && thas(unr, mf_amphibian | mf_aquatic) ? 1 : 0;
    if (flag != 0 && thas(unr, mf_immobile)) {
        // An immobile flyer takes to the air in battle only on its mount.
        if (r.master == -1 || !(r.flags2 & s2_rider) || r.master != -2)
            return 0;
        int m = firstmount(unr);
        if (m < 0 || unit[m].hp <= 0 || thas(m, mf_immobile))
            return 0;
    }
    bool storm = inprovince(r.lnr) && weatherstorm(r.lnr);
    // Either storm attribute above 0 lifts the ban. Places outside the land table have no storm,
    // since the weather is not asked for there.
    if (storm && attr(unr, ukey::stormpower) <= 0 && attr(unr, ukey::stormimmune) <= 0)
        return 0;
    if (thas(unr, mf_flying))
        return 1;
    // Flight that works on the map only; the early return for battle above relies on this test
    // being limited to flag 0.
    if (flag == 0 && attr(unr, ukey::mapfly) > 0)
        return 1;
    if (getunitflags(unr) & ufbit(uf1_flying))
        return 1;
    // The type's list is looked at before the blessing, which is dearer to
    // find out; both are plain questions.
    if (monattr(r.mnr, ukey::blessfly) > 0 && isblessed(unr))
        return 1;
    return 0;
}

int needsfood(int unr)
{
    if (unr < 0)
        return 1;
    return thas(unr, mf_neednoteat) || attr(unr, ukey::neednoteat) > 0 ? 0 : 1;
}

// Negative numbers and dead units count as away, so a caller can skip them with this one test. The
// special places not listed here do not.
int unitaway(int unr)
{
    if (unr < 0 || unit[unr].hp <= 0)
        return 1;
    switch (unit[unr].lnr) {
    case -23: case -22: case -21: case -18: case -17: case -16: case -7: case -6:
        return 1;
    default:
        return 0;
    }
}

int unitaquatic(int unr)
{
    if (!inworld(unr))
        return 0;
    // The type's own nature comes first, so full underwater damage (100 or more) cannot cancel it;
    // that damage does cancel everything borrowed below: attributes, the enchantment and the
    // nation's sacred sea.
    if (thas(unr, mf_amphibian | mf_aquatic | mf_pooramphibian))
        return 1;
    if (attr(unr, ukey::uwdamage) >= 100)
        return 0;
    if (attr(unr, ukey::waterbreathing) > 0 || attr(unr, ukey::giftofwater) > 0 ||
        findench(ench_waterbreath, -1, -1) >= 0)
        return 1;
    const unitrec &r = unit[unr];
    // The owner and place are checked before they are used. The nation's gift reaches only sacred
    // units, and only where fd for their owner is above 0.
    if (r.owner >= 0 && r.owner < MAXNATIONS && nationdefattr(r.owner, nk_sacredsea) != 0 &&
        issacred(unr) && r.lnr >= 0 && fd(r.owner, r.lnr) > 0)
        return 1;
    return 0;
}

// Three ranks: land damage of 100 or more always forbids, then the land-living key allows even an
// aquatic type, and only then does the aquatic flag decide.
int canliveonland(int unr)
{
    if (unr < 0)
        return 0;
    if (attr(unr, ukey::landdamage) >= 100)
        return 0;
    if (attr(unr, k_landliving) >= 1)
        return 1;
    return thas(unr, mf_aquatic) ? 0 : 1;
}

// Looks only at the type against the terrain, so water breathing by item or spell does not count;
// unitaquatic answers that wider question. A special place below 0 fits nobody.
int fitsterrain(int unr)
{
    if (!inworld(unr))
        return 0;
    int l = unit[unr].lnr;
    if (l < 0 || l > highestland || l >= MAXLAND)
        return 0;
    if (landmap[l].terrain & tmask(tb_sea))
        return thas(unr, mf_amphibian | mf_aquatic) ? 1 : 0;
    return thas(unr, mf_aquatic) ? 0 : 1;
}

// One match between terrain and skill is enough: in a forested swamp, forest survival alone
// answers 1. Highlands and mountains share the mountain skill.
int hassurvival(int unr)
{
    if (!inworld(unr))
        return 0;
    int l = unit[unr].lnr;
    if (l < 0 || l > highestland || l >= MAXLAND)
        return 0;
    uint64_t t = landmap[l].terrain;
    uint64_t m = getmonflags2(unr);
    if ((t & tmask(tb_waste)) && (m & mf_wastesurvival))
        return 1;
    if ((t & tmask(tb_swamp)) && (m & mf_swampsurvival))
        return 1;
    if ((t & tmask(tb_forest)) && (m & mf_forestsurvival))
        return 1;
    if ((t & (tmask(tb_highlands) | tmask(tb_mountains))) && (m & mf_mountainsurvival))
        return 1;
    return 0;
}

int swimkind(int unr)
{
    if (unr < 0)
        return 0;
    uint64_t m = getmonflags2(unr);
    if (m & (mf_amphibian | mf_aquatic))
        return 2;
    return (m & mf_swimming) ? 1 : 0;
}

int invoid(int unr)
{
    if (unr < 0)
        return 0;
    return attr(unr, ukey::voidsanity) < 1 && isvoid(unit[unr].lnr);
}

int lacksvoidsanity(int unr)
{
    if (unr < 0)
        return 0;
    return attr(unr, ukey::voidsanity) < 1 && battleattrtotal(-1, k_voidmadness, 1) >= 1;
}

int hastattoo(int unr)
{
    if (unr < 0)
        return 0;
    for (ukey k : k_tattoos)
        if (attr(unr, k) > 0)
            return 1;
    return 0;
}

// Cold resistance counts as a matter of degree only up to 10: at 9 the unit is still vulnerable,
// at 10 it is not.
int coldvulnerable(int unr)
{
    if (unr < 0)
        return 0;
    if (unit[unr].flags & sf_nolife)
        return 0;
    if (thas(unr, mf_ethereal | mf_heat | mf_coldres))
        return 0;
    if ((getunitflags(unr) & ufbit(uf1_nochillburn)) ||
        (getunitflags2(unr) & (ufbit(uf2_mistform) | ufbit(uf2_nochill))))
        return 0;
    return attr(unr, ukey::coldres) < 10;
}

// Standing in a sea province protects from fire whatever the resistance; coldvulnerable has no
// such exception.
int firevulnerable(int unr)
{
    if (unr < 0)
        return 0;
    uint64_t f1 = getunitflags(unr);
    if (f1 & ufbit(uf1_ethereal))
        return 0;
    if (thas(unr, mf_ethereal | mf_cold | mf_fireres))
        return 0;
    if ((f1 & ufbit(uf1_nochillburn)) || (getunitflags2(unr) & ufbit(uf2_mistform)))
        return 0;
    if (underwater(unr))
        return 0;
    return attr(unr, ukey::fireres) < 10;
}

static int resist(int unr, int f1bit, uint64_t mbit)
{
    if (unr < 0)
        return 0;
    return (getunitflags(unr) & ufbit(f1bit)) || (getmonflags2(unr) & mbit) ? 1 : 0;
}

int hasbluntres(int unr) { return resist(unr, uf1_bluntres, mf_bluntres); }
int haspierceres(int unr) { return resist(unr, uf1_pierceres, mf_pierceres); }
int hasslashres(int unr) { return resist(unr, uf1_slashres, mf_slashres); }

int isinvisible(int unr)
{
    if (unr < 0)
        return 0;
    if ((unit[unr].flags & sf_invisible) || monattr(tnr(unr), ukey::invisible) > 0)
        return 1;
    int cnr = cnrof(unr);
    return cnr >= 0 && comitemattr(cnr, ukey::invisible, 1, -1) > 0;
}

// The type's value has three outcomes: 1 or more is immune, below 0 is not immune even for a god,
// and 0 leaves it to the god bit.
int ispolyimmune(int unr)
{
    if (unr < 0)
        return 1;
    int v = monattr(tnr(unr), ukey::polyimmune);
    if (v >= 1)
        return 1;
    if (v < 0)
        return 0;
    return (unit[unr].flags2 & s2_god) ? 1 : 0;
}

static int glamourlevel(int unr)
{
    int cnr = cnrof(unr);
    return cnr >= 0 ? gm(cnr, 7) : 0;
}

// A unit with the blind attribute counts as truesighted here, as does a negative number.
// truesighted2 differs in both: it leaves out blindness and answers 0 for a negative number.
int truesighted(int unr)
{
    if (unr < 0 || attr(unr, ukey::spiritsight) >= 1)
        return 1;
    if ((getunitflags2(unr) & ufbit(uf2_truesight)) || attr(unr, ukey::truesight) >= 1 ||
        glamourlevel(unr) >= 4 || attr(unr, ukey::blind) > 0)
        return 1;
    return 0;
}

int truesighted2(int unr)
{
    if (unr < 0)
        return 0;
    return (getunitflags2(unr) & ufbit(uf2_truesight)) || attr(unr, ukey::truesight) > 0 ||
           attr(unr, ukey::spiritsight) > 0 || glamourlevel(unr) > 3;
}

int notblind(int unr)
{
    return unr >= 0 && attr(unr, ukey::blind) < 1;
}

int isblinded(int unr) { return unr < 0 ? 0 : isblinded_with(unr, sightof(unr)); }

int getdarkvision(int unr) { return unr < 0 ? 0 : getdarkvision_with(unr, sightof(unr)); }

namespace {

// What the darkness of the province costs a unit that sees v in the dark.
int darkcost(int l, int v)
{
    // Each darkness level costs 3 points, reduced by the percentage seen and rounded down. At
    // level 2 with darkvision 50 the cost is 50 * 6 / 100 = 3; at level 1 with 70 it is 90 / 100 =
    // 0. From 100 up there is no cost.
    int d = darknesslevel(l);
    if (3 * d >= 1)
        return v < 100 ? (100 - v) * 3 * d / 100 : 0;
    // Without local darkness, a unit with no darkvision pays 1 if a darkness enchantment without a
    // target is in force and fd for its caster's nation is above 0 here. One such enchantment is
    // enough, so several do not add up.
    if (d == 0 && v <= 0) {
        uint64_t t = landmap[l].terrain;
        if (t & (tmask(tb_deepsea) | tmask(tb_cave) | tmask(tb_void)))
            return 0;
        for (int i = 0; i <= highestench && i < MAXENCH; i++) {
            const enchrec &e = ench[i];
            if (e.enchnr != ench_darkness || e.target != -1)
                continue;
            if (e.castnation >= 0 && fd(e.castnation, l) > 0)
                return 1;
        }
    }
    return 0;
}

}  // namespace

int darkpenalty(int unr) { return unr < 0 ? 0 : darkpenalty_with(unr, sightof(unr)); }

// The five values must stand in the order of sightkeys, which is also the order of the fields. The
// -1 marks the blessing as not yet known, so getdarkvision_with asks isblessed itself when it
// needs it.
sightfacts sightfrom(const int64_t *v) { return {v[0], v[1], v[2], v[3], v[4], -1}; }

// Fetches all five sight attributes in one call. The key list is built once, on the first call,
// and the array size must match its count of 5.
sightfacts sightof(int unr)
{
    int64_t v[5];
    static const attrkeylist kl = attrkeys(sightkeys, ~0u, 5);
    unitattrs(unr, kl, 1, v);
    return sightfrom(v);
}

int isblinded_with(int unr, const sightfacts &s)
{
    if (unr < 0)
        return 0;
    // Who never had sight cannot lose it.
    if (s.blind > 0 || s.trueblind > 0)
        return 0;
    // The eyes value is an offset from two. With offset 0, losing two eyes gives 0 and blinds;
    // with offset 2, losing three still leaves one.
    if (s.eyes + 2 - getunitfx(unr, ukey::eyeslost) <= 0)
        return 1;
    uint64_t a = unit[unr].affl;
    if (a & sa_blind)
        return 1;
    // Losing a head blinds only if no other remains: a headcount of 1 gives 0 and blinds, a
    // headcount of 2 does not.
    if ((a & sa_losthead) && headcount(unr) - 1 <= 0)
        return 1;
    return 0;
}

int getdarkvision_with(int unr, const sightfacts &s)
{
    if (unr < 0)
        return 0;
    if (thas(unr, mf_demon) || s.blind > 0 || s.spiritsight > 0)
        return 100;
    int v = (int)s.darkvision;
    // A blessing state already supplied by the caller is used as it is; a negative one is looked
    // up. The nation's bonus is added without a cap, so the result can exceed 100.
    if (s.blessed >= 0 ? s.blessed != 0 : isblessed(unr) != 0)
        v += kingdomattr(unit[unr].owner, nk_blessdarkvis);
    return v;
}

int darkpenalty_with(int unr, const sightfacts &s)
{
    if (unr < 0 || s.blind >= 1)
        return 0;
    int l = unit[unr].lnr;
    if (!inprovince(l))
        return 0;
    return darkcost(l, getdarkvision_with(unr, s));
}

int getairshield(int unr)
{
    if (unr < 0)
        return 0;
    uint64_t f1 = getunitflags(unr);
    int s = (int)attr(unr, ukey::airshield);
    if (f1 & ufbit(uf1_airshield80))
        s += 80;
    if (f1 & ufbit(uf1_airshield25))
        s += 25;
    if (isblessed(unr))
        s += kingdomattr(unit[unr].owner, nk_blessairshld);
    // The sources add up, but the total stops at 90: both effect bits alone would give 105.
    return std::min(90, s);
}

int getberserk(int unr)
{
    if (unr < 0)
        return 0;
    int b = (int)(attr(unr, ukey::berserk) + attr(unr, ukey::blessbers));
    // Calming takes off one point but never ends the berserk state: 2 becomes 1, and 1 stays 1.
    if (b > 1 && (getunitflags3(unr) & ufbit(uf3_calmed)))
        b--;
    return b;
}

int getregenpct(int unr)
{
    if (unr < 0)
        return 0;
    const unitrec &r = unit[unr];
    // Homesickness away from home cancels every source, including the stored true regeneration bit
    // below.
    if (attr(unr, ukey::homesick) >= 1 && r.lnr != r.homelnr)
        return 0;
    int v = underwater(unr) ? (int)attr(unr, k_uwregen) : 0;
    // The kinds are not exclusive. An undead that is not inanimate adds the ordinary and undead
    // values; one that is also inanimate adds the undead and reconstruction values instead.
    if (!thas(unr, mf_inanimate))
        v += (int)attr(unr, ukey::regeneration);
    if (thas(unr, mf_undead))
        v += (int)attr(unr, k_undregen);
    if (thas(unr, mf_inanimate))
        v += (int)attr(unr, k_reconst);
    if (r.flags2 & s2_trueregen)
        v += 10;
    return v;
}

int invulnerability(int unr)
{
    if (unr < 0)
        return 0;
    // Read with 0 as the last argument, where attr() passes 1. The later sources only raise this
    // value to their own level and do not add to it.
    int r = (int)unitattr(unr, ukey::invulnerable, 0);
    uint64_t f2 = getunitflags2(unr);
    if (f2 & ufbit(uf2_invuln25))
        r = std::max(r, 25);
    else if ((f2 & ufbit(uf2_invuln15)) ||
             ((f2 & ufbit(uf2_invuln15b)) && monattr(tnr(unr), ukey::k659) > 0))
        r = std::max(r, 15);
    // Any of the five tattoos gives at least 10, and the boar tattoo adds its own value: a boar
    // value of 3 gives 13, which does not improve an existing 15.
    if ((f2 & ufbit(uf2_tattoos)) && hastattoo(unr))
        r = std::max(r, (int)attr(unr, ukey::boartattoo) + 10);
    return r;
}

int getdiseaseres(int unr)
{
    if (unr < 0)
        return 1;
    uint64_t m = getmonflags2(unr);
    // An undead that is also inanimate is kept out of this full resistance and falls through to
    // its attribute, unless another ground here applies.
    if ((m & (mf_demon | mf_spiritform)) || ((m & mf_inanimate) && !(m & mf_undead)) ||
        monattr(tnr(unr), ukey::stonebeing) > 0)
        return 100;
    return std::max(0, (int)attr(unr, ukey::diseaseres));
}

// Iron armour on the head (head 1) or elsewhere (head 0).
static int ironarmor(int unr, bool head)
{
    if (unr < 0)
        return 0;
    for (int n = 0; n < 32; n++) {
        int a = getarmor(unr, n, nullptr, nullptr);
        if (a <= 0)
            break;
        if (a >= armorcap)
            continue;
        // Only the first protected location decides, so a piece that covers the head as a later
        // location counts as body armour.
        bool onhead = armor[a].prot[0].loc == loc_head;
        if (onhead != head)
            continue;
        if (armorattr(a, ukey::magicarmor) < 1 && armorattr(a, ukey::ironarmor) > 0)
            return 1;
    }
    return 0;
}

int hasironhelmet(int unr) { return ironarmor(unr, true); }
int hasironarmor(int unr) { return ironarmor(unr, false); }

int hasironweapon(int unr)
{
    if (unr < 0)
        return 0;
    for (int n = 0; n < 32; n++) {
        int w = gmw(unr, n);
        if (w <= 0)
            break;
        if (w >= weaponcap)
            continue;
        // Iron counts only on weapons flagged mundane, much as ironarmor passes over magic armour.
        if ((weapon[w].flags & wf_mundane) && weaponattr(w, ukey::ironweapon) > 0)
            return 1;
    }
    return 0;
}

int tramplebonus(int unr)
{
    if (unr < 0)
        return 0;
    int who = unr;
    if (unit[unr].master == -2) {
        // A rider tramples with its mount's bulk.
        who = ridermount(unr);
        if (who < 0)
            return 0;
    }
    // The bonus is the trampler's size less one, so size 6 gives 5. The trample flag must be on
    // the mount when the unit is ridden; the rider's own does not count.
    if ((getunitflags2(who) & ufbit(uf2_trample)) || thas(who, mf_trample))
        return getsize(who) - 1;
    return 0;
}

int undisciplinedunled(int unr)
{
    if (unr < 0)
        return 0;
    if (unitattr_nofx(unr, ukey::undisciplined, 1) <= 0)
        return 0;
    int c = unitleader(unr);
    if (comattr(c, ukey::undisleader, 1) >= 1)
        return 0;
    // Undisleader settles it alone, but undisleader2 works only on units that themselves carry
    // undisleader3, so both sides must match.
    return unitattr_nofx(unr, ukey::undisleader3, 1) < 1 ||
           comattr(c, ukey::undisleader2, 1) < 1;
}

int countcasterench(int unr)
{
    if (unr < 0)
        return 0;
    int n = 0;
    for (int i = 0; i <= highestench && i < MAXENCH; i++) {
        const enchrec &e = ench[i];
        if (e.enchnr > 0 && e.known > 0 && e.caster == unr)
            n++;
    }
    return n;
}

// Each mask must be fully present, and a mask of 0 asks for nothing. Only the first 1000 matches
// in table order enter the draw. The generator is used once, and not at all when nobody matches,
// which keeps later random results dependent on this outcome.
int randflagunit(int nation, uint64_t a, uint64_t b, uint64_t c)
{
    constexpr int PICKS = 1000;
    static thread_local int pick[PICKS];
    int n = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS && n < PICKS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || (nation != -1 && r.owner != nation))
            continue;
        if ((r.flags & a) != a || (r.flags2 & b) != b || (r.affl & c) != c)
            continue;
        pick[n++] = u;
    }
    if (n == 0)
        return -1;
    return pick[rndn(n)];
}

// The flags of all matching living units are joined, so a set bit says that some unit has it, but
// two set bits may come from different units. No match gives 0; -1 opens either filter.
uint64_t nationunitflags2(int lnr, int nation)
{
    uint64_t f = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || (lnr != -1 && r.lnr != lnr) || (nation != -1 && r.owner != nation))
            continue;
        f |= r.flags2;
    }
    return f;
}

// Close to fitsterrain but stricter about its input: province 0 and an invalid monster type both
// answer 0 here, while fitsterrain treats an invalid type as a land dweller.
int canlivein(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    if (u.lnr < 1 || u.lnr >= MAXLAND || u.mnr < 0 || u.mnr >= monstercap) return 0;
    const uint64_t f = monster[u.mnr].flags;
    if (issea(u.lnr)) return (f & (mf_amphibian | mf_aquatic)) ? 1 : 0;
    return (f & mf_aquatic) ? 0 : 1;
}
