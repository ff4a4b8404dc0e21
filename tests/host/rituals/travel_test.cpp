// Travel cast from the commander: alone or with the army, through the
// realm of death, gems and items sent to another commander, and a gate to
// the Void.
#include "tests/host/rituals/ritfix.h"

#include "units/create.h"
#include "magic/items/itemcount.h"
#include "magic/items/itemuse.h"
#include "world/provinces/plane.h"
#include "world/provinces/provquery.h"
#include "world/provinces/terrain.h"
#include "world/tables/item.h"
#include "world/units/unitattr.h"

using namespace ritfix;

namespace {

// Each test starts with the caster at HOME leading one squad of four soldiers, writes a travel
// spell with go() and casts it. The target comes from order(), or from order arguments filled in
// by hand when gems or an item are sent. Afterwards the tests compare where the commander, the
// squad and the goods have ended up. The difference between insquad() and units() matters here,
// since a soldier may stay alive and yet lose his squad.
constexpr int s_go = s_first;
constexpr int i_ring = 30;

class Travel : public Ritual {
protected:
    int squad = -1;
    // The record of i_ring as it was before the test. Some tests overwrite that row of the shared
    // item table, so TearDown puts it back.
    itemrec keptitem{};
    void SetUp() override
    {
        Ritual::SetUp();
        keptitem = item[i_ring];
        // The link has to be made on both sides: the commander's squad entry and the squad number
        // on each soldier must agree for the army to count as his.
        squad = newsquadnr(CASTNAT);
        com[caster].squad[0] = squad;
        newunits(mon_soldier, CASTNAT, 4, HOME, squad);
    }
    void TearDown() override
    {
        item[i_ring] = keptitem;
        Ritual::TearDown();
    }
    // What damage means depends on the effect: for 10160 it is an upper limit on gems, for 10155
    // the number of a plane.
    int go(int effect, int64_t damage = 0)
    {
        ritual(s_go, "Fixture Journey", effect);
        spell[s_go].damage = damage;
        return s_go;
    }
    // Counts only living soldiers who are both in the province and still in the caster's squad, so
    // a unit that arrived without its squad does not pass.
    int insquad(int lnr)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].squad == squad && unit[u].lnr == lnr) n++;
        return n;
    }
};

TEST_F(Travel, TeleportLeavesTheArmyWithoutItsCommander)
{
    order(4);
    cast(go(10019));
    EXPECT_EQ(unit[com[caster].unr].lnr, 4);
    EXPECT_EQ(com[caster].hostorder, 0);
    // The link is cut on both sides: all the commander's squad entries become -1, and so does the
    // squad of each soldier left behind.
    for (int k = 0; k < COMSQUADS; k++) EXPECT_EQ(com[caster].squad[k], -1);
    EXPECT_EQ(units(mon_soldier, CASTNAT, HOME), 4);
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].mnr == mon_soldier) {
            EXPECT_EQ(unit[u].squad, -1);
        }
    }
}

TEST_F(Travel, NoTargetNoJourney)
{
    // No province, a negative number and one past the row. The caster must stay at HOME each time,
    // which also lets the next round start from the same place.
    for (int t : {0, -3, ROW + 1}) {
        order(t);
        cast(go(10019));
        EXPECT_EQ(unit[com[caster].unr].lnr, HOME) << t;
    }
}

TEST_F(Travel, AGatewayTakesTheWholeArmy)
{
    order(5);
    cast(go(10077));
    EXPECT_EQ(unit[com[caster].unr].lnr, 5);
    EXPECT_EQ(insquad(5), 4);
}

TEST_F(Travel, TheRealmOfDeathWithFullProtectionLosesNoOne)
{
    setmonattr(mon_soldier, static_cast<ukey>(664), 100);
    // Bodies that outlast the small hits of the passage.
    monster[mon_soldier].hp = 500;
    monster[mon_mage].hp = 500;
    // Raising hp on the type does not reach units already made in SetUp, so each living unit is
    // raised as well. The mage needs this most, because the protection was given to the soldier
    // type alone.
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0) unit[u].hp = 500;
    order(6);
    cast(go(10090));
    EXPECT_EQ(unit[com[caster].unr].lnr, 6);
    EXPECT_EQ(insquad(6), 4);
    EXPECT_GT(unit[com[caster].unr].hp, 0);
    EXPECT_EQ(said(CASTNAT, "The journey through the realm of death went unexpectedly well. No one was lost."), 1);
}

TEST_F(Travel, TheRealmOfDeathWithoutProtectionCountsItsDead)
{
    order(6);
    cast(go(10090));
    // Losses are random, so the test derives the message from the result. Four soldiers and the
    // commander make 5; with 3 alive the message must come once, with all 5 alive not at all.
    int alive = insquad(6) + (unit[com[caster].unr].hp > 0 ? 1 : 0);
    EXPECT_EQ(said(CASTNAT, "units were lost during the journey through the realm of death."), alive < 5 ? 1 : 0);
}

TEST_F(Travel, GemsSentAreBoundByTheCasterAndTheReceiversRoom)
{
    const int friendc = commander(CASTNAT, 3);
    com[caster].gems[0] = 3;
    // Room is counted over all gem kinds together, up to 40. The spell allows 10 and the caster
    // has 3, but the receiver has room for only 40 - 38 = 2, so the caster keeps 1.
    com[friendc].gems[2] = 38;
    com[caster].orderarg[2] = 3;
    // The receiver is named by unit number, not by commander number.
    com[caster].orderarg[3] = com[friendc].unr;
    cast(go(10160, 10));
    EXPECT_EQ(com[friendc].gems[0] + com[friendc].gems[2], 40);
    EXPECT_EQ(com[caster].gems[0], 1);
    EXPECT_EQ(said(CASTNAT, "2 gems were transferred to "), 1);
}

TEST_F(Travel, AnItemForSomeoneElsewhereGoesToACommanderInTheNamedProvince)
{
    fxcommon::attritem(i_ring, it_misc, {});
    setitemname(i_ring, "Fixture Ring");
    const int away = commander(CASTNAT, 5);  // named, but not in province 3
    const int there = commander(CASTNAT, 3);
    com[caster].orderarg[2] = 3;
    com[caster].orderarg[3] = com[away].unr;
    com[caster].orderarg[4] = i_ring;
    cast(go(10161));
    // Exactly one copy in the world shows that the item was neither lost nor doubled on its way.
    EXPECT_EQ(countitemcopies_any(i_ring, nullptr), 1);
    bool onthere = false;
    // The slot the ring lands in is not fixed, so all of them are searched.
    for (int s = 0; s < ITEMSLOTS; s++) onthere |= com[there].itemslot[s] == i_ring;
    EXPECT_TRUE(onthere);
    // The item is cleared from the order once it is handed on, so the order no longer holds it.
    EXPECT_EQ(com[caster].orderarg[4], 0);
    EXPECT_EQ(said(CASTNAT, "Fixture Ring was transferred to "), 1);
}

TEST_F(Travel, NoReceiverKeepsTheItemInTheTreasury)
{
    fxcommon::attritem(i_ring, it_misc, {});
    setitemname(i_ring, "Fixture Ring");
    com[caster].orderarg[2] = 4;  // nobody of the nation there
    com[caster].orderarg[4] = i_ring;
    cast(go(10161));
    EXPECT_EQ(said(CASTNAT, "No suitable receiver was found and the Fixture Ring was returned to the treasury."), 1);
    EXPECT_EQ(com[caster].orderarg[4], 0);
}

TEST_F(Travel, TheGateToTheVoidLinksBothWays)
{
    // Splits the provinces into two planes, 1 to 4 and 5 to 6, and names the second as the Void,
    // so the far end of the gate can be only 5 or 6.
    highestplane = 1;
    plane[0].first = 1;
    plane[0].last = 4;
    plane[1].first = 5;
    plane[1].last = 6;
    voidplane = 1;
    cast(go(10163, 1));
    int g = -1;
    for (int l : {5, 6})
        if (isneighbour(HOME, l)) g = l;
    ASSERT_GT(g, 0);
    // The loop tested the way out from HOME; this tests the way back, as neighbour links are
    // stored for each province separately.
    EXPECT_TRUE(isneighbour(g, HOME));
    EXPECT_NE(landmap[HOME].terrain & tmask(tb_gateway), 0u);
    EXPECT_NE(landmap[g].terrain & tmask(tb_gateway), 0u);
    voidplane = -1;
}

TEST_F(Travel, AnotherPlaneTakesTheCasterAlone)
{
    highestplane = 1;
    plane[0].first = 1;
    plane[0].last = 4;
    plane[1].first = 5;
    plane[1].last = 6;
    cast(go(10155, 1));
    const int l = unit[com[caster].unr].lnr;
    EXPECT_TRUE(l == 5 || l == 6) << l;
    EXPECT_EQ(units(mon_soldier, CASTNAT, HOME), 4);
    // Plane 7 lies beyond highestplane, so the caster must remain in the province that the first
    // cast chose.
    cast(go(10155, 7));  // no such plane
    EXPECT_EQ(unit[com[caster].unr].lnr, l);
}

}  // namespace
