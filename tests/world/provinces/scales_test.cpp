// Effective dominion scales, their cache, the calendar, weather and light.
#include "tests/world/fixture_nation.h"
#include "world/provinces/contsize.h"
#include "runtime/rng.h"
#include "world/provinces/scales.h"
#include "world/tables/spell.h"

using namespace nfx;

namespace {

// Checks the scales in force in a province, which landscale works out from the stored values,
// terrain, season and enchantments, and getscale and getscales serve from a cache inside the land
// record. Tests write scales, terrain and enchantments straight into the world tables, so they
// must clear the cache before a cached read can see the change. Seeded random worlds compare the
// cached answers with freshly computed ones. The remaining tests cover the calendar, weather,
// light and the sizes of connected seas, which hang on the turn, the battle state and neighbour
// links.
class Scales : public NationFixture {};

TEST_F(Scales, ColdFollowsTheSeasonsUnderTheOpenSky)
{
    // Month: plains, cave.
    const int want[12][2] = {{0, 0}, {0, 0}, {0, 0}, {-1, 0}, {-1, 0}, {-1, 0},
                             {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}};
    for (int m = 0; m < 12; m++) {
        // Turn 24 is a multiple of twelve, so m is the month itself. The season moves cold by -1
        // in months 3 to 5 and by +1 in months 9 to 11, on the plains but not in the cave; a last
        // argument of 1 leaves it out.
        turn = 24 + m;
        EXPECT_EQ(landscale(prov_plain, sc_cold, 0), want[m][0]) << "month " << m;
        EXPECT_EQ(landscale(prov_cave, sc_cold, 0), want[m][1]) << "month " << m;
        EXPECT_EQ(landscale(prov_plain, sc_cold, 1), 0) << "month " << m;
    }
}

TEST_F(Scales, ClimateSeaVoidAndOpposites)
{
    struct {
        const char *name;
        int lnr;
        std::initializer_list<int> bits;
        int index;
        int stored;
        int want;
    } cases[] = {
        {"colder land", prov_plain, {tb_colder}, sc_cold, 1, 2},
        {"warmer land", prov_plain, {tb_warmer}, sc_cold, 0, -1},
        {"sea keeps cold within one", prov_sea, {tb_sea}, sc_cold, 3, 1},
        {"sea keeps heat within one", prov_sea, {tb_sea}, sc_cold, -4, -1},
        {"deep sea has no cold", prov_deep, {tb_sea, tb_deepsea}, sc_cold, 3, 0},
        {"void drains whatever is stored", prov_void, {tb_void}, sc_drain, 2, -5},
        {"void has no death", prov_void, {tb_void}, sc_death, 4, 0},
        {"heat is negated cold", prov_plain, {tb_colder}, sc_heat, 2, -3},
        {"magic is negated drain", prov_plain, {}, sc_magic, -2, 2},
        {"clamped", prov_plain, {}, sc_turmoil, 9, 5},
    };
    for (const auto &c : cases) {
        mkland(c.lnr, c.bits);
        // Indexes 6 to 11 are the opposites of 0 to 5 and have no storage of their own, so % 6
        // finds the byte behind both.
        land[c.lnr].scale[c.index % 6] = int8_t(c.stored);
        EXPECT_EQ(landscale(c.lnr, c.index, 0), c.want) << c.name;
    }
    for (int m = 0; m < 12; m++) {
        turn = m;
        EXPECT_EQ(landscale(prov_plain, 8, 0), -landscale(prov_plain, 2, 0));
    }
    // A negative province or index quietly gives 0, while an index past 11 stops the program.
    EXPECT_EQ(landscale(-1, 0, 0), 0);
    EXPECT_EQ(landscale(prov_plain, -1, 0), 0);
    EXPECT_EXIT(landscale(prov_plain, 12, 0), testing::ExitedWithCode(1), "bad scale 12");
}

TEST_F(Scales, WorldEnchantments)
{
    putench(0, 29, -1);          // death +2 everywhere under the sky
    putench(1, 134, prov_plain); // sloth -2 here
    EXPECT_EQ(landscale(prov_plain, sc_death, 0), 2);
    EXPECT_EQ(landscale(prov_cave, sc_death, 0), 0);
    EXPECT_EQ(landscale(prov_plain, sc_sloth, 0), -2);
    EXPECT_EQ(landscale(prov_other, sc_sloth, 0), 0);
    // With 996 the integer division 4 / 6 is 0, so the push is 0 + 1 = 1, below the limit of 3.
    putench(2, 106, -1, 996);    // turmoil min((1000 - 996) / 6 + 1, 3)
    EXPECT_EQ(landscale(prov_plain, sc_turmoil, 0), 1);
}

// Through a month's steps an enchantment that no spell lays is remembered
// as such; each ask, held or plain, answers as the walk of the spell table,
// and a spell that lays it written after the month is seen at once.
TEST_F(Scales, EnchantmentsOfNoSpellRememberedOnlyThroughTheMonth)
{
    constexpr int laid = 7990, later = 7991;
    const spellrec keep[2] = {spell[laid], spell[later]};
    // Writes a ritual that lays the enchantment: damage holds the enchantment number by which
    // ench2spell finds the row, and the key offset by sc_death makes the push act on the death
    // scale.
    auto layer = [](int row, int enchnr, int push) {
        clearspell(row);
        spell[row].reslevel = 0;
        spell[row].effect = spelleff_ritench_first;
        spell[row].damage = enchnr;
        setspellattr(row, static_cast<ukey>(keynr(ukey::spell762) + sc_death), push);
    };
    layer(laid, 7001, 2);
    putench(0, 7001, -1);          // death +2 everywhere, from its spell
    putench(1, 7002, prov_plain);  // laid by no spell: no push
    const int plain = landscale(prov_plain, sc_death, 0);
    EXPECT_EQ(plain, 2);
    const struct {
        const char *name;
        int mode;
    } roads[] = {{"remembered", 0}, {"plain", -1}};
    for (const auto &r : roads) {
        SCOPED_TRACE(r.name);
        // The hold lasts for one pass of the loop, so it is released before the spell table is
        // changed below. Both modes must give the answer computed before any hold existed.
        const enchspellhold month;
        enchspellmemomode = r.mode;
        for (int ask = 0; ask < 3; ask++) {
            EXPECT_EQ(landscale(prov_plain, sc_death, 0), plain) << ask;
            EXPECT_EQ(ench2spell(7002), 0) << ask;
            EXPECT_EQ(ench2spell(7001), laid) << ask;
        }
        enchspellmemomode = 0;
    }
    layer(later, 7002, 1);
    EXPECT_EQ(ench2spell(7002), later) << "after the month the table is read again";
    // The first spell's push of 2 and the new one's push of 1 add up to 3, now that enchantment
    // 7002 has a spell behind it.
    EXPECT_EQ(landscale(prov_plain, sc_death, 0), 3);
    spell[laid] = keep[0];
    spell[later] = keep[1];
    ench[0] = ench[1] = enchrec{};
}

TEST_F(Scales, CacheAnswersWhatTheRulesCompute)
{
    setgamernd(77);
    const int bitsof[] = {tb_sea, tb_deepsea, tb_cave, tb_warmer, tb_colder, tb_void, 24};
    const int enchs[] = {29, 33, 10, 106, 134, 54, 133, 118, 41, 44, 128, 90, 124, 27, 115};
    for (int round = 0; round < 20; round++) {
        for (int l = 1; l <= 30; l++) {
            mkland(l, {});
            for (int b : bitsof)
                if (rndn(6) == 0) landmap[l].terrain |= tmask(b);
            for (int i = 0; i < 6; i++) land[l].scale[i] = int8_t(rndn(11) - 5);
            land[l].domnation = int16_t(rndn(3) ? nat_a : -1);
            land[l].domstr = int8_t(rndn(8));
            land[l].unrest = int16_t(rndn(120));
        }
        // Enchantments of the previous round are wiped before six new ones are drawn, so that each
        // round's world depends on its own draws alone.
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        for (int s = 0; s < 6; s++)
            putench(s, enchs[rndn(15)], rndn(2) ? -1 : 1 + rndn(30), 950 + rndn(50), nat_a);
        turn = rndn(100);
        // The reference values come straight from landscale, which does the computing, before the
        // cache is emptied.
        int fresh[31][6];
        for (int l = 1; l <= 30; l++)
            for (int i = 0; i < 6; i++) fresh[l][i] = landscale(l, i, 0);
        clearallscales();
        // The first pass fills the cache and the second reads it back, so both the computed and
        // the kept answers are compared.
        for (int pass = 0; pass < 2; pass++)
            for (int l = 1; l <= 30; l++)
                for (int i = 0; i < 6; i++) ASSERT_EQ(getscale(l, i), fresh[l][i]) << "round " << round;
        for (int l = 1; l <= 30; l++) EXPECT_EQ(land[l].scalecache[sc_cold], fresh[l][sc_cold]);
    }
}

// Several scales read in one go answer as each read alone, stale cache
// bytes or not, and only the asked entries are written.
TEST_F(Scales, ScalesInOneGoAnswerAsEachAlone)
{
    setgamernd(91);
    const int enchs[] = {29, 33, 10, 106, 134, 54, 133, 118, 41, 44, 128, 90, 124, 27, 115};
    for (int round = 0; round < 20; round++) {
        for (int l = 1; l <= 12; l++) {
            mkland(l, {});
            if (rndn(4) == 0) landmap[l].terrain |= tmask(rndn(2) ? tb_sea : tb_cave);
            for (int i = 0; i < 6; i++) land[l].scale[i] = int8_t(rndn(11) - 5);
            land[l].unrest = int16_t(rndn(120));
        }
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        for (int s = 0; s < 4; s++)
            putench(s, enchs[rndn(15)], rndn(2) ? -1 : 1 + rndn(12), 950 + rndn(50), nat_a);
        turn = rndn(100);
        clearallscales();
        for (int l = 1; l <= 12; l++) {
            // Some bytes already cached, the rest stale.
            for (int i = 0; i < 6; i++)
                if (rndn(2)) getscale(l, i);
            const unsigned want = static_cast<unsigned>(rndn(64));
            int got[6];
            // 77 lies outside the -5 to 5 range of a scale, so an entry that still holds it was
            // not written.
            for (int &g : got) g = 77;
            getscales(l, want, got);
            for (int i = 0; i < 6; i++) {
                EXPECT_EQ(got[i], (want >> i) & 1 ? landscale(l, i, 0) : 77) << "round " << round << " scale " << i;
                if ((want >> i) & 1) {
                    EXPECT_EQ(land[l].scalecache[i], landscale(l, i, 0)) << "kept in the cache";
                }
            }
            for (int i = 0; i < 6; i++) EXPECT_EQ(getscale(l, i), landscale(l, i, 0));
        }
    }
    int none[6] = {5, 5, 5, 5, 5, 5};
    // Bits 0 and 2 are asked for, so for a bad province those entries become 0 while entry 1 keeps
    // its 5.
    getscales(-1, 0b101, none);
    EXPECT_EQ(none[0], 0);
    EXPECT_EQ(none[1], 5);
    EXPECT_EQ(none[2], 0);
}

TEST_F(Scales, CacheHoldsUntilCleared)
{
    land[prov_plain].scale[sc_death] = 2;
    EXPECT_EQ(getscale(prov_plain, sc_death), 2);
    // Writing the stored scale does not touch the cache: the old 2 is still served until
    // clearscalecache is called for the province.
    land[prov_plain].scale[sc_death] = -3;
    EXPECT_EQ(getscale(prov_plain, sc_death), 2);
    clearscalecache(prov_plain);
    EXPECT_EQ(getscale(prov_plain, sc_death), -3);
    // getscale gives 0 for index 6, although landscale accepts indexes up to 11; opposites are not
    // served from the cache.
    EXPECT_EQ(getscale(prov_plain, 6), 0);
    EXPECT_EQ(getscale(-2, 0), 0);
    land[prov_plain].scale[sc_turmoil] = 2;
    land[prov_plain].unrest = 60;
    clearscalecache(prov_plain);
    EXPECT_EQ(turmoilunrest(prov_plain), 5);
}

TEST_F(Scales, Calendar)
{
    // Turn 25 is month 25 % 12 = 1, which falls in season 1 / 3 = 0, and year 25 / 12 + 1 = 3. A
    // turn below zero reads like turn 0.
    struct { int turn, month, season, year; } cases[] = {
        {-1, 0, 0, 1}, {0, 0, 0, 1}, {4, 4, 1, 1}, {11, 11, 3, 1}, {25, 1, 0, 3},
    };
    for (auto c : cases) {
        turn = c.turn;
        EXPECT_EQ(getmonthofyear(), c.month) << c.turn;
        EXPECT_EQ(getseason(), c.season) << c.turn;
        EXPECT_EQ(getyear(), c.year) << c.turn;
    }
}

TEST_F(Scales, Weather)
{
    putench(0, 1, prov_plain);
    // The same storm enchantment is laid on the plains and in the cave, and only the plains have a
    // storm. The global one, number 16, reaches the other land province but not the sea.
    putench(1, 1, prov_cave);
    putench(2, 71, prov_plain);
    EXPECT_EQ(weatherstorm(prov_plain), 1);
    EXPECT_EQ(weatherstorm(prov_cave), 0);
    EXPECT_EQ(weatherstorm(prov_other), 0);
    EXPECT_EQ(weatherfog(prov_plain), 1);
    putench(3, 16, -1);
    EXPECT_EQ(isglobalstorm(), 1);
    EXPECT_EQ(weatherstorm(prov_other), 1);
    EXPECT_EQ(weatherstorm(prov_sea), 0);

    // Snow where it is cold, rain where it is not.
    putench(4, 7, prov_plain);
    land[prov_plain].scale[sc_cold] = 2;
    // The cache is cleared after each change of the stored cold, so that a kept value cannot
    // decide between snow and rain.
    clearallscales();
    EXPECT_EQ(weathersnow(prov_plain), 1);
    EXPECT_EQ(weatherrain(prov_plain), 0);
    land[prov_plain].scale[sc_cold] = 0;
    clearallscales();
    EXPECT_EQ(weathersnow(prov_plain), 0);
    EXPECT_EQ(weatherrain(prov_plain), 1);
    EXPECT_EQ(iscoldland(prov_plain), 0);
}

TEST_F(Scales, LightAndTwilight)
{
    // Terrain bit 24 makes this province as dark as the cave, one level, though it is not a cave.
    mkland(prov_other, {24});
    EXPECT_EQ(darknesslevel(prov_plain), 0);
    EXPECT_EQ(darknesslevel(prov_other), 1);
    EXPECT_EQ(darknesslevel(prov_cave), 1);
    EXPECT_EQ(darknesslevel(prov_void), 0);

    // Twilight needs a battle in the province and a late enough hour: 120 counts and 90 does not.
    // The cave, the deep sea and the dark province have none even at 120.
    batland = prov_plain;
    battlefield.battletime = 120;
    EXPECT_EQ(istwilight(prov_plain), 1);
    EXPECT_EQ(istwilight(prov_cave), 0);
    batland = prov_cave;
    EXPECT_EQ(istwilight(prov_cave), 0);
    batland = prov_deep;
    EXPECT_EQ(istwilight(prov_deep), 0);
    batland = prov_other;
    EXPECT_EQ(istwilight(prov_other), 0);
    batland = prov_plain;
    battlefield.battletime = 90;
    EXPECT_EQ(istwilight(prov_plain), 0);

    // Night falls on a long battle; a dark province does not darken further.
    battlefield.battletime = 150;
    EXPECT_EQ(darknesslevel(prov_plain), 1);
    batland = prov_other;
    // The dark province read 1 outside battle and reads 0 once the battle is there, while the
    // plains go from 0 to 1 at the same hour.
    EXPECT_EQ(darknesslevel(prov_other), 0);
    // Ends the battle, so that the sun is not read under its hour.
    batland = -1;

    EXPECT_EQ(sunlevel(prov_plain), 1);
    putench(0, 41, -1, 900);
    EXPECT_EQ(sunlevel(prov_plain), 2);
    EXPECT_EQ(sunlevel(prov_cave), 0);
    EXPECT_EQ(globaldarkness(), 0);
    putench(1, 56, -1);
    EXPECT_EQ(globaldarkness(), 2);
}

TEST_F(Scales, CoastAndRivers)
{
    // 1 - 2 - 3 are sea, 4 is land on the coast of that sea, 5 a lake beside 4.
    for (int l = 1; l <= 5; l++) mkland(l, {});
    for (int l : {1, 2, 3, 5}) landmap[l].terrain |= tmask(tb_sea);
    // Links both ways: the loop runs twice and swaps the ends, each time writing to the first
    // neighbour slot that is not positive.
    auto link = [](int a, int b, int flag) {
        for (int side = 0; side < 2; side++) {
            int i = 0;
            while (landmap[a].nbr[i] > 0) i++;
            landmap[a].nbr[i] = int16_t(b);
            landmap[a].nbrflag[i] = int16_t(flag);
            std::swap(a, b);
        }
    };
    link(1, 2, 0);
    link(2, 3, 0);
    link(3, 4, bf_river);
    link(4, 5, 0);
    // Sea sizes are kept between calls, so they are dropped once the new links are in place.
    clearcontsize();
    EXPECT_EQ(contsize(1, 1, 1), 3);
    EXPECT_EQ(contsize(5, 1, 1), 1);
    // Province 4 touches a sea of three and a lake of one, and the larger counts. The river link
    // to 3 does not hide that sea, yet nbrwatercount gives 1 although both 3 and 5 are water. A
    // sea province has no coast size of its own.
    EXPECT_EQ(coastseasize(4), 3);
    EXPECT_EQ(coastseasize(2), 0);
    EXPECT_EQ(nbrwatercount(4), 1);
    EXPECT_EQ(issea(2), 1);
    EXPECT_EQ(issea(4), 0);
}

}  // namespace
