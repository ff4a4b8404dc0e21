// Items in the host step: forging with its artifact rules and a full
// laboratory, pearls, the copies in play and the yearning of artifacts.
#include <gtest/gtest.h>

#include <string>

#include "host/nations/items.h"
#include "host/nations/startturn.h"
#include "units/unitfx.h"
#include "orders/orderquery.h"
#include "tests/host/scenario.h"
#include "world/armies/hostorder.h"
#include "world/tables/attrkeys.h"
#include "world/tables/item.h"

using namespace scen;

namespace {

// The tests give mages forge orders, let homi() carry them out and compare the laboratory, the
// gems, labusecount, itemsinplay and the order left behind. SetUp empties all of these that a
// forging could trip over, so each test adds just the obstacle it is about.
class Forge : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildworld();
        remmsg(1, 1);
        gameinfo.gameflags = 0;
        // ITEMNEVER means never forged, which is not the same as 0: an item at 0 has no copy in
        // play but was forged once, and an artifact in that state is refused.
        std::fill(std::begin(itemsinplay), std::end(itemsinplay), int8_t(ITEMNEVER));
        for (int i = 0; i < LABITEMS; i++) kingdom[HUMAN].labitem[i] = -1;
        labusecount = 0;
    }
    // Answers the first fitting artifact at or after from, or -1. Starting one past an earlier
    // answer gives a second, different artifact.
    static int artifact(int from = 1)
    {
        for (int i = from; i < MAXITEMS; i++)
            if (isartifact(i) && item[i].mainpath >= 0 && item[i].name[0]) return i;
        return -1;
    }
    // Answers the same item on every call while the item table is unchanged, so a test may call it
    // again instead of keeping the number.
    static int plainitem()
    {
        for (int i = 1; i < MAXITEMS; i++)
            if (!isartifact(i) && item[i].mainpath >= 0 && item[i].name[0] &&
                item[i].constlevel < 4)
                return i;
        return -1;
    }
    // A mage of HUMAN at its capital with a forge order.
    int mage(int c, int u, int inr, int order = ho_forge)
    {
        setunit(u, 20, 10, 1, HUMAN);
        setcom(c, u, "Fixture Smith");
        com[c].hostorder = uint8_t(order);
        com[c].orderarg[0] = inr;
        // The gems already paid for this order: the tests find 5 in labusecount after a forging
        // and 5 given back after a refund.
        com[c].orderarg[1] = 5;
        com[c].orderarg[2] = 0;
        return c;
    }
    int inlab(int inr)
    {
        int n = 0;
        for (int i = 0; i < LABITEMS; i++) n += kingdom[HUMAN].labitem[i] == inr;
        return n;
    }
};

TEST_F(Forge, OneArtifactAMonth)
{
    const int a = artifact(), b = artifact(a + 1);
    ASSERT_GT(b, 0);
    gameinfo.gameflags = 0x40;
    mage(10, 40, a);
    mage(11, 41, b);
    homi();
    // The sum leaves open which of the two mages is served first.
    EXPECT_EQ(inlab(a) + inlab(b), 1);
    EXPECT_NE(messagesfor(HUMAN).find("A maximum of one artifact can be forged each month."),
              std::string::npos);
    EXPECT_EQ(labusecount, 5);  // only the forged one spent its gems in the laboratory
    EXPECT_EQ(com[10].hostorder, ho_defend);
    // The refused order is dropped too, so it does not try again next month.
    EXPECT_EQ(com[11].hostorder, ho_defend);
}

TEST_F(Forge, AnArtifactForgedBeforeFailsButItsGemsAreSpent)
{
    const int a = artifact();
    itemsinplay[a] = 0;  // forged once and lost
    mage(10, 40, a);
    homi();
    EXPECT_EQ(inlab(a), 0);
    EXPECT_NE(messagesfor(HUMAN).find("Someone else has already forged that artifact."),
              std::string::npos);
    EXPECT_EQ(labusecount, 5);
}

TEST_F(Forge, AFullLaboratoryRefundsAndLosesNothing)
{
    const int a = artifact();
    for (int i = 0; i < LABITEMS; i++) kingdom[HUMAN].labitem[i] = int16_t(plainitem());
    // mage() writes the order without taking gems from the store, so a refund shows as five more
    // than before, not as an unchanged count.
    const int gems = kingdom[HUMAN].gems[item[a].mainpath];
    mage(10, 40, a);
    homi();
    EXPECT_EQ(inlab(a), 0);
    EXPECT_EQ(inlab(plainitem()), LABITEMS);
    EXPECT_EQ(kingdom[HUMAN].gems[item[a].mainpath], gems + 5);
    EXPECT_EQ(labusecount, 0);
    EXPECT_NE(messagesfor(HUMAN).find("no room left in the laboratory"), std::string::npos);
    // A forging that found no room must not mark the artifact as forged, or it would be refused
    // later.
    EXPECT_EQ(itemsinplay[a], ITEMNEVER);
}

TEST_F(Forge, AMonthlyOrderRenewsWhileItMayAndPaysAtOnce)
{
    const int i = plainitem();
    mage(10, 40, i, ho_monthlyforge);
    land[1].lab = 1;
    for (int p = 0; p < 10; p++) kingdom[HUMAN].gems[p] = 100;
    com[10].path[item[i].mainpath] = 9;
    // A negative path2 means the item has no second path, and must not be used as an index.
    if (item[i].path2 >= 0) com[10].path[item[i].path2] = 9;
    spellstuff[HUMAN].reslevel[3] = 9;
    ASSERT_EQ(canforge(10, i), 1);
    // Copied at once, because forgecost1 is a global and homi() may change it.
    const int c1 = forgecost1;
    homi();
    EXPECT_EQ(inlab(i), 1);
    EXPECT_EQ(com[10].hostorder, ho_monthlyforge);
    EXPECT_EQ(com[10].orderarg[1], c1);
    // This month's item was covered by the 5 in the order. What leaves the store is the price of
    // the next one, which replaces that 5 in orderarg[1].
    EXPECT_EQ(kingdom[HUMAN].gems[item[i].mainpath], 100 - c1);
    // Without the gems the standing order ends.
    for (int p = 0; p < 10; p++) kingdom[HUMAN].gems[p] = 0;
    homi();
    // The second item still appears with an empty store, since it was paid for at the renewal;
    // only the renewal after it fails.
    EXPECT_EQ(inlab(i), 2);
    EXPECT_EQ(com[10].hostorder, ho_defend);
}

TEST_F(Forge, TheLampBanishesTheJinn)
{
    const int i = plainitem();
    setitemattr(i, static_cast<ukey>(1430), 1);
    // The victim belongs to OPEN while the smith is HUMAN's, so the effect crosses nations and the
    // owner is the one told.
    setunit(50, 490, 10, 3, OPEN);
    setcom(12, 50, "Fixture Jinn");
    mage(10, 40, i);
    homi();
    EXPECT_LE(unit[50].hp, 0);
    EXPECT_NE(messagesfor(OPEN).find("Fixture Jinn the Jinn vanished in a puff of smoke."),
              std::string::npos);
    // Taken off again so that the item is plain for whatever uses the table next.
    setitemattr(i, static_cast<ukey>(1430), 0);
}

TEST_F(Forge, CopiesInPlayAndYearning)
{
    const int a = artifact();
    const int i = plainitem();
    turn = 5;
    itemsinplay[a] = 0;  // forged once, lost since
    // 130 carriers are more than the 127 an int8_t can hold, so the count has to stop at ITEMMOST
    // instead of wrapping.
    for (int u = 100; u < 230; u++) {
        setunit(u, 30, 5, 2, OPEN);
        unit[u].cnr = -1;
        unit[u].carrieditem = int16_t(i);
    }
    gameinfo.yearning = 0;
    yearningcount = 0;
    upditemsinplay(1);
    EXPECT_EQ(itemsinplay[i], ITEMMOST);
    // The recount finds no copy of the artifact and must leave it at 0, not turn it back into
    // ITEMNEVER.
    EXPECT_EQ(itemsinplay[a], 0);
    for (int k = 1; k < MAXITEMS; k++) EXPECT_NE(itemsinplay[k], ITEMYEARNING) << k;
    EXPECT_EQ(messagesfor(HUMAN).find("starting to long for being forged"), std::string::npos);
    // With yearning on, only never-forged artifacts may yearn.
    gameinfo.yearning = 100;
    spellstuff[HUMAN].reslevel[3] = 9;
    for (int r = 0; r < 30; r++) upditemsinplay(1);
    EXPECT_EQ(itemsinplay[a], 0);
    int yearning = 0;
    for (int k = 1; k < MAXITEMS; k++) yearning += itemsinplay[k] == ITEMYEARNING;
    // At least one after thirty rounds is enough; which artifacts yearn, and how many, is left
    // open.
    EXPECT_GT(yearning, 0);
    EXPECT_NE(messagesfor(HUMAN).find("starting to long for being forged"), std::string::npos);
}

}  // namespace
