// Lasting afflictions: the two tables of random wounds, lost and regrown
// arms and eyes, one step of recovery, the great recovery of rebirth and the
// growth of insanity.
#include <gtest/gtest.h>

#include <cstring>

#include "units/afflictions.h"
#include "units/unitfx.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/world/fixture_common.h"
#include "world/tables/lifekeys.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/affliction.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr int NAT = 5;
constexpr int MAN = 1;
constexpr int SNAKE = 2;     // no legs
constexpr int CYCLOPS = 3;   // one eye
constexpr int BLINDWORM = 4; // born blind
constexpr ukey INSANE = static_cast<ukey>(309);

// Four monster types cover the bodies the wounds depend on: an ordinary man, one without legs, one
// with a single eye and one blind by nature. Each test sets its own random seed, so a failure can
// be repeated from the seed printed with it.
class Afflictions : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        debuglevel = 0;
        clearworld(1);
        resetmonsters();
        monstats s;
        s.hp = 10;
        s.mor = 10;
        fxcommon::basemon(MAN, "Soldier", s, 0);
        monster[MAN].shape = shape_humanoid;
        fxcommon::basemon(SNAKE, "Serpent", s, 1ull << 14);
        fxcommon::basemon(CYCLOPS, "One-Eye", s, 0);
        // The attribute is a change to the usual number of eyes, so -1 leaves the cyclops with
        // one.
        addmonattr(CYCLOPS, ukey::eyes, -1);
        fxcommon::basemon(BLINDWORM, "Cave Worm", s, 0);
        // The value is a mask of affliction bits, not an affliction number, hence the shift in 64
        // bits.
        addmonattr(BLINDWORM, lk::permaff, int64_t{1} << af_blind);
        // The end mark and lastmonster both follow the highest type number used above; a type
        // added behind BLINDWORM has to move them too.
        setmonend(BLINDWORM + 1);
        lastmonster = BLINDWORM;
    }
    // Rebuilds the same record, number 10, on each call, so an earlier unit is gone once a new one
    // is made. Effect keys are cleared because a lost eye or arm from the last seed would
    // otherwise count against this one.
    static int unitof(int mnr, uint64_t affl = 0)
    {
        fxcommon::baseunit(10, mnr, 10, 1, NAT);
        fxcommon::unlinkunit(unit[10]);
        std::memset(unit[10].effkey, 0, sizeof unit[10].effkey);
        unit[10].affl = affl;
        return 10;
    }
};

// Place 4 asks for a leg wound. Both tables are tried on each of the 200 seeds, and no other
// affliction may be given in its stead.
TEST_F(Afflictions, ALegWoundOnALeglessMonsterChangesNothing)
{
    // Brave enough that the lesser table's fright passes it by.
    monster[SNAKE].mor = 30;
    for (int seed = 1; seed <= 200; seed++) {
        setgamernd(seed);
        const int u = unitof(SNAKE);
        randaffliction(u, 4);
        randaffliction2(u, 4);
        EXPECT_EQ(unit[u].affl, 0u) << seed;
    }
}

TEST_F(Afflictions, TheLastEyeIsLostOnlyOnce)
{
    int lost = 0;
    for (int seed = 1; seed <= 200; seed++) {
        setgamernd(seed);
        const int u = unitof(CYCLOPS);
        // Twenty head wounds in a row give ample chances to take a second eye from a creature that
        // has one.
        for (int i = 0; i < 20; i++)
            randaffliction2(u, 1);
        EXPECT_LE(getunitfx(u, ukey::eyeslost), 1) << seed;
        lost += getunitfx(u, ukey::eyeslost) == 1;
    }
    // Guards against an empty pass: the limit above would also hold if no eye were ever lost, so
    // more than 150 of the 200 seeds must lose it.
    EXPECT_GT(lost, 150);
    const int u = unitof(CYCLOPS);
    EXPECT_EQ(loseoneeye(u), 1);
    EXPECT_EQ(loseoneeye(u), 0);
    EXPECT_EQ(regroweye(u), 1);
    EXPECT_EQ(regroweye(u), 0);
    // A unit number of -1 is answered with 0 and not looked up.
    EXPECT_EQ(loseoneeye(-1), 0);
}

TEST_F(Afflictions, AHeadWoundOfNoGivenPlaceGivesDementiaFirst)
{
    int dementia = 0;
    for (int seed = 1; seed <= 300; seed++) {
        setgamernd(seed);
        const int u = unitof(MAN);
        randaffliction(u, -1);
        // Starting without dementia, a single wound may give dementia but must not skip ahead to
        // feeblemindedness.
        EXPECT_FALSE(unit[u].affl & afflmask(af_feebleminded)) << seed;
        dementia += (unit[u].affl & afflmask(af_dementia)) != 0;
    }
    EXPECT_GT(dementia, 0);
    // Dementia already there: the next such wound leaves him feeble minded.
    int feeble = 0;
    for (int seed = 1; seed <= 300; seed++) {
        setgamernd(seed);
        const int u = unitof(MAN, afflmask(af_dementia));
        randaffliction(u, 1);
        feeble += (unit[u].affl & afflmask(af_feebleminded)) != 0;
    }
    // About half the wounds must take the second step: between 120 and 180 of the 300 seeds pass.
    EXPECT_NEAR(feeble / 300.0, 0.5, 0.1);
}

// Two losses succeed and the third returns 0, since no hand is left. Regrowing mirrors this,
// giving back two arms and then refusing.
TEST_F(Afflictions, ArmsAreLostWhileThereAreHands)
{
    const int u = unitof(MAN);
    EXPECT_EQ(loseonearm(u), 1);
    EXPECT_EQ(loseonearm(u), 1);
    EXPECT_EQ(loseonearm(u), 0);
    EXPECT_EQ(getunitfx(u, ukey::armslost), 2);
    EXPECT_EQ(regrowarm(u), 1);
    EXPECT_EQ(regrowarm(u), 1);
    EXPECT_EQ(regrowarm(u), 0);
    // Takes over record 10, so u and s are the same number from here on and the man is gone.
    const int s = unitof(SNAKE);
    monster[SNAKE].shape = 0;
    EXPECT_EQ(loseonearm(s), 0);
    EXPECT_EQ(loseonearm(-1), 0);
}

TEST_F(Afflictions, FeebleMindednessHealsBeforeDementia)
{
    int steps = 0, cured = 0;
    for (int seed = 1; seed <= 200; seed++) {
        setgamernd(seed);
        const int u = unitof(MAN, afflmask(af_feebleminded) | afflmask(af_dementia));
        healafflictions(u);
        // Dementia cannot heal while he is feeble minded.
        EXPECT_TRUE(unit[u].affl & afflmask(af_dementia)) << seed;
        cured += !(unit[u].affl & afflmask(af_feebleminded));
        steps++;
    }
    // The cure comes one time in four: 34 to 66 of the 200 seeds are accepted.
    EXPECT_NEAR(cured / double(steps), 0.25, 0.08);
}

TEST_F(Afflictions, NothingOfTheHeadHealsBeforeTheHead)
{
    int heads = 0;
    for (int seed = 1; seed <= 200; seed++) {
        setgamernd(seed);
        const int u = unitof(MAN, afflmask(af_losthead) | afflmask(af_blind) | afflmask(af_mute));
        // A lost eye is kept as a unit effect and not as an affliction bit, so it has to be
        // checked apart from blindness and muteness.
        addunitfx(u, ukey::eyeslost, 1, 1);
        healafflictions(u);
        // The other wounds are checked just for seeds where the head is still missing; once it is
        // back, the test makes no claim about them.
        if (unit[u].affl & afflmask(af_losthead)) {
            EXPECT_TRUE(unit[u].affl & afflmask(af_blind)) << seed;
            EXPECT_TRUE(unit[u].affl & afflmask(af_mute)) << seed;
            EXPECT_EQ(getunitfx(u, ukey::eyeslost), 1) << seed;
        } else {
            heads++;
        }
    }
    EXPECT_NEAR(heads / 200.0, 0.2, 0.07);
}

TEST_F(Afflictions, BulkRecoveryLeavesTheCrippledLimping)
{
    int limp = 0;
    for (int seed = 1; seed <= 400; seed++) {
        setgamernd(seed);
        const int u = unitof(MAN, afflmask(af_crippled));
        bulkrecovery(u);
        // Counts a unit when the crippling is gone and a limp has taken its place, so one left
        // crippled does not count. Three in four are expected, which is 272 to 328 of 400.
        limp += (unit[u].affl & afflmask(af_limp)) != 0 && !(unit[u].affl & afflmask(af_crippled));
    }
    EXPECT_NEAR(limp / 400.0, 0.75, 0.07);
}

TEST_F(Afflictions, ANeverHealingWoundClearsOneTimeInTen)
{
    int bulk = 0, step = 0;
    for (int seed = 1; seed <= 1000; seed++) {
        setgamernd(seed);
        int u = unitof(MAN, afflmask(af_neverheal));
        bulkrecovery(u);
        bulk += !(unit[u].affl & afflmask(af_neverheal));
        // A fresh unit is needed, because the bulk recovery above may already have cleared the
        // wound from the first.
        u = unitof(MAN, afflmask(af_neverheal));
        // The return value is 1 when something healed, so the sum is the number of cures, to be
        // compared with the bulk count: 70 to 130 of 1000 for each.
        step += healafflictions(u);
    }
    EXPECT_NEAR(bulk / 1000.0, 0.1, 0.03);
    EXPECT_NEAR(step / 1000.0, 0.1, 0.03);
}

TEST_F(Afflictions, InnateBlindnessStays)
{
    for (int seed = 1; seed <= 100; seed++) {
        setgamernd(seed);
        const int u = unitof(BLINDWORM, afflmask(af_blind));
        // The one affliction present is the innate one, so the step must report that nothing
        // healed.
        EXPECT_EQ(healafflictions(u), 0);
        bulkrecovery(u);
        healafflictions_n(u, 20);
        EXPECT_TRUE(unit[u].affl & afflmask(af_blind)) << seed;
    }
}

// In mode 0 the amount is halved from 50 and quartered from 75: 8 becomes 4, then 2. Mode -1 is
// stricter, halving already at 25 and quartering at 60. A gain never falls to nothing in these
// rows: 1 or 3 at 60 in mode -1 would divide down to 0 but still adds 1.
TEST_F(Afflictions, InsanityGrowsLessTheMadderOneIs)
{
    struct row {
        int now, amount, mode, want;
    };
    const row rows[] = {
        {0, 8, 0, 8},   {49, 8, 0, 8},  {50, 8, 0, 4},  {75, 8, 0, 2},
        {20, 8, -1, 8}, {25, 8, -1, 4}, {60, 8, -1, 2}, {60, 3, -1, 1},
        {60, 1, -1, 1}, {60, 2, 0, 1},
    };
    for (const row &r : rows) {
        const int u = unitof(MAN);
        if (r.now > 0)
            addunitfx(u, INSANE, r.now, 1);
        EXPECT_EQ(addinsanity(u, r.amount, r.mode), r.want) << r.now << " " << r.amount << " " << r.mode;
        // The return value must be what was really added, so the stored total is the old value
        // plus the reduced gain, not plus the amount asked for.
        EXPECT_EQ(getunitfx(u, INSANE), r.now + r.want);
    }
    // Fixed morale is immune, except in mode 1.
    const int u = unitof(MAN);
    // Morale 50 is what counts as fixed here, so mode 0 adds nothing and mode 1 adds the full 5.
    monster[MAN].mor = 50;
    EXPECT_EQ(addinsanity(u, 5, 0), 0);
    EXPECT_EQ(addinsanity(u, 5, 1), 5);
}

}  // namespace
