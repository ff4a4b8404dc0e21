// Forging: nothing below Construction 2 or with 30 items in the
// laboratory; a forge order takes its gems at once.
#include <gtest/gtest.h>

#include "ai/items/items.h"
#include "ai/values/values.h"
#include "tests/ai/aifx.h"
#include "world/armies/hostorder.h"
#include "world/tables/item.h"

namespace {

using namespace aifx;

// Runs the computer player's forging step in a small prepared world and checks when it gives forge
// orders, what they cost and how boostvalue rates an item. SetUp builds the grid, the nation and a
// filler item; prepare then resets commanders, gems, laboratory and Construction. It has to run
// before each ai_forge call, because the call changes orders and gems. Whether an order comes also
// depends on the generator, so the tests try up to ten seeds.
constexpr int N = 5;
constexpr int CAP = CAPS[0];
constexpr int FILLER = 1950;  // a plain trinket row past the built-in items

class AiForge : public ::testing::Test {
protected:
    void SetUp() override
    {
        debuglevel = 0;
        grid();
        addnation(0);
        land[CAP].lab = 1;
        clearitem(FILLER);
        setitemname(FILLER, "Test Pebble");
        setitemtype(FILLER, it_misc, 0);
        item[FILLER].mainpath = 3;
        item[FILLER].mainlevel = 1;
        item[FILLER].path2 = -1;
    }
    // Every commander of the nation a mage of all elements at the
    // laboratory, rich treasuries, and the laboratory holding items.
    void prepare(int items, int construction)
    {
        for (int c = 0; c <= highestcom; c++) {
            if (com[c].unr < 0 || unit[com[c].unr].owner != N) continue;
            unit[com[c].unr].lnr = CAP;
            for (int p = 0; p < 8; p++) com[c].path[p] = 3;
            aiscore[c] = 0;
            // Score and order are wiped together, so forging() counts just the orders of the
            // latest ai_forge call and not those of the seed before.
            com[c].hostorder = ho_defend;
        }
        for (int p = 0; p < 9; p++) kingdom[N].gems[p] = 500;
        // A free slot holds -1. With items at 29, slots 0 to 28 hold the filler and the next one
        // is free.
        for (int i = 0; i < LABITEMS; i++) kingdom[N].labitem[i] = static_cast<int16_t>(i < items ? FILLER : -1);
        spellstuff[N].reslevel[3] = static_cast<int16_t>(construction);
    }
    int forging() const
    {
        int n = 0;
        for (int c = 0; c <= highestcom; c++)
            n += com[c].unr >= 0 && unit[com[c].unr].owner == N && com[c].hostorder == ho_forge;
        return n;
    }
};

TEST_F(AiForge, ALaboratoryOf30ItemsStopsAllForging)
{
    struct row {
        int items, construction;
        bool forges;
    };
    // The first two rows bracket the laboratory limit at Construction 6, the last two the
    // Construction limit with an empty laboratory, so each pair differs in one number.
    const row rows[] = {{29, 6, true}, {30, 6, false}, {0, 1, false}, {0, 2, true}};
    for (const row &r : rows) {
        int total = 0;
        for (int seed = 1; seed <= 10; seed++) {
            prepare(r.items, r.construction);
            setgamernd(seed);
            ai_forge(N);
            total += forging();
        }
        EXPECT_EQ(total > 0, r.forges) << r.items << " items, construction " << r.construction;
    }
}

TEST_F(AiForge, AForgeOrderTakesItsGemsAtOnce)
{
    // Stops at the first seed that yields an order, so the gems and orders compared below come
    // from the same ai_forge call.
    for (int seed = 1; seed <= 10 && forging() == 0; seed++) {
        prepare(0, 6);
        setgamernd(seed);
        ai_forge(N);
    }
    ASSERT_GT(forging(), 0);
    int spent = 0;
    for (int p = 0; p < 9; p++) spent += 500 - kingdom[N].gems[p];
    int reserved = 0;
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0 && com[c].hostorder == ho_forge) {
            // Both gem amounts of a forge order count here; their sum must match what is missing
            // from the 500 of each kind.
            reserved += com[c].orderarg[1] + com[c].orderarg[2];
            EXPECT_GT(aiscore[c], 0);
        }
    EXPECT_EQ(spent, reserved);
    EXPECT_GT(spent, 0);
}

TEST_F(AiForge, BoostValues)
{
    struct row {
        int tier, key, value, mainlevel, level2, want;
    };
    const row rows[] = {
        {4, 0, 0, 5, 5, 1},      // the top tier always counts
        {1, 10, 1, 1, 0, 1},     // one level of a path
        {1, 20, 1, 1, 0, 2},     // elements count twice
        {2, 22, 1, 2, 1, 0},     // all paths, but three levels to pay: 2 - 2
        {1, 0, 0, 1, 0, 0},      // no boost
    };
    for (const row &r : rows) {
        // The row is reused by every case, so an attribute of the case before must not linger.
        clearitem(FILLER + 1);
        setitemtype(FILLER + 1, it_misc, r.tier);
        item[FILLER + 1].mainpath = 0;
        item[FILLER + 1].mainlevel = static_cast<int8_t>(r.mainlevel);
        item[FILLER + 1].path2 = static_cast<int8_t>(r.level2 > 0 ? 1 : -1);
        item[FILLER + 1].level2 = static_cast<int8_t>(r.level2);
        if (r.key) setitemattr(FILLER + 1, K(r.key), r.value);
        EXPECT_EQ(boostvalue(FILLER + 1), r.want) << r.tier << " " << r.key;
    }
}

}  // namespace
