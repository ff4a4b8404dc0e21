// Taking an order back: what each order code refunds, what a reset keeps,
// when it is refused, and the history that lets one action be undone.
#include "ofx.h"

#include <functional>
#include <string>

#include "orders/rho.h"
#include "world/armies/hostorder.h"
#include "world/orders/reaches.h"

using namespace ofx;

namespace {

// One order, the world around it and what rho must leave behind. Gold, gems and laboratory items
// are given as changes, so a row does not depend on how much the fixture hands out.
struct rhorow {
    const char *name;
    int code;
    // The meaning depends on the code. A ritual has the spell first, the gems second and a
    // laboratory item last; a forge has the item, then the gems of its first and of its second
    // path.
    int arg[5];
    // Runs before the stores are noted, so anything it changes there does not count as a refund.
    std::function<void()> before;  // what the world holds besides the order
    int result;
    // 0 after a reset; a refused order keeps its own code.
    int codeafter;
    int arg1after;
    int gold;           // change of A's gold
    // With -1 no path matches in the loop, so all ten stores must stay as they were.
    int gempath, gems;  // change of one gem store (-1 none)
    int labitem;        // item back in the laboratory, 0 none
};

class Rho : public OrderWorld {
protected:
    // Writes the order straight into the commander without charging for it. A refund therefore
    // shows up as a pure gain over the stores noted before rho.
    void give(int code, const int *arg)
    {
        com[mage].hostorder = static_cast<uint8_t>(code);
        for (int i = 0; i < 5; i++) com[mage].orderarg[i] = arg[i];
    }
    // Counts copies instead of looking for one, so a returned item is noticed even when the
    // laboratory already held its like.
    int labcount(int inr)
    {
        int n = 0;
        for (int16_t i : kingdom[nat_a].labitem) n += i == inr;
        return n;
    }
};

}  // namespace

TEST_F(Rho, RefundsWhatEachOrderSetAside)
{
    // This cost, like those of the laboratory and temple in the table, is worked out before the
    // loop calls SetUp. It holds for the rows because SetUp builds the same world again.
    const int fortgold = fortcost(nat_a, fort_tower);
    // The movement orders keep their destination but lose the rest: a move with {field, 7} ends as
    // {field, 0}. Empowering from level 1 returns 30 gems, the price the last test of this file
    // expects for that level.
    const rhorow rows[] = {
        {"Defend", ho_defend, {0, 0, 0, 0, 0}, nullptr, 1, 0, 0, 0, -1, 0, 0},
        {"Move keeps its destination", ho_move, {field, 7, 0, 0, 0}, nullptr, 1, 0, field, 0, -1, 0, 0},
        {"Hide keeps it", ho_hide, {rival, 3, 0, 0, 0}, nullptr, 1, 0, rival, 0, -1, 0, 0},
        {"Move Patrol keeps it", ho_movepatrol, {field, 0, 0, 0, 0}, nullptr, 1, 0, field, 0, -1, 0, 0},
        {"Raid keeps it", ho_raid, {rival, 0, 0, 0, 0}, nullptr, 1, 0, rival, 0, -1, 0, 0},
        {"Sneak and attack keeps it", ho_sneakattack, {rival, 0, 0, 0, 0}, nullptr, 1, 0, rival, 0, -1, 0, 0},
        {"Empowerment at level 1", ho_empower, {0, 0, 0, 0, 0}, nullptr, 1, 0, 0, 0, 0, 30, 0},
        {"Ritual", ho_ritual, {spell_bolt, 12, home, 0, 0}, nullptr, 1, 0, 0, 0, 0, 12, 0},
        {"Ritual with a laboratory item", ho_ritual, {spell_death, 9, 0, 0, item_blade}, nullptr, 1, 0, 0, 0, 5, 9, item_blade},
        {"Monthly ritual", ho_monthlyritual, {spell_death, 4, 0, 0, 0}, nullptr, 1, 0, 0, 0, 5, 4, 0},
        {"Monthly ritual with an item", ho_monthlyritual, {spell_bolt, 6, 0, 0, item_staff}, nullptr, 1, 0, 0, 0, 0, 6, item_staff},
        {"Forge of one path", ho_forge, {item_blade, 4, 0, 0, 0}, nullptr, 1, 0, 0, 0, 0, 4, 0},
        {"Forge of two paths, second path", ho_forge, {item_staff, 0, 3, 0, 0}, nullptr, 1, 0, 0, 0, 3, 3, 0},
        {"Monthly forge of one path", ho_monthlyforge, {item_blade, 5, 9, 0, 0}, nullptr, 1, 0, 0, 0, 0, 5, 0},
        {"Monthly forge of two paths", ho_monthlyforge, {item_staff, 0, 2, 0, 0}, nullptr, 1, 0, 0, 0, 3, 2, 0},
        {"Dispelling", ho_dispel, {0, 15, 0, 0, 0}, nullptr, 1, 0, 0, 0, 4, 15, 0},
        {"Build lab", ho_buildlab, {0, 0, 0, 0, 0}, nullptr, 1, 0, 0, labcost(nat_a, home), -1, 0, 0},
        {"Build temple", ho_buildtemple, {0, 0, 0, 0, 0}, nullptr, 1, 0, 0, templecost(nat_a, home), -1, 0, 0},
        {"Build fort, no month done", ho_buildfort, {fort_tower, 0, 0, 0, 0},
         [] { land[home].fortbuild = fort_tower; }, 1, 0, 0, fortgold, -1, 0, 0},
        {"Build fort begun by a human", ho_buildfort, {fort_tower, 0, 0, 0, 0},
         [] { land[home].fortbuild = fort_tower; land[home].fortprogress = 2; }, 1, 0, 0, 0, -1, 0, 0},
        {"Build fort begun by a computer", ho_buildfort, {fort_tower, 0, 0, 0, 0},
         [] {
             land[home].fortbuild = fort_tower;
             land[home].fortprogress = 2;
             // The controller is the only difference from the row above. There the reset succeeds
             // without gold; here rho refuses and the order stays.
             kingdom[nat_a].controller = 2;
         },
         0, ho_buildfort, fort_tower, 0, -1, 0, 0},
        {"Cultivate pearls", ho_pearls, {7, 0, 0, 0, 0}, nullptr, 1, 0, 0, 0, 2, 7, 0},
        {"Carcass collection", ho_carcasses, {11, 0, 0, 0, 0}, nullptr, 1, 0, 0, 0, 6, 11, 0},
        {"Insane", ho_pearls, {7, 0, 0, 0, 0}, [] { unit[100].effkey[0] = 310; unit[100].effval[0] = 1; },
         0, ho_pearls, 7, 0, -1, 0, 0},
        {"Death Match of a champion", ho_deathmatch, {3, 0, 0, 0, 0},
         [] { addmonattr(mon_mage, static_cast<ukey>(459), 1); }, 0, ho_deathmatch, 3, 0, -1, 0, 0},
        {"Death Match of anyone else", ho_deathmatch, {3, 0, 0, 0, 0}, nullptr, 1, 0, 0, 0, -1, 0, 0},
        {"Preach refunds nothing", ho_preach, {4, 5, 6, 7, 8}, nullptr, 1, 0, 0, 0, -1, 0, 0},
    };
    for (const rhorow &r : rows) {
        // Also empties the history. There are more rows than the ten entries it can hold, so
        // without this top would stop rising and the check on it below would fail.
        SetUp();
        if (r.before) r.before();
        give(r.code, r.arg);
        const stores was = stores::of(nat_a);
        const int labwas = r.labitem ? labcount(r.labitem) : 0;
        const int top = rhostack.top;
        EXPECT_EQ(rho(mage), r.result) << r.name;
        EXPECT_EQ(com[mage].hostorder, r.codeafter) << r.name;
        EXPECT_EQ(com[mage].orderarg[0], r.arg1after) << r.name;
        // A successful reset clears these four even where the first argument survives.
        if (r.result == 1) {
            for (int i = 1; i < 5; i++) EXPECT_EQ(com[mage].orderarg[i], 0) << r.name;
        }
        EXPECT_EQ(kingdom[nat_a].gold - was.gold, r.gold) << r.name;
        // Every store is compared, so gems paid into a wrong path fail the row as well as gems not
        // paid at all.
        for (int p = 0; p < 10; p++)
            EXPECT_EQ(kingdom[nat_a].gems[p] - was.gems[p], p == r.gempath ? r.gems : 0)
                << r.name << " path " << p;
        if (r.labitem) {
            EXPECT_EQ(labcount(r.labitem), labwas + 1) << r.name;
        }
        // Every call is kept, the refused ones too.
        EXPECT_EQ(rhostack.top, top + 1) << r.name;
        // The entry must hold the order as it was before the reset, since reapplyorders rebuilds
        // from it.
        const rhoentry &e = rhostack.entry[rhostack.top];
        EXPECT_EQ(e.cnr, mage) << r.name;
        EXPECT_EQ(e.code, r.code) << r.name;
        for (int i = 0; i < 5; i++) EXPECT_EQ(e.arg[i], r.arg[i]) << r.name;
    }
}

// What decides is whether a month of building is done. At progress 0 the construction is cleared
// along with the order; at progress 1 the order is still reset, but the province keeps its
// building site.
TEST_F(Rho, FortConstructionGoesWithTheRefundOnly)
{
    land[home].fortbuild = fort_tower;
    com[mage].hostorder = ho_buildfort;
    com[mage].orderarg[0] = fort_tower;
    EXPECT_EQ(rho(mage), 1);
    EXPECT_EQ(land[home].fortbuild, 0);
    EXPECT_EQ(land[home].fortprogress, 0);

    land[home].fortbuild = fort_tower;
    land[home].fortprogress = 1;
    // The first argument is not set again after the earlier reset cleared it. The call still
    // succeeds because rho takes the fort from the province and not from the order.
    com[mage].hostorder = ho_buildfort;
    EXPECT_EQ(rho(mage), 1);
    EXPECT_EQ(land[home].fortbuild, fort_tower);
    EXPECT_EQ(land[home].fortprogress, 1);
}

TEST_F(Rho, NothingToResetGivesZero)
{
    EXPECT_EQ(rho(-1), 0);
    EXPECT_EQ(rhostack.top, -1);
    com[5].unr = -1;
    EXPECT_EQ(rho(5), 0);
    // A commander past the highest in use is still kept in the history.
    mkmage(6, home);
    highestcom = 0;
    EXPECT_EQ(rho(6), 0);
    // One entry in all, which shows that the call for commander 5, who has no unit, was not
    // recorded either.
    EXPECT_EQ(rhostack.top, 0);
    EXPECT_EQ(rhostack.entry[0].cnr, 6);
}

TEST_F(Rho, CanRhoAnswersWithoutChanging)
{
    com[mage].hostorder = ho_deathmatch;
    EXPECT_EQ(canrho(mage), 1);
    addmonattr(mon_mage, static_cast<ukey>(459), 1);
    EXPECT_EQ(canrho(mage), 0);
    EXPECT_EQ(com[mage].hostorder, ho_deathmatch);
    // rho would have added an entry here even for the refusal.
    EXPECT_EQ(rhostack.top, -1);
    EXPECT_EQ(canrho(-1), 0);
}

using RhoDeath = Rho;

TEST_F(RhoDeath, BadPathOrFortStops)
{
    nocrashbox = 1;
    // Paths run from 0 to 9, one for each gem store, so 10 is the first bad value.
    spell[spell_bolt].path[0] = 10;
    com[mage].hostorder = ho_ritual;
    com[mage].orderarg[0] = spell_bolt;
    EXPECT_EXIT(rho(mage), testing::ExitedWithCode(1), "rho: bad mt0");
    spell[spell_bolt].path[0] = 0;
    com[mage].hostorder = ho_buildfort;
    // Both 0 and 50 are refused as the province's fort number. Each EXPECT_EXIT runs its call in a
    // child process, so the test itself lives on to try the next value.
    land[home].fortbuild = 0;
    EXPECT_EXIT(rho(mage), testing::ExitedWithCode(1), "rho: bad f");
    land[home].fortbuild = 50;
    EXPECT_EXIT(rho(mage), testing::ExitedWithCode(1), "rho: bad f");
}

TEST_F(Rho, ElevenResetsKeepTen)
{
    for (int i = 0; i < 11; i++) {
        mkmage(i, home);
        com[i].hostorder = ho_patrol;
        com[i].orderarg[0] = 100 + i;  // tells the entries apart
    }
    for (int i = 0; i < 11; i++) rho(i);
    EXPECT_EQ(rhostack.top, RHOSTACKLEN - 1);
    // A full history drops its newest entry, not its oldest: resets 0 to 9 fill the ten places,
    // then the eleventh overwrites the last one, and commander 9's order can no longer be brought
    // back.
    for (int i = 0; i < 9; i++) EXPECT_EQ(rhostack.entry[i].cnr, i);
    // The tenth place holds the eleventh reset.
    EXPECT_EQ(rhostack.entry[9].cnr, 10);
    EXPECT_EQ(rhostack.entry[9].arg[0], 110);
}

TEST_F(Rho, ReapplyPutsAForgeBackAtTodaysPrice)
{
    com[mage].hostorder = ho_forge;
    com[mage].orderarg[0] = item_blade;
    com[mage].orderarg[1] = 5;
    const int gems = kingdom[nat_a].gems[0];
    ASSERT_EQ(rho(mage), 1);
    EXPECT_EQ(kingdom[nat_a].gems[0], gems + 5);
    // A forge bonus came in between: the order comes back cheaper.
    addmonattr(mon_mage, ukey::forgebonus, 50);
    reapplyorders(mage);
    EXPECT_EQ(com[mage].hostorder, ho_forge);
    EXPECT_EQ(com[mage].orderarg[0], item_blade);
    // Whole-number division: (250 + 50) / 100 is 3, which leaves 2 gems to pay. Of the 5 refunded,
    // 3 stay in the store.
    EXPECT_EQ(com[mage].orderarg[1], 2);  // 5 - (50 * 5 + 50) / 100
    EXPECT_EQ(kingdom[nat_a].gems[0], gems + 5 - 2);
    EXPECT_EQ(rhostack.top, -1);
}

// When the item can no longer be forged, the refund stands and the entry is still removed, so a
// second call cannot bring the order back later.
TEST_F(Rho, ReapplyLeavesAnUnforgeableItemReset)
{
    com[mage].hostorder = ho_forge;
    com[mage].orderarg[0] = item_blade;
    com[mage].orderarg[1] = 5;
    const int gems = kingdom[nat_a].gems[0];
    ASSERT_EQ(rho(mage), 1);
    com[mage].path[0] = 0;  // the mage lost his Fire
    reapplyorders(mage);
    EXPECT_EQ(com[mage].hostorder, ho_defend);
    EXPECT_EQ(kingdom[nat_a].gems[0], gems + 5);
    EXPECT_EQ(rhostack.top, -1);
}

// reapplyorders looks only at the newest entry. If that belongs to someone else it is thrown away
// unused, and only the next call reaches the mage's own.
TEST_F(Rho, ReapplyForAnotherCommanderRestoresNothingAndPops)
{
    mkmage(1, home);
    com[mage].hostorder = ho_patrol;
    com[1].hostorder = ho_research;
    rho(mage);
    rho(1);
    EXPECT_EQ(rhostack.top, 1);
    reapplyorders(mage);  // the latest reset was commander 1's
    EXPECT_EQ(com[mage].hostorder, ho_defend);
    EXPECT_EQ(rhostack.top, 0);
    reapplyorders(mage);
    EXPECT_EQ(com[mage].hostorder, ho_patrol);
    EXPECT_EQ(rhostack.top, -1);
}

// All three orders are ones rho refuses by itself, so their reset shows the force flag at work.
// Commander 3 has the right order in another province and commander 4 another order in the right
// one; neither may be touched.
TEST_F(Rho, FilterWithForceCancelsEveryFortOrderInTheProvince)
{
    land[home].fortbuild = fort_tower;
    land[home].fortprogress = 3;
    kingdom[nat_a].controller = 2;  // rho refuses a computer's begun fort
    for (int i = 0; i < 3; i++) {
        mkmage(i, home);
        com[i].hostorder = ho_buildfort;
        com[i].orderarg[0] = fort_tower;
    }
    mkmage(3, field);
    com[3].hostorder = ho_buildfort;
    mkmage(4, home);
    com[4].hostorder = ho_patrol;
    EXPECT_EQ(rhofilter(-1, home, ho_buildfort, 1), 3);
    for (int i = 0; i < 3; i++) EXPECT_EQ(com[i].hostorder, ho_defend) << i;
    EXPECT_EQ(com[3].hostorder, ho_buildfort);
    EXPECT_EQ(com[4].hostorder, ho_patrol);
    // Without force the refusals stand.
    for (int i = 0; i < 3; i++) com[i].hostorder = ho_buildfort;
    // The result counts the orders that matched, not those reset: it is 3 although every one of
    // them stays.
    EXPECT_EQ(rhofilter(nat_a, home, ho_buildfort, 0), 3);
    for (int i = 0; i < 3; i++) EXPECT_EQ(com[i].hostorder, ho_buildfort) << i;
}

TEST(EmpowerCost, ByLevel)
{
    com[0].unr = 100;
    // Levels 1 and 2 fit 15 times the next level, 15 * 2 = 30 and 15 * 3 = 45. Level 0 does not
    // follow that: gaining a new path costs 50, not 15.
    for (auto [level, want] : {std::pair{0, 50}, {1, 30}, {2, 45}}) {
        com[0].path[3] = static_cast<uint8_t>(level);
        EXPECT_EQ(empowercost(0, 3), want) << level;
    }
}
