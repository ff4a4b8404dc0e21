// Province works: temples only in even months, gems handed back to the
// treasury, preaching at home.
#include <gtest/gtest.h>

#include "ai/provinces/provquery.h"
#include "ai/values/values.h"
#include "orders/rho.h"
#include "tests/ai/aifx.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"

namespace {

using namespace aifx;

constexpr int N = 5;
constexpr int CAP = CAPS[0];

class AiWorks : public ::testing::Test {
protected:
    int cmdr = -1;
    void SetUp() override
    {
        debuglevel = 0;
        grid();
        addnation(0);
        cmdr = firstcommander(N);
        unit[com[cmdr].unr].lnr = CAP;
        for (int c = 0; c < MAXCOMS; c++) aiscore[c] = 0;
    }
};

TEST_F(AiWorks, TemplesOnlyInEvenMonths)
{
    com[cmdr].path[9] = 2;
    ASSERT_NE(compriestlevel(cmdr), 0);
    kingdom[N].gold = 5000;
    land[CAP].temple = 0;
    land[CAP].pd = 10;
    turn = 3;
    ai_buildtemple(N);
    EXPECT_NE(com[cmdr].hostorder, ho_buildtemple);
    EXPECT_EQ(kingdom[N].gold, 5000);
    turn = 4;
    ai_buildtemple(N);
    EXPECT_EQ(com[cmdr].hostorder, ho_buildtemple);
    EXPECT_LT(kingdom[N].gold, 5000) << "paid when ordered";
    // Beside hostile independents: three times the defence, and 200 for the
    // fort.
    EXPECT_EQ(aiscore[cmdr], 3 * 10 + 200);
}

TEST_F(AiWorks, MagesKeepTwiceTheirLevelAndFillTheTreasuryTo300)
{
    land[CAP].lab = 1;
    com[cmdr].path[0] = 1;
    const int lv = gm(cmdr, 0);
    ASSERT_GT(lv, 0);
    com[cmdr].gems[0] = static_cast<uint8_t>(2 * lv + 8);
    kingdom[N].gems[0] = 295;
    com[cmdr].gems[2] = 7;  // a path he lacks
    kingdom[N].gems[2] = 400;
    ai_depos(N);
    EXPECT_EQ(kingdom[N].gems[0], 300);
    EXPECT_EQ(com[cmdr].gems[0], 2 * lv + 3);
    EXPECT_EQ(com[cmdr].gems[2], 0);
    EXPECT_EQ(kingdom[N].gems[2], 407);
    kingdom[N].gems[0] = 0;
    ai_depos(N);
    EXPECT_EQ(com[cmdr].gems[0], 2 * lv);
    EXPECT_EQ(kingdom[N].gems[0], 3);
}

TEST_F(AiWorks, PreachingAtHomeIsTheFirstPreachingOrder)
{
    com[cmdr].path[9] = 2;
    land[CAP].domstr = 0;
    turn = 20;
    ai_preach(N);
    EXPECT_EQ(com[cmdr].hostorder, ho_preach);
    EXPECT_GE(aiscore[cmdr], 7);
}

TEST_F(AiWorks, ALaboratoryScoresByFortGoldAndCapital)
{
    com[cmdr].path[0] = 2;
    ASSERT_TRUE(magicuser(cmdr));
    struct row {
        bool fort, capital;
        int gold, score;
    };
    const row rows[] = {
        {false, true, 2500, 1000},  // a fortless capital while gold is short
        {false, true, 2501, 2500},
        {false, false, 2500, 200},
        {false, false, 9000, 500},
        {true, true, 2500, 5000},
        {true, false, 9000, 1000},
    };
    const int fortnr = land[CAP].fortnr;
    for (const row &r : rows) {
        land[CAP].lab = 0;
        land[CAP].fortnr = static_cast<uint8_t>(r.fort ? fortnr : 0);
        kingdom[N].capital = static_cast<int16_t>(r.capital ? CAP : CAP + 1);
        if (!r.fort && !canrecmages(CAP)) GTEST_SKIP() << "no mages recruitable without a fort";
        aiscore[cmdr] = 0;
        giveorder(cmdr, ho_defend);  // refunds an earlier row's laboratory
        kingdom[N].gold = r.gold;
        ai_buildlab(N);
        EXPECT_EQ(com[cmdr].hostorder, ho_buildlab) << r.gold << " " << r.fort << r.capital;
        EXPECT_EQ(aiscore[cmdr], r.score) << r.gold << " " << r.fort << r.capital;
    }
}

}  // namespace
