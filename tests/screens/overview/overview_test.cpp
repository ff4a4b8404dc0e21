// The overviews of a nation under the recording mode: the Nation Overview
// with its switches, filters and answers, the Magic Item Overview, the
// Income Overview and the Gold Overview's reset of the month's
// recruitment, each driven by a script from the click or key that starts
// it.
#include "tests/screens/turn/screenfix.h"

#include "gui/record/record.h"
#include "orders/recqueue.h"
#include "screens/overview/overrows.h"
#include "screens/overview/overview.h"
#include "tests/screens/turn/recsetup.h"
#include "world/provinces/recruit.h"
#include "world/tables/worldrecs.h"
#include "world/units/unitstrat.h"

using namespace turnfx;

namespace overviewtest {

int count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
    return n;
}

std::vector<std::string> frames(const std::string &rec)
{
    std::vector<std::string> out;
    for (size_t p = rec.find("frame "); p != std::string::npos;) {
        const size_t next = rec.find("\nframe ", p + 1);
        out.push_back(rec.substr(p, next == std::string::npos ? std::string::npos : next + 1 - p));
        p = next == std::string::npos ? next : next + 1;
    }
    return out;
}

int answer = -9;
void nations() { answer = viewnations(nat_a); }
void items() { answer = viewmagicitems(nat_a); }
void income() { viewincome(nat_a); }
void gold() { viewgold(nat_a); }

class Overviews : public TurnWorld {
protected:
    int32_t keptlist[RECLISTLEN]{};
    nationviewrec keptview{};
    void SetUp() override
    {
        TurnWorld::SetUp();
        screenrecstart();
        keptview = nationview;
        nationview = nationviewrec{};
        std::memcpy(keptlist, natreclist[nat_a], sizeof keptlist);
        setmonname(mon_soldier, "Spearman");
        setmonname(mon_mage, "Hedge Mage");
        monster[mon_soldier].gcost = 10;
        monster[mon_mage].gcost = 50;
        const int32_t list[] = {mon_soldier, -2, mon_mage, -1};
        for (int i = 0; i < RECLISTLEN; i++) natreclist[nat_a][i] = -1;
        std::memcpy(natreclist[nat_a], list, sizeof list);
        land[homeprov].population = 3000;
        kingdom[nat_a].gold = 500;
        // A fire mage and a plain captain at home, a guard of soldiers.
        mkcom(1, homeprov);
        com[1].path[0] = 2;
        std::snprintf(com[1].name, sizeof com[1].name, "Ilsa Brandt");
        mkcom(2, homeprov, mon_soldier);
        std::memset(com[2].path, 0, sizeof com[2].path);
        std::snprintf(com[2].name, sizeof com[2].name, "Orm Vass");
        // Twenty soldiers in his squad, ten on their own.
        com[2].squad[0] = 900;
        for (int u = 200; u < 230; u++) {
            fxcommon::baseunit(u, mon_soldier, 10, homeprov, nat_a);
            fxcommon::unlinkunit(unit[u]);
            if (u < 220) unit[u].squad = 900;
        }
        land[homeprov].searched[nat_a][0] = 3;
        land[homeprov].searched[nat_a][5] = 12;
    }
    void TearDown() override
    {
        std::memcpy(natreclist[nat_a], keptlist, sizeof keptlist);
        nationview = keptview;
        screenrecstop();
        TurnWorld::TearDown();
    }
};

TEST_F(Overviews, OneRowPerProvinceHeldAndTheHomeClickedIsReturned)
{
    // Held through its fort only: the rival owns the land around it.
    land[5].fortowner = static_cast<int16_t>(nat_a);
    land[5].owner = static_cast<int16_t>(nat_b);
    answer = -9;
    const std::string rec = recordscreen(nations, "-\nclickid 20002\n");
    EXPECT_EQ(answer, homeprov);
    const std::string first = frames(rec).at(0);
    for (const char *row : {"Vale1 (1)", "Vale2 (2)", "Vale4 (4)", "Vale5 (5)"}) EXPECT_NE(first.find(row), std::string::npos) << row;
    EXPECT_EQ(first.find("Vale3 (3)"), std::string::npos);
    EXPECT_EQ(first.find("Vale6 (6)"), std::string::npos);
    // The searches: fire 3, death at most 9.
    EXPECT_NE(first.find("A level 3 Fire mage has searched"), std::string::npos);
    EXPECT_NE(first.find("A level 9 Death mage has searched"), std::string::npos);
    expectrecord("overview_nations.txt", rec);
}

TEST_F(Overviews, CommandersAndDetailsAtTheirSwitches)
{
    answer = -9;
    const std::string rec = recordscreen(nations, "-\nkey tab\n-\nkey x\n-\nclickid 100001\n");
    EXPECT_EQ(answer, ~1);
    // Frames: shown, Tab, with commanders, x, with details, the click.
    const std::vector<std::string> f = frames(rec);
    ASSERT_GE(f.size(), 6u);
    EXPECT_EQ(f[0].find("Ilsa Brandt"), std::string::npos);
    EXPECT_NE(f[2].find("Ilsa Brandt"), std::string::npos);
    EXPECT_NE(f[2].find("Orm Vass"), std::string::npos);
    EXPECT_NE(f[2].find("commanding 20 units"), std::string::npos);
    EXPECT_EQ(f[2].find("| id 600333 "), std::string::npos);
    EXPECT_NE(f[4].find("| id 600333 "), std::string::npos);  // the spearman to recruit
    EXPECT_NE(f[4].find("| id 500330 "), std::string::npos);  // the mage to recruit
    expectrecord("overview_details.txt", rec);
}

// The switches shift every row below the first province to other item
// slots (the commanders and the details lines come and go); the record
// written through the kept lines, and the screen built from its kept
// province figures, match the plain road frame by frame.
TEST_F(Overviews, KeptLinesAndFiguresMatchThePlainRoadWhenClicksShiftTheRows)
{
    const char *script = "-\nkey tab\n-\nkey x\n-\nkey x\n-\nkey f\n-\nkey tab\n-\nkey esc\n";
    struct road {
        const char *what;
        int linememo, viewmemo;
    };
    const road roads[] = {{"both kept", 1, 1}, {"lines kept", 1, 0}, {"figures kept", 0, 1}};
    const int keptline = recordlinememo, keptview = nationviewmemo;
    recordlinememo = 0, nationviewmemo = 0;
    forgetrecordlines();
    const std::string plain = recordscreen(nations, script);
    ASSERT_NE(plain.find("Ilsa Brandt"), std::string::npos);
    ASSERT_NE(plain.find("| id 600333 "), std::string::npos);
    for (const road &r : roads) {
        recordlinememo = r.linememo, nationviewmemo = r.viewmemo;
        forgetrecordlines();
        // Twice: the second run finds every line kept, in other slots.
        for (int run = 0; run < 2; run++) {
            nationview = nationviewrec{};
            EXPECT_EQ(recordscreen(nations, script), plain) << r.what << ", run " << run;
        }
    }
    recordlinememo = keptline, nationviewmemo = keptview;
}

// The kept figures last one opening of the screen: what changed in the
// world since the last opening shows at the next.
TEST_F(Overviews, KeptFiguresAreGatheredAgainAtTheNextOpening)
{
    const int keptview = nationviewmemo;
    auto opening = [](int memo) {
        nationviewmemo = memo;
        nationview = nationviewrec{};
        return recordscreen(nations, "-\nkey x\n-\nkey esc\n");
    };
    const std::string first = opening(1);
    land[homeprov].unrest = 40;
    land[homeprov].population = 9000;
    const std::string kept = opening(1);
    EXPECT_NE(first, kept);
    EXPECT_EQ(kept, opening(0));
    nationviewmemo = keptview;
}

// The commanders gathered by province in one walk agree, province by
// province and in order, with a walk of the whole commander table for each
// province; the dead, a rival's and a led one are left out.
TEST_F(Overviews, CommandersGatheredByProvinceMatchAWalkPerProvince)
{
    mkcom(5, 1);
    mkcom(6, 1, mon_mage, nat_b);  // a rival's
    mkcom(7, 4);
    mkcom(8, 4);
    unit[108].hp = 0;  // dead
    mkcom(9, 1);
    mkcom(10, 4);
    unit[110].master = 107;  // led by another commander
    static provincecoms got;
    gatherprovincecoms(nat_a, got);
    auto listed = [](int lnr) {
        std::vector<int> v;
        for (int c = got.first[lnr]; c >= 0; c = got.next[c]) v.push_back(c);
        return v;
    };
    auto walked = [](int lnr) {
        std::vector<int> v;
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = com[c].unr;
            if (u < 0 || u >= MAXUNITS) continue;
            const unitrec &r = unit[u];
            if (r.hp > 0 && r.owner == nat_a && r.lnr == lnr && r.master < 0) v.push_back(c);
        }
        return v;
    };
    for (int l = 0; l < MAXLAND; l++) ASSERT_EQ(listed(l), walked(l)) << "province " << l;
    EXPECT_EQ(listed(1), (std::vector<int>{5, 9}));
    EXPECT_EQ(listed(homeprov), (std::vector<int>{1, 2}));
    EXPECT_EQ(listed(4), (std::vector<int>{7}));
    // The screen lists them under their provinces in that order.
    nationview.showcoms = 1;
    const std::string rec = recordscreen(nations, "-\nkey esc\n");
    const size_t p5 = rec.find("| id 100005 "), p9 = rec.find("| id 100009 "), p7 = rec.find("| id 100007 ");
    ASSERT_NE(p5, std::string::npos);
    ASSERT_NE(p9, std::string::npos);
    ASSERT_NE(p7, std::string::npos);
    EXPECT_LT(p5, p9);
    for (int c : {6, 8, 10}) EXPECT_EQ(rec.find("| id " + std::to_string(100000 + c) + " "), std::string::npos) << c;
}

TEST_F(Overviews, FireTwiceRemovesTheFireFilter)
{
    const std::string rec = recordscreen(nations, "-\nkey f\n-\nkey f\n-\nkey esc\n");
    const std::vector<std::string> f = frames(rec);
    ASSERT_GE(f.size(), 5u);
    // The filter turns the commander list on with the fire mage only.
    EXPECT_NE(f[2].find("Ilsa Brandt"), std::string::npos);
    EXPECT_EQ(f[2].find("Orm Vass"), std::string::npos);
    EXPECT_NE(f[4].find("Ilsa Brandt"), std::string::npos);
    EXPECT_NE(f[4].find("Orm Vass"), std::string::npos);
    EXPECT_NE(rec.find("screen returned"), std::string::npos);
    EXPECT_EQ(nationview.showcoms, 1);
}

TEST_F(Overviews, OrderKeysKeepCommandersOfThatOrder)
{
    com[2].hostorder = 71;  // forging every month counts as forging
    const std::string rec = recordscreen(nations, "-\nkey F\n-\nkey q\n-\nkey esc\n");
    const std::vector<std::string> f = frames(rec);
    ASSERT_GE(f.size(), 5u);
    EXPECT_EQ(f[2].find("Ilsa Brandt"), std::string::npos);
    EXPECT_NE(f[2].find("Orm Vass"), std::string::npos);
    EXPECT_NE(f[4].find("Ilsa Brandt"), std::string::npos);
}

TEST_F(Overviews, UnrestTooHighMarksEveryRecruit)
{
    land[homeprov].unrest = 100;
    nationview.details = 1;
    const std::string first = frames(recordscreen(nations, "-\nkey esc\n")).at(0);
    EXPECT_NE(first.find("Spearman (unrest too high)"), std::string::npos);
    EXPECT_NE(first.find("Hedge Mage (unrest too high)"), std::string::npos);
    EXPECT_EQ(first.find("tip'Spearman'"), std::string::npos);
}

TEST_F(Overviews, ANationHoldingEveryProvinceOfTheLargestWorld)
{
    const int keephigh = highestland;
    highestland = MAXLAND - 2;
    for (int l = 7; l <= highestland; l++) {
        mkland(l, nat_a);
        std::snprintf(land[l].name, sizeof land[l].name, "Far%d", l);
    }
    clearinfocache();
    // Every row is built (the box scrolls to them); Escape leaves.
    const std::string first = frames(recordscreen(nations, "-\nkey esc\n")).at(0);
    EXPECT_NE(first.find("text'Far1988 (1988)' | id 21988 "), std::string::npos);
    EXPECT_EQ(count(first, "nl0 text'Far"), MAXLAND - 2 - 6);
    // With the details line and the commanders too the box holds more
    // items than it has room for: what does not fit is left out, and the
    // screen still answers.
    nationview = nationviewrec{1, 1};
    EXPECT_NE(recordscreen(nations, "-\nkey esc\n").find("screen returned"), std::string::npos);
    for (int l = 7; l <= highestland; l++) clearland(l);
    highestland = keephigh;
}

TEST_F(Overviews, IncomeOfANationWithoutUnits)
{
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].owner == nat_a) unit[u].hp = 0;
    const std::string first = frames(recordscreen(income, "-\nkey esc\n")).at(0);
    EXPECT_NE(first.find("text'Upkeep Cost for Units'"), std::string::npos);
    const size_t up = first.find("Upkeep Cost for Units");
    const size_t zero = first.find("text'0'", up);
    ASSERT_NE(zero, std::string::npos);
    EXPECT_EQ(first.find("Spearm", up), std::string::npos);
    EXPECT_EQ(first.find("Hedge Mage", up), std::string::npos);
}

TEST_F(Overviews, IncomeListsUpkeepByType)
{
    const std::string rec = recordscreen(income, "-\nkey esc\n");
    EXPECT_NE(rec.find("31  Spearmen"), std::string::npos);
    expectrecord("overview_income.txt", rec);
}

class GoldReset : public Overviews {
protected:
    void SetUp() override
    {
        Overviews::SetUp();
        queueunit(homeprov, mon_soldier);
        queueunit(homeprov, mon_soldier);
        queuecommander(homeprov, mon_mage);
    }
};

// The upkeep of a kind is its units' upkeep summed one by one, with its
// commander, its troops in two provinces and a unit raised where it stands
// for nothing among them.
TEST_F(Overviews, IncomeUpkeepOfAKindIsTheSumOfItsUnits)
{
    for (int u = 200; u < 210; u++) unit[u].lnr = 1;
    unit[225].homelnr = -2;
    int sum = 0, n = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].owner == nat_a && unit[u].mnr == mon_soldier) sum += getupkeep(u), n++;
    ASSERT_EQ(n, 31);
    const std::string rec = recordscreen(income, "-\nkey esc\n");
    const size_t row = rec.find("boxitem 45 Text w60 h15 nl0 text'31  Spearmen'");
    ASSERT_NE(row, std::string::npos);
    const size_t value = rec.find("text'", rec.find("boxitem 47 ", row));
    EXPECT_EQ(rec.substr(value, rec.find('\'', value + 5) + 1 - value), "text'" + std::to_string(sum / -15) + "'");
}

TEST_F(GoldReset, CancellingTheQuestionKeepsTheQueues)
{
    const int goldnow = kingdom[nat_a].gold;
    ASSERT_EQ(land[homeprov].nunitq, 2);
    const std::string rec = recordscreen(gold, "-\nclickid 3\n-\nkey esc\n-\nkey esc\n");
    EXPECT_EQ(land[homeprov].nunitq, 2);
    EXPECT_EQ(land[homeprov].ncomq, 1);
    EXPECT_EQ(kingdom[nat_a].gold, goldnow);
    EXPECT_NE(rec.find("Are you sure you want to reset all recruitment?"), std::string::npos);
    EXPECT_NE(frames(rec).at(0).find("Gold being spent on new units: 20"), std::string::npos);
    expectrecord("overview_gold.txt", rec);
}

TEST_F(GoldReset, AcceptingRefundsAsTheOrderRulesDo)
{
    const int goldnow = kingdom[nat_a].gold;
    const std::string rec = recordscreen(gold, "-\nclickid 2\n-\nkey return\n-\nkey esc\n");
    EXPECT_EQ(land[homeprov].nunitq, 0);
    EXPECT_EQ(land[homeprov].ncomq, 0);
    EXPECT_EQ(kingdom[nat_a].gold, goldnow + 20 + 50);
    const size_t last = rec.rfind("Gold being spent on new units: ");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(rec.compare(last, 33, "Gold being spent on new units: 0'"), 0);
}

TEST_F(Overviews, ItemOverviewExpandsToTheCarrier)
{
    // Only the fixture's rows stand before the table's end, whatever an
    // earlier suite loaded.
    const std::vector<itemrec> keep(item, item + item_blade + 2);
    for (int i = 1; i < item_blade; i++) clearitem(i);
    mkitem(item_blade, "Cinder Blade", 0, 1, -1, 0);
    item[item_blade].type = 1;
    setitemend(item_blade + 1);
    com[1].itemslot[0] = item_blade;
    answer = -9;
    const std::string rec = recordscreen(items, "-\nclickid 30070\n-\nclickid 100001\n");
    EXPECT_EQ(answer, ~1);
    const std::vector<std::string> f = frames(rec);
    ASSERT_GE(f.size(), 3u);
    EXPECT_NE(f[0].find("Cinder Blade"), std::string::npos);
    EXPECT_EQ(f[0].find("Ilsa Brandt"), std::string::npos);
    EXPECT_NE(f[2].find("Ilsa Brandt"), std::string::npos);
    EXPECT_NE(f[2].find("text'Vale2'"), std::string::npos);
    std::copy(keep.begin(), keep.end(), item);
}

TEST_F(Overviews, ItemFiltersByPathAndTheSameKeyAgainLiftsIt)
{
    const std::vector<itemrec> keep(item, item + item_staff + 2);
    for (int i = 1; i < item_blade; i++) clearitem(i);
    mkitem(item_blade, "Cinder Blade", 0, 1, -1, 0);
    mkitem(item_staff, "Tide Staff", 2, 1, -1, 0);
    item[item_blade].type = 1, item[item_staff].type = 2;
    setitemend(item_staff + 1);
    com[1].itemslot[0] = item_blade;
    com[2].itemslot[0] = item_staff;
    const std::string rec = recordscreen(items, "-\nkey w\n-\nkey w\n-\nkey esc\n");
    const std::vector<std::string> f = frames(rec);
    ASSERT_GE(f.size(), 5u);
    EXPECT_NE(f[0].find("Cinder Blade"), std::string::npos);
    EXPECT_EQ(f[2].find("Cinder Blade"), std::string::npos);
    EXPECT_NE(f[2].find("Tide Staff"), std::string::npos);
    EXPECT_NE(f[4].find("Cinder Blade"), std::string::npos);
    std::copy(keep.begin(), keep.end(), item);
}

TEST(StatusIcons, ABadCommanderStopsTheProgram)
{
    EXPECT_EXIT(acs(-1), testing::ExitedWithCode(1), "acs: bad cnr");
    EXPECT_EXIT(
        {
            com[7].unr = -1;
            acs(7);
        },
        testing::ExitedWithCode(1), "acs: bad unr");
}

}  // namespace overviewtest
