// The order menus' rule helpers: who may train a monster in a temple, when
// Construct Building has something to offer, leaving the immobile behind,
// and counting those who enter a site.
#include <gtest/gtest.h>

#include <functional>

#include "screens/orders/ordermenu.h"
#include "tests/orders/ofx.h"
#include "world/armies/hostorder.h"
#include "world/provinces/sites.h"

using namespace ofx;

namespace orderpartstest {

// Calls the rule helpers directly, with no screen open, on a small world whose tables the tests
// fill by hand. A commander made as number n has its unit at 100 + n, which is how a case can
// alter commander 1 through unit 101. The fixture guards one shared site row around each test, and
// within a test later checks often build on the state left by earlier ones.
constexpr int trainer = 564, trainterrain = 682;
constexpr int plains = 0;

class OrderParts : public OrderWorld {
protected:
    // Site row 5 as it stood before the test. One training case overwrites that row in a shared
    // table, so it has to be put back for the tests that follow.
    siterec keptsite{};
    void SetUp() override
    {
        OrderWorld::SetUp();
        keptsite = site[5];
    }
    void TearDown() override
    {
        site[5] = keptsite;
        fxcommon::clearfixturerows(MAXUNITS, MAXCOMS);
        OrderWorld::TearDown();
        // The nations the small world put in play leave with it.
        clearworld(1);
    }
    // The two attributes go on the monster type, not on the commander, so the commander becomes a
    // trainer only when its unit's type is switched to mon_soldier at the end.
    static void mktrainer(int cnr, int terrain)
    {
        mkmage(cnr, home);
        addmonattr(mon_soldier, static_cast<ukey>(trainer), 1);
        addmonattr(mon_soldier, static_cast<ukey>(trainterrain), terrain);
        unit[100 + cnr].mnr = mon_soldier;
    }
};

TEST_F(OrderParts, TrainingAMonsterInTheTemple)
{
    mkmon(mon_soldier);
    struct traincase {
        const char *what;
        int terrain;  // the trainer's terrain mask
        std::function<void()> make;
        // 1 allows the order. Each refusal has its own negative code, so a case also proves which
        // rule refused.
        int answer;
    } cases[] = {
        {"a forest trainer in the forest", 1 << 5, [] { landmap[home].terrain |= 1u << 5; }, 1},
        {"a forest trainer on the plain", 1 << 5, [] {}, -4},
        {"another already trains here", 1 << 5,
         [] {
             landmap[home].terrain |= 1u << 5;
             mkmage(3, home);
             com[3].hostorder = ho_trainmonster;
         },
         -3},
        {"a site of the right kind stands in for terrain 32", 32,
         [] {
             // The forest bit is not set here, so only the site can satisfy the mask: 32 is 1 <<
             // 5, the same mask that gets -4 on the plain.
             clearsite(5);
             setsiteattr(5, static_cast<nkey>(43), 1, 1);
             land[home].sites[0] = 5;
         },
         1},
        {"no trainer", 0, [] { unit[101].mnr = mon_mage; }, -2},
    };
    for (const traincase &k : cases) {
        SCOPED_TRACE(k.what);
        // This is the base setup, because the fixture's own would save site 5 again after a case
        // had changed it. The second case expects -4 and so needs the forest bit set by the first
        // to be gone.
        OrderWorld::SetUp();
        mkmon(mon_soldier);
        mktrainer(1, k.terrain);
        // Runs after mktrainer because a case may undo part of it: "no trainer" turns unit 101
        // back into a mage.
        k.make();
        EXPECT_EQ(cantrainmonster(1, home), k.answer);
    }
    EXPECT_EQ(cantrainmonster(-1, home), -1);
    EXPECT_EQ(cantrainmonster(1, -1), -1);
    (void)plains;
}

TEST_F(OrderParts, ConstructBuildingHasSomethingToOffer)
{
    land[home].lab = land[home].temple = 1;
    fort[fort_tower].upgrade = 0;
    EXPECT_EQ(canconstruct(nat_a, home, mage), 0) << "everything built, no upgrade";
    land[home].temple = 0;
    EXPECT_EQ(canconstruct(nat_a, home, mage), 1) << "no temple";
    land[home].temple = 1;
    land[home].fortbuild = 2;
    EXPECT_EQ(canconstruct(nat_a, home, mage), 1) << "a fort under way";
    // Left at 2, the fort under way would still answer 1 at home and hide the result of the
    // upgrade checks below.
    land[home].fortbuild = 0;
    land[field].lab = land[field].temple = 1;
    EXPECT_EQ(canconstruct(nat_a, field, mage), 1) << "no fort";
    // The upgrade is a row number in the fort table, so row 2 is the one whose flags decide.
    fort[fort_tower].upgrade = 2;
    fort[2].fortflags = 1u << 6;
    EXPECT_EQ(canconstruct(nat_a, home, mage), 1) << "an upgrade the nation may build";
    fort[2].fortflags = 0;
    gameinfo.era = 1;
    EXPECT_EQ(canconstruct(nat_a, home, mage), 0) << "an upgrade past the nation's level";
    EXPECT_EQ(canconstruct(-1, home, mage), 0);
    EXPECT_EQ(canconstruct(nat_a, -1, mage), 0);
    fort[2] = fortrec{};
}

TEST_F(OrderParts, TheImmobileStayBehind)
{
    mkmon(mon_soldier);
    monster[mon_soldier].mapmove = 0;
    // The commander's squad slot and the units' squad field share the number 4001; a unit left
    // behind gets -1 instead.
    com[mage].squad[0] = 4001;
    fxcommon::baseunit(200, mon_soldier, 10, home, nat_a);
    fxcommon::unlinkunit(unit[200]);
    unit[200].squad = 4001;
    fxcommon::baseunit(201, mon_mage, 10, home, nat_a);
    fxcommon::unlinkunit(unit[201]);
    unit[201].squad = 4001;
    removeimmobile(mage);
    EXPECT_EQ(unit[200].squad, -1);
    EXPECT_EQ(unit[201].squad, 4001);
    removeimmobile(-1);
}

TEST_F(OrderParts, SiteEntrantsAreCountedBySlot)
{
    for (int c = 1; c <= 3; c++) {
        mkmage(c, home);
        com[c].hostorder = ho_entersite;
        com[c].orderarg[0] = c == 3 ? 2 : 1;
    }
    // Same slot number in another province: if provinces were mixed, slot 1 at home would count 3
    // instead of 2.
    mkmage(4, field);
    com[4].hostorder = ho_entersite;
    com[4].orderarg[0] = 1;
    EXPECT_EQ(countsiteentrants(home, 1), 2);
    EXPECT_EQ(countsiteentrants(home, 2), 1);
    EXPECT_EQ(countsiteentrants(home, 0), 0);
    EXPECT_EQ(countsiteentrants(field, 1), 1);
}

}  // namespace orderpartstest
