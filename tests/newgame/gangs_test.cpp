// Small armies made on the spot, the emptying of a province, and random
// pretenders, on a fixture world.
#include <algorithm>

#include <gtest/gtest.h>

#include "newgame/gangs.h"
#include "newgame/randgod.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "tests/world/fixture_common.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"

namespace {

constexpr int SOLDIER = 301, CAPTAIN = 302, GOD1 = 303, GOD2 = 304;

// The world holds only four hand-made monsters of 10 hit points and the generator starts from a
// fixed seed, so the tests need none of the game's own data.
class Gangs : public ::testing::Test {
protected:
    void SetUp() override
    {
        debuglevel = 0;
        nocrashbox = 1;
        clearworld(1);
        setgamernd(17);
        monstats s;
        s.hp = 10;
        fxcommon::basemon(SOLDIER, "Soldier", s, 0);
        fxcommon::basemon(CAPTAIN, "Captain", s, 0);
        fxcommon::basemon(GOD1, "Old One", s, 0);
        fxcommon::basemon(GOD2, "Young One", s, 0);
    }
    // Counts leaders and troops alike. Dead units keep their records, so hit points decide, and
    // highestunit is itself a valid index.
    static int living(int lnr, int nation)
    {
        int n = 0;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            n += unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner == nation;
        return n;
    }
};

// popgang() returns the new commander's number, or a negative one when no leader was made. Troops
// and leader are independent of each other: five soldiers with a captain make 6 units, and without
// one they still make 5.
TEST_F(Gangs, PopgangMakesALeaderWithHisSquad)
{
    const struct {
        int unittype, comtype, count;
        bool made;
        int units;  // living units of the nation in the province afterwards
    } cases[] = {
        {SOLDIER, CAPTAIN, 5, true, 6},
        {SOLDIER, CAPTAIN, 0, true, 1},   // a leader alone
        {-1, CAPTAIN, 5, true, 1},        // no troop type: a leader alone
        {SOLDIER, 0, 5, false, 5},        // no leader: the troops stand unled
        {SOLDIER, -1, 5, false, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.unittype << " " << c.comtype << " " << c.count);
        // The cases share province 3, so the units of the case before must go or the counts would
        // add up.
        killand(3);
        const int cnr = popgang(c.unittype, c.comtype, c.count, 7, 3);
        EXPECT_EQ(cnr >= 0, c.made);
        EXPECT_EQ(living(3, 7), c.units);
        // Without a leader there is no commander record to look into, and cnr would be a negative
        // index.
        if (cnr < 0) continue;
        EXPECT_EQ(unit[com[cnr].unr].mnr, c.comtype);
        int led = 0;
        // A soldier counts as led when his squad number equals the leader's first squad. The test
        // for squad[0] >= 0 keeps a leader without a squad from matching units that hold the same
        // negative number.
        for (int u = 0; u <= highestunit; u++)
            led += unit[u].hp > 0 && unit[u].mnr == SOLDIER && com[cnr].squad[0] >= 0 &&
                   unit[u].squad == com[cnr].squad[0];
        EXPECT_EQ(led, c.units - 1) << "the troops stand in the leader's squad";
    }
}

TEST_F(Gangs, KillandEmptiesOnlyItsProvince)
{
    popgang(SOLDIER, CAPTAIN, 4, 7, 0);
    popgang(SOLDIER, CAPTAIN, 3, 0, 0);
    const int other = popgang(SOLDIER, CAPTAIN, 2, 7, 4);
    // Nation 7 has 4 + 1 units here and owner 0 has 3 + 1, which makes 9. Two owners show that
    // killand() goes by province alone, and province 0 counts as a province like the others.
    ASSERT_EQ(living(0, 7) + living(0, 0), 9);
    killand(0);
    EXPECT_EQ(living(0, 7) + living(0, 0), 0);
    EXPECT_EQ(living(4, 7), 3);
    // The commander in province 4 must still point to a living unit, so emptying province 0 may
    // not disturb other commander records.
    EXPECT_EQ(com[other].unr >= 0 && unit[com[other].unr].hp > 0, true);
    killand(0);  // an empty province stays empty
    EXPECT_EQ(living(4, 7), 3);
}

TEST_F(Gangs, RandgodPicksAmongTheNationsChoices)
{
    // Nation 7 has two choices followed by 0, and nation 8 has 0 in its first place and so nothing
    // to choose from.
    nation[7].god[0] = GOD1;
    nation[7].god[1] = GOD2;
    nation[7].god[2] = 0;
    nation[8].god[0] = 0;
    int seen1 = 0, seen2 = 0;
    for (int seed = 1; seed <= 20; seed++) {
        clearworld(1);
        for (int m : {GOD1, GOD2}) setmonattr(m, static_cast<ukey>(242), 1);  // a dominion of its own
        // Raised after every clearworld() so that the table's end covers number 304.
        lastmonster = std::max(lastmonster, GOD2);
        setgamernd(seed);
        const int c = randgod(7, 0, 0);
        ASSERT_GE(c, 0);
        const int u = com[c].unr;
        EXPECT_TRUE(unit[u].flags2 & ufbit(uf2_god));
        // The new god is recorded twice, in the kingdom and through nationgodcom(), and both must
        // name the commander that randgod() returned.
        EXPECT_EQ(kingdom[7].god, c);
        EXPECT_EQ(nationgodcom(7, 0), c);
        seen1 += unit[u].mnr == GOD1;
        seen2 += unit[u].mnr == GOD2;
    }
    // Twenty picks split between two types mean that no other type was chosen, and the next two
    // checks that neither choice is ignored.
    EXPECT_EQ(seen1 + seen2, 20);
    EXPECT_GT(seen1, 0);
    EXPECT_GT(seen2, 0);
    EXPECT_EXIT(randgod(8, 0, 0), testing::ExitedWithCode(1), "no legal god chassi") << "no choices";
    // MAXNATIONS is one past the last nation, the smallest number that is too large.
    EXPECT_EXIT(randgod(MAXNATIONS, 0, 0), testing::ExitedWithCode(1), "randgod: bad nation");
}

}  // namespace
