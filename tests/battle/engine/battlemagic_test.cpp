// Whole battles with mages: casters of several paths against troops cast
// their spells through the computer's choice, and the same seed repeats the
// battle exactly, in line and on the battle thread alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "world/battle/batlog.h"
#include "world/tables/spell.h"
#include "runtime/log.h"
#include "tests/battle/engine/runfix.h"
#include "world/nations/kingdom.h"

using namespace runfix;

namespace {

constexpr int spl_bolt = 170, spl_storm = 171, spl_raise = 172;

void fixturespell(int snr, const char *name, int path, int fatigue, int range, int aoe, int nbr, int effect,
                  int64_t damage)
{
    clearspell(snr);
    setspellname(snr, name);
    spellrec &s = spell[snr];
    s.school = 0;
    s.reslevel = 0;
    s.path[0] = int8_t(path);
    s.path[1] = -1;
    s.pathlevel[0] = 1;
    s.fatigue = int16_t(fatigue);
    s.range = int16_t(range);
    s.aoe = int16_t(aoe);
    s.nbr = int16_t(nbr);
    s.prec = 5;
    s.effect = effect;
    s.damage = damage;
    s.flightspr[0] = -1;
    s.explspr[0] = -1;
}

// Mages of Fire, Air and Death for the attacker, troops for both sides.
void magebattle(int seed)
{
    world(seed);
    fixturespell(spl_bolt, "Fixture Fire Bolt", 0, 20, 40, 1, 1, 2, 9);
    fixturespell(spl_storm, "Fixture Thunder", 1, 30, 40, 3, 1, 2, 6);
    fixturespell(spl_raise, "Fixture Raising", 5, 30, 10, 1, 2, 1, mon_soldier);
    for (int n : {ATT, DEF}) {
        spellbook[n][0] = spl_bolt;
        spellbook[n][1] = spl_storm;
        spellbook[n][2] = spl_raise;
        spellbook[n][3] = -1;
    }
    army(ATT, 1, 6);
    army(DEF, 2, 8);
    for (int path : {0, 1, 5}) {
        const int c = newcom(mon_captain, ATT, LAND);
        ASSERT_GE(c, 0);
        com[c].path[path] = 2;
        com[c].comorder = 5;
    }
}

// Spells cast in the battle, by the battle log.
int castsinlog()
{
    int n = 0;
    for (int i = 0; i <= batlog_last.load(); i++) n += std::strstr(batloglines[i].text, " casts ") != nullptr;
    return n;
}

class BattleMagic : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedlevel = debuglevel;
        debuglevel = getenv("MAGICDBG") ? 2 : 0;
    }
    void TearDown() override
    {
        seamunfix();
        settings.nothread = 0;
        debuglevel = savedlevel;
    }
    int savedlevel = 0;
};

TEST_F(BattleMagic, MagesAgainstTroopsRepeatThreadedAndInLine)
{
    outcome runs[4];
    int casts[4];
    const int mode[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; i++) {
        magebattle(2468);
        runs[i] = fight(mode[i]);
        casts[i] = castsinlog();
    }
    EXPECT_GT(casts[0], 0) << "the mages cast spells";
    EXPECT_GT(stored(runs[0]), 1);
    for (int i = 1; i < 4; i++) {
        EXPECT_EQ(runs[i].winner, runs[0].winner) << i;
        EXPECT_EQ(runs[i].crc, runs[0].crc) << i;
        EXPECT_EQ(casts[i], casts[0]) << i;
    }
}

}  // namespace
