// The two keyed value readers: patterns, lookups, clamps, warnings and the
// set, add and merge modes.
#include <gtest/gtest.h>

#include "mods/core/modcmd.h"
#include "mods/core/modtext.h"
#include "mods/core/tableops.h"
#include "runtime/exit.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"

namespace {

constexpr int snr = 2500;
constexpr int mnr = 4000;

int64_t siteval(int64_t key, int nth = 0)
{
    for (const auto &p : site[snr].attr) {
        if (p[0] == 0) break;
        if (p[0] == key && nth-- == 0) return p[1];
    }
    return -999;
}

int64_t monval(int64_t key)
{
    for (const auto &p : monster[mnr].attr) {
        if (p.key == 0) break;
        if (p.key == key) return p.value;
    }
    return -999;
}

struct FxReaders : ::testing::Test {
    void SetUp() override
    {
        nocrashbox = 1;
        modcurreset();
        modclearsite(snr);
        clearmonster(mnr, 1, 1, 1);
        modloadtext("", 0, "fx.zqm", src);
    }
    void TearDown() override
    {
        modcurreset();
        modrelease(src);
    }
    modsource src;
};

TEST_F(FxReaders, SiteValuesClampAndReplace)
{
    modcur.cursite = snr;
    struct row {
        const char *text;
        int want;          // pattern length, 0 no match
        int64_t stored;
    };
    const row rows[] = {
        {"gold -5\n", 5, 0},    // below the range
        {"gold 15\n", 5, 10},   // above: cut, and the pair replaced
        {"gold\n", 0, 10},      // a command with a value needs its blank
        {"golden 3\n", 0, 10},
        {"gold 7 -- x\n", 5, 7},
    };
    for (const row &r : rows) {
        EXPECT_EQ(modevfx(r.text, "gold", 700, 0, 10, 0), r.want) << r.text;
        EXPECT_EQ(siteval(700), r.stored) << r.text;
    }
    EXPECT_EQ(modevfx("flag\n", "flag", 701, 1, 1, 0), 4);  // no value: min stored
    EXPECT_EQ(siteval(701), 1);
    EXPECT_EQ(modevfx("more 2\n", "more", 702, 0, 9, 10), 5);  // add mode keeps both
    EXPECT_EQ(modevfx("more 3\n", "more", 702, 0, 9, 10), 5);
    EXPECT_EQ(siteval(702, 0), 2);
    EXPECT_EQ(siteval(702, 1), 3);
}

TEST_F(FxReaders, AnUnknownNationIsOnlyAWarning)
{
    modcur.cursite = snr;
    EXPECT_EQ(modevfx("nat \"Nowhere\"\n", "nat", 703, -1, 499, 6), 4);
    EXPECT_EQ(siteval(703), -1);
    EXPECT_EQ(modevfx("blessing \"No Such\"\n", "blessing", 704, -1, 99, 7), 9);
    EXPECT_EQ(siteval(704), -1);
}

TEST_F(FxReaders, UnknownNamesOfTheFatalKindsStop)
{
    modcur.cursite = snr;
    EXPECT_EXIT(modevfx("mon \"Nobody\"\n", "mon", 705, 0, 19999, 1), ::testing::ExitedWithCode(1),
                "Mod fx.zqm: Bad #mon command, no monster called 'Nobody'");
    EXPECT_EXIT(modevfx("thing \"Nothing\"\n", "thing", 706, 0, 1999, 2), ::testing::ExitedWithCode(1),
                "Bad #thing command, no item called 'Nothing'");
    modcur.cursite = -1;
    modcur.curmonster = mnr;
    EXPECT_EXIT(parsemodfx("cast \"No Spell\"\n", "cast", 707, 0, 7999, 2, 0), ::testing::ExitedWithCode(1),
                "Bad #cast command, no spell called 'No Spell'");
    EXPECT_EXIT(parsemodfx("home \"No Land\"\n", "home", 708, 0, 499, 6, 0), ::testing::ExitedWithCode(1),
                "Bad #home command, no nation called 'No Land'");
}

TEST_F(FxReaders, MonsterValuesExtraAndMerge)
{
    modcur.curmonster = mnr;
    // Kind 5: nothing after the word gives the extra; a number is kept as is.
    EXPECT_EQ(parsemodfx("fly\n", "fly", 800, 0, 100, 5, 42), 3);
    EXPECT_EQ(monval(800), 42);
    EXPECT_EQ(parsemodfx("fly 7\n", "fly", 800, 0, 100, 5, 42), 3);
    EXPECT_EQ(monval(800), 7);
    // A command without value takes a digit after it, not a letter.
    EXPECT_EQ(parsemodfx("fireres2\n", "fireres", 801, 5, 5, 0, 0), 7);
    EXPECT_EQ(monval(801), 5);
    EXPECT_EQ(parsemodfx("fireresist\n", "fireres", 801, 9, 9, 0, 0), 0);
    EXPECT_EQ(monval(801), 5);
    // The extra is added after the clamp.
    EXPECT_EQ(parsemodfx("x 500\n", "x", 803, 0, 100, 0, 7), 2);
    EXPECT_EQ(monval(803), 107);
    // Merge: bits of two commands accumulate.
    parsemodfx("bits 1\n", "bits", 802, 0, 100, 20, 0);
    parsemodfx("bits 4\n", "bits", 802, 0, 100, 20, 0);
    EXPECT_EQ(monval(802), 5);
    // -1 for a nation stands for the nation this mod selected last.
    lastnewnation = 77;
    parsemodfx("home -1\n", "home", 804, -1, 499, 6, 0);
    EXPECT_EQ(monval(804), 77);
    lastnewnation = -1;
}

}  // namespace
