// The Wild Hunt on the game's own creatures: the Lord of the Hunt rides out
// with his hounds against a holy man in a forest outside his master's
// lands. When the Lord wins and stands, the hunt goes on the next month.
#include <cstring>

#include "host/phases/phases.h"
#include "magic/items/ench.h"
#include "tests/host/consistent.h"
#include "tests/host/world/worldfix.h"
#include "world/game/settings.h"
#include "world/provinces/terrain.h"
#include "world/tables/spell.h"

using namespace wfix;

namespace {

constexpr int HUNT = 75;           // the Wild Hunt
constexpr int HUNTSPELL = 423;     // the ritual that calls it
constexpr int LORD = 780, HOUND = 1768, WOLF = 284;

class WildHunt : public World {
protected:
    int e = -1;
    int prey = -1;
    void SetUp() override
    {
        World::SetUp();
        settings.nothread = 1;
        ASSERT_STREQ(monster[LORD].name, "Lord of the Hunt");
        ASSERT_GT(monster[HOUND].hp, 0);
        ASSERT_GT(monster[WOLF].hp, 0);
        // RIVAL's caster stays at home; NAT's lone priest walks a forest.
        comat(0, 0, 20, FAR, RIVAL, "Huntcaller Oske");
        prey = comat(1, 1, 20, FIELD, NAT, "Brother Ammet");
        com[prey].path[9] = 1;
        landmap[FIELD].terrain |= tmask(tb_forest);
        consistent::makeconsistent(20, FAR);
        e = newench(HUNT, -1, com[0].unr, 1000);
        ASSERT_GE(e, 0);
        ench[e].enchval = HUNTSPELL;
        ench[e].known = 3;
    }
    void TearDown() override
    {
        settings.nothread = 0;
        World::TearDown();
    }
    // The Lord of the Hunt still in the world, or -1.
    static int lord()
    {
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            if (unit[u].mnr == LORD && unit[u].hp > 0) return u;
        return -1;
    }
};

TEST_F(WildHunt, TheLordWhoWinsKeepsTheHuntGoing)
{
    host_ench();
    // A slain commander loses his unit: the number is -1 then, no row.
    const int pu = com[prey].unr;
    EXPECT_TRUE(pu < 0 || unit[pu].hp <= 0) << "the priest was run down";
    EXPECT_EQ(ench[e].enchnr, HUNT) << "the Lord stands, the hunt goes on";
    EXPECT_EQ(ench[e].castnation, RIVAL);
    EXPECT_EQ(lord(), -1) << "the hunters leave the world when the hunt is over";
    EXPECT_EQ(unit[com[0].unr].lnr, FAR);
}

}  // namespace
