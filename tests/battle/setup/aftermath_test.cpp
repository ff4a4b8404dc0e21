// After a battle: held units die, broken units retreat or make their last
// stand, loot goes to the first finders, blood slaves return to their
// masters, and the soulless forms the slain rise as.
#include "tests/battle/units/unitfix.h"

#include <cstdio>
#include <functional>
#include <string>

#include "battle/engine/batrun.h"
#include "battle/setup/aftermath.h"
#include "battle/setup/batstart.h"
#include "runtime/log.h"
#include "magic/items/itemuse.h"
#include "world/tables/moncost.h"

using namespace unitfix;

namespace {

constexpr int FIELD = 7, HOME = 8;
constexpr int ATT = 5, DEF = 6;
constexpr int ring = 67, amulet = 68;

// Fixture for the aftermath tests: the battle at FIELD is over, with ATT on the left and DEF on
// the right. A test puts units in place, sets the globals that describe how the battle ended, and
// then calls battleaftermath or one of the field queries.
class Aftermath : public UnitLife {
protected:
    // Besides running before each test, this is called by hand between the rows of a table, so
    // everything a row changes in these globals has to be set back here.
    void SetUp() override
    {
        UnitLife::SetUp();
        batland = FIELD;
        leftplayer = ATT;
        rightplayer = DEF;
        laststand_att = laststand_def = 0;
        batcastle = 0;
        batwinner = -1;
        batinter = 0;
        speclnr = -1;
        batfinder = -1;
        batfoundtext[0] = 0;
        // The highest index in use in the lost item list, so -1 is an empty list and two items
        // mean 1.
        lostitemhi = -1;
        attritem(ring, it_misc, {});
        attritem(amulet, it_misc, {});
    }
    int soldier(int nation, int lnr)
    {
        const int u = newunit(mon_soldier, nation, lnr, 0);
        EXPECT_GE(u, 0);
        return u;
    }
};

// The aftermath's first log line carries the units' fingerprint as the
// aftermath finds them; with the log off it is not taken at all.
TEST_F(Aftermath, TheLogOpensWithTheFingerprint)
{
    soldier(ATT, FIELD);
    const int saved = debuglevel;
    for (int level : {1, 0}) {
        SCOPED_TRACE(level);
        // The aftermath leaves batland at -1, so the second pass has to name the field again.
        batland = FIELD;
        debuglevel = level;
        char want[64];
        // Built before the call, because the aftermath itself may change the units that the
        // checksum covers.
        std::snprintf(want, sizeof want, "- Battle Aftermath (check=%d) -", unitchecksum());
        testing::internal::CaptureStdout();
        battleaftermath();
        const std::string out = testing::internal::GetCapturedStdout();
        // One check serves both passes: at level 1 the line must be found, at level 0 it must be
        // missing.
        EXPECT_EQ(out.find(want) != std::string::npos, level == 1) << out;
    }
    debuglevel = saved;
}

TEST_F(Aftermath, HeldUnitDiesOfAtMostTenBlows)
{
    const int u = soldier(ATT, FIELD);
    unit[u].hp = 9000;
    // A batx of -2 marks the unit as held. The second soldier differs from this one only in that,
    // so his survival shows that the mark draws the blows.
    unit[u].batx = -2;
    const int v = soldier(ATT, FIELD);
    unit[v].hp = 9000;
    battleaftermath();
    EXPECT_LE(unit[u].hp, 0);
    EXPECT_GT(unit[v].hp, 0);  // not held: no blows
    // The aftermath closes the battle by clearing its province.
    EXPECT_EQ(batland, -1);
}

TEST_F(Aftermath, BrokenUnitsRetreatOrMakeTheirLastStand)
{
    // The columns ordtarget and ordpar are compared only where retreats is true; the zeros in the
    // dying rows are never read. Note that the defender's last stand comes before the attacker's.
    struct row {
        const char *what;
        int nation, lsdef, lsatt, castle, winner, spec;
        bool retreats;
        int ordtarget, ordpar;
    } rows[] = {
        {"plain retreat", ATT, 0, 0, 0, DEF, -1, true, FIELD, 0},
        {"retreat for the special place", ATT, 0, 0, 0, DEF, HOME, true, HOME, 0},
        {"fort held: last stand retreats", DEF, 1, 0, 3, DEF, -1, true, FIELD, -555},
        {"fort lost: last stand dies", DEF, 1, 0, 3, ATT, -1, false, 0, 0},
        {"no fort: last stand dies", DEF, 1, 0, 0, DEF, -1, false, 0, 0},
        {"attackers' last stand dies", ATT, 0, 1, 3, ATT, -1, false, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // The previous row's aftermath left batland at -1, so the fixture is set up afresh for
        // each row.
        SetUp();
        laststand_def = r.lsdef;
        laststand_att = r.lsatt;
        batcastle = r.castle;
        batwinner = r.winner;
        speclnr = r.spec;
        const int u = soldier(r.nation, FIELD);
        // The unit is made in the field's province and then moved to -9, the mark of a broken
        // unit. A retreat turns it into -10 with order 10, and the place to retreat from goes into
        // ordtarget: FIELD normally, or speclnr when that is set, as in the row with HOME.
        unit[u].lnr = -9;
        battleaftermath();
        if (r.retreats) {
            EXPECT_GT(unit[u].hp, 0);
            EXPECT_EQ(unit[u].lnr, -10);
            EXPECT_EQ(unit[u].order, 10);
            EXPECT_EQ(unit[u].ordtarget, r.ordtarget);
            EXPECT_EQ(unit[u].ordpar, r.ordpar);
        } else {
            EXPECT_LE(unit[u].hp, 0);
        }
    }
}

TEST_F(Aftermath, OnlyTheFirstFindingNationIsReported)
{
    // Each side has a mage on the field and an item of its own in the list. Entry 0 belongs to
    // ATT, so ATT becomes batfinder and the text names its mage; the find of DEF at entry 1 must
    // leave no trace in the text.
    const int a = newcom(mon_mage, ATT, FIELD);
    const int d = newcom(mon_mage, DEF, FIELD);
    ASSERT_GE(a, 0);
    ASSERT_GE(d, 0);
    lostitem[0] = ring;
    lostitemnation[0] = ATT;
    lostitem[1] = amulet;
    lostitemnation[1] = DEF;
    lostitemhi = 1;
    battleaftermath();
    EXPECT_EQ(batfinder, ATT);
    const std::string text = batfoundtext;
    EXPECT_NE(text.find(com[a].name), std::string::npos) << text;
    EXPECT_EQ(text.find(com[d].name), std::string::npos) << text;
    EXPECT_NE(text.find("found a Fixture item."), std::string::npos) << text;
}

TEST_F(Aftermath, NoLootAfterAnInterruptibleBattle)
{
    const int a = newcom(mon_mage, ATT, FIELD);
    ASSERT_GE(a, 0);
    // There is an item in the list and a mage on the field, so the empty result below does not
    // come from a lack of loot or of commanders.
    lostitem[0] = ring;
    lostitemnation[0] = -1;
    lostitemhi = 0;
    batinter = 1;
    battleaftermath();
    EXPECT_EQ(batfinder, -1);
    EXPECT_EQ(batfoundtext[0], 0);
}

TEST_F(Aftermath, BloodSlavesReturnToAMasterStillHere)
{
    mkmon(326, "Blood Slave");
    const int here = newcom(mon_mage, DEF, FIELD);
    const int gone = newcom(mon_mage, DEF, HOME);
    ASSERT_GE(here, 0);
    ASSERT_GE(gone, 0);
    int slaves[2];
    for (int i = 0; i < 2; i++) {
        slaves[i] = newunit(326, DEF, FIELD, 0);
        // A slave is tied to its master by order 8 and the master's unit number, which is
        // com[].unr and not the index into com. Slave 0 serves the mage on the field, slave 1 the
        // one at HOME.
        unit[slaves[i]].order = 8;
        unit[slaves[i]].ordtarget = com[i == 0 ? here : gone].unr;
    }
    // Only the change in gems[8] matters, so whatever a new commander starts with does not disturb
    // the test. The slave whose master is elsewhere dies as well, but pays nobody.
    const int before_here = com[here].gems[8], before_gone = com[gone].gems[8];
    battleaftermath();
    EXPECT_EQ(com[here].gems[8], before_here + 1);
    EXPECT_EQ(com[gone].gems[8], before_gone);
    for (int s : slaves) EXPECT_LE(unit[s].hp, 0);
}

TEST_F(Aftermath, SoullessForms)
{
    constexpr int T = 180;  // a type row free for the table's general rules
    // The field expect is the type the slain unit rises as, or -1 for none. A rule for a single
    // type wins over the general ones: 529 rises as 197 even at size 9, while T at size 8 gives
    // -1. Within one size the cost decides: at size 6, costs 30, 12 and 3 give 917, 916 and 315.
    struct row {
        int mnr;
        int size;
        uint64_t flags;
        int rcost;
        int expect;
    } rows[] = {
        {529, 9, 0, 0, 197},         {156, 2, 0, 0, 771},        {161, 3, 0, 20, 922},
        {130, 3, 0, 0, 918},         {27, 3, 0, 0, -1},          {T, 8, 0, 0, -1},
        {T, 6, 0, 30, 917},          {T, 6, 0, 12, 916},         {T, 6, 0, 3, 315},
        {T, 6, mf_mounted, 2, 197},  {T, 2, 0, 30, 3075},        {T, 3, mf_amphibian, 20, 920},
        {T, 3, mf_aquatic, 5, 919},  {T, 3, mf_coldblood, 5, 921}, {T, 4, mf_flying, 9, 918},
        {T, 3, 0, 2, 197},           {T, 3, 0, 15, 915},         {T, 3, 0, 14, 914},
        {T, 3, mf_undead, 14, -1},   {T, 3, mf_inanimate, 14, -1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.mnr << " size " << r.size << " rcost " << r.rcost);
        // Most rows share type T, so the type is rewritten for each row, and its cost is set
        // before soult is asked.
        mkmon(r.mnr, "Fodder", 10, r.size, r.flags);
        monster[r.mnr].rcost = static_cast<int16_t>(r.rcost);
        const int u = newunit(r.mnr, ATT, FIELD, 0);
        ASSERT_GE(u, 0);
        EXPECT_EQ(soult(u), r.expect);
    }
    // A god never rises.
    mkmon(T, "Fodder", 10, 3, 0);
    const int g = newunit(T, ATT, FIELD, 0);
    // Bit 10 of flags2 marks the god.
    unit[g].flags2 |= uint64_t{1} << 10;
    EXPECT_EQ(soult(g), -1);
    EXPECT_EQ(soult(-1), -1);
}

TEST_F(Aftermath, FieldOwnerReadsTheFirstRealUnitOfEachSquare)
{
    // The answers are -2 when nobody holds the field, -1 when both sides do, and otherwise the
    // nation that stands alone.
    battlefield.width = 12;
    battlefield.height = 9;
    for (int x = 0; x < BFMAX; x++)
        for (int y = 0; y < BFMAX; y++) battlefield.unit[x][y][0] = -1;
    EXPECT_EQ(fieldowner(), -2);
    // An object is a unit whose owner is 135, so the ordinary helper can make one.
    const int obj = soldier(135, FIELD);
    battlefield.unit[3][3][0] = obj;
    battlefield.unit[3][3][1] = -1;
    EXPECT_EQ(fieldowner(), -2);  // objects hold nothing
    const int a = soldier(ATT, FIELD);
    // The object stays in the first place, so the walk has to pass over it to reach the soldier
    // behind.
    battlefield.unit[3][3][1] = a;
    battlefield.unit[3][3][2] = -1;
    EXPECT_EQ(fieldowner(), ATT);
    const int d = soldier(DEF, FIELD);
    // The last square of a field 12 wide and 9 high, so a walk that stopped one short would miss
    // this unit and still answer ATT.
    battlefield.unit[11][8][0] = d;
    battlefield.unit[11][8][1] = -1;
    EXPECT_EQ(fieldowner(), -1);
    // Fatigue 100 alone changes nothing; the unit stops counting only once endcond is set.
    unit[d].fatigue = 100;
    EXPECT_EQ(fieldowner(), -1);
    endcond = 1;
    EXPECT_EQ(fieldowner(), ATT);
    endcond = 0;
    battlefield.width = battlefield.height = 0;
}

// The battle tick asks who holds the field from the squares it keeps in
// use; each way the squares can stand, that answer is the walk over every
// square's.
TEST_F(Aftermath, FieldOwnerFromTheSquaresInUseAnswersAsEverySquare)
{
    battlefield.width = 12;
    battlefield.height = 9;
    for (int x = 0; x < BFMAX; x++)
        for (int y = 0; y < BFMAX; y++) battlefield.unit[x][y][0] = -1;
    const int obj = soldier(135, FIELD);
    const int a = soldier(ATT, FIELD), a2 = soldier(ATT, FIELD), d = soldier(DEF, FIELD);
    // Fills a square from its first place and closes the list with -1. A -2 among the units is a
    // freed place, which does not end the list.
    auto put = [](int x, int y, std::initializer_list<int> us) {
        int i = 0;
        for (int u : us) battlefield.unit[x][y][i++] = u;
        battlefield.unit[x][y][i] = -1;
    };
    struct row {
        const char *name;
        std::function<void()> set;
        int owner;
    };
    const std::vector<row> rows = {
        {"nobody", [] {}, -2},
        {"an object only", [&] { put(3, 3, {obj}); }, -2},
        {"one side behind an object", [&] { put(3, 3, {obj, a}); }, ATT},
        {"one side on two squares", [&] { put(3, 3, {a}), put(0, 8, {a2}); }, ATT},
        {"both sides, far corners", [&] { put(0, 0, {a}), put(11, 8, {d}); }, -1},
        {"both sides on one row", [&] { put(2, 5, {d}), put(9, 5, {a}); }, -1},
        {"a freed place before the unit", [&] { put(4, 4, {-2, d}); }, DEF},
        {"the fallen hold nothing", [&] {
             put(1, 1, {a}), put(6, 6, {d});
             unit[d].hp = 0;
         }, ATT},
        {"the tired hold nothing at the end", [&] {
             put(1, 1, {a}), put(6, 6, {d});
             unit[d].fatigue = 100;
             endcond = 1;
         }, ATT},
        {"the tired still hold otherwise", [&] {
             put(1, 1, {a}), put(6, 6, {d});
             unit[d].fatigue = 100;
         }, -1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        for (int x = 0; x < 12; x++)
            for (int y = 0; y < 9; y++) battlefield.unit[x][y][0] = -1;
        // Rows may kill or tire a unit, so the three soldiers are made fit again. This must come
        // before r.set, which applies the row's own changes.
        for (int u : {a, a2, d}) {
            unit[u].hp = 10;
            unit[u].fatigue = 0;
        }
        endcond = 0;
        r.set();
        // The rows write straight into battlefield.unit, so the list of squares in use has to be
        // rebuilt before fieldownerinuse can answer from it.
        rebuildfieldsquares();
        EXPECT_EQ(fieldowner(), r.owner);
        EXPECT_EQ(fieldownerinuse(), r.owner);
        // Squares left without a living unit drop out of the list and
        // change nothing.
        dropemptysquares();
        // In the row with the fallen, square (6,6) holds only the dead d; with or without it the
        // answer is ATT.
        EXPECT_EQ(fieldownerinuse(), r.owner);
    }
    endcond = 0;
    battlefield.width = battlefield.height = 0;
    // With the size back at zero, the rebuild keeps this test's squares from staying in the list.
    rebuildfieldsquares();
}

}  // namespace
