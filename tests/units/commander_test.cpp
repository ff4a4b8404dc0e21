// Commanders: creation with paths and gear, the failed creation that
// leaves nothing behind, squad numbers and the communion questions.
#include "tests/battle/units/unitfix.h"

#include "battle/magic/communion.h"
#include "magic/items/itemuse.h"
#include "runtime/log.h"

using namespace unitfix;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class Commander : public UnitLife {};

// Follows one creation through both tables: the unit and the commander must point at each other,
// and paths and starting gear must come over from the monster type. The tables start empty, so the
// commander gets record 0.
TEST_F(Commander, NewComLinksRecordPathsAndGear)
{
    attritem(60, it_onehand, {});
    setmonattr(mon_mage, lk::startitem, 60);
    addmonpath(mon_mage, 0, 2);
    addmonpath(mon_mage, 9, 1);
    const int c = newcom(mon_mage, 3, 8);
    ASSERT_EQ(c, 0);
    const int u = com[c].unr;
    EXPECT_EQ(unit[u].cnr, c);
    EXPECT_EQ(highestcom, 0);
    EXPECT_NE(com[c].name[0], 0);
    EXPECT_EQ(com[c].path[0], 2);
    EXPECT_EQ(com[c].path[9], 1);
    EXPECT_EQ(com[c].itemslot[0], 60);
    // An unused squad slot holds -1, not 0.
    for (int s : com[c].squad)
        EXPECT_EQ(s, -1);
    EXPECT_EQ(unit[u].hp, 10);
}

// The flag applies to the next commander alone. newcom clears it itself, so the second mage gets
// item 60 again without any help from the caller.
TEST_F(Commander, NoEquipFlagIsUsedOnceAndCleared)
{
    attritem(60, it_onehand, {});
    setmonattr(mon_mage, lk::startitem, 60);
    noequipnewcom = 1;
    EXPECT_EQ(com[newcom(mon_mage, 3, 8)].itemslot[0], 0);
    EXPECT_EQ(noequipnewcom, 0);
    EXPECT_EQ(com[newcom(mon_mage, 3, 8)].itemslot[0], 60);
}

TEST_F(Commander, UniqueGearAlreadyWornIsSkipped)
{
    attritem(61, it_onehand, {});
    setitemtype(61, it_onehand, 4);
    setmonattr(mon_mage, lk::startitem, 61);
    const int first = newcom(mon_mage, 3, 8);
    EXPECT_EQ(com[first].itemslot[0], 61);
    const int second = newcom(mon_mage, 4, 8);
    EXPECT_EQ(com[second].itemslot[0], 0);
    // A god waiting off the map still holds his artifact.
    unit[com[first].unr].hp = 0;
    unit[com[first].unr].lnr = -7;
    EXPECT_EQ(com[newcom(mon_mage, 4, 8)].itemslot[0], 0);
}

// Without a free commander record the new body and every rider and mount
// made for it go again.
TEST_F(Commander, FailedNewComRemovesTheWholeGroup)
{
    // Raises the top index to the last record and then gives each record a unit number, so none
    // looks free and none can be appended.
    highestcom = MAXCOMS - 1;
    for (comrec &c : com)
        c.unr = MAXUNITS - 1;
    const int c = newcom(mon_knight, 1, 2);
    EXPECT_EQ(c, -1);
    // The top index must fall back to -1, the value of an empty table; clearing the bodies alone
    // would not be enough.
    EXPECT_EQ(highestunit, -1);
    for (int u = 0; u < 5; u++)
        EXPECT_EQ(unit[u].mnr, 0) << u;
}

// Each full hundred gives a sure level and the remaining 50 a chance: the amounts here run from
// 150 to 450 for levels 1 to 4, and 50 alone gives either 0 or 1. randmagicpct must keep the
// amount that was used.
TEST_F(Commander, MaskPathsByAmount)
{
    struct row {
        int amount;
        int minlevel, maxlevel;
    } rows[] = {{150, 1, 1}, {250, 2, 2}, {350, 3, 3}, {450, 4, 4}, {50, 0, 1}};
    for (const row &r : rows) {
        int ones = 0;
        for (int seed = 1; seed <= 40; seed++) {
            // The fixture is set up again for each seed, because addmonpath would otherwise add
            // one more path entry to the same type each time round.
            SetUp();
            setgamernd(seed);
            // Path p is bit 7 + p of the mask, so Earth, path 3, is bit 10.
            addmonpath(mon_mage, 1 << (7 + 3), r.amount);  // Earth only
            const int c = newcom(mon_mage, 1, 2);
            const int level = com[c].path[3];
            EXPECT_GE(level, r.minlevel) << r.amount;
            EXPECT_LE(level, r.maxlevel) << r.amount;
            ones += level;
            EXPECT_EQ(randmagicpct, r.amount);
        }
        // For this row the level is 0 or 1, so the sum is the number of hits in 40 seeds. Around
        // 20 are expected and 6 to 34 accepted, which rules out a chance that always or never
        // hits.
        if (r.amount == 50) {
            EXPECT_GT(ones, 5);
            EXPECT_LT(ones, 35);
        }
    }
}

// A preview must show the same type the same way each time, so no path is rolled, while the
// percentage is still filled in, at 100.
TEST_F(Commander, PreviewRollsNoRandomPath)
{
    addmonpath(mon_mage, 51, 1);
    statpreview = 1;
    const int c = newcom(mon_mage, 1, 2);
    EXPECT_EQ(randmagicpct, 100);
    for (int p = 0; p < NPATHS; p++)
        EXPECT_EQ(com[c].path[p], 0);
}

TEST_F(Commander, RandomPathsAtAFixedSeed)
{
    addmonpath(mon_mage, 52, 1);
    setgamernd(5);
    const int c = newcom(mon_mage, 1, 2);
    int sum = 0, where = -1;
    for (int p = 0; p < NPATHS; p++) {
        sum += com[c].path[p];
        if (com[c].path[p])
            where = p;
    }
    // A sum of 1 means a single path at level 1, which is why the one index kept in where is
    // enough. The range below it shows that kind 52 picks among paths 4 to 7.
    EXPECT_EQ(sum, 1);
    EXPECT_GE(where, 4);
    EXPECT_LE(where, 7);
}

// The attribute's value is the path number, so 0 is a real path and not a missing value. Era magic
// builds up: era 2 gives path 0, and era 3 gives both path 0 and path 6.
TEST_F(Commander, EraMagic)
{
    setmonattr(mon_mage, lk::eramagic2, 0);
    setmonattr(mon_mage, lk::eramagic3, 6);
    for (int era : {1, 2, 3}) {
        gameinfo.era = static_cast<int16_t>(era);
        const int c = newcom(mon_mage, 1, 2);
        EXPECT_EQ(com[c].path[0], era >= 2 ? 1 : 0) << era;
        EXPECT_EQ(com[c].path[6], era >= 3 ? 1 : 0) << era;
    }
}

TEST_F(Commander, CommanderizeGivesAUnitARecord)
{
    // Commanderize uses a body of type 13 for a moment, so that type has to exist before the call.
    mkmon(13, "Stand-in");
    const int u = newunit(mon_soldier, 2, 4, 0);
    unit[u].squad = 38000;
    const int c = Commanderize(u);
    ASSERT_GE(c, 0);
    EXPECT_EQ(com[c].unr, u);
    EXPECT_EQ(unit[u].cnr, c);
    // The unit leaves its old squad when it becomes a commander, so the number 38000 must be gone.
    EXPECT_EQ(unit[u].squad, -1);
    // Asking again for a unit that already has a record returns that record and makes no second
    // one.
    EXPECT_EQ(Commanderize(u), c);
    // The stand-in body is gone.
    for (int i = 0; i <= highestunit; i++)
        EXPECT_NE(unit[i].mnr, 13);
}

// Each nation owns 19000 numbers starting at nation times 19000, so nation 3 has 57000 to 75999.
// Both 9999 and 500 land in the block at 9500000, which is 500 times 19000. The seed is set again
// before the second call so that the two picks can be equal.
TEST_F(Commander, SquadNumbersByNationBlock)
{
    setgamernd(3);
    const int a = newsquadnr(9999);
    setgamernd(3);
    const int b = newsquadnr(500);
    EXPECT_EQ(a, b);
    EXPECT_GE(a, 9500000);
    EXPECT_LT(a, 9500000 + 19000);
    const int k = newsquadnr(3);
    EXPECT_GE(k, 3 * 19000);
    EXPECT_LT(k, 4 * 19000);
}

TEST_F(Commander, SquadNumbersRunOut)
{
    // Living units hold all numbers from 19000 to 37999, the whole block of nation 1.
    for (int i = 0; i < 19000; i++) {
        unitrec &u = baseunit(i, mon_soldier, 10, 1, 0);
        u.squad = 19000 + i;
    }
    EXPECT_EQ(newsquadnr(1), -1);
    // Unit 123 held 19123. Freeing it leaves one possible answer, so the result is certain
    // whatever the random start.
    unit[123].hp = 0;  // a dead unit does not hold its number
    EXPECT_EQ(newsquadnr(1), 19123);
}

// The bonus grows by one for each doubling of the slaves: 2 give 1, 4 give 2 and 64 give 6, while
// 7 still count as 4. Flag 57 marks the master and flag 58 the slaves, all standing in the battle
// province.
TEST_F(Commander, CommunionBonusBySlaves)
{
    struct row {
        int slaves, bonus;
    } rows[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 3}, {15, 3}, {16, 4}, {64, 6}};
    for (const row &r : rows) {
        SetUp();
        batland = 4;
        addmonpath(mon_mage, 0, 2);
        const int m = newcom(mon_mage, 1, 4);
        unit[com[m].unr].flags2 |= ufbit(57);
        for (int i = 0; i < r.slaves; i++) {
            const int s = newcom(mon_mage, 1, 4);
            unit[com[s].unr].flags2 |= ufbit(58);
        }
        EXPECT_EQ(commbonus(m, 0), r.bonus) << r.slaves;
        // The bonus raises a path the mage already has and does not open one he lacks.
        EXPECT_EQ(commbonus(m, 5), 0) << "no Death level";
    }
}

// Fellow masters of a communion: the plain kind counts the others, the
// lesser kinds every master there, the asking one too.
TEST_F(Commander, FellowMastersByKind)
{
    struct row {
        int kind, masterbit, want;
    };
    // Two masters stand in province 4. Kind 0 leaves out the one who asks and gives 1; kind 1
    // counts both and gives 2. The third stands in province 9 and must not be counted in either
    // case.
    for (const row &r : {row{0, 57, 1}, row{1, 59, 2}}) {
        SetUp();
        batland = 4;
        addmonpath(mon_mage, 0, 2);
        const int m = newcom(mon_mage, 1, 4);
        unit[com[m].unr].flags2 |= ufbit(r.masterbit);
        const int f = newcom(mon_mage, 1, 4);
        unit[com[f].unr].flags2 |= ufbit(r.masterbit);
        const int away = newcom(mon_mage, 1, 9);
        unit[com[away].unr].flags2 |= ufbit(r.masterbit);
        EXPECT_EQ(commbrs(m, 1, 4, r.kind), r.want) << r.kind;
    }
}

TEST_F(Commander, CommunionBacklashOnlyForTheLastMaster)
{
    for (int fellow : {0, 1}) {
        SetUp();
        batland = 4;
        addmonpath(mon_mage, 0, 2);
        const int m = newcom(mon_mage, 1, 4);
        unit[com[m].unr].flags2 |= ufbit(57);
        if (fellow) {
            const int f = newcom(mon_mage, 1, 4);
            unit[com[f].unr].flags2 |= ufbit(57);
        }
        const int s = newcom(mon_mage, 1, 4);
        unit[com[s].unr].flags2 |= ufbit(58);
        setmonstats(mon_mage, monstats{});
        unit[com[s].unr].hp = 500;
        // The backlash stuns and drains the slave (effects 128 and 3), which
        // the hit code resolves; here only whether it strikes at all.
        // The backlash shows in the debug log, read here from standard
        // output whatever an earlier test left of the log settings.
        const int level = debuglevel, tofile = logtofile;
        // Level 1 turns the message on, and logtofile 0 sends it to standard output, where the
        // capture can see it. Both are put back afterwards, as they are global.
        debuglevel = 1;
        logtofile = 0;
        ::testing::internal::CaptureStdout();
        lostcommunion(com[m].unr);
        const std::string out = ::testing::internal::GetCapturedStdout();
        debuglevel = level;
        logtofile = tofile;
        // The backlash must strike exactly when no fellow master is left to hold the communion.
        EXPECT_EQ(out.find("communion backlash for") != std::string::npos, fellow == 0) << out;
    }
}

TEST_F(Commander, CommunionKinds)
{
    addmonpath(mon_mage, 0, 1);
    const int c = newcom(mon_mage, 1, 4);
    const int u = com[c].unr;
    EXPECT_EQ(commkind(u, 2), -2);
    // Flag 60 makes the unit a slave of kind 1, so asking for kind 0 must say no.
    unit[u].flags2 |= ufbit(60);
    EXPECT_EQ(commkind(u, 0), 1);
    EXPECT_EQ(iscommunionslave(u, 1), 1);
    EXPECT_EQ(iscommunionslave(u, 0), 0);
    // The unit now carries a slave flag and a master flag together, and being a master has to win.
    unit[u].flags2 |= ufbit(61);
    EXPECT_EQ(commkind(u, 1), 2);
    EXPECT_EQ(iscommunionslave(u, -1), 0) << "a master is no slave";
    // A plain unit is a slave by its type's attribute.
    const int p = newunit(mon_soldier, 1, 4, 0);
    EXPECT_EQ(iscommunionslave(p, -1), 0);
    setmonattr(mon_soldier, lk::comslave, 1);
    EXPECT_EQ(iscommunionslave(p, 0), 1);
    EXPECT_EXIT(commbrs(-1, 0, 4, 0), ::testing::ExitedWithCode(1), "commbrs: bad cnr");
}

}  // namespace
