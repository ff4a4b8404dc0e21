// Commanders' works of the month: scale-changing powers, the Enter Site
// order on an empty slot and the far throne kill.
#include "host/world/works.h"

#include "magic/items/unitfx.h"
#include "tests/host/world/monthfix.h"
#include "world/armies/hostorder.h"

using namespace mfix;

namespace {

class Works : public Month {};

TEST_F(Works, ScalePowersStopAtTheEnds)
{
    const struct {
        int v, dir, chance;
    } rows[] = {{5, 1, 0}, {-5, -1, 0}, {2, 1, 50}, {3, 1, 25}, {4, 1, 12}, {-3, -1, 25}, {-4, -1, 12},
                {-2, -1, 50}, {-5, 1, 50}, {5, -1, 50}};
    for (const auto &r : rows) {
        for (int seed = 1; seed <= 30; seed++) {
            land[3].scale[1] = int8_t(r.v);
            setgamernd(seed);
            const bool moves = r.chance > 0 && rndnpeek(100) < r.chance;
            EXPECT_EQ(changescale(3, 1, r.dir), moves ? 1 : 0) << r.v << " " << r.dir;
            EXPECT_EQ(land[3].scale[1], moves ? r.v + r.dir : r.v) << r.v << " " << r.dir;
        }
    }
}

TEST_F(Works, AnEmptySiteEnteredFirstCostsTheNationItsLaterWorks)
{
    mkcom(0, 0, MAN, 2, NAT, ho_entersite);
    com[0].orderarg[0] = 0;  // slot 0 of Vale 2 is empty
    const int later = mkcom(1, 1, MAN, 3, NAT, ho_unify);
    const int ally = mkcom(2, 2, MAN, 4, ALLY, ho_unify);
    earlycomstuff();
    comstuff();
    EXPECT_EQ(com[later].hostorder, ho_unify);
    EXPECT_EQ(com[ally].hostorder, 0);
    // Once the enterer stands down, the later commander works.
    com[0].hostorder = 0;
    comstuff();
    EXPECT_EQ(com[later].hostorder, 0);
}

TEST_F(Works, AFarThroneKillReachingExactlyAHundredDestroysTheThrone)
{
    constexpr int THRONE = 61;
    clearsite(THRONE);
    setsitename(THRONE, "Fixture Seat");
    site[THRONE].level = 11;
    land[4].sites[0] = THRONE;
    land[4].lbyte1 = 1;
    land[4].owner = land[4].fortowner = RIVAL;
    land[4].landattrkey[0] = 2;
    land[4].landattrval[0] = 60;
    setmonattr(BEAST, static_cast<ukey>(629), 40);
    mkcom(0, 0, BEAST, 4, NAT);
    comstuff();
    EXPECT_EQ(land[4].lbyte1 & 7, 0);
    EXPECT_EQ(land[4].sites[0], 0);
    EXPECT_EQ(land[4].landattrval[0], 0);
    EXPECT_NE(msgs(RIVAL).find("Fixture Seat has been destroyed by"), std::string::npos) << msgs(RIVAL);
}

TEST_F(Works, BelowAHundredTheThroneOnlyStartsToDissolve)
{
    constexpr int THRONE = 61;
    clearsite(THRONE);
    setsitename(THRONE, "Fixture Seat");
    site[THRONE].level = 11;
    land[4].sites[0] = THRONE;
    land[4].lbyte1 = 1;
    land[4].owner = land[4].fortowner = RIVAL;
    setmonattr(BEAST, static_cast<ukey>(629), 40);
    mkcom(0, 0, BEAST, 4, NAT);
    comstuff();
    EXPECT_EQ(land[4].lbyte1 & 7, 1);
    EXPECT_EQ(land[4].sites[0], THRONE);
    EXPECT_NE(msgs(RIVAL).find("Fixture Seat is starting to dissolve from the presence of"), std::string::npos)
        << msgs(RIVAL);
}

}  // namespace
