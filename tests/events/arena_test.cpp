/*
 * Drives the monthly arena through resolvearena and qualifychampions on a small fixture world,
 * then reads the outcome from kingdoms, units, orders and message texts. Each test places
 * commanders with the deathmatch order, or none, and a single entrant is enough to win. The purse
 * comes from the globals arenagold and arenagems, which are set again before every test. Tests
 * that depend on the item won first cut the item table down to one prize.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "events/arena/arena.h"
#include "mods/genconst.h"
#include "tests/events/evfix.h"
#include "world/armies/hostorder.h"
#include "world/tables/item.h"

using namespace evfix;

namespace {

int PRIZE = 0;  // a misc item row of the built-in data, made the only prize

struct Arena : ::testing::Test {
    void SetUp() override
    {
        build();
        arenagold = 500;
        arenagems = 25;
    }
    // Unit and commander share the number c, and the numbered name lets a message be matched to
    // its winner.
    int champion(int c, int owner, int lnr)
    {
        unitat(c, MON, lnr, owner);
        comat(c, c, "Champion");
        std::snprintf(com[c].name, sizeof com[c].name, "Champion %d", c);
        com[c].hostorder = ho_deathmatch;
        return c;
    }
    // Only the fixture prize is an arena prize.
    void oneprize()
    {
        for (int i = 1; i < MAXITEMS; i++)
            for (auto &a : item[i].attr)
                if (a.key == 259) a.key = 0, a.value = 0;
        // Stops at the first misc item or at the end row; the assertion below tells the two apart.
        for (PRIZE = 1; !isitemend(PRIZE) && item[PRIZE].type != it_misc; PRIZE++) {}
        ASSERT_FALSE(isitemend(PRIZE));
        std::snprintf(item[PRIZE].name, sizeof item[PRIZE].name, "Fixture Laurel");
        for (auto &a : item[PRIZE].attr) a.key = 0, a.value = 0;
        item[PRIZE].attr[0] = {259, 1};
    }
};

TEST_F(Arena, OneChampionWinsWithoutAFight)
{
    oneprize();
    champion(0, A, 1);
    resolvearena(1);
    // The fixture's 100 gold plus the purse of 500.
    EXPECT_EQ(kingdom[A].gold, 600);
    EXPECT_EQ(kingdom[A].gems[0], 25);
    EXPECT_EQ(unit[0].xp, 100);
    EXPECT_EQ(arenafights, 1);
    EXPECT_EQ(com[0].hostorder, 0);
    const std::string m = messages(B);
    EXPECT_NE(m.find("Congratulations to Champion 0 who won the arena death match in the name of"), std::string::npos)
        << m;
    EXPECT_NE(m.find("The Fixture Laurel, 500 gold and 25 sparkling fire gems were awarded as a prize."),
              std::string::npos)
        << m;
}

TEST_F(Arena, NoChampionDisappointsAndCostsDominion)
{
    // Each province loses one point: 1 falls to 0 and clears the owner to -1, while 4 falls to 3
    // and keeps it.
    land[2].domnation = A;
    land[2].domstr = 1;
    land[3].domnation = B;
    land[3].domstr = 4;
    resolvearena(1);
    EXPECT_EQ(arenafights, 0);
    EXPECT_EQ(kingdom[A].gold, 100);
    EXPECT_EQ(land[2].domstr, 0);
    EXPECT_EQ(land[2].domnation, -1);
    EXPECT_EQ(land[3].domstr, 3);
    EXPECT_NE(messages(A).find("To everyone's disappointment there were no contestants"), std::string::npos);
}

TEST_F(Arena, TheSecondChampionOfANationIsDisqualified)
{
    champion(0, A, 1);
    champion(1, A, 1);
    EXPECT_EQ(qualifychampions(), 1);
    EXPECT_EQ(com[0].hostorder, ho_deathmatch);
    EXPECT_EQ(com[1].hostorder, 0);
    // An arena-prize holder comes first even with a higher number.
    champion(2, B, 3);
    champion(3, B, 3);
    // The unit carries key 259 itself, the key that marks prize items, and so outranks commander
    // 2.
    unit[3].effkey[0] = 259;
    unit[3].effval[0] = 1;
    EXPECT_EQ(qualifychampions(), 2);
    EXPECT_EQ(com[2].hostorder, 0);
    EXPECT_EQ(com[3].hostorder, ho_deathmatch);
}

TEST_F(Arena, AChampionWhoOwnsEveryPrizeGetsNoItem)
{
    oneprize();
    champion(0, A, 1);
    // The only prize is already worn, so none is left to give and the message says "No Item".
    com[0].itemslot[17] = PRIZE;
    resolvearena(2);
    EXPECT_EQ(com[0].itemslot[17], PRIZE);
    const std::string m = messages(A);
    EXPECT_NE(m.find("The No Item, 500 gold"), std::string::npos) << m;
}

TEST_F(Arena, ThePrizeDrawsStayInTheSequence)
{
    oneprize();
    champion(0, A, 1);
    com[0].itemslot[17] = PRIZE;  // the prize draws among one item draw nothing
    const gamerndstate s = gamernd;
    const int n = DRAWS(resolvearena(1));
    // Rewinding the generator makes the replay below start from the same state as resolvearena
    // did, so the two counts can be compared.
    gamernd = s;
    const int shown = DRAWS((drn(250), drn(13)));
    EXPECT_EQ(n, shown);
    EXPECT_GE(n, 2);
}

TEST_F(Arena, WithoutGoldOrGemsTheMessageNamesOnlyTheItem)
{
    oneprize();
    champion(0, A, 1);
    com[0].itemslot[17] = PRIZE;
    // With both amounts at zero the item stands alone and the verb turns singular.
    arenagold = 0;
    arenagems = 0;
    resolvearena(1);
    EXPECT_NE(messages(A).find("The No Item was awarded as a prize."), std::string::npos);
}

}  // namespace
