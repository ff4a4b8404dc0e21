// Experience gains, site knowledge marks, forging gem costs and damage-kind
// texts.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/fixture_preds.h"
#include "runtime/rng.h"
#include "world/tables/attrkeys.h"
#include "world/units/xpitem.h"

using namespace pfx;

namespace {

// Sets up units, lands and items in the global tables, calls one function and compares what it
// returns or leaves behind with worked numbers. The experience and gem cost tests walk tables of
// rows and prepare the unit or item afresh for each row. Chance is pinned by seeding the game
// generator just before the call that draws from it.
constexpr ukey uk_xpgain = static_cast<ukey>(1137);
constexpr ukey uk_itemcost1 = static_cast<ukey>(1400);
constexpr ukey uk_itemcost2 = static_cast<ukey>(1401);

class XpItem : public PredFixture {};

// Seeds the game generator until the next draw of 0..99 is below 50 (low)
// or not.
void nextdraw(bool low)
{
    for (int seed = 1; seed < 1000; seed++) {
        setgamernd(seed);
        // The peek has to leave the generator where it stands, so that addxp then draws this same
        // value.
        if ((rndnpeek(100) < 50) == low) return;
    }
    // FAIL leaves only this helper; the calling test would carry on.
    FAIL() << "no seed found";
}

TEST_F(XpItem, GainFollowsTheXpGainAttributeAndTheDraw)
{
    // Gain is a percentage on the amount, and the draw settles the fraction. 50 on 3 gives a bonus
    // of 1.5: a low draw adds 1 (4 in all), a high one 2 (5). With -50 the bonus is -1.5, so the
    // low draw leaves 2 and the high one 1.
    struct row {
        int gain, amount;
        bool lowdraw;
        int added;
    } rows[] = {
        {0, 10, true, 10},  {0, 10, false, 10}, {50, 10, true, 15},  {50, 10, false, 15},
        {50, 3, true, 4},   {50, 3, false, 5},  {-50, 10, true, 5},  {-50, 10, false, 5},
        {-50, 3, true, 2},  {-50, 3, false, 1}, {0, -7, true, -7},
    };
    for (const row &r : rows) {
        const int u = mkunit(1, mon_man);
        unit[u].xp = 100;
        if (r.gain != 0) seteffect(u, uk_xpgain, r.gain);
        nextdraw(r.lowdraw);
        EXPECT_EQ(addxp(u, r.amount), 100 + r.added)
            << "gain " << r.gain << " amount " << r.amount << " low draw " << r.lowdraw;
    }
}

TEST_F(XpItem, XpStaysWithinItsBoundsAndFixedMoraleLearnsNothing)
{
    const int u = mkunit(1, mon_man);
    unit[u].xp = 9990;
    EXPECT_EQ(addxp(u, 50), 9999);
    unit[u].xp = 5;
    EXPECT_EQ(addxp(u, -50), 0);
    const int s = mkunit(2, mon_statue);
    unit[s].xp = 7;
    EXPECT_EQ(addxp(s, 50), 7);
    EXPECT_EQ(unit[s].xp, 7);
    EXPECT_EQ(addxp(-1, 50), 0);
}

TEST_F(XpItem, SiteKnowledgeForOneNationAllOrTheFortHolder)
{
    const int l = prov_land;
    // Starts from blank marks, so the zero expected for nat_a below shows that -2 reached only the
    // fort's holder.
    clearsiteknown(-1, l, 3);
    land[l].fortowner = 0;
    setsiteknown(-2, l, 3);
    EXPECT_EQ(land[l].siteknown[0][3], 1) << "the independents hold the fort";
    EXPECT_EQ(land[l].siteknown[nat_a][3], 0);
    setsiteknown(nat_a, l, 3);
    EXPECT_EQ(land[l].siteknown[nat_a][3], 1);
    setsiteknown(-1, l, 4);
    EXPECT_EQ(land[l].siteknown[499][4], 1);
    clearsiteknown(nat_a, l, 4);
    EXPECT_EQ(land[l].siteknown[nat_a][4], 0);
    EXPECT_EQ(land[l].siteknown[nat_b][4], 1);
    setsiteknown(nat_b, l, 12);  // past the slots: nothing
    setsiteknown(nat_b, -1, 0);
    clearsiteknown(-1, l, 4);
    EXPECT_EQ(land[l].siteknown[nat_b][4], 0);
}

TEST_F(XpItem, GemCostByLevelsAttributesAndYearning)
{
    // Costs before changes: levels 1 to 5 give 5, 10, 15, 25 and 40. A cost of -50 percent turns
    // 15 into 7, while yearning turns it into 8. Without a second path (-1) its level costs
    // nothing.
    struct row {
        const char *what;
        int mainlevel, path2, level2, cost1, cost2;
        bool yearning;
        int main, second;
    } rows[] = {
        {"level 3, no second path", 3, -1, 2, 0, 0, false, 15, 0},
        {"cheaper main path, truncated", 3, -1, 0, -50, 0, false, 7, 0},
        {"yearning halves, rounding up", 3, -1, 0, 0, 0, true, 8, 0},
        {"two paths", 4, 5, 2, 0, 0, false, 25, 10},
        {"second path dearer", 1, 5, 2, 0, 50, false, 5, 15},
        {"levels beyond the table", 14, 5, -3, 0, 0, false, 140, 0},
        {"yearning two paths", 5, 2, 1, 0, 0, true, 20, 3},
    };
    const int inr = item_ring;
    for (const row &r : rows) {
        clearitem(inr);
        setitemname(inr, "Gem test");
        item[inr].mainlevel = static_cast<int8_t>(r.mainlevel);
        item[inr].path2 = static_cast<int8_t>(r.path2);
        item[inr].level2 = static_cast<int8_t>(r.level2);
        if (r.cost1) setitemattr(inr, uk_itemcost1, r.cost1);
        if (r.cost2) setitemattr(inr, uk_itemcost2, r.cost2);
        itemsinplay[inr] = r.yearning ? yearningitem : 0;
        // Starting at -1 shows that both results are written, even when they are 0.
        int m = -1, s = -1;
        EXPECT_EQ(itemgemcost(inr, &m, &s), r.main + r.second) << r.what;
        EXPECT_EQ(m, r.main) << r.what;
        EXPECT_EQ(s, r.second) << r.what;
    }
    itemsinplay[inr] = 0;
    int m = -1, s = -1;
    EXPECT_EQ(itemgemcost(0, &m, &s), 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(s, 0);
}

TEST_F(XpItem, DamageKindText)
{
    EXPECT_STREQ(dmgflagtext(0), "");
    EXPECT_STREQ(dmgflagtext(uint64_t{1} << 5), "");
    EXPECT_STREQ(dmgflagtext((uint64_t{1} << 6) | (uint64_t{1} << 40)), "ap, slash, ");
    // Bits 6, 7, 38, 39 and 40 are set; each text brings its own trailing comma and space.
    EXPECT_STREQ(dmgflagtext(0x1C0000000C0ull), "ap, an, pierce, blunt, slash, ");
}

} // namespace
