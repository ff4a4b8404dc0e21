// Army morale: squads that break, commanders and whole armies that rout,
// leaderless undead, frightened units, and the draws each check takes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/battle/rout.h"
#include "battle/setup/batstart.h"
#include "battle/units/batops.h"
#include "world/battle/batlog.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "world/nations/nation.h"
#include "world/armies/squad.h"
#include "world/units/combatval.h"

using namespace bffix;

namespace {

constexpr int LEFT = 7;
constexpr int RIGHT = 8;
constexpr int INDEP = 3;  // never breaks as an army
constexpr uint8_t ROUT = 5;
constexpr uint64_t FRIGHT = uint64_t{1} << 52;
constexpr int MORALTYPE = 40;  // types 40 + m have morale m

// Tests that loop over seeds or cases call SetUp themselves to start each pass afresh, so state
// that a test changes and SetUp does not reset, such as squadsizehi, has to be put back by that
// test.
class Morale : public ::testing::Test {
protected:
    void SetUp() override
    {
        field(20, 10);
        leftplayer = LEFT;
        rightplayer = RIGHT;
        // No army has routed yet; morale() stores the nation here when one does.
        armyrouted = -1;
        // Far below round 151, where the attackers rout for lateness, so that only tests which
        // raise the round meet that rule.
        batround = 5;
        batlog_reset();
        std::strcpy(nation[LEFT].name, "Attackers");
        std::strcpy(nation[RIGHT].name, "Defenders");
        // Makes types 45, 50, 60, 80 and 90. A trooper of another morale needs its type set up
        // first, as the loss cases do for 7, 8 and 9.
        for (int m : {5, 10, 20, 40, 50}) {
            sizemon(MORALTYPE + m, 2);
            monstats s;
            s.mor = m;
            setmonstats(MORALTYPE + m, s);
        }
        setgamernd(4242);
    }

    // A unit of morale m (the type's) in the squad.
    static int trooper(int unr, int nation, int squad, int m = 10)
    {
        const int u = mkunit(unr, MORALTYPE + m, nation);
        unit[u].squad = squad;
        return u;
    }
    // A commander of the nation still fighting on the field.
    static int leader(int unr, int cnr, int nation)
    {
        const int u = mkunit(unr, MORALTYPE + 10, nation);
        clearcom(cnr);
        // Commander and unit have to name each other: com leads to the unit and the unit's cnr
        // leads back.
        com[cnr].unr = u;
        unit[u].cnr = cnr;
        // Raised when needed so that the new commander lies within the range of numbers in use.
        if (cnr > highestcom) highestcom = cnr;
        return u;
    }
    static bool routed(int u) { return unit[u].order == ROUT; }
    static bool logged(const char *text)
    {
        for (int i = 0; i <= batlog_last.load(); i++)
            if (std::strstr(batloglines[i].text, text)) return true;
        return false;
    }
};

TEST_F(Morale, SquadFigures)
{
    const int s = LEFT * 19000 + 4;
    trooper(1, LEFT, s, 10);
    trooper(2, LEFT, s, 20);
    trooper(3, LEFT, s, 40);
    trooper(4, LEFT, s, 5);
    unit[4].hp = 0;  // the dead do not count
    trooper(5, LEFT, s + 1, 5);
    unit[1].moraleproblems = 3;
    unit[2].moraleproblems = 7;
    unit[4].moraleproblems = 99;
    // A single unit counts for at most 30, so the morale 40 trooper cannot lift the average by its
    // full figure.
    const int sum = getmorale(1) + getmorale(2) + std::min(getmorale(3), 30);
    // Adding one before dividing by the three living rounds to the nearest whole: a sum of 59
    // gives 60 / 3 = 20, a sum of 58 gives 59 / 3 = 19.
    EXPECT_EQ(squadavgmorale(s), (sum + 1) / 3);
    // The squad's figure is the worst among the living: 7, not the sum of 10 and not the 99 of the
    // dead unit.
    EXPECT_EQ(squadmrlproblems(s), 7);
    EXPECT_EQ(squadavgmorale(-1), -1);
    EXPECT_EQ(squadmrlproblems(-1), -1);
    EXPECT_EQ(squadavgmorale(s + 2), -1) << "no living unit";
    // An empty squad has no average, hence -1 above, but its problems are simply 0; only the squad
    // number -1 gives -1 for both.
    EXPECT_EQ(squadmrlproblems(s + 2), 0);
    unit[5].moraleproblems = 4;
    clearsquadmrl(s);
    EXPECT_EQ(unit[1].moraleproblems, 0);
    EXPECT_EQ(unit[4].moraleproblems, 0) << "the dead are cleared too";
    EXPECT_EQ(unit[5].moraleproblems, 4) << "another squad keeps its problems";
}

// A unit without a squad is tested at every run: morale + 5 against 14.
TEST_F(Morale, LoneUnitIsTestedAtEveryRun)
{
    int broke = 0, held = 0;
    for (int seed = 1; seed <= 300; seed++) {
        field(20, 10);
        const int u = trooper(1, INDEP, -1, 10);
        // A single problem is enough to bring the test for a unit without a squad.
        unit[u].moraleproblems = 1;
        setgamernd(seed);
        const gamerndstate start = gamernd;
        // The result is thrown away, but the draw must be made: morale() rolls this d4 first, and
        // without it x and y would be the wrong dice.
        dn(4);
        // x and y are drawn in separate statements because C++ does not fix the order of two calls
        // within one expression, and the order decides which side gets which roll.
        const int x = drnsum(6, 2);
        const int y = drnsum(6, 2);
        const gamerndstate end = gamernd;
        // Rewinds the generator so that morale() meets the very dice just read.
        gamernd = start;
        // With getmorale at 10 the unit breaks when y beats x by two or more: x 6 and y 8 give 21
        // < 22, while y 7 gives 21 < 21 and it holds.
        const bool expect = getmorale(u) + 5 + x < y + 14;
        morale(INDEP);
        ASSERT_EQ(routed(u), expect) << "seed " << seed;
        ASSERT_EQ(unit[u].moraleproblems, 0);
        ASSERT_EQ(gamernd.i, end.i) << "a tested unit draws d4, then two 2d6";
        expect ? broke++ : held++;
    }
    // Guards against a run of seeds that shows only one outcome and so proves only half of the
    // rule.
    EXPECT_GT(broke, 0);
    EXPECT_GT(held, 0);
}

TEST_F(Morale, AWholeSquadIsNotTestedForASmallTrouble)
{
    const int s = INDEP * 19000 + 2;
    for (int i = 1; i <= 6; i++) trooper(i, INDEP, s, 10);
    // The worst problem is 2, under half of the six standing, and the squad has no losses
    // recorded, so no test follows. The problems are cleared all the same.
    unit[2].moraleproblems = 2;
    unit[5].moraleproblems = 1;
    const gamerndstate start = gamernd;
    dn(4);
    const gamerndstate onedraw = gamernd;
    gamernd = start;
    morale(INDEP);
    for (int i = 1; i <= 6; i++) {
        EXPECT_FALSE(routed(i)) << i;
        EXPECT_EQ(unit[i].moraleproblems, 0) << i;
    }
    EXPECT_EQ(gamernd.i, onedraw.i) << "one d4 for the squad, no test";
}

// Squads of five or more that have lost enough and lack morale are tested
// once their problems reach half their size; at 30 % any problem will do.
TEST_F(Morale, LossesAndLowMoraleBringTheTest)
{
    for (int m : {7, 8, 9}) {
        sizemon(MORALTYPE + m, 2);
        monstats st;
        st.mor = m;
        setmonstats(MORALTYPE + m, st);
    }
    // start is the squad's size when the battle began and left the number still standing. With 17
    // of 20 left the limit is 17 / 2 = 8, so 8 problems bring the test and 7 do not. With 6 of 20
    // left, 30 %, one problem is enough; with 7 left, 35 %, it is not.
    struct losscase {
        const char *name;
        int start, left, mor, problems;
        bool tested;
    } cases[] = {
        {"90 % left at morale 7", 10, 9, 7, 4, true},
        {"90 % left at morale 8", 10, 9, 8, 4, false},
        {"85 % left at morale 8", 20, 17, 8, 8, true},
        {"85 % left, problems under the limit", 20, 17, 8, 7, false},
        {"80 % left at morale 9", 10, 8, 9, 4, true},
        {"60 % left whatever the morale", 10, 6, 20, 3, true},
        {"60 % left under the limit", 10, 6, 20, 2, false},
        {"30 % left with a single problem", 20, 6, 20, 1, true},
        {"35 % left with a single problem", 20, 7, 20, 1, false},
        {"untouched squad", 8, 8, 5, 4, false},
    };
    for (const losscase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        clearsquadcache();
        const int s = INDEP * 19000 + 7;
        for (int i = 1; i <= c.left; i++) trooper(i, INDEP, s, c.mor);
        // The starting size is written by hand because only the survivors are created; squadsizehi
        // at 0 makes this the one entry in use.
        squadsizes[0] = {s, c.start};
        squadsizehi = 0;
        ASSERT_EQ(squadstartsize(s), c.start);
        ASSERT_EQ(squadavgmorale(s), std::min(getmorale(1), 30));
        // One unit carries all the problems, which is enough since the squad takes the worst
        // figure among its living.
        unit[c.left].moraleproblems = static_cast<int16_t>(c.problems);
        const gamerndstate start = gamernd;
        dn(4);
        // A tested squad draws two 2d6 after its d4. Only the position of the generator is
        // compared, so the case shows whether the test took place, not how it ended.
        if (c.tested) {
            drnsum(6, 2);
            drnsum(6, 2);
        }
        const gamerndstate want = gamernd;
        gamernd = start;
        morale(INDEP);
        EXPECT_EQ(gamernd.i, want.i);
        for (int i = 1; i <= c.left; i++) ASSERT_EQ(unit[i].moraleproblems, 0);
    }
    // Empties the list of starting sizes, which SetUp leaves alone, so that the next test does not
    // find this squad in it.
    squadsizehi = -1;
}

// A squad of at most four left is tested when its problems reach half its
// size and it is no larger than a d4.
TEST_F(Morale, SmallSquadsDrawForTheirTest)
{
    int tested = 0, untested = 0;
    for (int seed = 1; seed <= 100; seed++) {
        SetUp();
        clearsquadcache();
        const int s = INDEP * 19000 + 8;
        for (int i = 1; i <= 3; i++) trooper(i, INDEP, s, 20);
        squadsizes[0] = {s, 3};
        squadsizehi = 0;
        unit[2].moraleproblems = 1;  // the limit of three is one
        setgamernd(seed);
        const gamerndstate start = gamernd;
        const int k = dn(4);
        // Three units are tested on a 3 or 4 and left alone on a 1 or 2, so both outcomes should
        // turn up within the hundred seeds.
        const bool test = 3 <= k;
        if (test) {
            drnsum(6, 2);
            drnsum(6, 2);
        }
        const gamerndstate want = gamernd;
        gamernd = start;
        morale(INDEP);
        ASSERT_EQ(gamernd.i, want.i) << "seed " << seed;
        test ? tested++ : untested++;
    }
    squadsizehi = -1;
    EXPECT_GT(tested, 0);
    EXPECT_GT(untested, 0);
}

// One unit's trouble must carry the whole squad away and leave the neighbouring squad standing.
// Whether a given seed breaks it is left to the dice, so seeds are tried until one does.
TEST_F(Morale, ABrokenSquadRoutsTogether)
{
    const int s = INDEP * 19000 + 3;
    for (int i = 1; i <= 3; i++) trooper(i, INDEP, s, 5);
    const int other = trooper(9, INDEP, s + 1, 5);
    unit[1].moraleproblems = 10000;
    int broke = 0;
    for (int seed = 1; seed <= 60 && !broke; seed++) {
        for (int i = 1; i <= 3; i++) unit[i].order = 0;
        // Set again for each seed because morale() clears the problems of the squads it looks at.
        unit[1].moraleproblems = 10000;
        setgamernd(seed);
        morale(INDEP);
        if (routed(1)) {
            broke++;
            EXPECT_TRUE(routed(2));
            EXPECT_TRUE(routed(3));
            EXPECT_EQ(unit[2].ordstage, 0);
        }
        EXPECT_FALSE(routed(other));
    }
    EXPECT_GT(broke, 0) << "morale 5 breaks often at 10000 problems";
}

// Without a commander the army routs whole, unless the other side routed first or the battle is a
// far-kill one. An army already marked as routed routs again.
TEST_F(Morale, AnArmyWithoutCommandersRoutsWhole)
{
    struct armycase {
        const char *name;
        int routedbefore;
        int farkill;
        bool routs;
    } cases[] = {
        {"no commander left", -1, 0, true},
        {"the other army routed first", RIGHT, 0, false},
        {"far-kill battles never rout", -1, 1, false},
        {"its own earlier rout repeats", LEFT, 0, true},
    };
    for (const armycase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int i = 1; i <= 4; i++) trooper(i, LEFT, LEFT * 19000 + 1, 10);
        // The maximum equals the present hit points, so no losses are counted and the missing
        // commander is the only cause left.
        teamhpmax[1] = teamhp(LEFT, nullptr);
        armyrouted = c.routedbefore;
        farkillbattle = c.farkill;
        morale(LEFT);
        for (int i = 1; i <= 4; i++) EXPECT_EQ(routed(i), c.routs) << i;
        // Where nothing routs, the earlier value must survive, so the army that broke first stays
        // on record.
        EXPECT_EQ(armyrouted, c.routs ? LEFT : c.routedbefore);
        EXPECT_EQ(logged("The armies of Attackers are routed"), c.routs);
    }
}

// The attackers rout from round 151 and the defenders from 171, while the independents stay even
// at 200. The cases take the last round that holds and the first that breaks.
TEST_F(Morale, LongBattlesRoutTheAttackersFirst)
{
    struct longcase {
        int side;
        int round;
        bool routs;
    } cases[] = {
        {LEFT, 150, false}, {LEFT, 151, true},  {LEFT, 161, true},   {RIGHT, 151, false},
        {RIGHT, 170, false}, {RIGHT, 171, true}, {RIGHT, 181, true}, {INDEP, 200, false},
    };
    for (const longcase &c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " round " << c.round);
        SetUp();
        leader(1, 0, c.side);
        for (int i = 2; i <= 4; i++) trooper(i, c.side, c.side * 19000 + 1, 10);
        // Slot 0 belongs to the right side and slot 1 to the left. Both are filled as the side
        // varies, and with a commander present and no losses only the round can cause a rout.
        teamhpmax[0] = teamhpmax[1] = teamhp(c.side, nullptr);
        batround = c.round;
        morale(c.side);
        for (int i = 1; i <= 4; i++) EXPECT_EQ(routed(i), c.routs) << i;
    }
    SetUp();
    leader(1, 0, LEFT);
    teamhpmax[1] = teamhp(LEFT, nullptr);
    batround = 170;
    farkillbattle = 1;
    morale(LEFT);
    EXPECT_FALSE(routed(1)) << "not in a far-kill battle";
}

TEST_F(Morale, HeavyLossesRoutTheCommanders)
{
    const int boss = leader(1, 0, LEFT);
    for (int i = 2; i <= 5; i++) trooper(i, LEFT, LEFT * 19000 + 1, 10);
    // Five times the present hit points means 20 % are left, which breaks the army. Only the
    // commander takes flight here; the squad stays.
    teamhpmax[1] = 5 * teamhp(LEFT, nullptr);  // a fifth left
    morale(LEFT);
    EXPECT_TRUE(routed(boss));
    for (int i = 2; i <= 5; i++) EXPECT_FALSE(routed(i)) << "the troops stay";
    EXPECT_EQ(armyrouted, LEFT);
    EXPECT_TRUE(logged("The armies of Attackers are routed"));

    SetUp();
    leader(1, 0, LEFT);
    // These troops have no squad, so once shaken each is tested by itself.
    for (int i = 2; i <= 5; i++) trooper(i, LEFT, -1, 10);
    teamhpmax[1] = 3 * teamhp(LEFT, nullptr);  // a third left: everyone is shaken
    const gamerndstate start = gamernd;
    morale(LEFT);
    EXPECT_EQ(armyrouted, -1);
    // Zero alone would also fit units that were never shaken, which is why the generator must have
    // moved as well.
    for (int i = 1; i <= 5; i++) EXPECT_EQ(unit[i].moraleproblems, 0) << "shaken, then tested and cleared";
    EXPECT_NE(gamernd.i, start.i) << "every shaken unit was tested";
}

// In a last stand the army's breaking is logged whatever the dice say, but the commander gets a
// roll of his own before he flees.
TEST_F(Morale, ALastStandLetsCommandersResist)
{
    int resisted = 0, fled = 0;
    for (int seed = 1; seed <= 80; seed++) {
        SetUp();
        const int boss = leader(1, 0, RIGHT);
        trooper(2, RIGHT, RIGHT * 19000 + 1, 10);
        teamhpmax[0] = 5 * teamhp(RIGHT, nullptr);
        laststand_def = 1;
        setgamernd(seed);
        const gamerndstate start = gamernd;
        // No d4 comes first here: the commander's two 2d6 are the first dice morale() draws.
        const int x = drnsum(6, 2);
        const int y = drnsum(6, 2);
        gamernd = start;
        // With getmorale at 10 he flees only when y is higher than x: 7 against 8 gives 17 < 18,
        // while 7 against 7 leaves him standing.
        const bool expect = getmorale(boss) + x < y + 10;
        morale(RIGHT);
        ASSERT_EQ(routed(boss), expect) << "seed " << seed;
        ASSERT_TRUE(logged("The armies of Defenders are mostly routed"));
        expect ? fled++ : resisted++;
    }
    EXPECT_GT(fled, 0);
    EXPECT_GT(resisted, 0);
}

TEST_F(Morale, MindlessArmiesDoNotCountTheirLosses)
{
    leader(1, 0, LEFT);
    // leader() makes a unit of morale 10, so its type is changed afterwards to the morale 50 one
    // its troops have.
    unit[1].mnr = MORALTYPE + 50;
    for (int i = 2; i <= 4; i++) trooper(i, LEFT, LEFT * 19000 + 1, 50);
    // Only a tenth is left, far below the fifth that breaks an ordinary army, yet nobody may rout.
    teamhpmax[1] = 10 * teamhp(LEFT, nullptr);
    morale(LEFT);
    for (int i = 1; i <= 4; i++) EXPECT_FALSE(routed(i));
    EXPECT_EQ(armyrouted, -1);
}

TEST_F(Morale, LeaderlessUndeadAndMagicBeingsFlee)
{
    // Type 60 is also the morale 20 type from SetUp, so a trooper of morale 20 in this test would
    // be almost undead.
    sizemon(60, 2);
    monrow(60).flags2 |= m2_almostundead;
    sizemon(61, 2);
    monrow(61).flags2 |= m2_almostundead | m2_norout;
    sizemon(62, 2);
    monrow(62).flags2 |= m2_magicbeing;
    // A commander stands on the field, but he does not keep the ghoul and the sprite from fleeing.
    // The flag m2_norout holds the second undead, and the ordinary man is not affected.
    leader(1, 0, INDEP);
    const int ghoul = mkunit(2, 60, INDEP);
    const int bound = mkunit(3, 61, INDEP);
    const int sprite = mkunit(4, 62, INDEP);
    const int man = mkunit(5, MORALTYPE + 10, INDEP);
    unit[ghoul].ordstage = 1;
    // Starts at 1 because a rout can set the stage to 0, as it does in a broken squad; the check
    // below would otherwise show nothing.
    unit[sprite].ordstage = 1;
    morale(INDEP);
    EXPECT_TRUE(routed(ghoul));
    EXPECT_FALSE(routed(bound));
    EXPECT_TRUE(routed(sprite));
    EXPECT_EQ(unit[sprite].ordstage, 1) << "magic beings keep their way of moving";
    EXPECT_FALSE(routed(man));
    EXPECT_FALSE(routed(1));
}

// The call is made for INDEP while the frightened units belong to RIGHT, so the check must not
// depend on whose morale is being run.
TEST_F(Morale, FrightenedUnitsOfEverySideAreChecked)
{
    int fled = 0, stood = 0;
    for (int seed = 1; seed <= 120; seed++) {
        SetUp();
        leader(1, 0, INDEP);
        const int u = trooper(2, RIGHT, -1, 10);
        const int far = trooper(3, RIGHT, -1, 10);
        unit[u].affl |= FRIGHT;
        unit[far].affl |= FRIGHT;
        unit[far].lnr = BFLAND + 1;  // not on this field: not checked, but forgotten
        setgamernd(seed);
        const gamerndstate start = gamernd;
        const int x = drnsum(6, 2);
        const int y = drnsum(6, 2);
        gamernd = start;
        // With getmorale at 10, y has to beat x by at least five: 3 against 8 gives 13 < 14 and it
        // flees, 3 against 7 gives 13 < 13 and it stands.
        const bool expect = getmorale(u) + x < y + 6;
        morale(INDEP);
        ASSERT_EQ(routed(u), expect) << "seed " << seed;
        ASSERT_FALSE(routed(far));
        // The mark is used up whether the unit passes or fails, so one fright brings one check.
        ASSERT_EQ(unit[u].affl & FRIGHT, 0u);
        ASSERT_EQ(unit[far].affl & FRIGHT, 0u);
        ASSERT_TRUE(logged(expect ? "failed an individual rout check" : "passed an individual rout check"));
        expect ? fled++ : stood++;
    }
    EXPECT_GT(fled, 0);
    EXPECT_GT(stood, 0);
}

}  // namespace
