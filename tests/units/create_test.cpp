// Unit creation: which record a new unit takes, the takeover of a unique
// type's record, the starting age and afflictions, groups of riders and
// mounts, and the bad calls.
#include "tests/battle/units/unitfix.h"

#include "units/unitfx.h"
#include "world/units/unitattr.h"

using namespace unitfix;

namespace {

class Create : public UnitLife {};

// Up to a top index of 29999 a new unit is appended even when record 5 is free to reuse. From
// 30000 on, the lowest reusable record is taken first. In battle a merely dead record is not
// enough: 5 is passed over for the purged 9.
TEST_F(Create, RecordChoiceByHighestIndexBattleAndReuse)
{
    struct row {
        const char *name;
        int highest;
        bool battle;
        int deadat;     // a dead, reusable record below the top, -1 none
        int purgedat;   // a purged record below the top, -1 none
        int expected;
    } rows[] = {
        {"below 30000 the next record", 29999, false, 5, -1, 30000},
        {"at 30000 the lowest reusable record", 30000, false, 5, -1, 5},
        {"at 30000 with nothing reusable the next record", 30000, false, -1, -1, 30001},
        {"in battle only purged records", 30000, true, 5, 9, 9},
        {"in battle without purged records the next record", 30000, true, 5, -1, 30001},
    };
    for (const row &r : rows) {
        SetUp();
        fillalive(r.highest);
        if (r.deadat >= 0)
            unit[r.deadat].hp = 0;
        // A purged record has lost its type as well as its hit points; a dead one keeps its type.
        if (r.purgedat >= 0) {
            unit[r.purgedat].hp = 0;
            unit[r.purgedat].mnr = 0;
        }
        // The batland global tells newunit whether a battle is on: -1 means none.
        batland = r.battle ? 3 : -1;
        EXPECT_EQ(newunit(mon_soldier, 1, 2, 0), r.expected) << r.name;
        // The top index moves when a record is appended and stays put when one below it is reused.
        EXPECT_EQ(highestunit, std::max(r.highest, r.expected)) << r.name;
    }
}

TEST_F(Create, CreatingAGameAppendsUpTo300000)
{
    fillalive(30000);
    unit[5].hp = 0;
    // The same table without this flag gives record 5. While a game is being created, dead records
    // are left alone and the table grows.
    creatinggame = 1;
    EXPECT_EQ(newunit(mon_soldier, 1, 2, 0), 30001);
}

// Record 5 is dead in each row, so it is the mark alone that keeps it from being reused. The
// question is put to unitreusable directly and then through newunit, which must append at 30001.
TEST_F(Create, DeadRecordsThatMustWaitAreNotReused)
{
    struct row {
        const char *name;
        void (*mark)(int unr);
    } rows[] = {
        {"a god", [](int u) { unit[u].flags2 |= ufbit(10); }},
        {"flag 53", [](int u) { unit[u].flags2 |= ufbit(53); }},
        {"a hero", [](int u) { basecom(0, u).heroability = 3; }},
        {"a unique type", [](int u) { unit[u].mnr = mon_unique; }},
        {"waiting to return", [](int u) { unit[u].lnr = -15; }},
        {"member of a living leader", [](int u) { mkgroup(0, {u}); }},
        {"caster of an enchantment", [](int u) { worldench(20); ench[0].caster = u; }},
    };
    for (const row &r : rows) {
        SetUp();
        fillalive(30000);
        unit[5].hp = 0;
        r.mark(5);
        EXPECT_EQ(unitreusable(5), 0) << r.name;
        EXPECT_EQ(newunit(mon_soldier, 1, 2, 0), 30001) << r.name;
    }
}

TEST_F(Create, FullTableGivesMinusOne)
{
    fillalive(MAXUNITS - 1);
    EXPECT_EQ(newunit(mon_soldier, 1, 2, 0), -1);
    // A failed creation must not push the top index past the last record.
    EXPECT_EQ(highestunit, MAXUNITS - 1);
}

TEST_F(Create, NewUnitFillsTheRecord)
{
    kingdom[4].capital = 77;
    // With this attribute the home is the capital of the owner, 77, while the unit itself stands
    // in 12.
    setmonattr(mon_soldier, lk::homeiscapital, 1);
    const int u = newunit(mon_soldier, 4, 12, 0);
    ASSERT_EQ(u, 0);
    const unitrec &r = unit[u];
    EXPECT_EQ(r.mnr, mon_soldier);
    EXPECT_EQ(r.owner, 4);
    EXPECT_EQ(r.lnr, 12);
    EXPECT_EQ(r.homelnr, 77);
    EXPECT_EQ(r.hp, 10);
    EXPECT_EQ(r.squad, -1);
    EXPECT_EQ(r.master, -1);
    EXPECT_EQ(r.cnr, -1);
    EXPECT_EQ(r.batx, -1);
    EXPECT_EQ(r.batside, 0);
    EXPECT_EQ(r.ammo[7], 1);
    // A preview is never at the capital.
    const int p = newunit(mon_soldier, 5, 12, 1);
    EXPECT_EQ(unit[p].homelnr, 12);
    EXPECT_EQ(unit[p].batside, 1);
}

// A preview gets a fixed age, the start of 40 plus a tenth, 44. A real unit gets 40 plus a roll of
// up to a fifth, 8.
TEST_F(Create, PreviewAgeIsStartPlusATenthNormalAgeRollsAFifth)
{
    const int start = startage(mon_elder, 0);
    ASSERT_EQ(start, 40);
    EXPECT_EQ(unit[newunit(mon_elder, 1, 2, 1)].age, 44);
    setgamernd(99);
    // Repeats the roll from the same seed. This holds as long as newunit draws no other random
    // number before the age; an earlier draw there would shift the result.
    const int expected = 40 + drn(8);
    setgamernd(99);
    EXPECT_EQ(unit[newunit(mon_elder, 1, 2, 0)].age, expected);
}

// The second creation moves the living record to the new owner and province. Hit points are
// restored to 10, but experience and the commander link with its name are kept, and the old owner
// is told of the loss.
TEST_F(Create, UniqueTypeTakesOverItsLivingRecordWithAMessage)
{
    // Nations in the game: the independents (0..4) read no messages.
    constexpr int FIRST = 6, SECOND = 7;
    kingdom[FIRST].controller = kingdom[SECOND].controller = 1;
    const int old = newunit(mon_unique, FIRST, 5, 0);
    basecom(0, old);
    std::strcpy(com[0].name, "Ysolde");
    unit[old].xp = 77;
    unit[old].hp = 3;
    // Puts another unit above the old record, so a takeover cannot be mistaken for simply using
    // the top of the table.
    newunit(mon_soldier, 1, 2, 0);
    const int again = newunit(mon_unique, SECOND, 9, 0);
    EXPECT_EQ(again, old);
    EXPECT_EQ(unit[old].owner, SECOND);
    EXPECT_EQ(unit[old].lnr, 9);
    EXPECT_EQ(unit[old].hp, 10);
    EXPECT_EQ(unit[old].xp, 77);
    EXPECT_EQ(unit[old].cnr, 0);
    EXPECT_EQ(com[0].unr, old);
    EXPECT_EQ(lastmsg(FIRST), "Suddenly Ysolde the Lonely One disappeared in a puff of smoke.");
    // A preview never takes the record.
    EXPECT_NE(newunit(mon_unique, SECOND, 9, 1), old);
}

// A unique that comes back starts clean of the poison it died with.
TEST_F(Create, UniqueComesBackWithoutItsPoison)
{
    const int old = newunit(mon_unique, 2, 5, 0);
    unit[old].poison = 40;
    unit[old].hp = 0;
    const int again = newunit(mon_unique, 2, 7, 0);
    ASSERT_EQ(again, old);
    EXPECT_EQ(unit[again].poison, 0);
    EXPECT_EQ(unit[again].hp, 10);
}

// The unique's body is found through another type: the soldier's turnedinto effect names
// mon_unique, so his record is the one taken. The effect must go with the change, and as the body
// was dead no message is sent to its owner.
TEST_F(Create, UniqueTakesOverTheUnitItTurnedInto)
{
    const int other = newunit(mon_soldier, 2, 5, 0);
    addunitfx(other, lk::turnedinto, mon_unique, fx_keepmax);
    unit[other].hp = 0;
    const int u = newunit(mon_unique, 4, 6, 0);
    EXPECT_EQ(u, other);
    EXPECT_EQ(unit[u].mnr, mon_unique);
    EXPECT_EQ(getunitfx(u, lk::turnedinto), 0);
    EXPECT_EQ(lastmsg(2), "");
}

// One knight, two squires and two horses fill records 0 to 4, so the top index is 4. members
// counts 4 because the leader is left out. The leader is known by master -2, the others by the
// leader's index; flag 47 marks riders, the knight included, and flag 48 mounts.
TEST_F(Create, RidersAndMountsAreLinkedInTheirGroup)
{
    setmonattr(mon_knight, lk::nofmounts, 2);
    const int k = newunitd(mon_knight, 1, 2);
    ASSERT_EQ(k, 0);
    EXPECT_EQ(unit[k].master, -2);
    EXPECT_TRUE(unit[k].flags2 & ufbit(47));
    int riders = 0, mounts = 0;
    for (int u = 1; u <= highestunit; u++) {
        EXPECT_EQ(unit[u].master, k);
        riders += (unit[u].flags2 & ufbit(47)) && unit[u].mnr == mon_squire;
        mounts += (unit[u].flags2 & ufbit(48)) && unit[u].mnr == mon_horse;
    }
    EXPECT_EQ(riders, 2);
    EXPECT_EQ(mounts, 2);
    EXPECT_EQ(highestunit, 4);
    EXPECT_EQ(members(k), 4);
    setgroupowner(k, 7);
    for (int u = 0; u <= 4; u++)
        EXPECT_EQ(unit[u].owner, 7);
}

TEST_F(Create, StartingAfflictionBit19BecomesTheLostEyeEffect)
{
    setmonattr(mon_soldier, lk::startingaff, (1 << 19) | (1 << 12));
    const int u = newunit(mon_soldier, 1, 2, 0);
    // Compares the whole mask: bit 12 stays, and bit 19 must be gone from it because it lives on
    // as the effect checked next.
    EXPECT_EQ(unit[u].affl, uint64_t{1} << 12);
    EXPECT_EQ(getunitfx(u, ukey::eyeslost), 1);
}

TEST_F(Create, StaleLinksToAReusedRecordAreCut)
{
    fillalive(30000);
    unit[5].hp = 0;
    unit[6].master = 5;   // a stale member of the old record
    unit[6].flags2 |= ufbit(48);
    unit[7].mount[0] = 5;  // a stale member list
    unit[7].mount[1] = -1;
    EXPECT_EQ(newunit(mon_soldier, 1, 2, 0), 5);
    // A mount whose leader's record is reused is taken off the map, with its master cut and flag
    // 50 set. Were the link left, it would belong to the new soldier in record 5.
    EXPECT_EQ(unit[6].lnr, -1);
    EXPECT_EQ(unit[6].master, -1);
    EXPECT_TRUE(unit[6].flags2 & ufbit(50));
    // A holder of a stale list loses the list but is not removed itself.
    EXPECT_EQ(unit[7].mount[0], -1);
    EXPECT_EQ(unit[5].lnr, 2);
}

// A reused record is cut from whatever still points at it, wherever in the
// table that unit stands and wherever in its list of members the record is
// named; units that point elsewhere keep their links.
TEST_F(Create, StaleLinksAnywhereInTheTableAreCut)
{
    const struct {
        const char *what;
        int holder;  // the unit pointing at the reused record
        int slot;    // -1: by its master, else by this member slot
    } rows[] = {
        {"member below the record", 2, -1},
        {"member above the record", 29000, -1},
        {"list below, first slot", 3, 0},
        {"list above, third slot", 28000, 2},
    };
    for (const auto &r : rows) {
        SetUp();
        fillalive(30000);
        unit[5].hp = 0;
        // A control pair: its links do not touch record 5 and must come through each row
        // unchanged.
        unit[9].master = 8;  // a sound group elsewhere
        unit[8].mount[0] = 9;
        unit[8].mount[1] = -1;
        if (r.slot < 0) {
            unit[r.holder].master = 5;
            unit[r.holder].flags2 |= ufbit(48);
        } else {
            // Puts other members in front of the stale one. For slot 2 the list reads 100, 101, 5,
            // -1, so a search that stops at the first entry would miss it.
            for (int k = 0; k < r.slot; k++) unit[r.holder].mount[k] = 100 + k;
            unit[r.holder].mount[r.slot] = 5;
            unit[r.holder].mount[r.slot + 1] = -1;
        }
        EXPECT_EQ(newunit(mon_soldier, 1, 2, 0), 5) << r.what;
        if (r.slot < 0) {
            EXPECT_EQ(unit[r.holder].master, -1) << r.what;
            EXPECT_EQ(unit[r.holder].lnr, -1) << r.what;
        } else {
            // The first slot is checked even when the stale entry was the third: the whole list is
            // dropped, not just the one entry.
            EXPECT_EQ(unit[r.holder].mount[0], -1) << r.what;
        }
        EXPECT_EQ(unit[9].master, 8) << r.what;
        EXPECT_EQ(unit[8].mount[0], 9) << r.what;
    }
}

TEST_F(Create, BadCallsStop)
{
    EXPECT_EXIT(newunit(20000, 1, 2, 0), ::testing::ExitedWithCode(1), "newunit: bad mnr 20000");
    EXPECT_EXIT(newunit2(mon_soldier, 1, 2, -1), ::testing::ExitedWithCode(1), "newunit2: bad mode");
    // MAXUNITS is the first index past the table, so this tests the exact edge of the range.
    EXPECT_EXIT(fullammo(MAXUNITS), ::testing::ExitedWithCode(1), "fullammo: bad unr");
}

}  // namespace
