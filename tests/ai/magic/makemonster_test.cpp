// Monster makers and temple trainers: one trainer at a temple at a time,
// and makers of monsters summoning what they can.
#include <gtest/gtest.h>

#include "magic/items/itemuse.h"
#include "tests/ai/magic/ritfx.h"
#include "world/armies/hostorder.h"
#include "world/tables/item.h"

namespace {

using namespace ritfx;

constexpr int TALISMAN = 1960;  // a row past the built-in items

// A trinket that gives its wearer the attribute with a creature type.
void talisman(int key)
{
    clearitem(TALISMAN);
    setitemname(TALISMAN, "Test Talisman");
    setitemtype(TALISMAN, it_misc, 1);
    item[TALISMAN].mainpath = 3;
    item[TALISMAN].mainlevel = 1;
    item[TALISMAN].path2 = -1;
    setitemattr(TALISMAN, K(key), NATS[0].unit1);
}

class AiMakeMonster : public ::testing::Test {
protected:
    int a = -1, b = -1;
    void SetUp() override
    {
        setup();
        // The nation's two commanders who are not its god, side by side.
        a = firstcommander(N);
        for (int c = a + 1; c <= highestcom && b < 0; c++)
            if (com[c].unr >= 0 && unit[com[c].unr].owner == N && c != kingdom[N].god) b = c;
        unit[com[a].unr].lnr = CAP;
        unit[com[b].unr].lnr = CAP;
        unit[com[kingdom[N].god].unr].lnr = CAP + 1;
    }
};

TEST_F(AiMakeMonster, OneTempleTrainerAtATime)
{
    talisman(564);
    ASSERT_GE(getitem(a, TALISMAN), 0);
    ASSERT_GE(getitem(b, TALISMAN), 0);
    int trainers = 0;
    for (int seed = 1; seed <= 10; seed++) {
        setup();
        SetUp();
        ASSERT_GE(getitem(a, TALISMAN), 0);
        ASSERT_GE(getitem(b, TALISMAN), 0);
        setgamernd(seed);
        ai_makemonster(N);
        const int n = (com[a].hostorder == ho_trainmonster) + (com[b].hostorder == ho_trainmonster);
        EXPECT_LE(n, 1) << seed;
        trainers += n;
    }
    EXPECT_GT(trainers, 5);
}

TEST_F(AiMakeMonster, MonsterMakersSummonAllies)
{
    talisman(165);
    ASSERT_GE(getitem(a, TALISMAN), 0);
    int makers = 0;
    for (int seed = 1; seed <= 10; seed++) {
        setup();
        SetUp();
        ASSERT_GE(getitem(a, TALISMAN), 0);
        setgamernd(seed);
        ai_makemonster(N);
        if (com[a].hostorder == ho_summonallies) {
            makers++;
            EXPECT_GT(aiscore[a], 0);
        }
        EXPECT_NE(com[b].hostorder, ho_summonallies) << "nothing to make";
    }
    EXPECT_GT(makers, 5);
}

}  // namespace
