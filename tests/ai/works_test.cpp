// Province works: temples only in even months, gems handed back to the
// treasury, preaching at home, forts by era and terrain.
#include <gtest/gtest.h>

#include "ai/provinces/provquery.h"
#include "ai/values/values.h"
#include "orders/rho.h"
#include "tests/ai/aifx.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "orders/orderquery.h"
#include "orders/rho.h"
#include "world/nations/nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortnames.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"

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

// The forts of the game's data by era: a nation builds its first fort in
// any era and upgrades it as far as the era allows; a land fort is never
// raised at sea.
TEST_F(AiWorks, EveryEraBuildsItsFortOnLandAndNoneAtSea)
{
    const int eraforts[4] = {0, 2, 3, 4};  // the default land fort of each era
    for (int era = 1; era <= 3; era++) {
        SCOPED_TRACE(era);
        SetUp();
        gameinfo.era = static_cast<int16_t>(era);
        const int p = CAP + 1;
        kingdom[N].gold = 5000;
        land[p].lab = 1;  // nothing threatens a province with a laboratory and a temple
        land[p].temple = 1;
        unit[com[cmdr].unr].lnr = static_cast<int16_t>(p);
        // The computer raises the nation's first fort.
        const int first = nationforttype(N, p);
        ASSERT_GT(first, 0);
        ai_buildfort(N);
        EXPECT_EQ(com[cmdr].hostorder, ho_buildfort);
        EXPECT_EQ(com[cmdr].orderarg[0], first);
        EXPECT_EQ(land[p].fortbuild, first);
        // A player may order the era's own fort and each one below it, not
        // the next era's.
        const int mine = eraforts[era];
        for (int f = 1; f <= mine; f++) {
            SetUp();
            gameinfo.era = static_cast<int16_t>(era);
            kingdom[N].gold = 5000;
            unit[com[cmdr].unr].lnr = static_cast<int16_t>(p);
            EXPECT_EQ(giveorder(cmdr, ho_buildfort, f), go_given) << fortname(f);
            EXPECT_EQ(land[p].fortbuild, f);
        }
        if (era < 3) {
            EXPECT_EQ(canbuildbuilding(N, eraforts[era + 1], p, cmdr), -2);
        }
        // A keep is upgraded only when the era allows the castle.
        EXPECT_EQ(canbuildbuilding(N, fort[2].upgrade, p, cmdr) > 0, era >= 2);
        // At sea no land fort can be ordered, and the computer orders none.
        SetUp();
        gameinfo.era = static_cast<int16_t>(era);
        kingdom[N].gold = 5000;
        landmap[p].terrain |= tmask(tb_sea);
        land[p].lab = 1;
        land[p].temple = 1;
        unit[com[cmdr].unr].lnr = static_cast<int16_t>(p);
        for (int f = 1; f <= 4; f++) EXPECT_EQ(canbuildbuilding(N, f, p, cmdr), -3) << fortname(f);
        EXPECT_EQ(giveorder(cmdr, ho_buildfort, mine), go_notvalid);
        EXPECT_EQ(nationforttype(N, p), 0);
        ai_buildfort(N);
        EXPECT_NE(com[cmdr].hostorder, ho_buildfort);
        EXPECT_EQ(kingdom[N].gold, 5000);
        // The forts under the waves are built there and only there.
        for (int f = 5; f <= 4 + era; f++) {
            EXPECT_EQ(canbuildbuilding(N, f, p, cmdr), 1) << fortname(f);
            EXPECT_EQ(canbuildbuilding(N, f, CAP, cmdr), -4) << fortname(f);
        }
        landmap[p].terrain &= ~tmask(tb_sea);
    }
}

// Every nation of the game's data can raise its own first fort in its own
// era: the common forts, the fortified cities, the giants' and the frost
// forts (in the cold).
TEST_F(AiWorks, EveryNationCanRaiseItsFirstFort)
{
    const int p = CAP + 1;
    land[p].scale[2] = 2;
    clearscalecache(p);
    int seen = 0;
    for (int n = 5; n < MAXNATIONS; n++) {
        if (!nation[n].name[0] || nation[n].era < 1 || nation[n].era > 3) continue;
        SCOPED_TRACE(nation[n].name);
        gameinfo.era = nation[n].era;
        const int f = nationforttype(n, p);
        ASSERT_GT(f, 0);
        EXPECT_EQ(canbuildbuilding(n, f, p, -1), 1) << fortname(f);
        seen++;
    }
    EXPECT_GE(seen, 30);
    // A frost wall melts out of the cold.
    land[p].scale[2] = 0;
    clearscalecache(p);
    EXPECT_EQ(canbuildbuilding(24, nationforttype(24, p), p, -1), -5);
}

namespace {

using namespace aifx;

TEST_F(AiWorks, NoFortBesideANeighboursFortUnlessLaboratoryAndTemple)
{
    // A province of the nation in the far corner, its neighbours
    // independent; the commander stands in it.
    const int p = at(W - 1, W - 2), nb = at(W - 2, W - 2);
    land[p].owner = land[p].fortowner = static_cast<int16_t>(N);
    land[p].pd = 10;
    unit[com[cmdr].unr].lnr = p;
    const int fortnr = land[CAP].fortnr;
    struct row {
        bool nbfort, nbbuilding, labtemple, ordered;
    };
    const row rows[] = {
        {false, false, false, true},  // nothing fortified around: safe
        {true, false, false, false},  // a fort next door
        {false, true, false, false},  // a fort going up next door
        {true, false, true, true},    // laboratory and temple make it worth it
    };
    for (const row &r : rows) {
        aiscore[cmdr] = 0;
        giveorder(cmdr, ho_defend);  // takes back an earlier row's fort
        ASSERT_EQ(land[p].fortbuild, 0);
        land[nb].fortnr = static_cast<uint8_t>(r.nbfort ? fortnr : 0);
        land[nb].fortbuild = static_cast<int16_t>(r.nbbuilding ? 1 : 0);
        land[p].lab = land[p].temple = r.labtemple ? 1 : 0;
        kingdom[N].gold = 20000;
        ai_buildfort(N);
        EXPECT_EQ(com[cmdr].hostorder == ho_buildfort, r.ordered)
            << r.nbfort << r.nbbuilding << r.labtemple;
    }
}

// A corruptor works on a target as the seducer and the lure do: a hostile
// province, one draw of 50 and a commander of its owner there; about every
// other month, not one month in four.
TEST_F(AiWorks, ACorruptorTakesHisTargetOnOneDrawOfFifty)
{
    const int p = at(0, 0);  // independents' land beside nobody's
    ASSERT_EQ(land[p].owner, 0);
    const int m = unit[com[cmdr].unr].mnr;
    struct keep {
        int m;
        monrec row;
        ~keep() { monster[m] = row; }
    } kept{m, monster[m]};
    setmonattr(m, K(224), 1);
    ASSERT_GE(newcom(NATS[1].startcom, 0, p), 0) << "a commander of the owner to corrupt";
    unit[com[cmdr].unr].lnr = static_cast<int16_t>(p);
    int given = 0;
    constexpr int months = 400;
    for (int seed = 1; seed <= months; seed++) {
        rho(cmdr);
        aiscore[cmdr] = 0;
        setgamernd(seed);
        ai_assassinate(N);
        given += com[cmdr].hostorder == ho_corrupt;
    }
    EXPECT_GT(given, months * 40 / 100);
    EXPECT_LT(given, months * 60 / 100);
}

}  // namespace
