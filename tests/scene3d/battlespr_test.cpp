/*
 * Checks the table of battle sprites and the effects around it: screen flashes, particle puffs and
 * the pulse curve. Sprites take slots in a global table; tickbattlespr moves their animation on,
 * and visitbattlespr counts down their turns and sets off their area effects. The table, the
 * particles, the flash and battleshown are all global, so the fixture clears them before and after
 * each test. Area blasts go through a hook in fxcalls, which the fixture points at a recorder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene3d/view/bvstate.h"
#include "scene3d/view/spr3d.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "scene3d/battlefx/battlespr.h"
#include "scene3d/fxcalls.h"
#include "scene3d/particles/particle.h"
#include "runtime/exit.h"

namespace {

std::vector<int> blasts;
void recblast(int land, int, int, int x, int y, int64_t, int eff, int)
{
    // Packs one blast into one number that a test can compare. The x, y and eff must each stay
    // below 100, or they run into the digits of their neighbour.
    blasts.push_back(land * 1000000 + x * 10000 + y * 100 + eff);
}

class BattleSprites : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        seamfix(8);
        resetfxcalls();
        fxcalls.blastsquare = recblast;
        blasts.clear();
        clearbattlespr();
        // The numbers in the overflow warnings count from here; a count left by an earlier test
        // would shift which refusals are logged.
        battlesproverflow = 0;
        clear3dsprites();
        resetparticles();
        flashstate = flashrec{0, 0, 0, 1, 1, 1};
        // Without this newhitspr refuses new sprites and battleflash does nothing.
        battleshown = 1;
    }
    void TearDown() override
    {
        battleshown = 0;
        clearbattlespr();
        clear3dsprites();
        resetparticles();
        seamunfix();
    }
};

}  // namespace

TEST_F(BattleSprites, NewSlotDefaults)
{
    const int i = newbattlespr(3, 4, 120, 6, 0);
    ASSERT_EQ(i, 0);
    EXPECT_EQ(battlespr[i].unit, -1);
    EXPECT_EQ(battlespr[i].blastarg, -1);
    EXPECT_EQ(battlespr[i].delay, 50);
    EXPECT_EQ(battlespr[i].timer, 0);
    // Refused for the 0 in the fifth argument; the next call is refused because no battle is
    // shown. Neither takes a slot, so the accepted one below gets slot 1.
    EXPECT_EQ(newhitspr(1, 1, 2.5f, 3.5f, 0, 1000, 1), -1);
    battleshown = 0;
    EXPECT_EQ(newhitspr(1, 1, 2.5f, 3.5f, 7, 1000, 1), -1);
    battleshown = 1;
    const int h = newhitspr(1, 1, 2.5f, 3.5f, 7, 1000, 1);
    ASSERT_EQ(h, 1);
    EXPECT_EQ(battlespr[h].mode, -1);
    EXPECT_EQ(battlespr[h].nframes, 24);
    EXPECT_EQ(battlespr[h].delay, 8);
    EXPECT_LT(battlespr[h].timer, 8);
}

TEST_F(BattleSprites, OneShotEndsLoopRestartsAndEffectsPuff)
{
    const int once = newbattlespr(1, 1, 120, 2, 0);
    const int loop = newbattlespr(2, 2, 130, 2, 1);
    const int puff = newbattlespr(3, 3, 10073, 1, 1);
    // Four ticks of 60 make 240, well past two frames at the default delay of 50: the one-shot has
    // given up its slot and the loop has begun again.
    for (int f = 0; f < 4; f++)
        tickbattlespr(60);
    EXPECT_EQ(battlespr[once].spr, -1);
    EXPECT_EQ(battlespr[loop].spr, 130);
    EXPECT_LT(battlespr[loop].frame, 2);
    EXPECT_EQ(battlespr[puff].spr, 10073);
    EXPECT_GT(liveparticles(), 0);
    EXPECT_GE(hspr3d, 0);
    EXPECT_EQ(spr3dlist[0].file, 3);
}

TEST_F(BattleSprites, BattleTickVisitsEvery128thSlotAndCountsTurns)
{
    for (int i = 0; i < 200; i++)
        newbattlespr(i % 20, 0, 120, 2, 1);
    // Slots 5 and 133 are 128 apart and so fall in the same visit, while slot 6 waits for another.
    // Slot 5 goes from 2 turns to 1; slot 133 spends its last turn, which still sets off its
    // blast, and is freed.
    battlespr[5].turnsleft = 2;
    battlespr[133].turnsleft = 1;
    battlespr[6].turnsleft = 1;
    battlespr[133].eff = 9;
    battlespr[133].dmg = 4;
    visitbattlespr(5, 77);
    EXPECT_EQ(battlespr[5].turnsleft, 1);
    EXPECT_EQ(battlespr[133].spr, -1);
    EXPECT_EQ(battlespr[6].turnsleft, 1);
    ASSERT_EQ(blasts.size(), 1u);
    // Slot 133 was placed at x = 133 % 20 = 13 and y = 0, so the number is 77130009.
    EXPECT_EQ(blasts[0], 77 * 1000000 + (133 % 20) * 10000 + 9);
    // 133 leaves 5 when divided by 128, so this visits slot 5 again and takes its last turn.
    visitbattlespr(128 + 5, 77);
    EXPECT_EQ(battlespr[5].spr, -1);
}

TEST_F(BattleSprites, AnAreaBlastMayMarkHitsWhileTheTickVisits)
{
    // The battle code's blast makes hit sprites; the table's lock must let
    // it do so from inside the battle tick's visit.
    fxcalls.blastsquare = [](int, int, int, int x, int y, int64_t, int, int) {
        newhitspr(x, y, 1.0f, 1.0f, 5, 500, 1);
    };
    const int i = newblastspr(2, 3, 10073, 1, 4, 10, 0, 3, -1, 0);
    visitbattlespr(i, 1);
    EXPECT_EQ(battlespr[i].turnsleft, 2);
    // The area sprite has slot 0 and the hit sprite made during the visit has slot 1, now the
    // highest in use.
    EXPECT_EQ(hbattlespr, 1);
    EXPECT_EQ(battlespr[1].mode, -1);
}

TEST_F(BattleSprites, AnAreaEffectThatDoesNotRepeatEndsTheProgram)
{
    const int i = newbattlespr(1, 1, 120, 2, 0);
    battlespr[i].eff = 3;
    battlespr[i].turnsleft = 5;
    // The visit ends the process, so EXPECT_EXIT runs it in a child and checks the exit code and
    // the message there.
    EXPECT_EXIT(visitbattlespr(i, 1), testing::ExitedWithCode(1), "non repeating effect sprite");
}

TEST_F(BattleSprites, FullTableLogsEveryFiftiethRefusal)
{
    for (int i = 0; i < MAXBATTLESPR; i++)
        ASSERT_EQ(newbattlespr(0, 0, 120, 2, 1), i);
    const int saved = debuglevel;
    debuglevel = 1;
    testing::internal::CaptureStdout();
    // With one line for every fifty refusals, 101 of them reach the first, the 51st and the 101st.
    for (int n = 0; n < 101; n++)
        EXPECT_EQ(newbattlespr(0, 0, 120, 2, 1), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    debuglevel = saved;
    EXPECT_NE(out.find("*** warning: Out of battlespr 1\n"), std::string::npos);
    EXPECT_NE(out.find("*** warning: Out of battlespr 51\n"), std::string::npos);
    EXPECT_NE(out.find("*** warning: Out of battlespr 101\n"), std::string::npos);
    EXPECT_EQ(out.find("Out of battlespr 2\n"), std::string::npos);
}

TEST_F(BattleSprites, UnlinkForgetsTheUnit)
{
    const int i = newblastspr(1, 1, 10073, 1, 4, 10, 0, 5, 42, 0);
    vfx_unlink(42);
    // The same mark a new slot has when it belongs to no unit.
    EXPECT_EQ(battlespr[i].unit, -1);
}

TEST_F(BattleSprites, FlashCodes)
{
    struct row {
        int code;
        int active;
        float r, g, b;
    };
    // Codes -4 to -8 start a flash in their own colour, and -3 ends it and goes back to white. The
    // codes -9 and 0 change nothing, so those rows expect the grey set before the call.
    const row rows[] = {{-3, 0, 1, 1, 1},          {-4, 1, 0, 0, 0},
                        {-5, 1, 1, 0.25f, 0.25f},  {-6, 1, 0.8f, 0.2f, 0.8f},
                        {-7, 1, 0.5f, 0.1f, 0.1f}, {-8, 1, 0.25f, 0.25f, 1},
                        {-9, 0, 0.3f, 0.3f, 0.3f}, {0, 0, 0.3f, 0.3f, 0.3f}};
    for (const row &r : rows) {
        flashstate = flashrec{0, 0.2f, 0, 0.3f, 0.3f, 0.3f};
        battleflash(r.code);
        EXPECT_EQ(flashstate.active, r.active) << r.code;
        EXPECT_FLOAT_EQ(flashstate.r, r.r) << r.code;
        EXPECT_FLOAT_EQ(flashstate.g, r.g) << r.code;
        EXPECT_FLOAT_EQ(flashstate.b, r.b) << r.code;
        if (r.active) {
            EXPECT_FLOAT_EQ(flashstate.elapsed, 0);
        }
    }
    battleshown = 0;
    flashstate = flashrec{0, 0, 0, 1, 1, 1};
    battleflash(-5);
    EXPECT_EQ(flashstate.active, 0);
}

TEST_F(BattleSprites, OnHitPuffsThinWhenThePoolIsCrowded)
{
    squarevisfx(2, 2, 41);
    EXPECT_EQ(liveparticles(), 50);
    // With the 50 from above the pool holds 200050, and 200050 / 275000 is the 0.73 named below.
    // About 27 of the 100 puffs should get through; the bounds of 10 and 45 leave wide room for
    // chance.
    for (int i = 0; i < 200000; i++)
        newparticle(0, 0, 0, 0, 0, 0.1f, 0, 0, 1, 1, 1);
    int spawned = 0;
    for (int n = 0; n < 100; n++) {
        const int before = partpool.count;
        squarevisfx(2, 2, 73);
        spawned += partpool.count - before;
    }
    // Skipped with chance count / 275000 (about 0.73 here).
    EXPECT_GT(spawned, 10);
    EXPECT_LT(spawned, 45);
}

TEST_F(BattleSprites, PulseCurve)
{
    struct row {
        int v, want;
    };
    // The curve is the same from both ends: 4 and 251 each lie four steps from an end and give 12,
    // and 127 and 128 share the peak of 255. Values outside 0 to 255 give 0.
    const row rows[] = {{-5, 0}, {0, 0}, {4, 12}, {2, 6}, {64, 180}, {127, 255},
                        {128, 255}, {251, 12}, {255, 0}, {999, 0}};
    for (const row &r : rows)
        EXPECT_EQ(pulsecurve(r.v), r.want) << r.v;
}
