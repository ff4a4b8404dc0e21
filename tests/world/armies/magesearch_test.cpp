// Whether a mage can still find sites by searching, and the nation's best
// mage in a path.
#include "tests/world/fixture_nation.h"
#include "world/armies/magesearch.h"
#include "world/units/unitcount.h"

using namespace nfx;

namespace {

// Checks cansearch, which says whether a commander can still find sites in a province, and
// bestmage, which picks a nation's strongest mage in a path. Both answer from global world tables,
// so SetUp clears old commanders, capitals from nation 5 up and the test province's search record.
// The tests then place mages with mkmage and change single table entries between calls to show
// which entry decides the answer.
constexpr int EARTH = 3;

class MageSearch : public NationFixture {
protected:
    void SetUp() override
    {
        NationFixture::SetUp();
        // Must run before highestcom is reset, because highestcom bounds the loop; the other way
        // round no old commander would be cleared.
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) clearcom(c);
        highestcom = -1;
        for (int n = 5; n < MAXNATIONS; n++) kingdom[n].capital = -1;
        std::memset(land[prov_plain].searched, 0, sizeof land[prov_plain].searched);
    }
};

TEST_F(MageSearch, SearchingFindsSitesOnlyUpToLevelFour)
{
    struct row {
        const char *name;
        int earth;     // the mage's Earth level
        int searched;  // Earth level his nation searched the province to
        int want;
    };
    const row rows[] = {
        {"level 6 mage, province searched to 4: the cap is 4", 6, 4, 0},
        {"level 6 mage, province searched to 3", 6, 3, 1},
        {"level 2 mage, province searched to 2", 2, 2, 0},
        {"level 2 mage, province searched to 1", 2, 1, 1},
        {"no Earth at all", 0, 0, 0},
    };
    for (const row &r : rows) {
        // The level counts up to 4 at most and must exceed the searched level: 6 against 3
        // compares 4 with 3 and gives 1, while 6 against 4 gives 0.
        const int m = mkmage(0, mon_mage, {0, 0, 0, r.earth});
        land[prov_plain].searched[nat_a][EARTH] = uint8_t(r.searched);
        EXPECT_EQ(cansearch(m, prov_plain), r.want) << r.name;
    }
    // Another nation's search says nothing of this one's.
    const int m = mkmage(0, mon_mage, {0, 0, 0, 6});
    land[prov_plain].searched[nat_a][EARTH] = 4;
    land[prov_plain].searched[nat_b][EARTH] = 0;
    EXPECT_EQ(cansearch(m, prov_plain), 0);
}

TEST_F(MageSearch, HomeProvincesAreNeverWorthSearching)
{
    const int m = mkmage(0, mon_mage, {0, 0, 0, 3});
    // Proves the province is worth searching first, so the zeros below can only come from the
    // capitals.
    ASSERT_EQ(cansearch(m, prov_plain), 1);
    kingdom[nat_b].capital = prov_plain;  // some nation's home, not even his own
    EXPECT_EQ(cansearch(m, prov_plain), 0);
    kingdom[nat_b].capital = -1;
    kingdom[nat_a].capital = prov_plain;
    EXPECT_EQ(cansearch(m, prov_plain), 0);
}

TEST_F(MageSearch, BadArgumentsFindNothing)
{
    const int m = mkmage(0, mon_mage, {0, 0, 0, 3});
    EXPECT_EQ(cansearch(-1, prov_plain), 0);
    EXPECT_EQ(cansearch(m, 0), 0);
    EXPECT_EQ(cansearch(m, -5), 0);
    unit[com[m].unr].owner = -1;
    EXPECT_EQ(cansearch(m, prov_plain), 0) << "a commander without a nation";
    EXPECT_EXIT(cansearch(MAXCOMS, prov_plain), testing::ExitedWithCode(1), "cansearch: bad cnr");
}

TEST_F(MageSearch, BestMageKeepsTheLowerNumberOnTies)
{
    mkmage(0, mon_mage, {2});
    mkmage(1, mon_mage, {3});
    mkmage(2, mon_mage, {3});
    // The strongest mage stands elsewhere, so the province argument decides between him and the
    // tied pair; -1 takes in both provinces.
    mkmage(3, mon_mage, {4}, prov_other);
    EXPECT_EQ(bestmage(nat_a, -1, 0), 3);
    EXPECT_EQ(bestmage(nat_a, prov_plain, 0), 1) << "equal levels: the lower number";
    EXPECT_EQ(bestmage(nat_a, prov_other, 0), 3);
    EXPECT_EQ(bestmage(nat_b, -1, 0), -1) << "another nation has no mages";
    EXPECT_EQ(bestmage(nat_a, -1, 1), -1) << "a level of 0 never wins";
    unit[com[3].unr].hp = 0;
    EXPECT_EQ(bestmage(nat_a, -1, 0), 1) << "the dead are not counted";
}

}  // namespace
