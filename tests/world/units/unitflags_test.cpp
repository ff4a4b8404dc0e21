// The combined flag words: what the unit record, worn items, the rider's
// gear and unit effects each add.
#include "tests/world/fixture_preds.h"
#include "world/nations/bless.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"

namespace pfx {
namespace {

// Checks the three flag words of a unit: the first starts from the record's flags, the second from
// flags2 and the third from affl. Worn items, a rider's mount gear, a hero ability, unit effects
// and a nation's blessing then add bits by OR. Each case builds one unit, adds one or more of
// these sources and compares whole words, so a stray bit fails as surely as a lacking one. Other
// tests compare the raw and full variants with the usual functions and try unit numbers outside
// the table.
constexpr uint64_t b(int n) { return uint64_t{1} << n; }

class UnitFlags : public PredFixture {};

// One row of the table: what is stored in the unit and the item, and the three words expected
// back. The item is worn when commander is true and merely carried when it is false, so the same
// item bits can be expected to show or to stay hidden.
struct flagcase {
    const char *name;
    uint64_t stored1, stored2, storedc;  // the unit record
    uint64_t item1, item2, item3;        // a worn item (commanders only)
    bool commander;
    int heroability;
    int64_t effect580;
    uint64_t want1, want2, want3;
};

TEST_F(UnitFlags, WordsCombineRecordItemsEffectsAndAfflictions)
{
    const flagcase cases[] = {
        {"plain unit keeps its record", b(17), b(6), b(12), 0, 0, 0, false, 0, 0,
         b(17), b(6), b(12)},
        {"items reach only commanders", 0, 0, 0, b(18), b(46), b(10), false, 0, 0, 0, 0, 0},
        {"worn items add all three words", b(1), b(3), b(0), b(18), b(46), b(10), true, 0, 0,
         b(1) | b(18), b(3) | b(46), b(0) | b(10)},
        {"lucky hero ability gives bit 1", 0, 0, 0, 0, 0, 0, true, 111, 0, b(1), 0, 0},
        {"other hero abilities give nothing", 0, 0, 0, 0, 0, 0, true, 110, 0, 0, 0, 0},
        {"effect 580 hardens against slash and pierce", 0, 0, 0, 0, 0, 0, false, 0, 3,
         b(36) | b(38), 0, 0},
        {"effect 580 at 0 adds nothing", 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0},
    };
    for (const flagcase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a new world, or the item, hero ability or effect of the row before could
        // leak into this one.
        SetUp();
        int u = mkunit(0, mon_man);
        unit[u].flags = c.stored1;
        unit[u].flags2 = c.stored2;
        unit[u].affl = c.storedc;
        mkitem(item_ring, c.item1, c.item2, c.item3);
        if (c.commander) {
            int cn = mkcom(0, u);
            com[cn].itemslot[3] = item_ring;
            com[cn].heroability = static_cast<int16_t>(c.heroability);
        } else {
            unit[u].carrieditem = item_ring;  // a carried item gives no flags
        }
        if (c.effect580)
            seteffect(u, ukey::protfloor, c.effect580);
        EXPECT_EQ(getunitflags(u), c.want1);
        EXPECT_EQ(getunitflags2(u), c.want2);
        EXPECT_EQ(getunitflags3(u), c.want3);
    }
}

TEST_F(UnitFlags, RawWordsLeaveOutUnitEffect580)
{
    int u = mkunit(0, mon_man);
    unit[u].flags = b(17);
    seteffect(u, ukey::protfloor, 1);
    // The effect adds bits 36 and 38 to the full word; the raw word below must show the record's
    // bit 17 alone.
    EXPECT_EQ(getunitflags(u), b(17) | b(36) | b(38));
    EXPECT_EQ(getunitflags_raw(u), b(17));
    EXPECT_EQ(getunitflags2_raw(u), getunitflags2(u));
}

TEST_F(UnitFlags, EveryWornSlotCountsAndEmptySlotsAreSkipped)
{
    int u = mkunit(0, mon_man);
    int cn = mkcom(0, u);
    mkitem(item_ring, b(19), 0, 0);
    mkitem(item_cloak, b(30), b(42), b(41));
    com[cn].itemslot[0] = item_ring;
    com[cn].itemslot[22] = item_cloak;
    // A negative slot must be passed over before it is used as an item number; the slots after it
    // still count.
    com[cn].itemslot[5] = -3;  // never a real item
    EXPECT_EQ(getunitflags(u), b(19) | b(30));
    EXPECT_EQ(getunitflags2(u), b(42));
    EXPECT_EQ(getunitflags3(u), b(41));
}

TEST_F(UnitFlags, RidersGearLendsItsFlagsToTheMount)
{
    int rider = mkunit(0, mon_man);
    int horse = mkunit(1, mon_horse);
    mkgroup(rider, {horse});
    int cn = mkcom(0, rider);
    mkitem(item_ring, b(29), b(3), 0);
    // Only an item with the mountflags attribute lends its bits to the mount. The ring has it, so
    // the horse gets bits 29 and 3; the cloak has not, so bit 30 stays with the rider, who keeps
    // both.
    setitemattr(item_ring, ukey::mountflags, 1);
    mkitem(item_cloak, b(30), 0, 0);  // the rider's own
    com[cn].itemslot[0] = item_ring;
    com[cn].itemslot[1] = item_cloak;
    EXPECT_EQ(getunitflags(horse) & (b(29) | b(30)), b(29));
    EXPECT_EQ(getunitflags2(horse) & b(3), b(3));
    EXPECT_EQ(getunitflags(rider) & (b(29) | b(30)), b(29) | b(30));
    EXPECT_EQ(getunitflags3(horse), 0u);
}

// The words answered from the record alone agree with the words gathered
// from every source, for each kind of unit whose words come from elsewhere.
TEST_F(UnitFlags, RecordAnswerAgreesWithTheFullWords)
{
    const int row = 3;
    struct kindcase {
        const char *what;
        // Runs after the test has made unit u, to add the one source the row is about. These are
        // plain function pointers, so the lambdas cannot capture locals such as row and reach the
        // world through its globals.
        void (*make)(int u);
        uint64_t extra1;  // what the full first word adds to the record
    } cases[] = {
        {"plain", [](int) {}, 0},
        {"commander with an item", [](int u) { com[mkcom(0, u)].itemslot[22] = item_cloak; }, b(30)},
        {"mount of a rider with mount gear",
         [](int u) {
             const int rider = mkunit(1, mon_man);
             mkgroup(rider, {u});
             com[mkcom(0, rider)].itemslot[0] = item_ring;
         },
         b(29)},
        {"leader of a mount group", [](int u) { mkgroup(u, {mkunit(1, mon_horse)}); }, 0},
        {"hardening effect", [](int u) { seteffect(u, ukey::protfloor, 1); }, b(36) | b(38)},
        {"blessed nation", [](int) { dominion[nat_a].nbless = 1; }, b(19)},
        {"blessed nation, slot above the highest unit",
         [](int) {
             // The nation is blessed, but unit 2 now lies above highestunit, so the blessing must
             // not reach it and extra1 is 0.
             dominion[nat_a].nbless = 1;
             highestunit = 0;
         },
         0},
    };
    for (const kindcase &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        bless[row] = blessrec{};
        bless[row].path0 = 0;
        bless[row].cost0 = 1;
        bless[row].word1 = b(19);
        // Puts the end mark right after the one bless row in use.
        bless[row + 1].path0 = BLESSEND;
        dominion[nat_a].prison = 0;
        dominion[nat_a].nbless = 0;
        dominion[nat_a].blesses[0] = row;
        mkitem(item_ring, b(29), b(3), 0);
        setitemattr(item_ring, ukey::mountflags, 1);
        mkitem(item_cloak, b(30), b(42), b(41));
        const int u = mkunit(2, mon_horse);
        // Bit 0 makes the unit blessed, which lets the bless row's bit 19 reach it once nbless is
        // 1. Bit 7 is only there to be carried through.
        unit[u].flags = b(0) | b(7);  // blessed
        unit[u].flags2 = b(5);
        unit[u].affl = b(9);
        c.make(u);
        EXPECT_EQ(getunitflags(u), getunitflags_full(u));
        EXPECT_EQ(getunitflags2(u), getunitflags2_full(u));
        EXPECT_EQ(getunitflags3(u), getunitflags3_full(u));
        // The checks above would pass if both ways were wrong alike, so the first word is also
        // held to a known value.
        EXPECT_EQ(getunitflags(u), b(0) | b(7) | c.extra1);
    }
    // The bless table is shared by the whole program and SetUp is not relied on to restore it, so
    // it is reset and counted again for later tests.
    dominion[nat_a].nbless = 0;
    resetblesses();
    countbless();
}

TEST_F(UnitFlags, NegativeUnitHasNoFlagsAndBeyondCapacityStops)
{
    EXPECT_EQ(getunitflags(-1), 0u);
    EXPECT_EQ(getunitflags2(-5), 0u);
    EXPECT_EQ(getunitflags3(-1), 0u);
    EXPECT_EQ(getunitflags_raw(-1), 0u);
    EXPECT_EQ(getunitflags2_raw(-1), 0u);
    // The call ends the process with code 1, so the check runs it in a child process and the test
    // itself goes on.
    EXPECT_EXIT(getunitflags3(MAXUNITS), testing::ExitedWithCode(1), "getunitflags3: bad unr");
}

}  // namespace
}  // namespace pfx
