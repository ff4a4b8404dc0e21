/*
 * Works out the scales in force in a province, and the season, weather, darkness and sunlight
 * around them. landscale sums the stored scale, climate, season and enchantments and limits the
 * result; getscale and getscales keep that result in the province's cache. Snow and rain read the
 * cold scale back through the cache, while some scale steps ask for sunlight or twilight, so calls
 * run in both directions. After a change to an input, such as the turn, an enchantment or a stored
 * scale, the cache must be cleared, or readers keep getting the old value.
 */
#include "world/provinces/scales.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "world/battle/battlefield.h"
#include "world/magic/enchquery.h"
#include "world/tables/spell.h"
#include "world/provinces/contsize.h"
#include "world/provinces/plane.h"
#include "runtime/exit.h"
#include "world/tables/attrkeys.h"
#include "world/provinces/land.h"
#include "world/tables/lastrow.h"
#include "world/nations/nationteams.h"
#include "world/provinces/provquery.h"
#include "world/provinces/terrain.h"
#include "world/units/unitattr.h"
#include "world/tables/worldrecs.h"

namespace {

// Enchantment numbers the scales, weather and light answer to.
enum : int {
    en_storm = 1,
    en_snowfall = 7,
    en_fertility = 10,
    en_lightbattle = 25,
    en_growthdominion = 27,
    en_deathwind = 29,
    en_plague = 33,
    en_astralboost = 40,
    en_sunburst = 41,
    en_winter = 44,
    en_drainland = 54,
    en_nightfall = 56,
    en_fog1 = 71,
    en_fog2 = 72,
    en_gloom = 77,
    en_luckallies = 90,
    en_holyguard = 91,
    en_darkrealm = 97,
    en_eclipse = 98,
    en_veil = 101,
    en_chaosreign = 106,
    en_tempest = 110,
    en_dusk = 115,
    en_twilightworld = 118,
    en_flood = 124,
    en_bloodmoon = 128,
    en_magicflow = 133,
    en_sloth = 134,
};

constexpr int scalemin = -5, scalemax = 5;

uint64_t terr(int lnr)
{
    return landmap[lnr].terrain;
}

bool hasbit(int lnr, int bit)
{
    return (terr(lnr) & tmask(bit)) != 0;
}

// The slot of a world-wide enchantment in force, -1 none.
int globalench(int enchnr)
{
    return findench(enchnr, -1, -1);
}

bool globalon(int enchnr)
{
    return globalench(enchnr) >= 0;
}

bool onprovince(int enchnr, int lnr)
{
    return findench(enchnr, lnr, -1) >= 0;
}

// The value the enchantment was cast with.
int castvalue(int slot)
{
    return ench[slot].power;
}

// The battle being fought, or -1 when none.
int battlelnr()
{
    return batland >= 0 ? batland : -1;
}

// The province flag word whose low three bits are its throne level.
int thronebits(int lnr)
{
    return land[lnr].lval3;
}

bool inbattlenow()
{
    return battlelnr() >= 0;
}

// Spells can bend any scale while their enchantment lasts: every enchantment
// on the whole world or on this province adds its spell's own push.
int spellscales(int lnr, int index)
{
    // Relies on the spell keys for the scales being consecutive and in scale order, so index 2
    // reads the key two after spell762.
    const ukey key = static_cast<ukey>(keynr(ukey::spell762) + index);
    int b = 0;
    for (int i = 0; i <= lastench(); i++) {
        const enchrec &e = ench[i];
        if (e.enchnr < 1) continue;
        if (e.target != -1 && e.target != lnr) continue;
        const int snr = ench2spell(e.enchnr);
        if (snr <= 0) continue;
        b += static_cast<int>(spellattr(snr, key));
    }
    return b;
}

// What the world's great enchantments do to a province under the open sky.
int openskyscale(int lnr, int index)
{
    const bool sea = hasbit(lnr, tb_sea);
    const bool cave = hasbit(lnr, tb_cave);
    int b = 0;
    int s;
    switch (index) {
    case sc_turmoil:
        // The push grows as the cast value falls below 1000: 1000 gives 1, 994 gives 2, and 988 or
        // less gives 3.
        if ((s = globalench(en_chaosreign)) >= 0)
            b += std::min((1000 - castvalue(s)) / 6 + 1, 3);
        break;
    case sc_sloth:
        if (onprovince(en_sloth, lnr)) b -= 2;
        break;
    case sc_cold:
        // In the open, a cast value of 1000 takes off 1, 991 takes off 5 and anything lower 6. In
        // a cave the loss is 1 below 995 and nothing from 995 to 1000.
        if ((s = globalench(en_sunburst)) >= 0) {
            const int v = castvalue(s);
            if (!cave)
                b -= 1 + (v < 991 ? 5 : (1000 - v) / 2);
            else if (v < 995)
                b -= 1;
            else
                b -= (1000 - v) / 6;
        }
        // 1000 adds 1, 961 adds 10 and anything lower 11, which by itself lifts even a scale of -5
        // past the upper limit.
        if ((s = globalench(en_winter)) >= 0) {
            const int v = castvalue(s);
            b += v < 961 ? 11 : (1000 - v) / 4 + 1;
        }
        break;
    case sc_death:
        if (globalon(en_plague)) b -= onprovince(en_plague, lnr) ? 5 : 2;
        // Growth spreads with its caster's dominion.
        for (int i = 0; i <= lastench(); i++) {
            const enchrec &e = ench[i];
            if (e.enchnr != en_growthdominion || e.target != -1) continue;
            // Without the test for a negative castnation, an enchantment with no caster nation
            // could match a province whose domnation holds the same negative number. Several
            // matching enchantments add up.
            if (e.castnation >= 0 && land[lnr].domnation == e.castnation)
                b -= land[lnr].domstr;
        }
        if (globalon(en_deathwind)) b += 2;
        if (sea) {
            // At sea the push runs from 0 at a cast value of 1000 up to 10 at 990 and below; on a
            // coast it stops at 2, reached at 998.
            if ((s = globalench(en_flood)) >= 0) {
                const int v = castvalue(s);
                b += v < 990 ? 10 : 1000 - v;
            }
        } else {
            if (globalon(en_fertility)) b += 2;
            if ((s = globalench(en_flood)) >= 0 && iscoastal(lnr)) {
                const int v = castvalue(s);
                b += v < 998 ? 2 : 1000 - v;
            }
        }
        break;
    case sc_misfortune:
        if (findench_ally(en_luckallies, -1, land[lnr].owner) >= 0) b -= 2;
        // landscale calls sunlevel here, before the cache is filled, so sunlevel must not come to
        // read this same scale through getscale, or the two would call each other without end. The
        // same holds for istwilight and the drain scale.
        if (globalon(en_bloodmoon) && !sea && !cave && sunlevel(lnr) <= 1) b += 2;
        break;
    case sc_drain:
        // The province's own enchantment counts only while the world-wide one is in force; it then
        // turns the +1 into -3.
        if (globalon(en_drainland)) b += onprovince(en_drainland, lnr) ? -3 : 1;
        if (globalon(en_magicflow)) {
            b += (thronebits(lnr) & 0x10) ? 3 : 1;
            if (onprovince(en_magicflow, lnr)) b += 2;
        }
        if (globalon(en_twilightworld) && istwilight(lnr)) b -= 1;
        break;
    default:
        break;
    }
    return b;
}

// Relaxed atomic access keeps simultaneous reads and writes of one entry from being a data race,
// but orders nothing else. Two threads that both find an entry stale may each work out the value
// and store it.
int8_t cacheload(int lnr, int index)
{
    return std::atomic_ref<int8_t>(land[lnr].scalecache[index]).load(std::memory_order_relaxed);
}

void cachestore(int lnr, int index, int8_t v)
{
    std::atomic_ref<int8_t>(land[lnr].scalecache[index]).store(v, std::memory_order_relaxed);
}

}  // namespace

// Adds everything up first and limits only at the end, so a sum of 4 + 1 + 1 with a spell push of
// -3 gives 3, not the 2 that limiting to 5 midway would give. With noseason set the month is left
// out. A negative province or index gives 0.
int landscale(int lnr, int index, int noseason)
{
    if (lnr < 0 || index < 0) return 0;
    fatalif(lnr >= MAXLAND, "landscale: bad lnr");
    if (index > 5) {
        // Indexes 6 to 11 stand for the opposite ends of scales 0 to 5: index 8 returns scale 2
        // with its sign turned.
        bugcheck(index > 11, "bad scale %d", index);
        return -landscale(lnr, index - 6, noseason);
    }
    // The void drains every bit of magic, whatever else holds there.
    if (index == sc_drain && hasbit(lnr, tb_void)) return -5;

    int b = land[lnr].scale[index];
    const bool opensky = issurface(lnr) != 0;
    const bool cave = hasbit(lnr, tb_cave);
    if (index == sc_cold) {
        // Positive is cold. A province with both climate bits counts as colder, since that bit is
        // tested first.
        const int climate = hasbit(lnr, tb_colder) ? 1 : hasbit(lnr, tb_warmer) ? -1 : 0;
        b += climate;
        if (!noseason && turn >= 0 && opensky && !cave) {
            const int month = getmonthofyear();
            // Months count from 0, so 3 to 5 are the warm season and 9 to 11 the cold one.
            if (month >= 3 && month <= 5) b -= 1;
            if (month >= 9) b += 1;
        }
    }
    if (opensky) b += openskyscale(lnr, index);
    b += spellscales(lnr, index);
    // Comes after the enchantments so that they cannot push a sea beyond -1 to 1, or a deep sea
    // away from 0.
    if (index == sc_cold && hasbit(lnr, tb_sea))
        b = hasbit(lnr, tb_deepsea) ? 0 : std::clamp(b, -1, 1);
    if (hasbit(lnr, tb_void) && (index == sc_cold || index == sc_death)) b = 0;
    return std::clamp(b, scalemin, scalemax);
}

namespace {

// A scale of a good province, from the cache or worked out and kept there.
int cachedscale(int lnr, int index)
{
    const int8_t c = cacheload(lnr, index);
    if (c != SCALESTALE) return c;
    // The cached value includes the season, so it goes out of date when the month changes.
    const int v = landscale(lnr, index, 0);
    cachestore(lnr, index, static_cast<int8_t>(v));
    return v;
}

}  // namespace

// Unlike landscale, this returns 0 for the opposite indexes 6 to 11.
int getscale(int lnr, int index)
{
    if (lnr < 0 || index < 0 || index > 5) return 0;
    fatalif(lnr >= MAXLAND, "getscale: bad lnr");
    return cachedscale(lnr, index);
}

// Bit i of want asks for scale i. Entries of out that are not asked for stay untouched, and a
// negative province writes 0 to the wanted ones.
void getscales(int lnr, unsigned want, int *out)
{
    if (lnr >= 0) fatalif(lnr >= MAXLAND, "getscale: bad lnr");
    for (int i = 0; i < NSCALES; i++)
        if ((want >> i) & 1) out[i] = lnr < 0 ? 0 : cachedscale(lnr, i);
}

void clearscalecache(int lnr)
{
    if (lnr < 0) return;
    fatalif(lnr >= MAXLAND, "clearscalecache: bad lnr");
    for (int i = 0; i < NSCALES; i++) cachestore(lnr, i, SCALESTALE);
}

void clearallscales()
{
    // Capped because clearscalecache treats a province number of MAXLAND or more as fatal.
    const int last = std::min(highestland, MAXLAND - 1);
    for (int l = 0; l <= last; l++) clearscalecache(l);
}

int turmoilunrest(int lnr)
{
    if (lnr < 0) return 0;
    // Every full 15 unrest counts as one step of turmoil: scale 1 with 45 unrest gives 4.
    return std::clamp(getscale(lnr, sc_turmoil) + land[lnr].unrest / 15, scalemin, scalemax);
}

int isglobalcold() { return globalon(16) || globalon(110) ? 1 : 0; }

int isglobalstorm()
{
    return globalon(16) || findench(en_tempest, -2, -1) >= 0;
}

// A negative turn counts as turn 0. Turn 14 is month 2, season 0, of year 2.
int getmonthofyear()
{
    return std::max(turn, 0) % 12;
}

int getseason()
{
    return getmonthofyear() / 3;
}

int getyear()
{
    return std::max(turn, 0) / 12 + 1;
}

int globaldarkness()
{
    int d = 0;
    if (globalon(en_nightfall))
        d = 2;
    else if (findench(en_eclipse, -2, -1) >= 0)
        d = 1;
    // The sunburst cancels only the veil's darkness; nightfall and eclipse keep theirs.
    if (globalon(en_veil) && !globalon(en_sunburst)) d = std::max(d, 1);
    return d;
}

int issea(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "issea: bad lnr");
    return hasbit(lnr, tb_sea);
}

int weatherstorm(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "weatherstorm: bad lnr");
    if (hasbit(lnr, tb_cave) || hasbit(lnr, tb_sea)) return 0;
    if (isglobalstorm()) return 1;
    return onprovince(en_storm, lnr);
}

int weatherfog(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "weatherfog: bad lnr");
    if (hasbit(lnr, tb_sea)) return 0;
    return onprovince(en_fog1, lnr) || onprovince(en_fog2, lnr);
}

namespace {

// Rain or snow falls on a battle fought in it, or under a snowfall spell.
int precipitation(int lnr)
{
    if (inbattlenow() && (battlefield.snow || battlefield.rain)) return 1;
    return onprovince(en_snowfall, lnr);
}

}  // namespace

int weathersnow(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "weathersnow: bad lnr");
    if (hasbit(lnr, tb_sea) || hasbit(lnr, tb_cave)) return 0;
    // Snow needs a cold scale of at least 1 and rain one of at most 0, so a province never has
    // both. Caves can have rain but not snow.
    if (getscale(lnr, sc_cold) <= 0) return 0;
    return precipitation(lnr);
}

int weatherrain(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "weatherrain: bad lnr");
    if (hasbit(lnr, tb_sea)) return 0;
    if (getscale(lnr, sc_cold) >= 1) return 0;
    return precipitation(lnr);
}

int darknesslevel(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "darknesslevel: bad lnr");
    if (hasbit(lnr, tb_void)) return 0;
    // Returns at once, so a positive sum here overrides every source of darkness below.
    if (sumench(-1, lnr, -1, static_cast<ukey>(768), 1) > 0) return -1;
    int d = globaldarkness();
    if (onprovince(en_gloom, lnr) && d < 3) d = 2;
    if (hasbit(lnr, tb_deepsea) || hasbit(lnr, tb_cave) || hasbit(lnr, tb_infernal) ||
        onprovince(en_darkrealm, lnr))
        d = std::max(d, 1);
    // Night falls on a long battle; in a dark province nothing changes then.
    const bool night = battlelnr() == lnr && battlefield.battletime >= 150;
    if (hasbit(lnr, 24) != night) d = std::max(d, 1);
    // The light is taken off after all the minimums above, which would otherwise undo it. Darkness
    // 2 less both lights gives 0, and a province with no darkness can end at -2.
    if (inbattlenow() && battlefield.battlelight > 0) d -= 1;
    if (onprovince(en_lightbattle, lnr)) d -= 1;
    return d;
}

int istwilight(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "istwilight: bad lnr");
    if (voidplane >= 0 && land2plane(lnr) == voidplane) return 0;
    // Negative levels fail as well, so extra light rules out twilight just as darkness does.
    if (darknesslevel(lnr) != 0) return 0;
    // Still needed after the darkness test, because light can bring a cave from 1 back to 0.
    if (hasbit(lnr, tb_cave) || hasbit(lnr, tb_deepsea)) return 0;
    if (onprovince(en_dusk, lnr) || globalon(en_twilightworld)) return 1;
    // Twilight covers battle times 100 to 149; from 150 darknesslevel counts it as night.
    if (battlelnr() == lnr && battlefield.battletime >= 100 && battlefield.battletime < 150)
        return 1;
    return 0;
}

int iscoldland(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "iscoldland: bad lnr");
    if (hasbit(lnr, tb_sea) || hasbit(lnr, tb_cave)) return 0;
    return getscale(lnr, sc_cold) > 0;
}

int sunlevel(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "sunlevel: bad lnr");
    // Ordinary daylight is 1, the sunburst makes it 2, and the veil takes 1 away.
    int s = (globalon(en_sunburst) ? 1 : 0) + (globalon(en_veil) ? 0 : 1);
    if (hasbit(lnr, tb_deepsea) || hasbit(lnr, tb_cave) || hasbit(lnr, 24)) s = 0;
    // Local sun counts only where no general sunlight is left, so this must follow the line that
    // sets dark places to 0.
    if (s <= 0) s += provattr(lnr, -1, ukey::localsun, 1);
    return s;
}

int nbrwatercount(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "nbrwatercount: bad lnr");
    int n = 0;
    // The neighbour list ends at the first entry of 0 or less, so entries after a gap are not
    // counted.
    for (int i = 0; i < MAXNBR && landmap[lnr].nbr[i] > 0; i++)
        if (landmap[lnr].nbrflag[i] & bf_river) n++;
    return n;
}

// Gives the largest contsize among the neighbouring seas, or 0 for a sea province or one with no
// sea beside it.
int coastseasize(int lnr)
{
    if (lnr < 0) return 0;
    fatalif(lnr >= MAXLAND, "coastseasize: bad lnr");
    if (hasbit(lnr, tb_sea)) return 0;
    int best = 0;
    for (int i = 0; i < MAXNBR && landmap[lnr].nbr[i] > 0; i++) {
        const int n = landmap[lnr].nbr[i];
        if (n >= MAXLAND || !hasbit(n, tb_sea)) continue;
        best = std::max(best, contsize(n, 1, 1));
    }
    return best;
}
