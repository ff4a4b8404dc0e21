// Hit locations: the body a blow can reach, sizes and weapon length, on
// fixed seeds.
#include "tests/world/fixture_preds.h"
#include "world/units/hitloc.h"

namespace pfx {
namespace {

class HitLoc : public PredFixture {};

// What a roll of the ten-sided location die gives for a body.
int expectedloc(int roll, int32_t shape)
{
    if (roll <= 1)
        return (shape & 0x100) ? hl_legs : hl_body;
    if (roll <= 6)
        return hl_body;
    if (roll <= 8)
        return (shape & 0x200) ? hl_arm : hl_body;
    return (shape & 0x400) ? hl_head : hl_body;
}

TEST_F(HitLoc, EveryRollMapsToTheBodyItCanReach)
{
    const int types[] = {mon_man, mon_horse, mon_snake};
    setgamernd(3);
    for (int mnr : types) {
        int u = mkunit(0, mnr);
        for (int higher = 0; higher <= 1; higher++)
            for (int i = 0; i < 200; i++) {
                int roll = rndnpeek(10) + higher;
                ASSERT_EQ(randhitloc(u, higher), expectedloc(roll, monster[mnr].shape))
                    << monster[mnr].name << " roll " << roll;
            }
    }
}

TEST_F(HitLoc, FixedSeedGivesAFixedSequence)
{
    int u = mkunit(0, mon_man);
    setgamernd(1234);
    int seq[16];
    for (int &s : seq)
        s = randhitloc(u, 0);
    setgamernd(1234);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(randhitloc(u, 0), seq[i]) << i;
    const int golden[16] = {2, 4, 3, 4, 2, 2, 2, 3, 2, 4, 3, 2, 2, 2, 2, 1};
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(seq[i], golden[i]) << i;
}

TEST_F(HitLoc, SnakeIsStruckOnTheHeadOneTimeInTenOrTwoWithTheBump)
{
    int u = mkunit(0, mon_snake);
    for (int higher = 0; higher <= 1; higher++) {
        int heads = 0, bodies = 0;
        for (int seed = 0; seed < 10; seed++) {
            // Every roll is checked against the die it came from.
            setgamernd(seed);
            for (int i = 0; i < 100; i++) {
                int roll = rndnpeek(10);
                int loc = randhitloc(u, higher);
                if (loc == hl_head) {
                    heads++;
                    EXPECT_GE(roll + higher, 9);
                } else {
                    bodies++;
                    EXPECT_EQ(loc, hl_body);
                    EXPECT_LT(roll + higher, 9);
                }
            }
        }
        EXPECT_EQ(heads + bodies, 1000);
    }
}

TEST_F(HitLoc, SmallAttackerReachesOnlyTheLegsOfAGiant)
{
    // Size 2 with a length-1 weapon against size 6: h = 4; arm, body and
    // head rolls all come down to the legs.
    int att = mkunit(0, mon_man);
    int tgt = mkunit(1, mon_giant);
    setgamernd(99);
    for (int i = 0; i < 300; i++)
        ASSERT_EQ(hitloc(att, tgt, 1, 0), hl_legs) << i;
    // Without legs the blows land on the body.
    monster[mon_giant].shape = shape_humanoid & ~0x100;
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(hitloc(att, tgt, 1, 0), hl_body) << i;
}

TEST_F(HitLoc, EqualSizesKeepTheRolledLocation)
{
    int att = mkunit(0, mon_man);
    int tgt = mkunit(1, mon_man);
    setgamernd(5);
    for (int i = 0; i < 200; i++) {
        int roll = rndnpeek(10);
        // h = 2 - 0 - 2 = 0: every location stays as rolled.
        ASSERT_EQ(hitloc(att, tgt, 1, 0), expectedloc(roll, shape_humanoid)) << i;
    }
}

TEST_F(HitLoc, LostLastHeadTurnsHeadBlowsIntoBodyBlows)
{
    int att = mkunit(0, mon_man);
    int tgt = mkunit(1, mon_man);
    unit[tgt].affl = uint64_t{1} << 31;
    setgamernd(8);
    for (int i = 0; i < 200; i++)
        ASSERT_NE(hitloc(att, tgt, 1, 0), hl_head) << i;
}

TEST_F(HitLoc, NoAttackerMeansAPlainRoll)
{
    int tgt = mkunit(1, mon_man);
    setgamernd(21);
    int roll = rndnpeek(10);
    EXPECT_EQ(hitloc(-1, tgt, 3, 0), expectedloc(roll, shape_humanoid));
}

}  // namespace
}  // namespace pfx
