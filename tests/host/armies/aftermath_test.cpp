// The world's repairs after the month's battles: wars spread to disciples,
// squads and battle orders made legal, reserved waiting units, the ended
// enchantments, the arena's champions and the month's story flags.
#include "host/armies/battles.h"

#include <algorithm>
#include <vector>

#include "magic/items/ench.h"
#include "units/unitfx.h"
#include "tests/host/armies/armiesfix.h"
#include "world/armies/batorder.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/provinces/eventorders.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/pdstart.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"
#include "world/tables/item.h"
#include "world/tables/worldrecs.h"
#include "world/units/squadlist.h"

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

TEST_F(Aftermath, TheNextMonthsDefenceIsSoldNoLowerThanItStarts)
{
    land[2].pd = 17;
    pdstart(2) = 4;
    land[3].pd = 0;
    pdstart(3) = 9;
    aftermath();
    EXPECT_EQ(pdstart(2), 17);
    EXPECT_EQ(pdstart(3), 0);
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

// Many armies whose battles mixed and thinned their squads: fixed-morale
// units beside ordinary ones, wild units with and without a leader who
// keeps them, a guard squad grown too large, a second guard squad, and
// squads left with only the dead.
struct squadsafter {
    int units, coms;
    std::vector<int> squads, hps;
    std::vector<int> slots, flags, orders;
};

squadsafter mixedsquadsafter(bool plain)
{
    for (int k = 0; k < 24; k++) {
        const int c = army(k % 2 ? ATT : DEF, 1 + k % ROW, 6 + k % 5);
        const int key = com[c].squad[0];
        int nth = 0;
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].squad != key) continue;
            nth++;
            if (k % 4 == 1 && nth <= 2 + k % 3) setunitfx(u, ukey::fixedmorale, 1);
            if (k % 4 == 2 && nth == 3) setunitfx(u, ukey::undisciplined, 1);
            if (k % 8 == 3) unit[u].hp = 0;
        }
        com[c].batorder[0] = k % 6 == 0 ? bo_guardcom : bo_fire;
        if (k % 6 == 0) {
            com[c].squad[1] = newsquadnr(unit[com[c].unr].owner);
            com[c].batorder[1] = bo_guardcom;
            newunits(runfix::mon_soldier, unit[com[c].unr].owner, 2, where(c), com[c].squad[1]);
        }
        com[c].squadflag[0] = 2;
    }
    setgamernd(99);
    squadlistsplain = plain ? 1 : 0;
    aftermath();
    squadlistsplain = 0;
    squadsafter a{highestunit, highestcom, {}, {}, {}, {}, {}};
    for (int u = 0; u <= highestunit; u++) {
        a.squads.push_back(unit[u].squad);
        a.hps.push_back(unit[u].hp);
    }
    for (int c = 0; c <= highestcom; c++)
        for (int s = 0; s < COMSQUADS; s++) {
            a.slots.push_back(com[c].squad[s]);
            a.flags.push_back(com[c].squadflag[s]);
            a.orders.push_back(com[c].batorder[s]);
        }
    return a;
}

// The checks read each squad from lists taken once for the whole check, and
// answer as the walks of the whole unit table do.
TEST_F(Aftermath, SquadChecksFromTheListsAnswerAsTheWalksOfTheTable)
{
    const int builds = squadlistbuilds();
    const squadsafter plain = mixedsquadsafter(true);
    EXPECT_EQ(squadlistbuilds(), builds) << "the plain road takes no lists";
    TearDown();
    SetUp();
    const squadsafter listed = mixedsquadsafter(false);
    EXPECT_GT(squadlistbuilds(), builds);
    EXPECT_EQ(listed.units, plain.units);
    EXPECT_EQ(listed.coms, plain.coms);
    EXPECT_EQ(listed.squads, plain.squads);
    EXPECT_EQ(listed.hps, plain.hps);
    EXPECT_EQ(listed.slots, plain.slots);
    EXPECT_EQ(listed.flags, plain.flags);
    EXPECT_EQ(listed.orders, plain.orders);
    // The fixture does what it shows: units left their squads, a wild squad
    // went loose and lost its order, and empty squads were given up.
    int unsquadded = 0, loose = 0, given = 0;
    for (size_t u = 0; u < plain.squads.size(); u++) unsquadded += plain.squads[u] == -1 && plain.hps[u] > 0;
    for (size_t i = 0; i < plain.flags.size(); i++) loose += plain.flags[i] == 3 && plain.orders[i] == 0;
    for (int k : plain.slots) given += k == -1;
    EXPECT_GT(unsquadded, 0);
    EXPECT_GT(loose, 0);
    EXPECT_GT(given, 0);
}

}  // namespace
