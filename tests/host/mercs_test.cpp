// Mercenary bands: the auction of an ending contract, an idle band's price,
// a fallen boss, and bands made from templates written as a mod writes them.
#include <gtest/gtest.h>

#include <string>

#include "world/armies/mercband.h"
#include "world/tables/merctempl.h"
#include "world/armies/moveflags.h"
#include "world/provinces/terrain.h"
#include "world/units/unitpred.h"
#include "host/mercs/mercs.h"
#include "mods/core/modtext.h"
#include "mods/parsers/parsers.h"
#include "runtime/rng.h"
#include "tests/host/scenario.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"

using namespace scen;

namespace {

// Runs the text through the mod loader and the mercenary parser, as a mod file would go. The
// templates it makes outlive the source released here, because they land in the shared template
// table. A caller therefore resets that table before and after use.
void modtext(const std::string &text)
{
    modsource src;
    modloadtext(text.data(), static_cast<int>(text.size()), "fixture.zqm", src);
    parsemodmercs(src);
    modrelease(src);
}

class Mercs : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildworld();
        remmsg(1, 1);
        // A boss of -1 marks a free band slot. Bands, bids and destinations are globals, so every
        // slot is emptied and each test starts from the one band it makes itself.
        for (int b = 0; b < MAXMERC; b++) merc[b].boss = -1;
        for (int n = 0; n < MAXNATIONS; n++)
            for (int b = 0; b < MAXMERC; b++) {
                mercbid(n, b) = 0;
                mercdest(n, b) = -1;
            }
    }
    // A band of three men with the employer and price, its contract ending.
    int band(int employer, int price)
    {
        // A negative employer stands for an idle band, whose men belong to MERCNATION instead of a
        // hiring nation.
        setunit(60, 20, 10, 1, employer >= 0 ? employer : MERCNATION);
        setcom(20, 60, "Fixture Captain");
        unit[60].homelnr = MERCMARK;
        // The men follow the boss only through this key: his first squad and the squad field of
        // units 61 to 63 must hold the same 7000.
        com[20].squad[0] = 7000;
        for (int u = 61; u < 64; u++) {
            setunit(u, 30, 5, 1, employer >= 0 ? employer : MERCNATION);
            unit[u].squad = 7000;
            unit[u].cnr = -1;
            unit[u].homelnr = MERCMARK;
        }
        mercrec &m = merc[0];
        std::snprintf(m.bandname, sizeof m.bandname, "Fixture Blades");
        m.boss = 20;
        for (short &v : m.mval) v = 0;
        mercemployerf(0) = int16_t(employer);
        mercprice_f(0) = int16_t(price);
        // With one month left, the next hostm call ends the contract and settles the bids.
        mercmonths(0) = 1;
        mercminmen(0) = 1;
        mercunittype(0) = 0;
        return 0;
    }
};

TEST_F(Mercs, TheEmployerBiddingThePriceBeatsTwiceThePriceLessOne)
{
    band(HUMAN, 100);
    land[2].owner = OPEN;
    mercbid(HUMAN, 0) = 100;
    mercbid(OPEN, 0) = 199;
    mercdest(OPEN, 0) = 2;
    // The bid was written straight into the table without taking gold from the treasury, so its
    // return shows as a net gain of 199.
    const int opengold = kingdom[OPEN].gold;
    for (int seed = 1; seed < 6; seed++) {
        setgamernd(seed);
        hostm();
        if (mercemployerf(0) == HUMAN) break;
    }
    EXPECT_EQ(mercemployerf(0), HUMAN);
    EXPECT_EQ(mercmonths(0), MERCTERM);
    EXPECT_EQ(kingdom[OPEN].gold, opengold + 199);  // the loser's bid comes back
}

TEST_F(Mercs, PercentOfThePriceScalesTheBid)
{
    band(-1, 100);
    // mval[0] names a nation and mval[1] the percent of the price it pays, so a price of 100 at 75
    // percent costs OPEN 75.
    merc[0].mval[0] = int16_t(OPEN);
    merc[0].mval[1] = 75;
    EXPECT_EQ(mercpercent(OPEN, 0), 75);
    EXPECT_EQ(mercprice(OPEN, 0), 75);
    // HUMAN has no percent of its own in the band, so it gets 100 plus its nation attribute, but
    // at least 10: an attribute of -95 would give 5 and be raised to 10.
    EXPECT_EQ(mercpercent(HUMAN, 0), 100 + nationdefattr(HUMAN, static_cast<nkey>(271)) < 10
                                         ? 10
                                         : 100 + nationdefattr(HUMAN, static_cast<nkey>(271)));
    land[2].owner = OPEN;
    mercbid(OPEN, 0) = 75;
    mercdest(OPEN, 0) = 2;
    setgamernd(3);
    hostm();
    EXPECT_EQ(mercemployerf(0), OPEN);  // 75 at 75 percent weighs as 100
    EXPECT_EQ(unit[60].lnr, 2);
    EXPECT_EQ(unit[61].owner, OPEN);
    EXPECT_NE(messagesfor(OPEN).find("have been bought and will fight for our cause"),
              std::string::npos);
}

TEST_F(Mercs, WithoutBidsTheBandGoesIdleATenthCheaper)
{
    band(HUMAN, 100);
    hostm();
    EXPECT_EQ(mercemployerf(0), -1);
    EXPECT_EQ(mercprice_f(0), 90);
    // An idle band leaves the map of the nations: the boss changes to MERCNATION and waits in
    // MERCPROVINCE, while the former employer gets the message.
    EXPECT_EQ(unit[60].owner, MERCNATION);
    EXPECT_EQ(unit[60].lnr, MERCPROVINCE);
    EXPECT_NE(messagesfor(HUMAN).find("are seeking employment in other nations"),
              std::string::npos);
}

TEST_F(Mercs, AFallenBossEndsTheBandAndRefundsTheBidders)
{
    band(-1, 100);
    mercbid(OPEN, 0) = 40;
    mercbid(COMP, 0) = 60;
    const int og = kingdom[OPEN].gold, cg = kingdom[COMP].gold;
    // Zero hit points are enough to count as fallen. Both bids come back in full although neither
    // reaches the price of 100, and the men of the squad die with their boss.
    unit[60].hp = 0;
    EXPECT_EQ(mercbossdeath(), 1);
    EXPECT_EQ(merc[0].boss, -1);
    EXPECT_EQ(kingdom[OPEN].gold, og + 40);
    EXPECT_EQ(kingdom[COMP].gold, cg + 60);
    for (int u = 61; u < 64; u++) EXPECT_LE(unit[u].hp, 0) << u;
}

TEST_F(Mercs, ABandFromAModsTemplateIsMadeOnce)
{
    resetmerctempls();
    // The monster names are taken from the table, so the parser can look them up whatever types 20
    // and 30 are called.
    modtext(std::string("#newmerc\n#name \"Ashen Lances\"\n#bossname \"Marrow Kell\"\n#com \"") +
            monster[20].name + "\"\n#unit \"" + monster[30].name +
            "\"\n#nrunits 4\n#minpay 70\n#level 1\n#eramask 1\n#end\n");
    ASSERT_EQ(countmerctempls(), 1);
    // A template that was picked is not offered again, so the marks are cleared first; the second
    // pick below then finds nothing and returns -1.
    std::fill(std::begin(merctaken), std::end(merctaken), 0);
    const int b = pickmerctempl(1, 1);
    ASSERT_GE(b, 0);
    EXPECT_STREQ(merc[b].bandname, "Ashen Lances");
    EXPECT_STREQ(com[merc[b].boss].name, "Marrow Kell");
    EXPECT_EQ(mercprice_f(b), 70);
    EXPECT_EQ(mercmen(b), 4);
    EXPECT_EQ(unit[com[merc[b].boss].unr].lnr, MERCPROVINCE);
    EXPECT_EQ(pickmerctempl(1, 1), -1);  // used once
    resetmerctempls();
}

}  // namespace

namespace {

TEST_F(Mercs, ABandGoesOnlyWhereItsBossCanLive)
{
    band(HUMAN, 100);
    EXPECT_EQ(mercok(0, -1), 1);
    const int land1 = mercok(0, 1);
    // The expected answer is worked out from the movement rules, so the test does not depend on
    // how monster type 20 moves.
    EXPECT_EQ(land1, landmove(20, 0) == 1 && canliveonland(60) ? 1 : 0);
    landmap[4].terrain |= uint64_t{1} << tb_sea;
    const int sea = mercok(0, 4);
    EXPECT_EQ(sea, swimkind(60) == 2 && watermove(20, 0) == 1 ? 1 : 0);
    landmap[4].terrain &= ~(uint64_t{1} << tb_sea);
    // Asking about a band with a dead boss also dissolves it: mercok answers 0 and frees the slot.
    unit[60].hp = 0;
    EXPECT_EQ(mercok(0, 1), 0);
    EXPECT_EQ(merc[0].boss, -1);
}

}  // namespace
