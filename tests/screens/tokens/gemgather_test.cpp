// Gathering the gems a province's commanders carry into one of them: the
// lightly loaded hand theirs over first, hired mercenaries and other
// nations keep theirs, and nobody ends carrying more than 40 gems in all.
#include <gtest/gtest.h>

#include "screens/tokens/gemgather.h"
#include "tests/orders/ofx.h"

using namespace ofx;

namespace gemgathertest {

// Checks how many gems move to commander 0, in what order the others give, and who is passed over.
// The fixture puts five mages, commanders 0 to 4, in one province, and commander c leads unit 100
// + c, so tests change a unit to make its commander ineligible. The gathering call returns the
// number moved and edits the gem counts in place.
constexpr int blood = 8;

class GatherGems : public OrderWorld {
protected:
    void SetUp() override
    {
        OrderWorld::SetUp();
        for (int c = 0; c <= 4; c++) mkmage(c, home);
    }
    void TearDown() override
    {
        fxcommon::clearfixturerows(MAXUNITS, MAXCOMS);
        OrderWorld::TearDown();
        // The nations the small world put in play leave with it.
        clearworld(1);
    }
    static void carry(int cnr, int path, int n) { com[cnr].gems[path] = static_cast<uint8_t>(n); }
};

TEST_F(GatherGems, TheFewGiveFirstUntilTheGathererIsFull)
{
    carry(1, blood, 30);
    carry(2, blood, 5);
    carry(3, blood, 12);
    carry(0, blood, 0);
    // The room is 40. Commander 2 gives 5 and commander 3 gives 12, which leaves 23 to take from
    // the 30 of commander 1, who keeps 7.
    EXPECT_EQ(gathergems(0, blood), 40);
    EXPECT_EQ(com[0].gems[blood], 40);
    EXPECT_EQ(com[2].gems[blood], 0) << "five carried: emptied first";
    EXPECT_EQ(com[3].gems[blood], 0) << "twelve carried: emptied next";
    EXPECT_EQ(com[1].gems[blood], 7) << "the heavily loaded gives only the room left";
}

TEST_F(GatherGems, TheRoomIsWhatAllPathsLeave)
{
    struct roomcase {
        const char *what;
        int ownblood, ownfire;
        int moved;
    } cases[] = {
        {"40 carried moves nothing", 40, 0, 0},
        {"38 carried takes 2", 38, 0, 2},
        {"gems of another path fill the same room", 10, 30, 0},
        {"an empty gatherer takes what is there", 0, 0, 20},
    };
    for (const roomcase &k : cases) {
        SCOPED_TRACE(k.what);
        // All three counts are set anew for each case, because the call before changed them in
        // place.
        carry(0, blood, k.ownblood);
        carry(0, 0, k.ownfire);
        carry(1, blood, 20);
        EXPECT_EQ(gathergems(0, blood), k.moved);
        EXPECT_EQ(com[1].gems[blood], 20 - k.moved);
        int total = 0;
        // Adds up all nine paths, 0 to 8, since the limit of 40 is on the total: 10 of blood and
        // 30 of fire leave no room.
        for (int p = 0; p < 9; p++) total += com[0].gems[p];
        EXPECT_LE(total, 40);
    }
}

TEST_F(GatherGems, MercenariesStrangersAndTheAbsentKeepTheirs)
{
    carry(1, blood, 5);
    // Commanders 1 to 3 each fail one condition: hired, owned by another nation, standing in
    // another province. Only commander 4 may give, so 5 gems move out of 20.
    unit[101].homelnr = -2;  // hired
    carry(2, blood, 5);
    unit[102].owner = nat_b;
    carry(3, blood, 5);
    unit[103].lnr = field;
    carry(4, blood, 5);
    EXPECT_EQ(gathergems(0, blood), 5);
    EXPECT_EQ(com[4].gems[blood], 0);
    for (int c : {1, 2, 3}) EXPECT_EQ(com[c].gems[blood], 5) << c;
}

TEST_F(GatherGems, NobodyToGatherFor)
{
    carry(1, blood, 5);
    // No gatherer, a path below 0, a path past the last one, 8, and a gatherer without a unit each
    // return 0 and leave commander 1's gems alone.
    EXPECT_EQ(gathergems(-1, blood), 0);
    EXPECT_EQ(gathergems(0, -1), 0);
    EXPECT_EQ(gathergems(0, 9), 0);
    com[0].unr = -1;
    EXPECT_EQ(gathergems(0, blood), 0);
    EXPECT_EQ(com[1].gems[blood], 5);
}

}  // namespace gemgathertest
