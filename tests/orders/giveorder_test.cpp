// Giving an order takes exactly what resetting it gives back, and the
// recruitment queues pay back what was paid for them.
#include "ofx.h"

#include "orders/orderquery.h"
#include "orders/recqueue.h"
#include "orders/rho.h"
#include "world/armies/hostorder.h"
#include "world/orders/reaches.h"
#include "world/provinces/recvals.h"
#include "world/tables/moncost.h"

using namespace ofx;

namespace {

// Runs giveorder and the recruitment queues on OrderWorld's small world and compares gold, gems
// and laboratory before and after. giveorder takes the price at once and writes the order into the
// commander; rho takes the order back and restores the stores. The queue tests do the same with
// queueunit and queuecommander against rfuq and clearrecqueue, where a half-price entry also
// claims a waiting mount. All state lives in global tables, so the tests rely on SetUp to rebuild
// it. The last tests cover the province's key and value pairs and the squads that guard their
// commander.
class GiveOrder : public OrderWorld {
protected:
    void SetUp() override
    {
        // The base must run first: it makes the mage with path 0 at level 1, which the lines below
        // replace.
        OrderWorld::SetUp();
        for (int p = 0; p < 10; p++) com[mage].path[p] = 0;
        com[mage].path[0] = 2;  // Fire 2
        com[mage].path[3] = 1;  // Earth 1
        com[mage].path[5] = 1;  // Death 1
        addmonattr(mon_mage, static_cast<ukey>(430), 1);  // grows pearls
        addmonattr(mon_mage, static_cast<ukey>(658), 1);  // gathers carcasses
        // TearDown of the base puts the whole fort row back, so this bit does not reach later
        // tests.
        fort[fort_tower].fortflags |= 1u << 6;
    }
};

// One order to give and take back. The five args go to giveorder in this order, and the name tells
// which row failed, as the rows share one test body.
struct giverow {
    const char *name;
    int code;
    int arg[5];
    bool clearfort;  // the home province waits for a fort to be built
};

}  // namespace

TEST_F(GiveOrder, GivingThenResettingLeavesTheStoresAsBefore)
{
    const giverow rows[] = {
        {"Empowerment", ho_empower, {3, 0, 0, 0, 0}, false},
        {"Ritual", ho_ritual, {spell_bolt, 5, 0, 0, 0}, false},
        {"Ritual with a laboratory item", ho_ritual, {spell_bolt, 5, 0, 0, item_lab}, false},
        {"Monthly ritual", ho_monthlyritual, {spell_death, 8, 0, 0, 0}, false},
        {"Forge", ho_forge, {item_blade, 0, 0, 0, 0}, false},
        {"Forge of two paths", ho_monthlyforge, {item_staff, 0, 0, 0, 0}, false},
        {"Dispelling", ho_dispel, {0, 20, 0, 0, 0}, false},
        {"Build lab", ho_buildlab, {0, 0, 0, 0, 0}, false},
        {"Build temple", ho_buildtemple, {0, 0, 0, 0, 0}, false},
        {"Build fort", ho_buildfort, {fort_tower, 0, 0, 0, 0}, true},
        {"Cultivate pearls", ho_pearls, {9, 0, 0, 0, 0}, false},
        {"Carcass collection", ho_carcasses, {4, 0, 0, 0, 0}, false},
    };
    for (const giverow &r : rows) {
        // The world is rebuilt for each row, so a fort cleared or gems spent in one row do not
        // carry over to the next.
        SetUp();
        if (r.clearfort) land[home].fortnr = 0;
        const stores was = stores::of(nat_a);
        ASSERT_EQ(giveorder(mage, r.code, r.arg[0], r.arg[1], r.arg[2], r.arg[3], r.arg[4]), go_given)
            << r.name;
        EXPECT_EQ(com[mage].hostorder, r.code) << r.name;
        // Without this, an order that charged nothing would pass the comparison after rho as well.
        EXPECT_FALSE(stores::of(nat_a) == was) << r.name << ": nothing was set aside";
        ASSERT_EQ(rho(mage), 1) << r.name;
        EXPECT_TRUE(stores::of(nat_a) == was) << r.name;
        // A fort order also writes to the province, which stores does not cover, so it is checked
        // apart.
        EXPECT_EQ(land[home].fortbuild, 0) << r.name;
    }
}

TEST_F(GiveOrder, TakesWhatTheOrderCosts)
{
    const int gold = kingdom[nat_a].gold;
    land[home].fortnr = 0;
    ASSERT_EQ(giveorder(mage, ho_buildfort, fort_tower), go_given);
    EXPECT_EQ(kingdom[nat_a].gold, gold - fortcost(nat_a, fort_tower));
    EXPECT_EQ(land[home].fortbuild, fort_tower);

    const int fire = kingdom[nat_a].gems[0];
    mkmage(1, home, nat_a, {2});
    ASSERT_EQ(giveorder(1, ho_forge, item_blade, 99, 99), go_given);
    // The forge's own price, not what the caller said.
    EXPECT_EQ(com[1].orderarg[1], forgecost1);
    EXPECT_EQ(kingdom[nat_a].gems[0], fire - forgecost1);
}

TEST_F(GiveOrder, StoresThatDoNotCoverItTakeNothing)
{
    // Three gems do not cover a yield of 4. The refusal must leave the order and its arguments
    // untouched too, not just the stores.
    kingdom[nat_a].gems[2] = 3;
    const stores was = stores::of(nat_a);
    EXPECT_EQ(giveorder(mage, ho_pearls, 4), go_notafford);
    EXPECT_EQ(com[mage].hostorder, ho_defend);
    EXPECT_EQ(com[mage].orderarg[0], 0);
    EXPECT_TRUE(stores::of(nat_a) == was);

    kingdom[nat_a].gold = 10;
    EXPECT_EQ(giveorder(mage, ho_buildtemple), go_notafford);
    // A laboratory item that is not there.
    EXPECT_EQ(giveorder(mage, ho_ritual, spell_bolt, 5, 0, 0, item_blade), go_notafford);
    // Emptied only now: the ritual above still had its 100 gems, so its refusal rests on the
    // missing item.
    kingdom[nat_a].gems[0] = 0;
    EXPECT_EQ(giveorder(mage, ho_forge, item_blade), go_notafford);
    EXPECT_EQ(com[mage].hostorder, ho_defend);
}

TEST_F(GiveOrder, RefusedOrdersAndArguments)
{
    // Not where the order may be held: the rival's province has no lab.
    unit[100].lnr = field;
    // The field is A's own, but SetUp gives a laboratory to home alone. Path 3 is a good argument
    // at home, so the place is what is refused.
    EXPECT_EQ(giveorder(mage, ho_empower, 3), go_notvalid);
    unit[100].lnr = home;
    // Back at home the arguments decide. A negative yield or gem payment has to be stopped, since
    // subtracting it would add to the stores.
    EXPECT_EQ(giveorder(mage, ho_pearls, -5), go_bad);
    EXPECT_EQ(giveorder(mage, ho_empower, 9), go_bad);
    EXPECT_EQ(giveorder(mage, ho_ritual, spell_bolt, -1), go_bad);
    // A fort already under way is not paid twice.
    land[home].fortnr = 0;
    land[home].fortbuild = fort_tower;
    EXPECT_EQ(giveorder(mage, ho_buildfort, fort_tower), go_notvalid);
    // The old order may not be taken back.
    com[mage].hostorder = ho_deathmatch;
    addmonattr(mon_mage, static_cast<ukey>(459), 1);
    // A held order has to be taken back before a new one is given. When that fails, the old order
    // stays in force.
    EXPECT_EQ(giveorder(mage, ho_patrol), go_notreset);
    EXPECT_EQ(com[mage].hostorder, ho_deathmatch);
}

namespace {

// Gives A 5000 gold instead of 1000, so that several entries can be queued and paid for.
class Queues : public OrderWorld {
protected:
    void SetUp() override
    {
        OrderWorld::SetUp();
        kingdom[nat_a].gold = 5000;
    }
    // A horse of A that came home without its rider.
    int lonehorse(int unr)
    {
        // The horse stands in no real province (-20); homelnr names the one where it waits.
        fxcommon::baseunit(unr, mon_horse, 10, -20, nat_a).homelnr = home;
        fxcommon::unlinkunit(unit[unr]);
        return unr;
    }
};

}  // namespace

TEST_F(Queues, UnitQueuedThenRemovedGivesTheGoldBack)
{
    const int gold = kingdom[nat_a].gold;
    const int cost = gmcfull(mon_soldier, 0, home);
    // A price of 0 would make the gold comparisons below prove nothing.
    ASSERT_GT(cost, 0);
    EXPECT_EQ(queueunit(home, mon_soldier), 0);  // the first entry is index 0
    EXPECT_EQ(queueunit(home, mon_soldier), 1);
    EXPECT_EQ(land[home].nunitq, 2);
    EXPECT_EQ(kingdom[nat_a].gold, gold - 2 * cost);
    // A marker value: removing an entry has to clear it.
    land[home].recval[rv_unitres] = 7;
    rfuq(home, 0);
    EXPECT_EQ(land[home].nunitq, 1);
    // The second soldier moves down to index 0, and the freed last place is filled with -1.
    EXPECT_EQ(land[home].unitq[0], mon_soldier);
    EXPECT_EQ(land[home].unitq[UNITQLEN - 1], -1);
    EXPECT_EQ(land[home].recval[rv_unitres], 0);
    EXPECT_EQ(kingdom[nat_a].gold, gold - cost);
}

TEST_F(Queues, HalfPriceUnitClaimsTheWaitingMount)
{
    const int horse = lonehorse(200);
    const int gold = kingdom[nat_a].gold;
    const int full = gmcfull(mon_rider, 0, home);
    EXPECT_EQ(countpartial(nat_a, home, mon_rider), 1);
    EXPECT_EQ(queueunit(home, mon_rider), 0);
    // Half is rounded up: a full price of 30 gives 15, one of 31 gives 16.
    const int half = (full + 1) / 2;
    // The minus sign marks an entry bought at half price; its size is the gold paid, which a
    // removal pays back.
    EXPECT_EQ(land[home].unitqval[0], -half);
    EXPECT_EQ(kingdom[nat_a].gold, gold - half);
    // This bit marks the horse as claimed, so it is no longer counted for the next rider.
    EXPECT_NE(unit[horse].flags2 & (1ull << 51), 0u);
    EXPECT_EQ(countpartial(nat_a, home, mon_rider), 0);
    // A second rider pays full price: the horse is taken.
    EXPECT_EQ(queueunit(home, mon_rider), 1);
    EXPECT_EQ(land[home].unitqval[1], full);
    // Taken from the back, as removing index 0 first would move the full-price rider down to it.
    rfuq(home, 1);
    rfuq(home, 0);
    EXPECT_EQ(kingdom[nat_a].gold, gold);
    EXPECT_EQ(unit[horse].flags2 & (1ull << 51), 0u);
    // The last argument counts through the waiting mounts: 0 finds the one horse, 1 finds no
    // further one.
    EXPECT_EQ(findbackhome(nat_a, home, mon_rider, 0), horse);
    EXPECT_EQ(findbackhome(nat_a, home, mon_rider, 1), -1);
    EXPECT_EQ(countbackhome(nat_a, home, mon_rider), 1);
}

TEST_F(Queues, ClearingReturnsEveryQueuedGold)
{
    lonehorse(200);
    const int gold = kingdom[nat_a].gold;
    queueunit(home, mon_rider);
    queueunit(home, mon_soldier);
    queueunit(home, mon_soldier);
    // Unlike queueunit, which returns the index of the entry, queuecommander returns 1 when it has
    // queued and 0 when it has not.
    EXPECT_EQ(queuecommander(home, mon_mage), 1);
    EXPECT_EQ(queuecommander(home, mon_mage), 1);
    for (int16_t &v : land[home].recval) v = 3;
    recqueuehostval(home) = 9;
    clearrecqueue(home, 0);
    EXPECT_EQ(kingdom[nat_a].gold, gold);
    EXPECT_EQ(land[home].ncomq, 0);
    EXPECT_EQ(land[home].nunitq, 0);
    for (int16_t v : land[home].recval) EXPECT_EQ(v, 0);
    // The host value is kept apart from recval: it survives a clearing with 0 and goes with 1.
    EXPECT_EQ(recqueuehostval(home), 9);
    // Clearing also released the horse that the half-price rider had claimed.
    EXPECT_EQ(countpartial(nat_a, home, mon_rider), 1);
    clearrecqueue(home, 1);
    EXPECT_EQ(recqueuehostval(home), 0);
}

TEST_F(Queues, FullQueuesRefuseWithoutCost)
{
    for (int i = 0; i < COMQLEN; i++) ASSERT_EQ(queuecommander(home, mon_mage), 1) << i;
    int gold = kingdom[nat_a].gold;
    EXPECT_EQ(queuecommander(home, mon_mage), 0);
    EXPECT_EQ(kingdom[nat_a].gold, gold);
    EXPECT_EQ(land[home].ncomq, COMQLEN);

    // Plenty of gold and a cheap soldier make sure that the length of the queue, not the price,
    // causes the refusal.
    kingdom[nat_a].gold = 1000000;
    monster[mon_soldier].gcost = 1;
    for (int i = 0; i < UNITQLEN; i++) ASSERT_EQ(queueunit(home, mon_soldier), i);
    gold = kingdom[nat_a].gold;
    EXPECT_EQ(queueunit(home, mon_soldier), -1);
    EXPECT_EQ(kingdom[nat_a].gold, gold);
    EXPECT_EQ(land[home].nunitq, UNITQLEN);
}

TEST_F(Queues, RefusalsOfTheQueues)
{
    // Besieged: the fort holder is not the owner.
    land[home].fortowner = nat_b;
    EXPECT_EQ(queueunit(home, mon_soldier), 0);
    EXPECT_EQ(queuecommander(home, mon_mage), 0);
    // The 0 that queueunit returned is also the index of a first entry, so the count is what shows
    // that nothing was queued.
    EXPECT_EQ(land[home].nunitq, 0);
    land[home].fortowner = nat_a;
    // Unrest of 100 is enough to refuse a commander, even with the fort back in its owner's hands.
    land[home].unrest = 100;
    EXPECT_EQ(queuecommander(home, mon_mage), 0);
    kingdom[nat_a].gold = 1;
    EXPECT_EQ(queueunit(home, mon_soldier), -1);
    EXPECT_EQ(queueunit(-1, mon_soldier), -1);
    EXPECT_EQ(queueunit(home, -1), -1);
}

using QueuesDeath = Queues;

TEST_F(QueuesDeath, BadEntriesStop)
{
    nocrashbox = 1;
    EXPECT_EXIT(rfuq(home, 250), testing::ExitedWithCode(1), "rcq");
    // Index 0 is within range, but the queue is empty, so the message differs from the one for
    // 250.
    EXPECT_EXIT(rfuq(home, 0), testing::ExitedWithCode(1), "bad unitque");
    EXPECT_EXIT(rfcq(home, 10), testing::ExitedWithCode(1), "rcq");
    // The calls exit in child processes, so this setting holds for both checks below. The same
    // rfuq call now names the fort owner, which is therefore tested before the entry.
    land[home].fortowner = -1;
    EXPECT_EXIT(rfuq(home, 0), testing::ExitedWithCode(1), "rfuq: bad fo");
    EXPECT_EXIT(rfcq(home, 0), testing::ExitedWithCode(1), "rfcq: bad fo");
}

TEST_F(Queues, ProvinceKeyValueTable)
{
    EXPECT_EQ(landkvset(home, 1, 5), 1);
    EXPECT_EQ(landkvadd(home, 1, 3), 1);
    EXPECT_EQ(landkvget(home, 1), 8);
    EXPECT_EQ(landkvset(home, 2, 4), 1);
    EXPECT_EQ(landkvset(home, 3, 4), 1);
    EXPECT_EQ(landkvset(home, 4, 4), 1);
    EXPECT_EQ(landkvset(home, 5, 4), 0);  // four pairs in use with values
    EXPECT_EQ(landkvget(home, 5), 0);
    // Clearing leaves the pair at 0, which makes room for key 5; key 2 then reads 0 like a key
    // that was never set.
    EXPECT_EQ(landkvclear(home, 2), 1);
    EXPECT_EQ(landkvset(home, 5, 6), 1);  // a pair at 0 is reused
    EXPECT_EQ(landkvget(home, 5), 6);
    EXPECT_EQ(landkvget(home, 2), 0);
    // A province below 0 is refused with 0 and does not stop the program.
    EXPECT_EQ(landkvset(-1, 1, 1), 0);
}

TEST_F(Queues, GuardSquadsGoBackToTheirCommander)
{
    comrec &c = com[mage];
    c.comx = 3;
    c.comy = -2;
    c.squad[0] = 11;
    c.batorder[0] = 4;
    c.squadx[0] = 0;
    c.squady[0] = 0;
    c.squadflag[0] = 2;
    c.squad[1] = 12;
    c.batorder[1] = 1;
    // One squad is mended: squad 0 with battle order 4 takes the commander's 3, -2 and loses its
    // flag, while squad 1 with order 1 stays put. A second run finds nothing left to mend and
    // returns 0.
    EXPECT_EQ(fixguardcompos(), 1);
    EXPECT_EQ(c.squadx[0], 3);
    EXPECT_EQ(c.squady[0], -2);
    EXPECT_EQ(c.squadflag[0], 0);
    EXPECT_EQ(c.squadx[1], 0);
    EXPECT_EQ(fixguardcompos(), 0);
    EXPECT_EQ(validnbr(0, 0), 1);
    EXPECT_EQ(validnbr(0, -1), 0);
}
