/*
 * Checks that a border flag is set or cleared on both sides of a border or on neither. The fixture
 * writes a small map into the shared landmap table, the tests change flags through setborderflag
 * and clearborderflag and read nbrflag back from both provinces, and TearDown restores the table.
 */
#include <gtest/gtest.h>

#include "runtime/exit.h"
#include "world/provinces/border.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"

namespace {

// Provinces 1, 2 and 3: 1 and 2 border each other, 3 lists 1 but 1 does
// not list 3 (a one-sided link a map may hold). The geography is put back
// afterwards.
class Borders : public testing::Test {
protected:
    landmaprec saved[4];
    void SetUp() override
    {
        for (int i = 0; i < 4; i++) {
            saved[i] = landmap[i];
            for (int k = 0; k < MAXNBR; k++) landmap[i].nbr[k] = landmap[i].nbrflag[k] = 0;
        }
        // A neighbour list ends at its first 0, so 1 borders only 2. In the list of 2, province 1
        // sits in slot 1, so the two sides of one border use different slots.
        landmap[1].nbr[0] = 2;
        landmap[2].nbr[0] = 3;
        landmap[2].nbr[1] = 1;
        landmap[3].nbr[0] = 1;
        // Past the end of 1's list: never a link.
        landmap[1].nbr[2] = 3;
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; i++) landmap[i] = saved[i];
    }
};

}  // namespace

TEST_F(Borders, FlagsChangeOnBothSides)
{
    EXPECT_EQ(setborderflag(1, 2, bf_river), 1);
    EXPECT_EQ(setborderflag(2, 1, bf_pass), 1);
    EXPECT_EQ(landmap[1].nbrflag[0], bf_river | bf_pass);
    EXPECT_EQ(landmap[2].nbrflag[1], bf_river | bf_pass);
    EXPECT_EQ(landmap[2].nbrflag[0], 0);

    EXPECT_EQ(clearborderflag(1, 2, bf_river), 1);
    EXPECT_EQ(landmap[1].nbrflag[0], bf_pass);
    EXPECT_EQ(landmap[2].nbrflag[1], bf_pass);
}

TEST_F(Borders, MissingSideOrNoProvinceChangesNothing)
{
    struct row {
        int a, b;
    };
    const row rows[] = {{1, 3}, {3, 1}, {0, 1}, {-1, 2}, {2, -5}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.a * 10 + r.b);
        EXPECT_EQ(setborderflag(r.a, r.b, bf_impassable), 0);
    }
    // The pair 3 and 1 has one valid side, slot 0 of province 3. It must stay 0 too, so both sides
    // have to be found before either is written.
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < MAXNBR; k++) EXPECT_EQ(landmap[i].nbrflag[k], 0);
}

TEST_F(Borders, ProvincePastTheTableStops)
{
    nocrashbox = 1;
    EXPECT_EXIT(setborderflag(1, MAXLAND, bf_pass), testing::ExitedWithCode(1), "setborderflag: bad lnr");
    EXPECT_EXIT(clearborderflag(MAXLAND, 1, bf_pass), testing::ExitedWithCode(1), "clearborderflag: bad lnr");
}
