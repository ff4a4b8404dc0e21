// The screens where a nation spends: recruiting, province defence,
// mercenaries and their contract box, the item treasury and forging, gems,
// alchemy and empowerment. Each runs under the recording mode against a
// script; the record is compared with its golden text and the world with
// what the rules say the clicks bought.
#include "tests/screens/turn/screenfix.h"

#include "host/mercs/mercs.h"
#include "magic/spells/gemmoves.h"
#include "orders/provdef.h"
#include "orders/recqueue.h"
#include "runtime/rng.h"
#include "screens/magic/gems.h"
#include "screens/recruit/mercs.h"
#include "screens/recruit/recruit.h"
#include "screens/treasury/tgems.h"
#include "screens/treasury/treasury.h"
#include "tests/screens/turn/recsetup.h"
#include "world/provinces/pdstart.h"
#include "world/provinces/recruit.h"
#include "world/tables/worldrecs.h"

using namespace turnfx;

namespace wealthtest {

// The forging list gives item row n the area id 1000 + n, so the tests click the sword as 1073 and
// the crown as 1074.
constexpr int item_sword = 73;
constexpr int item_crown = 74;  // a unique artifact
constexpr int item_deep = 75;   // needs Construction 7

// A fixture for tests that write into shared tables. SetUp gives nation A a small known economy of
// 500 gold, 20 gems of each kind, an empty treasury and three items. TearDown puts back the
// recruiting list and the item rows, blanks the bands and zeroes the counts of items in play, so
// that later suites do not inherit them.
class Wealth : public TurnWorld {
protected:
    int32_t keptlist[RECLISTLEN]{};
    // 77 rows, 0 to 76: the last fixture item is row 75 and setitemend puts the end mark at row
    // 76, which has to be saved as well.
    static constexpr int keptrows = item_deep + 2;
    // Filled when the fixture object is built, which is before SetUp runs, so the copy holds the
    // rows as they were before this test touched them.
    std::vector<itemrec> keptitems{item, item + keptrows};
    void SetUp() override
    {
        TurnWorld::SetUp();
        screenrecstart();
        std::memcpy(keptlist, natreclist[nat_a], sizeof keptlist);
        setmonname(mon_soldier, "Spearman");
        setmonname(mon_mage, "Hedge Mage");
        monster[mon_soldier].gcost = 10;
        monster[mon_mage].gcost = 50;
        // Units come first, -2 divides them from the commanders, and -1 ends the list. The whole
        // row is set to -1 beforehand so that nothing of a longer list stays behind these four
        // entries.
        const int32_t list[] = {mon_soldier, -2, mon_mage, -1};
        for (int i = 0; i < RECLISTLEN; i++) natreclist[nat_a][i] = -1;
        std::memcpy(natreclist[nat_a], list, sizeof list);
        land[homeprov].population = 3000;
        land[homeprov].recval[2] = 200;
        land[homeprov].recval[3] = 200;
        kingdom[nat_a].gold = 500;
        for (int &g : kingdom[nat_a].gems) g = 20;
        for (int16_t &i : kingdom[nat_a].labitem) i = -1;
        mkitem(item_sword, "Ember Sword", 0, 1, -1, 0);
        item[item_sword].type = 1;
        mkitem(item_crown, "Crown of Embers", 0, 1, -1, 0);
        item[item_crown].type = 1;
        item[item_crown].constlevel = 1;
        setitemattr(item_crown, static_cast<ukey>(1403), 1);  // one in the world at a time
        itemsinplay[item_crown] = 1;
        mkitem(item_deep, "Deep Blade", 0, 1, -1, 0);
        item[item_deep].type = 1;
        // constlevel is a class and not a research level: class 3 asks for Construction 7, so with
        // reslevel[3] at 4 below, the blade stays off the normal list.
        item[item_deep].constlevel = 3;
        // The forging list reads the table up to its end row: only the
        // fixture's rows come before it, whatever an earlier suite loaded.
        for (int i = 1; i < item_sword; i++) clearitem(i);
        setitemend(item_deep + 1);
        spellstuff[nat_a].reslevel[3] = 4;
        for (mercrec &m : merc) m.boss = -1;
    }
    // A band of two spearmen under a captain standing in the rival's land.
    static void mkband(int b, int months, int employer)
    {
        // Numbers are spaced by b so that bands do not collide: band 1 has captain 41, squad 901
        // and spearmen on unit rows 310 and 311. The shared squad number ties the men to their
        // captain, and homelnr -2 marks a unit as a mercenary. An employer of -1 means the band is
        // free. The price is 100 whatever the band.
        merc[b] = mercrec{};
        std::snprintf(merc[b].bandname, sizeof merc[b].bandname, "The Grey Lances %d", b);
        const int c = 40 + b;
        mkcom(c, rivalprov, mon_soldier, 2);
        unit[com[c].unr].homelnr = -2;
        std::snprintf(com[c].name, sizeof com[c].name, "Captain %d", b);
        com[c].squad[0] = 900 + b;
        for (int k = 0; k < 2; k++) {
            const int u = 300 + 10 * b + k;
            fxcommon::baseunit(u, mon_soldier, 10, rivalprov, 2).homelnr = -2;
            fxcommon::unlinkunit(unit[u]);
            unit[u].squad = 900 + b;
        }
        merc[b].boss = c;
        mercemployerf(b) = static_cast<short>(employer);
        mercprice_f(b) = 100;
        mercmonths(b) = static_cast<short>(months);
    }
    void TearDown() override
    {
        std::memcpy(natreclist[nat_a], keptlist, sizeof keptlist);
        for (mercrec &m : merc) m = mercrec{}, m.boss = -1;
        for (int i = 0; i < keptrows; i++) item[i] = keptitems[i];
        for (int i : {item_sword, item_crown, item_deep}) itemsinplay[i] = 0;
        screenrecstop();
        TurnWorld::TearDown();
    }
};

// recordscreen takes a function without arguments, so the wrappers below read the province and
// commander from here; a test sets them before recording. trainresult starts at -9 so that a value
// left unset is not mistaken for the 1 expected from train.
int lnr = homeprov;
int cnr = 0;
int trainresult = -9;
void recruitscreen() { buildarmy(lnr, nat_a); }
void defencescreen() { buydef(nat_a, lnr); }
void mercscreen() { hiremercs(nat_a, lnr); }
void gemscreen() { viewgems(nat_a); }
void alchemyscreen() { alch(lnr, cnr); }
void empowerscreen() { trainresult = train(lnr, cnr); }
void treasuryscreen() { viewmit(nat_a, lnr, -1); }
void forgescreen() { forge(nat_a, lnr, cnr, 0, -1); }
void transferscreen() { tgems(cnr, -1); }
void chroniclescreen() { viewchronicle(nat_a, lnr); }

TEST_F(Wealth, RecruitingThreeUnitsAndACommander)
{
    lnr = homeprov;
    const int gold = kingdom[nat_a].gold;
    const std::string rec = recordscreen(recruitscreen,
                                         "-\nclickid 200330\n-\nclickid 100333\n-\nclickid 100333\n-\nclickid 100333\n-\n"
                                         "key esc\n");
    EXPECT_EQ(land[homeprov].ncomq, 1);
    EXPECT_EQ(land[homeprov].nunitq, 3);
    // 500 less 50 for the mage and three times 10 for the spearmen leaves 420. Clearing the queue
    // below must pay the full 80 back.
    EXPECT_EQ(kingdom[nat_a].gold, gold - 50 - 30);
    expectrecord("wealth_recruit.txt", rec);
    clearrecqueue(homeprov, 0);
    EXPECT_EQ(kingdom[nat_a].gold, gold);
}

// Riders whose horses came home without them: the rider's icon carries the
// number waiting, drawn over its corner after the icon's own tooltip.
TEST_F(Wealth, PartialUnitsShowTheirCountOnTheIcon)
{
    lnr = homeprov;
    mkmon(mon_horse);
    mkmon(mon_rider, 0, {{ukey::mountmnr, mon_horse}});
    setmonname(mon_rider, "Lancer");
    const int32_t list[] = {mon_soldier, mon_rider, -2, mon_mage, -1};
    std::memcpy(natreclist[nat_a], list, sizeof list);
    // The two riderless horses have homeprov as their home but are placed at -20 and not in a
    // province; they are what the screen counts as partial units.
    for (int u : {200, 201}) {
        fxcommon::baseunit(u, mon_horse, 10, -20, nat_a).homelnr = homeprov;
        fxcommon::unlinkunit(unit[u]);
    }
    const std::string rec = recordscreen(recruitscreen, "-\nkey esc\n");
    const size_t icon = rec.find("id 100331 ");
    ASSERT_NE(icon, std::string::npos);
    const size_t line = rec.find('\n', icon);
    EXPECT_NE(rec.substr(icon, line - icon).find("(2 partial units are waiting to be recruited at half cost)"),
              std::string::npos)
        << "the tooltip stays on the icon";
    EXPECT_NE(rec.substr(line + 1, rec.find('\n', line + 1) - line - 1).find("text'2'"), std::string::npos)
        << "the count follows the icon";
    expectrecord("wealth_partial.txt", rec);
    // One claimed by a half-price recruit: one is left to show.
    ASSERT_EQ(queueunit(homeprov, mon_rider), 0);
    EXPECT_NE(recordscreen(recruitscreen, "-\nkey esc\n").find("(1 partial units are waiting"), std::string::npos);
    clearrecqueue(homeprov, 0);
}

TEST_F(Wealth, ShiftRecruitsTenAndTheQueueShowsItsLimit)
{
    lnr = homeprov;
    // The limit bounds how many arrive in a month, not how many may be queued: ten are accepted
    // and paid for at once, 10 * 10 = 100 gold.
    setmonattr(mon_soldier, ukey::reclimit, 2);
    const std::string rec = recordscreen(recruitscreen, "-\ndown shift\nclickid 100333\nup shift\n-\nkey esc\n");
    EXPECT_EQ(land[homeprov].nunitq, 10);
    EXPECT_EQ(kingdom[nat_a].gold, 500 - 100);
    // Two come this month, the eight after them wait.
    EXPECT_NE(rec.find("max 2/month"), std::string::npos);
    expectrecord("wealth_recruitlimit.txt", rec);
    clearrecqueue(homeprov, 0);
    setmonattr(mon_soldier, ukey::reclimit, 0);
}

TEST_F(Wealth, RestoringTheMonthsQueuesWithTooLittleGold)
{
    lnr = homeprov;
    landrec &l = land[homeprov];
    // The saved queues cost 450 + 100 = 550 against 500 gold, hence the 50 in the message. The
    // commander alone could be paid for, yet neither queue is restored: it is both or nothing.
    l.ncomq2 = 1, l.comq2[0] = mon_mage, l.comq2val[0] = 450;
    l.nunitq2 = 1, l.unitq2[0] = mon_soldier, l.unitq2val[0] = 100;
    const std::string rec = recordscreen(recruitscreen, "-\ntype x\n-\nkey return\n-\nkey esc\n");
    EXPECT_NE(rec.find("You require 50 more gold to restore the recruitment queues."), std::string::npos);
    EXPECT_EQ(l.ncomq, 0);
    EXPECT_EQ(l.nunitq, 0);
    EXPECT_EQ(kingdom[nat_a].gold, 500);
    l.ncomq2 = l.nunitq2 = 0;
}

TEST_F(Wealth, ABesiegedProvinceRecruitsNothing)
{
    lnr = homeprov;
    // Another nation holds the land while the fort's owner is left as it was, which is what the
    // screen takes for a siege.
    land[homeprov].owner = nat_b;
    const std::string rec = recordscreen(recruitscreen, "-\nclickid 100333\n-\nkey esc\n");
    EXPECT_NE(rec.find("(cannot recruit while besieged)"), std::string::npos);
    EXPECT_EQ(land[homeprov].nunitq, 0);
    EXPECT_EQ(kingdom[nat_a].gold, 500);
    land[homeprov].owner = nat_a;
}

TEST_F(Wealth, DefenceRaisedAndNotSoldBelowTheMonthsStart)
{
    lnr = homeprov;
    // The defenders a province without a people of its own raises, the same
    // whether or not an earlier suite loaded the game's data.
    fxcommon::basemon(30, "Levy", monstats{}, 0);
    fxcommon::basemon(34, "Levy Captain", monstats{}, 0);
    land[homeprov].pd = 4;
    pdstart(homeprov) = 4;
    const std::string rec = recordscreen(defencescreen, "-\nclickid 1\n-\nclickid 2\n-\nclickid 2\n-\nclickid 1\n-\nkey esc\n");
    // Two raises and two sales would cancel out at 4. Ending at 5 shows that the sale below the
    // month's start did nothing, and the missing 5 gold is the price of the fifth point.
    EXPECT_EQ(land[homeprov].pd, 5);
    EXPECT_EQ(kingdom[nat_a].gold, 495);
    expectrecord("wealth_defence.txt", rec);
    land[homeprov].pd = 0;
    pdstart(homeprov) = 0;
}


TEST_F(Wealth, HiringABandThroughTheContractBox)
{
    lnr = homeprov;
    mkband(0, 1, -1);
    mkband(1, 3, nat_b);  // under a longer contract: no bid offered
    kingdom[nat_a].gold = 104;
    // Area 200 + b opens the contract box for band b. It opens with the price of 100 already bid,
    // leaving 4 gold for the '+' button, area 3; area 1 then hires.
    const std::string rec = recordscreen(mercscreen, "-\nclickid 200\n-\ndown shift\nclickid 3\nup shift\n-\nclickid 3\n-\nclickid 1\n-\nkey esc\n");
    EXPECT_EQ(mercbid(nat_a, 0), 104) << "the price; Shift on + moves the last 4 and + then nothing";
    EXPECT_EQ(kingdom[nat_a].gold, 0);
    EXPECT_EQ(mercdest(nat_a, 0), homeprov);
    EXPECT_EQ(rec.find("| id 201 "), std::string::npos) << "no <bid> for a band employed for months yet";
    expectrecord("wealth_mercs.txt", rec);
    mercbidcancel(0, nat_a);
    EXPECT_EQ(kingdom[nat_a].gold, 104);
}

TEST_F(Wealth, OpeningTheBoxBidsThePriceOrAllTheGold)
{
    // The opening bid is the smaller of the price and the gold at hand, counting an earlier bid as
    // returned first. In the last row 80 + 30 = 110, of which 100 is bid and 10 stays. Cancelling
    // must bring back the gold plus the old bid.
    struct row {
        const char *what;
        int gold, oldbid;
        int bid, left;  // after opening
    } rows[] = {
        {"no gold", 0, 0, 0, 0},
        {"less than the price", 60, 0, 60, 0},
        {"more than the price", 500, 0, 100, 400},
        {"an old bid comes back first", 80, 30, 100, 10},
    };
    mkband(0, 1, -1);
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        kingdom[nat_a].gold = r.gold;
        mercbid(nat_a, 0) = static_cast<short>(r.oldbid);
        EXPECT_EQ(mercopenbid(0, nat_a, homeprov), 1);
        EXPECT_EQ(mercbid(nat_a, 0), r.bid);
        EXPECT_EQ(kingdom[nat_a].gold, r.left);
        EXPECT_EQ(mercdest(nat_a, 0), homeprov);
        mercbidcancel(0, nat_a);
        EXPECT_EQ(kingdom[nat_a].gold, r.gold + r.oldbid);
    }
    // The employer renewing a contract that ends keeps the band where it is.
    mercemployerf(0) = nat_a;
    kingdom[nat_a].gold = 500;
    mercopenbid(0, nat_a, homeprov);
    // -2 as destination means that the band stays where it stands, although homeprov was passed
    // in.
    EXPECT_EQ(mercdest(nat_a, 0), -2);
    EXPECT_EQ(mercbid(nat_a, 0), 50) << "half the price for the employer";
    mercbidcancel(0, nat_a);
}

TEST_F(Wealth, ALongerContractOffersOnlyExitAndKeepsTheBid)
{
    mkband(1, 3, nat_b);
    mercbid(nat_a, 1) = 30;
    kingdom[nat_a].gold = 70;
    const std::string rec = recordscreen([] { mercbox(1, nat_a, homeprov); }, "-\nkey esc\n");
    EXPECT_NE(rec.find("Captain 1 has 3 months remaining on current contract"), std::string::npos);
    EXPECT_EQ(rec.find("'Hire'"), std::string::npos);
    EXPECT_EQ(mercbid(nat_a, 1), 30);
    EXPECT_EQ(kingdom[nat_a].gold, 70);
    mercbid(nat_a, 1) = 0;
}

TEST_F(Wealth, ANonOwnerSeesTheBandsGreyedAndOpensOnlyItsBids)
{
    lnr = rivalprov;
    mkband(0, 1, -1);
    mkband(1, 1, -1);
    mercbid(nat_a, 1) = 20;
    mercdest(nat_a, 1) = homeprov;
    kingdom[nat_a].gold = 80;
    // Click 200 finds nothing, as A has no bid on band 0 and does not rule here. Click 201 opens
    // A's own bid: the 20 comes back to the 80, and the sum is just the price of 100.
    const std::string rec = recordscreen(mercscreen, "-\nclickid 200\n-\nclickid 201\n-\nkey return\n-\nkey esc\n");
    EXPECT_EQ(rec.find("| id 200 "), std::string::npos) << "no bid offered where A does not rule";
    EXPECT_NE(rec.find("The Grey Lances 1"), std::string::npos);
    // Opening its own bid refunds it and bids again: all A has, 100.
    EXPECT_EQ(mercbid(nat_a, 1), 100);
    EXPECT_EQ(kingdom[nat_a].gold, 0);
    mercbidcancel(1, nat_a);
    mercbid(nat_a, 1) = 0;
}

TEST_F(Wealth, ABandWhoseBossFellIsGone)
{
    lnr = homeprov;
    mkband(0, 1, -1);
    unit[com[merc[0].boss].unr].hp = 0;
    const std::string rec = recordscreen(mercscreen, "-\nkey esc\n");
    EXPECT_EQ(rec.find("The Grey Lances 0"), std::string::npos);
    EXPECT_NE(rec.find("No mercenaries are available this month"), std::string::npos);
}

TEST_F(Wealth, PricesAndTheirTips)
{
    // At 100 percent the expected text closes with a quote right after "gold", which proves that
    // no comparison with other nations follows.
    struct row {
        int percent;
        const char *tip;
    } rows[] = {
        {50, "The cost for this contract would be a minimum of about 50 gold. (Most other nations would require a minimum of about 100 gold)"},
        {150, "The cost for this contract would be a minimum of about 150 gold. (Most other nations"},
        {100, "The cost for this contract would be a minimum of about 100 gold'"},
    };
    lnr = homeprov;
    for (const row &r : rows) {
        SCOPED_TRACE(r.percent);
        mkband(0, 2, nat_b);
        // mval holds a nation and its percentage of the base price, so at 50 A pays 50 where most
        // others would pay 100.
        merc[0].mval[0] = nat_a;
        merc[0].mval[1] = static_cast<int16_t>(r.percent);
        const std::string rec = recordscreen(mercscreen, "-\nkey esc\n");
        EXPECT_NE(rec.find(r.tip), std::string::npos);
        EXPECT_NE(rec.find("2 months left of employment"), std::string::npos);
    }
}

TEST_F(Wealth, PoolingCountsMercenaryGemsButLeavesThem)
{
    mkcom(1, homeprov);
    mkcom(2, homeprov);
    mkcom(3, 5);  // no laboratory there
    for (int c : {1, 2, 3}) std::memset(com[c].gems, 0, sizeof com[c].gems);
    com[1].gems[0] = 3;
    com[2].gems[0] = 4;
    unit[com[2].unr].homelnr = -2;  // a mercenary
    com[3].gems[0] = 5;
    kingdom[nat_a].gems[0] = 0;
    const std::string rec = recordscreen(gemscreen, "-\nclickid 100\n-\nkey esc\n");
    // 7 is 3 + 4 from the two commanders at the laboratory, and 12 adds the 5 carried by the one
    // who is elsewhere. Pooling then moves just the 3, since the 4 belong to a mercenary and the 5
    // are out of reach.
    EXPECT_NE(rec.find("Pool from Commanders: 7 (12)"), std::string::npos);
    EXPECT_EQ(kingdom[nat_a].gems[0], 3);
    EXPECT_EQ(com[2].gems[0], 4);
    EXPECT_EQ(com[3].gems[0], 5);
    expectrecord("wealth_gems.txt", rec);
}

TEST_F(Wealth, AlchemyWithShiftAndUndo)
{
    lnr = homeprov;
    cnr = mkcom(1, homeprov);
    int32_t *g = kingdom[nat_a].gems;
    g[4] = 1;
    g[0] = 0;
    std::string rec = recordscreen(alchemyscreen, "-\ntype f\n-\nkey esc\n");
    EXPECT_EQ(g[4], 1) << "one pearl makes nothing";
    EXPECT_EQ(g[0], 0);
    g[4] = 5;
    // Two pearls buy one gem: with Shift, 5 pearls become 2 gems and the odd pearl stays.
    rec = recordscreen(alchemyscreen, "-\ndown shift\ntype f\nup shift\n-\nkey esc\n");
    EXPECT_EQ(g[0], 2);
    EXPECT_EQ(g[4], 1);
    int32_t before[10];
    std::memcpy(before, g, sizeof before);
    rec = recordscreen(alchemyscreen, "-\ntype F\n-\ntype A\n-\ntype x\n-\nkey esc\n");
    EXPECT_EQ(std::memcmp(before, g, sizeof before), 0) << "undo gives back the treasury as it was";
    expectrecord("wealth_alchemy.txt", rec);
}

TEST_F(Wealth, EmpoweringAPathGivesTheOrder)
{
    lnr = homeprov;
    cnr = mkcom(1, homeprov);
    com[1].path[5] = 2;
    kingdom[nat_a].gems[5] = 45;
    kingdom[nat_a].gems[6] = 10;
    // Area 10 + n stands for path n. Path 6 is refused with 10 gems and Return closes the message;
    // path 5 then takes the 45 gems and the screen closes by itself, so the script needs no Esc.
    std::string rec = recordscreen(empowerscreen, "-\nclickid 16\n-\nkey return\n-\nclickid 15\n");
    EXPECT_NE(rec.find("Not enough magic gems"), std::string::npos);
    EXPECT_EQ(com[1].hostorder, ho_empower);
    EXPECT_EQ(com[1].orderarg[0], 5);
    EXPECT_EQ(kingdom[nat_a].gems[5], 0);
    EXPECT_EQ(trainresult, 1);
    expectrecord("wealth_empower.txt", rec);
    EXPECT_EQ(rho(1), 1);
    EXPECT_EQ(kingdom[nat_a].gems[5], 45);
}

TEST_F(Wealth, TreasurySlotsMoveAndSwap)
{
    lnr = homeprov;
    kingdom[nat_a].labitem[0] = item_sword;
    kingdom[nat_a].labitem[1] = item_crown;
    // Slot n is area 100 + n. A Shift click lifts an item and the next plain click puts it down: 0
    // to 5 here, where the target is empty. In the second run the target holds the crown, so the
    // two change places.
    recordscreen(treasuryscreen, "-\ndown shift\nclickid 100\nup shift\n-\nclickid 105\n-\nkey esc\n");
    EXPECT_EQ(kingdom[nat_a].labitem[0], -1);
    EXPECT_EQ(kingdom[nat_a].labitem[5], item_sword);
    const std::string rec =
        recordscreen(treasuryscreen, "-\ndown shift\nclickid 105\nup shift\n-\nclickid 101\n-\nkey esc\n");
    EXPECT_EQ(kingdom[nat_a].labitem[5], item_crown);
    EXPECT_EQ(kingdom[nat_a].labitem[1], item_sword);
    expectrecord("wealth_treasury.txt", rec);
}

// A cursed item in the treasury wears the curse mark over its corner, with
// the warning as its tooltip; an ordinary item wears none.
TEST_F(Wealth, ACursedItemIsMarkedInTheTreasury)
{
    lnr = homeprov;
    kingdom[nat_a].labitem[0] = item_sword;
    kingdom[nat_a].labitem[1] = item_crown;
    item[item_crown].affl |= uint64_t{1} << 15;
    const std::string rec = recordscreen(treasuryscreen, "-\nkey esc\n");
    size_t marks = 0;
    for (size_t at = rec.find("sprite 10 282 "); at != std::string::npos; at = rec.find("sprite 10 282 ", at + 1))
        marks++;
    // Once among the frame's areas and once among the box's items, in each
    // of the two frames.
    EXPECT_EQ(marks, 4u);
    EXPECT_NE(rec.find("(shift click) move item. (This item is cursed, once equipped it cannot be removed)"),
              std::string::npos);
    expectrecord("wealth_cursed.txt", rec);
}

TEST_F(Wealth, GivingATreasuryItemToACommander)
{
    lnr = homeprov;
    mkcom(1, homeprov);
    kingdom[nat_a].labitem[0] = item_sword;
    item[item_sword].slotclass = 1;
    recordscreen(treasuryscreen, "-\nclickid 100\n-\nclickid 101\n-\nkey esc\n");
    EXPECT_EQ(kingdom[nat_a].labitem[0], -1);
    bool worn = false;
    for (int16_t s : com[1].itemslot) worn = worn || s == item_sword;
    EXPECT_TRUE(worn);
}

TEST_F(Wealth, ForgingListsAndRefuses)
{
    lnr = homeprov;
    cnr = mkcom(1, homeprov);
    com[1].path[0] = 2;
    const std::string look = recordscreen(forgescreen, "-\nclickid 1074\n-\nkey return\n-\nkey esc\n");
    if (std::getenv("WEALTHDUMP")) std::fputs(look.c_str(), stderr);
    EXPECT_NE(look.find("Crown of Embers  (this unique item already exists)"), std::string::npos);
    EXPECT_NE(look.find("This unique artifact is already in play"), std::string::npos);
    EXPECT_EQ(look.find("Deep Blade"), std::string::npos) << "Construction 4 does not reach class 3";
    const std::string all = recordscreen(forgescreen, "-\ndown ctrl\ntype a\nup ctrl\n-\nkey esc\n");
    EXPECT_NE(all.find("Deep Blade"), std::string::npos) << "shown with show all";
    const int fire = kingdom[nat_a].gems[0];
    const std::string rec = recordscreen(forgescreen, "-\nclickid 1073\n");
    EXPECT_EQ(com[1].hostorder, ho_forge);
    EXPECT_EQ(com[1].orderarg[0], item_sword);
    // orderarg[1] records the gems paid, so the cost need not be written into the test; rho must
    // then bring the treasury back to its earlier count.
    EXPECT_EQ(kingdom[nat_a].gems[0], fire - com[1].orderarg[1]);
    expectrecord("wealth_forge.txt", rec);
    EXPECT_EQ(rho(1), 1);
    EXPECT_EQ(kingdom[nat_a].gems[0], fire);
}

// "t" switches the tint of the nation's own items in the forging list:
// restricted to the nation red, rebated for it gold, others plain.
TEST_F(Wealth, NationalMarkingTintsTheNationsOwnItems)
{
    lnr = homeprov;
    cnr = mkcom(1, homeprov);
    com[1].path[0] = 2;
    setitemattr(item_sword, static_cast<ukey>(278), nat_a);  // only for the nation
    const std::string rec = recordscreen(forgescreen, "-\ntype t\n-\ntype t\n-\nkey esc\n");
    // The search text is 20 characters long, so the colour starts at + 20, and four numbers such
    // as 1.00 with three spaces between take 19.
    auto tintof = [&](int frame) {
        const size_t f = rec.find("frame " + std::to_string(frame) + " ");
        const size_t at = rec.find("id 1073 type 7 rgba ", f);
        return at == std::string::npos ? std::string() : rec.substr(at + 20, 19);
    };
    // The key's frame still shows the list as it was; the next one shows
    // the switch.
    EXPECT_EQ(tintof(1), "1.00 1.00 1.00 1.00");
    // One script line is one frame: 1 is the look, 2 and 4 press 't', and 3 and 5 are the idle
    // frames that show the result. Red is made by lowering green and blue to 0.60.
    EXPECT_EQ(tintof(3), "1.00 0.60 0.60 1.00");
    EXPECT_EQ(tintof(5), "1.00 1.00 1.00 1.00");
    // Opened with the marking on (mode bit 8), "t" switches it off.
    const std::string marked = recordscreen([] { forge(nat_a, lnr, cnr, 8, -1); }, "-\nkey esc\n");
    EXPECT_NE(marked.find("id 1073 type 7 rgba 1.00 0.60 0.60 1.00"), std::string::npos);
    expectrecord("wealth_natmark.txt", rec);
}

TEST_F(Wealth, GemTransferBetweenCommandersAndTheLab)
{
    cnr = mkcom(1, homeprov);
    mkcom(2, homeprov);
    std::memset(com[1].gems, 0, sizeof com[1].gems);
    std::memset(com[2].gems, 0, sizeof com[2].gems);
    com[1].gems[0] = 38;
    com[2].gems[3] = 6;
    kingdom[nat_a].gems[3] = 10;
    // A commander carries 40 gems at most, so with 38 he has room for 2 even when Shift asks for
    // more. The laboratory falls from 10 to 8, then the right click on commander 2's gem 3 hands
    // one back: 9 there and 5 left with him.
    const std::string rec = recordscreen(transferscreen, "-\ndown shift\nclickid 103\nup shift\n-\nrclickid 203\n-\nkey esc\n");
    EXPECT_EQ(com[1].gems[3], 2) << "38 carried take two more";
    EXPECT_EQ(kingdom[nat_a].gems[3], 9);
    EXPECT_EQ(com[2].gems[3], 5);
    expectrecord("wealth_transfer.txt", rec);
}

TEST_F(Wealth, WithoutASecondCommanderOrLabTheCountsStay)
{
    // Both partners for an exchange are missing: no other commander is placed in province 5 and no
    // laboratory is there, so neither kind of click has a place to take from or give to.
    cnr = mkcom(1, 5);  // province 5 has no laboratory
    com[1].gems[2] = 3;
    kingdom[nat_a].gems[2] = 10;
    recordscreen(transferscreen, "-\nclickid 102\n-\nrclickid 102\n-\nkey esc\n");
    EXPECT_EQ(com[1].gems[2], 3);
    EXPECT_EQ(kingdom[nat_a].gems[2], 10);
}

TEST_F(Wealth, TheChronicleNeedsTheNationsEyes)
{
    // The rival's province, which A does not watch, and A's own.
    for (int l : {rivalprov, homeprov})
        std::snprintf(land[l].eventtext, sizeof land[l].eventtext, "A bridge was built in %d.", l);
    clearinfocache();
    // The test means something only if A does not watch the rival's province, so this is asserted
    // first.
    ASSERT_EQ(infolevel(rivalprov, nat_a) & il_watch, 0u);
    lnr = rivalprov;
    std::string rec = recordscreen(chroniclescreen, "-\nkey esc\n");
    // The record writes a "frame" line for what is drawn; none means that the screen returned
    // before drawing.
    EXPECT_EQ(rec.find("frame "), std::string::npos) << "nothing opens";
    lnr = homeprov;
    rec = recordscreen(chroniclescreen, "-\nkey esc\n");
    EXPECT_NE(rec.find("The Chronicle of"), std::string::npos);
    EXPECT_NE(rec.find("A bridge was built in 2."), std::string::npos);
    for (int l : {rivalprov, homeprov}) land[l].eventtext[0] = 0;
}

}  // namespace wealthtest
