// The world's repairs after the month's battles: wars spread to disciples,
// squads and battle orders made legal, reserved waiting units, the ended
// enchantments, the arena's champions and the month's story flags.
#include "host/armies/battles.h"

#include <algorithm>
#include <vector>

#include "magic/items/ench.h"
#include "tests/host/armies/armiesfix.h"
#include "world/armies/batorder.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/provinces/eventorders.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"
#include "world/tables/item.h"
#include "world/tables/worldrecs.h"

using namespace armiesfix;

namespace {

constexpr uint64_t RESERVED = uint64_t{1} << 51;

class Aftermath : public Armies {};

TEST_F(Aftermath, AWarOfTheTeamLeaderReachesItsDisciple)
{
    ASSERT_EQ(kingdom[ALLY].nationnr, ATT);
    warmatrix[ATT][DEF] = 40;
    warmatrix[ALLY][DEF] = 0;
    aftermath();
    EXPECT_EQ(warmatrix[ALLY][DEF], 40);
}

TEST_F(Aftermath, TheStoryEndsWhereNoEventCodeCarriesItOn)
{
    provflags(2) = static_cast<int16_t>(lf_story | lf_trouble);
    eventorderflags(2) = 0x15;
    provflags(3) = lf_story;
    eventorderflags(3) = 0x3;
    provcode(3) = 77;
    aftermath();
    EXPECT_EQ(provflags(2), lf_trouble);
    EXPECT_EQ(eventorderflags(2), 0);
    EXPECT_EQ(provflags(3), lf_story);
    EXPECT_EQ(eventorderflags(3), 0x3);
}

TEST_F(Aftermath, AWaitingUnitStaysReservedOnlyWhileItsHomeRecruitsForItsOwner)
{
    struct row {
        int fortowner, queued;
        bool kept;
    };
    const row rows[] = {{DEF, 2, true}, {DEF, 0, false}, {ATT, 2, false}};
    for (const row &r : rows) {
        const int u = newunit(runfix::mon_soldier, DEF, 3, 0);
        unit[u].homelnr = 4;
        unit[u].flags2 |= RESERVED;
        land[4].fortowner = static_cast<int16_t>(r.fortowner);
        land[4].nunitq = static_cast<int16_t>(r.queued);
        aftermath();
        EXPECT_EQ((unit[u].flags2 & RESERVED) != 0, r.kept) << r.fortowner << " " << r.queued;
    }
}

TEST_F(Aftermath, ACommanderWhoCannotLeadFormationsLosesThemAndIllegalOrdersGo)
{
    const int c = army(DEF, 2, 5);
    ASSERT_EQ(cuaf(c), 0);
    com[c].squadflag[0] = 2;
    com[c].comorder = bo_holdattack;
    com[c].comtarget = bt_mages;
    aftermath();
    EXPECT_EQ(com[c].squadflag[0], 0);
    EXPECT_EQ(com[c].comorder, 0);
    EXPECT_EQ(com[c].comtarget, 0);
}

TEST_F(Aftermath, TheArenaCallsItsChampionsToTheDeathMatch)
{
    // A fixture charm that binds its bearer to the arena; the item table is
    // given back as it was for the tests that follow.
    struct keepitems {
        std::vector<itemrec> rows{item, item + MAXITEMS};
        ~keepitems() { std::copy(rows.begin(), rows.end(), item); }
    } const keep;
    resetitems();
    const int prize = 1;
    clearitem(prize);
    setitemname(prize, "Fixture Gladiator's Charm");
    setitemtype(prize, it_misc, 0);
    setitemattr(prize, static_cast<ukey>(459), 1);
    setitemend(2);
    const int champ = army(DEF, 2, 0), other = army(DEF, 3, 0);
    com[champ].itemslot[17] = static_cast<int16_t>(prize);
    com[champ].hostorder = com[other].hostorder = ho_defend;
    aftermath();  // no arena is open
    EXPECT_EQ(com[champ].hostorder, ho_defend);
    ASSERT_GE(newench(38, -1, -2, 5), 0);
    aftermath();
    EXPECT_EQ(com[champ].hostorder, ho_deathmatch);
    EXPECT_EQ(com[other].hostorder, ho_defend);
}

TEST_F(Aftermath, AnEnchantmentWhoseCasterDiedEnds)
{
    const int c = army(ATT, 2, 0);
    const int e = newench(60, 2, com[c].unr, 10);
    ASSERT_GE(e, 0);
    aftermath();
    EXPECT_EQ(ench[e].enchnr, 60);
    unit[com[c].unr].hp = 0;
    aftermath();
    EXPECT_EQ(ench[e].enchnr, 0);
}

// The month turned a second plane's provinces to caves and opened the
// first's: the aftermath tells each plane afresh whether it is a cave plane.
TEST_F(Aftermath, EveryPlaneLearnsAfreshWhetherItIsACavePlane)
{
    plane[0].last = GODLAND;
    highestplane = 1;
    plane[1].first = GODLAND + 1;
    plane[1].last = GODLAND + 3;
    highestland = GODLAND + 3;
    plane[0].pflags |= pf_caveplane;  // stale: its land lies open
    plane[1].pflags &= ~pf_caveplane;
    for (int l = GODLAND + 1; l <= GODLAND + 3; l++) {
        snprintf(land[l].name, sizeof land[l].name, "Deep %d", l);
        landmap[l].terrain = tmask(l == GODLAND + 3 ? tb_cavewall : tb_cave);
        land[l].population = 800;
    }
    aftermath();
    EXPECT_EQ(plane[0].pflags & pf_caveplane, 0);
    EXPECT_EQ(plane[1].pflags & pf_caveplane, pf_caveplane);
    // The cave wall is emptied as ever; the cave keeps its people.
    EXPECT_EQ(land[GODLAND + 3].population, 0);
    EXPECT_EQ(land[GODLAND + 1].population, 800);
    // One province opened to the sky: the plane is a cave plane no more.
    landmap[GODLAND + 2].terrain = 0;
    aftermath();
    EXPECT_EQ(plane[1].pflags & pf_caveplane, 0);
    highestplane = 0;
    plane[1] = planerec{};
}

}  // namespace
