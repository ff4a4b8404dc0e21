// Recruiting of computer nations: province defence bought point by point,
// commanders only where troops wait for them.
#include <gtest/gtest.h>

#include "ai/provinces/provquery.h"
#include "ai/values/values.h"
#include "world/units/monpath.h"
#include "world/armies/mercband.h"
#include "host/mercs/mercs.h"
#include "tests/ai/aifx.h"
#include "tests/world/fixture_common.h"
#include "world/nations/nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/income.h"
#include "world/provinces/recruit.h"
#include "world/tables/worldrecs.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"

namespace {

using namespace aifx;

constexpr int N = 5;
constexpr int CAP = CAPS[0];

class AiRecruit : public ::testing::Test {
protected:
    void SetUp() override
    {
        debuglevel = 0;
        grid();
        addnation(0);
        setgamernd(3);
    }
};

TEST_F(AiRecruit, DefenceStopsAtThePopulationInTens)
{
    kingdom[N].gold = 3000;
    land[CAP].population = 5;
    land[CAP].pd = 0;
    ai_buydef(N, 15);
    EXPECT_EQ(land[CAP].pd, 5) << "bought only while below the population of 5";
}

TEST_F(AiRecruit, TheFirstDefencePointIsFree)
{
    land[CAP].pd = 0;
    land[CAP + 1].pd = 10;
    kingdom[N].gold = 1;
    ai_buydef(N, 15);
    EXPECT_EQ(land[CAP].pd, 1);
    EXPECT_EQ(kingdom[N].gold, 1);
    // Each later point costs the defence it had before.
    land[CAP].pd = 0;
    kingdom[N].gold = 20;
    ai_buydef(N, 15);
    EXPECT_EQ(land[CAP].pd, 6);
    EXPECT_EQ(kingdom[N].gold, 5);
}

TEST_F(AiRecruit, NoCommanderWithoutEnoughFreeTroops)
{
    kingdom[N].gold = 5000;
    const int free = aifreeunits(N, CAP, 0);
    ASSERT_GT(free, 0);
    ai_recruitcom(N, 1, free + 1, CAP);
    EXPECT_EQ(land[CAP].ncomq, 0);
    // Undead do not count.
    fxcommon::basemon(4970, "Drill Dead", monstats{}, mf_undead);
    for (int k = 0; k < 3; k++) unitof(4970, N, CAP);
    EXPECT_EQ(aifreeunits(N, CAP, 0), free);
    EXPECT_EQ(aifreeunits(N, CAP, 1), free + 3);
    ai_recruitcom(N, 1, free + 1, CAP);
    EXPECT_EQ(land[CAP].ncomq, 0);
}

// Gives the nation's own definition an attribute (or sets it again).
void natattr(int n, int key, int v)
{
    nationrec &r = nation[n];
    for (int i = 0; i < NATIONATTRS - 1; i++)
        if (r.attrkey[i] == key || r.attrkey[i] == 0) {
            if (r.attrkey[i] == 0) r.attrkey[i + 1] = 0;
            r.attrkey[i] = key;
            r.attrval[i] = v;
            return;
        }
}

TEST_F(AiRecruit, TwentyOneGoldStillBuysInTheFirstPassAndTwentyDoesNot)
{
    // Only the first pass may differ: the second province is at 10 already
    // and no province holds a throne. After the first pass the third raises
    // the capital while gold stays above its defence.
    struct row {
        int gold, firstpass;
    };
    for (const row r : {row{21, 1}, row{20, 0}}) {
        int bought = 0;
        for (int seed = 1; seed <= 30; seed++) {
            land[CAP].pd = 0;
            land[CAP + 1].pd = 10;
            land[CAP].population = 3000;
            kingdom[N].gold = r.gold;
            setgamernd(seed);
            ai_buydef(N, 15);
            // Pass three alone leaves the capital at 6 with 5 gold; a point
            // bought in the first pass while gold was 21 leaves 6 gold.
            EXPECT_EQ(land[CAP].pd, 6) << r.gold << " seed " << seed;
            bought += kingdom[N].gold == 6;
            EXPECT_EQ(kingdom[N].gold, 5 + (kingdom[N].gold == 6)) << r.gold;
        }
        if (r.firstpass) EXPECT_GT(bought, 10) << "21 gold";
        else EXPECT_EQ(bought, 0) << "20 gold";
    }
}

TEST_F(AiRecruit, ABidTakesAtMostTheGoldAndNeedsSeventySix)
{
    // Ten idle bands with a living boss in the capital's neighbour, their
    // contracts ending; the capital borders three independent provinces.
    const int boss = newcom(NATS[0].startcom, MERCNATION, CAP + 1);
    ASSERT_GE(boss, 0);
    for (int b = 0; b < MAXMERC; b++) merc[b].boss = -1;
    for (int b = 0; b < 10; b++) {
        merc[b].boss = static_cast<int16_t>(boss);
        mercemployerf(b) = -1;
        mercprice_f(b) = 60;
        mercmonths(b) = 0;
        for (int n = 0; n < MAXNATIONS; n++) mercbid(n, b) = 0;
    }
    ASSERT_EQ(mercok(0, CAP), 1);
    struct row {
        int gold;
        bool bids;
    };
    for (const row r : {row{75, false}, row{76, true}, row{500, true}}) {
        int bids = 0;
        for (int seed = 1; seed <= 20; seed++) {
            for (int b = 0; b < 10; b++) mercbid(N, b) = 0;
            kingdom[N].gold = r.gold;
            setgamernd(seed);
            ai_mercs(N);
            int placed = 0;
            for (int b = 0; b < 10; b++) placed += mercbid(N, b);
            EXPECT_EQ(kingdom[N].gold, r.gold - placed);
            EXPECT_GE(kingdom[N].gold, 0);
            if (placed > 0) {
                bids++;
                EXPECT_GE(placed, 60) << "at least the band's price";
            }
        }
        if (r.bids) EXPECT_GT(bids, 0) << r.gold;
        else EXPECT_EQ(bids, 0) << r.gold;
    }
}

TEST_F(AiRecruit, NoNewBatchWhileTheQueueCostsTwiceTheResources)
{
    kingdom[N].gold = 50000;
    // The dearest of the nation's troops in resources.
    const int heavy = monrescost(NATS[0].unit1) >= monrescost(NATS[0].unit2) ? NATS[0].unit1
                                                                             : NATS[0].unit2;
    ASSERT_GT(monrescost(heavy), 0);
    const int cap = 2 * gr(CAP, N);
    land[CAP].nunitq = 0;
    int res = 0;
    while (res <= cap && land[CAP].nunitq < 90) {
        land[CAP].unitq[land[CAP].nunitq++] = static_cast<int16_t>(heavy);
        res += monrescost(heavy);
    }
    ASSERT_GT(res, cap);
    const int queued = land[CAP].nunitq;
    for (int seed = 1; seed <= 10; seed++) {
        setgamernd(seed);
        ai_recruit(N, 1, 1, 0, CAP);
        EXPECT_EQ(land[CAP].nunitq, queued) << seed;
    }
    // One unit fewer and the queue is within bounds: a batch follows.
    land[CAP].nunitq = 0;
    int grew = 0;
    for (int seed = 1; seed <= 10; seed++) {
        land[CAP].nunitq = 0;
        setgamernd(seed);
        ai_recruit(N, 1, 1, 0, CAP);
        grew += land[CAP].nunitq > 0;
    }
    EXPECT_GT(grew, 0);
}

TEST_F(AiRecruit, HeavyRecruitersStopLightBatchesAfterOneUnit)
{
    kingdom[N].gold = 50000;
    struct row {
        int heavyrec;
        bool single;
    };
    for (const row r : {row{0, false}, row{99, true}}) {
        natattr(N, 199, r.heavyrec);
        int light = 0, ones = 0;
        for (int seed = 1; seed <= 60; seed++) {
            land[CAP].nunitq = 0;
            setgamernd(seed);
            ai_recruit(N, 1, 1, 0, CAP);
            if (land[CAP].nunitq == 0) continue;
            const int m = land[CAP].unitq[0];
            if (monrescost(m) >= 15 || monattr(m, K(332)) > 0 || monattr(m, K(381)) != 0 ||
                (monster[m].flags & mf_slowrec))
                continue;
            light++;
            ones += land[CAP].nunitq == 1;
        }
        ASSERT_GT(light, 10) << r.heavyrec;
        if (r.single) EXPECT_GE(ones, light - 2) << "heavyrec 99";
        else EXPECT_EQ(ones, 0) << "heavyrec 0";
    }
    natattr(N, 199, 0);
}

TEST_F(AiRecruit, WithoutACapitalEveryFortProvinceRecruitsCommanders)
{
    // A second fort beside the capital, and no capital.
    land[CAP + 1].fortnr = land[CAP].fortnr;
    kingdom[N].capital = 0;
    kingdom[N].gold = 50000;
    // No leader with room to spare in either, so plain leaders are wanted.
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0) unit[com[c].unr].lnr = 1;
    int both = 0;
    for (int seed = 1; seed <= 10; seed++) {
        land[CAP].ncomq = land[CAP + 1].ncomq = 0;
        setgamernd(seed);
        ai_recruitcom(N, 1, 0, kingdom[N].capital);
        both += land[CAP].ncomq > 0 && land[CAP + 1].ncomq > 0;
    }
    EXPECT_GT(both, 0);
}

}  // namespace

namespace {

using namespace aifx;

// A nation that wants mages still takes a plain leader 99 times in 100:
// its preference is one draw of a hundred, not a rule.
TEST_F(AiRecruit, AMageRecruiterStillTakesPlainLeadersMostOfTheTime)
{
    // No other reason to refuse a plain leader: no leader with room in the
    // capital, no god magic wanting priests, no undead border.
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0) unit[com[c].unr].lnr = 1;
    for (int p = 0; p < 8; p++) kingdom[N].pathbyte[p] = 0xff;  // no god magic in any path
    ASSERT_EQ(godmagicscore(N), 0);
    int plain[2] = {0, 0}, all[2] = {0, 0};
    for (int magerec : {0, 1}) {
        natattr(N, 198, magerec);
        for (int seed = 1; seed <= 150; seed++) {
            land[CAP].ncomq = 0;
            kingdom[N].gold = 50000;
            setgamernd(seed);
            ai_recruitcom(N, 1, 0, CAP);
            for (int q = 0; q < land[CAP].ncomq; q++) {
                all[magerec]++;
                plain[magerec] += monpath(land[CAP].comq[q], 53) == 0;
            }
        }
    }
    natattr(N, 198, 0);
    ASSERT_GT(all[0], 100);
    ASSERT_GT(plain[0], 30) << "the capital offers plain leaders";
    // The share of plain leaders hardly moves.
    const double without = double(plain[0]) / all[0], with = double(plain[1]) / all[1];
    EXPECT_GT(with, without * 0.9) << plain[1] << "/" << all[1] << " against " << plain[0] << "/" << all[0];
}

}  // namespace

namespace {

using namespace aifx;

// Puts a row back as it was when the test ends, however it ends.
template <class T> struct kept {
    T &row;
    T was;
    explicit kept(T &r) : row(r), was(r) {}
    ~kept() { row = was; }
};

// A plain leader (no magic, holy included) the capital offers the computer
// player, -1 none.
int plainleader()
{
    createslist0(CAP, sl_comsai);
    for (int i = 0; i <= highestslist; i++)
        if (monpath(slist[i], 55) == 0) return slist[i];
    return -1;
}

// The commanders already queued take the points the host counts for them:
// a type's own value of 0..6, else 1 or 2 by its magic, and at least 2 for
// an expert leader. A queue that has used the fort's points takes no more.
TEST_F(AiRecruit, QueuedCommandersTakeThePointsTheHostCounts)
{
    const int lead = plainleader();
    ASSERT_GE(lead, 0) << "the capital offers a plain leader";
    const int f = land[CAP].fortnr;
    ASSERT_GT(f, 0);
    struct row {
        const char *what;
        int rpcost, expert, allowance;
        bool more;  // another commander is queued
    };
    const row rows[] = {
        {"a type's own value fills the fort", 4, 0, 4, false},
        {"a type's own value below the fort's points", 3, 0, 4, true},
        {"an expert leader without a value of its own counts 2", -1, 1, 2, false},
        {"a plain leader without a value of its own counts 1", -1, 0, 2, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const kept<monrec> keepmon(monster[lead]);
        const kept<fortrec> keepfort(fort[f]);
        monster[lead].rpcost = r.rpcost;
        if (r.expert) monster[lead].flags2 |= m2_expertleader;
        else monster[lead].flags2 &= ~(m2_expertleader | m2_superiorleader);
        fort[f].compoints = static_cast<int16_t>(r.allowance);
        // No leader with room to spare, so a plain leader is wanted.
        for (int c = 0; c <= highestcom; c++)
            if (com[c].unr >= 0) unit[com[c].unr].lnr = 1;
        int more = 0;
        for (int seed = 1; seed <= 10; seed++) {
            land[CAP].ncomq = 1;
            land[CAP].comq[0] = static_cast<int16_t>(lead);
            kingdom[N].gold = 50000;
            setgamernd(seed);
            ai_recruitcom(N, 1, 0, CAP);
            more += land[CAP].ncomq > 1;
        }
        if (r.more) {
            EXPECT_GT(more, 0);
        } else {
            EXPECT_EQ(more, 0);
        }
    }
}

// A recruit limit of -1 is no limit of the type's own, but the province's
// bonus still caps a batch, as it caps what the host trains there.
TEST_F(AiRecruit, ALimitOfMinusOneStillTakesTheProvinceBonus)
{
    const int m1 = NATS[0].unit1, m2 = NATS[0].unit2;
    const kept<monrec> keep1(monster[m1]), keep2(monster[m2]);
    const kept<nationrec> keepnat(nation[N]);
    for (int m : {m1, m2}) {
        setmonattr(m, ukey::reclimit, -1);
        monster[m].flags &= ~mf_slowrec;
    }
    kingdom[N].gold = 50000;
    for (const int bonus : {2, 3}) {
        natattr(N, 377, bonus);
        ASSERT_EQ(reclimitbonus(N, CAP), bonus);
        int batches = 0;
        for (int seed = 1; seed <= 40; seed++) {
            land[CAP].nunitq = 0;
            setgamernd(seed);
            ai_recruit(N, 1, 1, 0, CAP);
            const int q = land[CAP].nunitq;
            if (q == 0 || (land[CAP].unitq[0] != m1 && land[CAP].unitq[0] != m2)) continue;
            batches++;
            EXPECT_LE(q, bonus) << "seed " << seed;
        }
        ASSERT_GT(batches, 5) << bonus;
    }
}

}  // namespace
