// Global enchantments acting on the battle. Each call visits every 32nd
// enchantment slot, so each enchantment acts once per 320 ticks; those that
// touch units visit every 16th unit.
#include "battle/field/enchbattle.h"

#include <algorithm>
#include <array>

#include "battle/combat/morale.h"
#include "world/battle/battlefield.h"
#include "battle/units/batops.h"
#include "battle/units/battlecreate.h"
#include "battle/magic/blast.h"
#include "world/magic/enchquery.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/movingspr.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitstrat.h"

namespace {

// Runs the global enchantments that lie on the battle's province or on the whole world. enchbattle
// picks the slots and hands each to act, which tries the fieldblasts table first and a switch of
// special cases after it. Table rows go through fieldblastrow to bfblast, which strikes once for
// the whole field or square by square through bfchoose. Several special cases share enchstep, the
// offset of the units they visit; enchbattle moves it on only when called with start 0, so a
// caller that leaves out start 0 keeps reaching the same units.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

// When a storm of blasts strikes, and how hard: the field-wide effects 144
// to 150 are one strike over the whole field.
enum class when : uint8_t {
    always,
    storm,      // chance 6 in a storm, else the table's
    heat,       // chance 60 - 5 x cold scale; not with the cold enchantment
    cold,       // chance 70 + 5 x cold scale, 10 less without snow; not with the heat enchantment
    twilight,   // only in twilight
    dark,       // only out of twilight in a dark province
};

struct fieldblast {
    int16_t ench;
    when cond;
    int64_t dmg;
    int chance;     // per mille per square
    // Percentage of chosen empty squares that are passed over: 100 strikes occupied squares only,
    // 0 treats both alike. With chance 30 and emptyskip 50 an occupied square is struck in 3 of
    // 100 cases, an empty one in 1.5.
    int emptyskip;
    int effect;
    uint64_t flags;
    int sprite;
    int count;
    int8_t penpath;  // -1: penetration 1; else the caster's penetration in the path at penlevel, + 1
    int8_t penlevel;
    int value;
};

// An enchantment may have several rows, and act runs each of them. The two rows of 122 have
// conditions that exclude each other, so at most one strikes in a visit.
constexpr std::array<fieldblast, 19> fieldblasts = {{
    {3, when::always, 1, 20, 100, 2, 135296, 10204, 9, 4, 5, 4},
    {3, when::always, 100, 40, 100, 129, bit(7) | bit(17) | bit(44), -1, 0, 4, 5, 4},
    {4, when::always, 10, 30, 50, 3, bit(7) | bit(19) | bit(29) | bit(44), 10234, 9, 5, 4, 5},
    {5, when::always, 2, 30, 100, 103, 536875136, 10249, 9, 4, 5, 4},
    {6, when::heat, 8, 60, 0, 144, 160, 10227, 5, -1, 0, 0},
    {9, when::cold, 1, 70, 0, 144, 160, 10228, 5, -1, 0, 2},
    {11, when::always, 4, 30, 50, 2, bit(6) | bit(41), 10180, 9, -1, 0, -1},
    {12, when::always, 1, 30, 25, 4, bit(7) | bit(18) | bit(43), 10338, 9, -1, 0, 5},
    {21, when::always, 5, 30, 50, 2, 4168, -1, 0, 4, 5, 4},
    {21, when::always, 4096, 10, 50, 11, bit(24), -1, 0, 4, 5, 4},
    {25, when::always, 6, 30, 0, 2, 96, 10248, 9, -1, 0, 0},
    {34, when::storm, 15, 3, 90, 2, 2176, 10219, 9, -1, 0, 1},
    {45, when::always, 64, 10, 50, 144, 0, 10059, 5, -1, 0, 6},
    {58, when::always, 2, 30, 50, 56, 4224, -1, 0, -1, 0, 0},
    {84, when::always, 1, 60, 100, 8, bit(7) | bit(22), 10047, 9, -1, 0, 6},
    {112, when::always, 1, 30, 100, 97, bit(7) | bit(18), -1, 0, -1, 0, 8},
    {122, when::twilight, 10, 30, 50, 128, 17170560, 10397, 9, 7, 5, 7},
    {122, when::dark, 10, 30, 50, 128, 397440, 10397, 9, 7, 5, 7},
    {143, when::always, 5, 200, 100, 109, bit(7) | bit(12) | bit(17) | bit(18) | bit(34), -1, 0, 7, 7, 7},
}};

// These must match the numbers of the heat and cold rows in the table. Each of the two rows looks
// for the other enchantment and stays idle when it finds it, so with both on the province neither
// acts.
constexpr int ENCH_HEAT = 6;
constexpr int ENCH_COLD = 9;

bool fieldwide(int effect) { return effect >= 144 && effect <= 150; }

// Returns -1 without drawing or striking when the row's condition fails; act still counts the
// enchantment as handled.
int fieldblastrow(const fieldblast &r, int c)
{
    int chance = r.chance;
    const int coldscale = getscale(batland, 2);
    switch (r.cond) {
    case when::always: break;
    case when::storm: if (weatherstorm(batland)) chance = 6; break;
    case when::heat:
        if (findench(ENCH_COLD, batland, -1) >= 0) return -1;
        // A cold scale of 3 gives 45, a scale of -3 gives 75. The table's chance is replaced, not
        // adjusted.
        chance = 60 - 5 * coldscale;
        break;
    case when::cold:
        if (findench(ENCH_HEAT, batland, -1) >= 0) return -1;
        // A cold scale of 2 gives 80 with snow and 70 without.
        chance = 70 + 5 * coldscale - (weathersnow(batland) ? 0 : 10);
        break;
    case when::twilight: if (!istwilight(batland)) return -1; break;
    case when::dark: if (istwilight(batland) || darknesslevel(batland) <= 0) return -1; break;
    }
    const int pen = r.penpath < 0 ? 1 : spellpen(c, r.penpath, r.penlevel) + 1;
    return bfblast(c, r.dmg, chance, r.emptyskip, r.effect, r.flags, r.sprite, r.count, pen, r.value);
}

// The unit array also holds units outside this battle, so the province test matters as much as the
// hit points.
bool alivehere(const unitrec &u) { return u.hp > 0 && u.lnr == batland; }
bool wounded(int unr) { return unit[unr].hp < getmaxhp(unr); }

// A monster number outside the table reads as no flags, so such a unit passes the exclusions
// tested by the callers.
uint64_t monflags(const unitrec &u) { return u.mnr >= 0 && u.mnr < monstercap ? monster[u.mnr].flags : 0; }

// The units this visit of a unit-touching enchantment reaches.
template <typename F>
void eachvisited(F visit)
{
    // With enchstep 5 this reaches units 5, 21, 37 and so on; sixteen successive values of
    // enchstep cover every index once.
    for (int i = enchstep; i <= highestunit && i < MAXUNITS; i += 16)
        if (alivehere(unit[i])) visit(i);
}

void diseasewounded()
{
    if (issea(batland)) return;
    eachvisited([](int i) {
        const uint64_t f = monflags(unit[i]);
        // Sets the affliction directly, with no roll or resistance check. It is the same bit that
        // cloudhits tests before a disease cloud strikes.
        if (wounded(i) && !(f & (bit(20) | bit(30)))) unit[i].affl |= bit(0);
    });
}

void berserkers(int n)
{
    eachvisited([n](int i) {
        if (unit[i].owner != n) return;
        // The roll is drawn only for a unit that is neither wounded nor has the berserk attribute,
        // so reordering these tests would change the sequence of random draws.
        if (unitattr(i, ukey::berserk, 1) > 0 || wounded(i) || rndn(100) < 5)
            if (canberserk(i)) unit[i].flags |= bit(uf1_berserk);
    });
}

void illusions(int c)
{
    const int cnr = u2c(c);
    // Each try succeeds one time in twelve, so a value of 6 brings one illusion every second visit
    // on average.
    for (int i = 0; i < gm(cnr, 7); i++) {
        if (rndn(12) != 0) continue;
        const int x = rndn(battlefield.width);
        const int y = rndn(battlefield.height);
        // The monster number travels in the damage argument of blastsquare: 297 or 298 nine times
        // in ten, otherwise 695 or 696.
        int m = 297 + rndn(2);
        if (rndn(10) == 0) m = 695 + rndn(2);
        blastsquare(c, x, y, 0, m, 0, 1, 0, 0, -1, 0, 1, 1, 0, 0, 0, 0, 1);
    }
}

void scavengers(int c)
{
    if (rndn(12) != 0) return;
    const uint64_t t = landmap[batland].terrain;
    const int k = (t & (bit(4) | bit(7) | bit(23))) ? drn(6) : drn(3);
    for (int i = 0; i < k; i++) blastsquare(c, 0, 0, 0, 284, 0, 43, 0, 0, -1, 0, 1, 6, 0, 0, 0, 0, 0);
}

// The swarm prefers the undead already marked for it.
void swarm()
{
    // Acts on one value of enchstep out of sixteen, and then searches all units instead of every
    // 16th.
    if (enchstep != 0) return;
    auto fits = [](int i, int tier) {
        const unitrec &u = unit[i];
        if (!alivehere(u) || !onfield(u.batx, u.baty)) return false;
        const bool und = (getmonflags2(i) & bit(5)) != 0;
        const bool marked = (u.affl & bit(35)) != 0;
        switch (tier) {
        case 0: return und && marked;
        case 1: return und;
        case 2: return marked;
        default: return true;
        }
    };
    int target = -1;
    // The first tier with a fitting unit decides: marked undead, then any undead, then any marked
    // unit, then anyone on the field.
    for (int tier = 0; tier < 4 && target < 0; tier++) {
        int n = 0;
        for (int i = 0; i <= highestunit; i++)
            if (fits(i, tier)) n++;
        if (n == 0) continue;
        // Picks evenly among the n fitting units by counting down: k = 1 skips the first and takes
        // the second. Both loops must apply the same test, or the countdown could run out without
        // a target.
        int k = rndn(n);
        for (int i = 0; i <= highestunit; i++)
            if (fits(i, tier) && k-- == 0) {
                target = i;
                break;
            }
    }
    if (target < 0) return;
    dbg("ravenous swarm smiting %s\n", unitname(target));
    // The position is copied before the blasts, so the second lands on the same square even if the
    // first moves or kills the target.
    const int x = unit[target].batx, y = unit[target].baty;
    // The value is the very affliction bit that fits reads as the mark, so a unit that takes it is
    // preferred in later visits.
    blastsquare(-1, x, y, 0, int64_t(bit(35)), 1, 11, 2113664, 0, -1, 0, 1, 6, 0, 0, 0, 0, 1);
    blastsquare(-1, x, y, 0, 7, 1, 25, 2113664, 0, 10329, 9, 1, 6, 0, 0, 0, 0, 1);
}

void summonhorde(int c)
{
    if (rndn(6) != 0) return;
    const int k = drnsum(6, 2);
    for (int i = 0; i < k; i++) {
        // Keeps off the outermost squares: a width of 30 gives x from 1 to 28.
        const int x = 1 + rndn(battlefield.width - 2);
        const int y = 1 + rndn(battlefield.height - 2);
        blastsquare(c, x, y, 0, -3, 0, 1, 0, 0, -1, 0, 1, 5, 0, 0, 0, 0, 0);
    }
}

// Scavengers gather at the wounded; each visit that brought some makes the
// next ones rarer.
void carrion(int c, int &spawns, int pct, int monbase, int monkinds, int samesquare)
{
    if (rndn(24) != 0) return;
    const int owner = unit[c].owner;
    // Taken before the loop, so units created above this index during the visit are not examined
    // themselves.
    const int hi = highestunit;
    bool any = false;
    for (int i = 0; i <= hi && i < MAXUNITS; i++) {
        const unitrec &u = unit[i];
        if (!alivehere(u) || !onfield(u.batx, u.baty) || !wounded(i)) continue;
        if ((monflags(u) & (bit(5) | bit(30))) || u.mnr == monbase + monkinds - 1) continue;
        // The counter is shared by all visits of one enchantment and grows by one per successful
        // visit, however many units came. From 25 percent, three such visits leave 19, and after
        // thirteen nothing more arrives.
        if (rndn(100) >= pct - 2 * spawns) continue;
        const int m = monbase + (monkinds > 1 ? rndn(monkinds) : 0);
        int y = u.baty;
        // Newcomers enter in the column of the wounded unit, one row in from the top or bottom
        // edge, unless they are to appear on its own square.
        if (!samesquare) y = rndn(2) == 0 ? 1 : battlefield.height - 2;
        newtempunit(m, u.batx, y, owner, -1, TEMP_SUMMONED);
        any = true;
    }
    if (any) spawns++;
}

void mindfog(int n)
{
    eachvisited([n](int i) {
        unitrec &u = unit[i];
        if (sameteam(u.owner, n)) return;
        if (rndn(100) >= 5) return;
        // Works in two stages: bit 34 can only reach a unit that already has bit 10, so a unit
        // starting with neither needs at least two visits. Bit 10 is also the one a sleep cloud
        // strikes with.
        if (u.affl & bit(10)) {
            if (!(u.affl & bit(34)) && mrcheck7(i, 1, 7)) u.affl |= bit(34);
        } else {
            const int a = drnsum(6, 2);
            const int b = drnsum(6, 2);
            if (getmr(i) + gm(u2c(i), 1) / 2 + a > 18 + b) u.affl |= bit(10);
        }
    });
}

void act(const enchrec &e)
{
    // An enchantment without a valid unit as caster goes on with c = -1. Table rows still run
    // then, while the cases below that need the caster's nation or levels are skipped.
    const int c = e.caster >= 0 && e.caster < MAXUNITS ? e.caster : -1;
    const int n = e.castnation;
    bool tabled = false;
    for (const fieldblast &r : fieldblasts)
        if (r.ench == e.enchnr) {
            fieldblastrow(r, c);
            tabled = true;
        }
    if (tabled) return;
    switch (e.enchnr) {
    case 10: diseasewounded(); break;
    case 13: berserkers(n); break;
    case 72: if (c >= 0) illusions(c); break;
    case 78: if (c >= 0) carrion(c, spawnsa, 25, 815, 2, 0); break;
    case 86: if (c >= 0) carrion(c, spawnsb, 20, 1821, 1, 1); break;
    case 88: if (c >= 0) scavengers(c); break;
    case 92: swarm(); break;
    case 96: if (c >= 0) summonhorde(c); break;
    case 102: bfvisuals(c, 6, 100, 75); break;
    case 103: bfvisuals(c, 31, 2, 75); break;
    case 127: mindfog(n); break;
    default: break;
    }
}

}  // namespace

void enchbattle(int start)
{
    if (batland < 0) return;
    // Advanced before the slots are read and left alone for other starts, so all calls from one
    // start 0 to the next use the same offset. It runs from 0 to 15 and wraps.
    if (start == 0) enchstep = enchstep >= 15 ? 0 : enchstep + 1;
    for (int i = std::max(start, 0); i <= highestench && i < MAXENCH; i += 32) {
        const enchrec &e = ench[i];
        if (e.enchnr <= 0 || (e.target != batland && e.target != -1)) continue;
        act(e);
    }
}

int bfblast(int caster, int64_t damage, int chance, int emptyskip, int effect, uint64_t flags, int sprite, int count,
            int pen, int value)
{
    if (fieldwide(effect)) {
        // No squares are rolled here: the chance and the skip are handed over in these two
        // globals, which must be set before the single blast with area 660.
        fieldblastchance = chance;
        fieldblastskip = emptyskip;
        return blastsquare(caster, 1, 1, 0, damage, 660, effect, flags, 0, sprite, count, pen, value, 0, 0, 0, 0, 1);
    }
    // Stays -1 when no square was chosen. Otherwise each blast overwrites the result of the one
    // before.
    int res = -1;
    bfchoose(chance, emptyskip, [&](int x, int y) {
        res = blastsquare(caster, x, y, 0, damage, 1, effect, flags, 0, sprite, count, pen, value, 0, 0, 0, 0, 1);
    });
    return res;
}

int bfblastall(int caster, int64_t damage, int chance, int emptyskip, int effect, uint64_t flags, int sprite,
               int count, int pen, int value)
{
    // Starts at the same -1 as bfblast, so no chosen square and no blast above -1 give the same
    // answer.
    int best = -1;
    bfchoose(chance, emptyskip, [&](int x, int y) {
        best = std::max(best, blastsquare(caster, x, y, 0, damage, 0, effect, flags, 0, sprite, count, pen, value, 0,
                                          0, 0, 0, 1));
    });
    return best;
}

int bfvisuals(int caster, int spell, int chance, int emptyskip)
{
    // A visual flies from its caster: an enchantment whose caster is gone
    // shows nothing, but draws its squares all the same.
    const bool shown = caster >= 0 && caster <= highestunit && caster < MAXUNITS;
    const int nation = shown ? unit[caster].owner : -1;
    bfchoose(chance, emptyskip, [&](int x, int y) {
        if (shown) addmvspl(caster, spell, 0, x, y, nation);
    });
    return 1;
}
