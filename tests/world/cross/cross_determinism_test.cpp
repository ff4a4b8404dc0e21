// The rule core answers the same for the same world: a world filled by the
// game generator from a fixed seed gives identical fighting values,
// attribute totals, flag words, scales and incomes whether the province,
// squad and commander caches are off, freshly on or already warm, and again
// after the world is rebuilt from the same seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/world/cross_helpers.h"
#include "tests/world/fixture_nation.h"
#include "runtime/rng.h"
#include "world/units/combatval.h"
#include "world/armies/comlinks.h"
#include "world/provinces/income.h"
#include "world/units/unitflags.h"

using namespace nfx;

namespace {

// Checks the rule core against itself rather than against stored numbers. One routine seeds the
// game generator and builds a world from its draws, another reads a long list of answers into a
// vector, and the test keeps the first list, taken with the caches off, as its baseline. It then
// steps through several cache states and rebuilds, comparing the lists position by position. The
// rows must run in order, since the warm row lives on what the sweep before it left in the caches.
constexpr int firsttype = 360, ntypes = 4;
constexpr int firstitem = 150, nitems = 8;
constexpr int nunits = 48, ncoms = 12;
constexpr int nprovs = 30;
constexpr int seednr = 4242;

// Attributes the random charms and the sweep use.
constexpr ukey charmkeys[] = {ukey::def,         ukey::att,          ukey::str,        ukey::prec,
                              ukey::hp,          ukey::generalbonus, ukey::coldpower,  ukey::stormpower,
                              ukey::swimsurvival, ukey::swampsurvival, ukey::mr,        ukey::firepower};
// These are bit numbers, not masks; 36 and 55 need an affliction word wider than 32 bits.
constexpr int afflbits[] = {2, 5, 12, 18, 20, 21, 23, 24, 25, 27, 28, 36, 55};
constexpr int terrainbits[] = {tb_swamp, tb_forest, tb_cave, tb_colder, tb_warmer};
constexpr int weatherenchs[] = {1, 71, 7};  // storm, fog, snowfall

// Both ends are included: draw(-3, 3) is -3 + rndn(7), which gives -3 to 3.
int draw(int lo, int hi) { return lo + rndn(hi - lo + 1); }

// Fills provinces, creature types, charms, units and commanders from the
// game generator seeded with seed.
void fillworld(int seed)
{
    // Seeding has to come before the first draw. The world depends on the sequence of draws, so
    // adding, dropping or moving one changes what is drawn after it.
    setgamernd(seed);
    turn = draw(0, 47);
    for (int l = 1; l <= nprovs; l++) {
        mkland(l, {});
        if (rndn(5) == 0)
            landmap[l].terrain = tmask(tb_sea);
        else
            for (int b : terrainbits)
                if (rndn(4) == 0)
                    landmap[l].terrain |= tmask(b);
        landrec &r = land[l];
        for (int s = 0; s < 6; s++)
            r.scale[s] = int8_t(draw(-3, 3));
        r.owner = int16_t(draw(nat_a, nat_c));
        // The fort goes to the owner, so no province here is besieged, while dominion is drawn
        // separately and may belong to another nation.
        r.fortowner = r.owner;
        r.domnation = int16_t(draw(nat_a, nat_c));
        r.domstr = int8_t(draw(0, 8));
        r.population = int16_t(draw(0, 3000));
        r.unrest = int16_t(draw(0, 60));
        r.lval1 = int16_t(draw(0, 20));
    }
    for (int e = 0; e < 6; e++)
        xfx::castench(e, weatherenchs[rndn(3)], draw(1, nprovs));
    for (int t = firsttype; t < firsttype + ntypes; t++) {
        monstats s;
        s.hp = draw(5, 40);
        s.mr = draw(5, 18);
        s.mor = draw(5, 18);
        s.str = draw(5, 20);
        s.att = draw(5, 15);
        s.def = draw(3, 15);
        s.prec = draw(5, 15);
        s.size = draw(1, 6);
        uint64_t f = 0;
        if (rndn(3) == 0) f |= mf_amphibian;
        if (rndn(3) == 0) f |= mf_holy;
        fxcommon::basemon(t, "Random", s, f);
    }
    for (int i = firstitem; i < firstitem + nitems; i++) {
        clearitem(i);
        setitemname(i, "Random charm");
        setitemtype(i, it_misc, 1);
        // Keys are drawn with repeats, so a charm can be given the same attribute twice, and a
        // value can be zero or negative.
        for (int k = 0; k < 3; k++)
            additemattr(i, charmkeys[rndn(std::size(charmkeys))], draw(-2, 4));
    }
    for (int u = 0; u < nunits; u++) {
        int t = firsttype + rndn(ntypes);
        unitrec &r = fxcommon::baseunit(u, t, draw(1, 30), draw(1, nprovs), draw(nat_a, nat_c));
        fxcommon::unlinkunit(r);
        r.homelnr = int16_t(draw(-1, nprovs));
        r.age = int16_t(draw(0, 120));
        r.xp = int16_t(draw(0, 450));
        for (int b : afflbits)
            if (rndn(20) == 0)
                r.affl |= xfx::bit(b);
        if (rndn(4) == 0)
            xfx::addeffect(u, ukey::eyeslost, draw(1, 2));
        if (rndn(4) == 0)
            xfx::addeffect(u, ukey::armslost, draw(1, 2));
    }
    // Commanders are units 0, 4, 8 and so on up to 44. Twelve of them just fit the 48 units, so
    // raising ncoms needs a larger nunits.
    for (int c = 0; c < ncoms; c++) {
        int u = c * 4;
        mkcom(c, u);
        for (int p = 0; p < 10; p++)
            com[c].path[p] = uint8_t(rndn(3) == 0 ? draw(1, 4) : 0);
        for (int s = 17; s < 20; s++)
            com[c].itemslot[s] = int16_t(rndn(2) ? firstitem + rndn(nitems) : 0);
    }
}

// Every answer of the sweep, in one fixed order.
std::vector<int64_t> sweep()
{
    // A failure reports only an index. Each unit adds 37 answers: 4 defences, 6 other values, 24
    // attribute answers and 3 flag words. Answer 100 is thus unit 2, offset 26, which is the first
    // question about charmkeys[8], swimsurvival. The province answers start at 48 * 37 = 1776.
    std::vector<int64_t> out;
    for (int u = 0; u < nunits; u++) {
        for (int mode = 0; mode < 4; mode++)
            out.push_back(getdef(u, mode));
        out.push_back(getatt(u));
        out.push_back(getstr(u));
        out.push_back(getprec(u));
        out.push_back(getmr(u));
        out.push_back(getmaxhp(u));
        out.push_back(getmorale(u));
        for (ukey k : charmkeys) {
            out.push_back(unitattr(u, k, 1));
            out.push_back(unitattr(u, k, 0));
        }
        out.push_back(int64_t(getunitflags(u)));
        out.push_back(int64_t(getunitflags2(u)));
        out.push_back(int64_t(getunitflags3(u)));
    }
    for (int l = 1; l <= nprovs; l++) {
        for (int s = 0; s < 6; s++)
            out.push_back(getscale(l, s));
        for (int n = nat_a; n <= nat_c; n++)
            out.push_back(gi(l, n));
        out.push_back(provattr(l, nat_a, ukey::def, 1));
    }
    return out;
}

// Clears the scales and the land cache besides throwing the three switches, so a call after a
// refill keeps the former world's answers out.
void cachesoff()
{
    provattrcache(0);
    setsquadcache(0);
    comunits_cache(0);
    clearallscales();
    clearlandcache(-1);
}

// Clears nothing, which is what lets a row start warm; a fresh start needs cachesoff first.
void cacheson()
{
    provattrcache(1);
    setsquadcache(1);
    comunits_cache(1);
}

class CrossDeterminism : public NationFixture {
protected:
    void TearDown() override { cachesoff(); }
};

TEST_F(CrossDeterminism, SameWorldSameAnswersWithCachesOnOrOff)
{
    fillworld(seednr);
    cachesoff();
    const std::vector<int64_t> want = sweep();
    ASSERT_FALSE(want.empty());
    // Most units must have some defence left, or the sweep tests little.
    int standing = 0;
    for (int u = 0; u < nunits; u++)
        standing += getdef(u, 0) > 0 ? 1 : 0;
    ASSERT_GT(standing, nunits / 2);

    // The rebuilding rows call cachesoff after fillworld, not before, so that anything cached
    // during the refill is dropped as well.
    struct row {
        const char *name;
        void (*prepare)();
    } rows[] = {
        {"caches off again", [] { cachesoff(); }},
        {"caches freshly on", [] { cachesoff(); cacheson(); }},
        {"caches on and warm", [] { cacheson(); }},
        {"rebuilt from the seed, caches on", [] { fillworld(seednr); cachesoff(); cacheson(); }},
        {"rebuilt from the seed, caches off", [] { fillworld(seednr); cachesoff(); }},
    };
    for (const row &r : rows) {
        r.prepare();
        std::vector<int64_t> got = sweep();
        // A length mismatch must end the test here, because the loop below indexes got by the
        // length of want.
        ASSERT_EQ(got.size(), want.size()) << r.name;
        for (size_t i = 0; i < want.size(); i++)
            ASSERT_EQ(got[i], want[i]) << r.name << ": answer " << i;
    }

    // A different seed must make a different world, or the sweep proves
    // nothing.
    fillworld(seednr + 1);
    cachesoff();
    EXPECT_NE(sweep(), want);
}

}  // namespace
