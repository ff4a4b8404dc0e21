/*
 * Checks the particle pools: how slots are handed out, refused, overwritten and freed, and how
 * particles fade, fall, shift and zoom. The 3D particles live in part under partpool, the flat
 * ones in part2d, and emitters feed the 3D pool on a timer. Both pools are global, so the fixture
 * empties them and restores limits and scale around each test; the expected slot numbers rely on
 * starting from an empty pool.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "runtime/seam.h"
#include "scene3d/particles/particle.h"

namespace {

class Particles : public testing::Test {
protected:
    void SetUp() override
    {
        seamfix(2024);
        setparticlelimit(MAXPART);
        resetparticles();
        // Set to 0 apart from the reset, because the refusals of a full pool alternate and the
        // tests count from the first one.
        partpool.overflow = 0;
        setparticle2dscale(1, 1);
        setparticle2dlimit(MAXPART2D);
        resetparticles2d();
    }
    void TearDown() override
    {
        setparticlelimit(MAXPART);
        resetparticles();
        resetparticles2d();
        seamunfix();
    }
    // The default fade of 0.5 takes 0.05 off alpha in a step of 0.1; a fade of 0 keeps the
    // particle for good.
    static int spawn(float fade = 0.5f, int type = 0)
    {
        return newparticle(0, 0, 0, 0, 0, 0.1f, fade, type, 1, 1, 1);
    }
};

}  // namespace

TEST_F(Particles, LimitZeroRefusesEverySpawn)
{
    setparticlelimit(0);
    for (int n = 0; n < 20; n++)
        EXPECT_EQ(spawn(), -1) << n;
    EXPECT_EQ(liveparticles(), 0);
    EXPECT_EQ(partpool.highest, -1);
    // Limits are clamped to the range 0 to MAXPART instead of being refused.
    setparticlelimit(-5);
    EXPECT_EQ(partpool.limit, 0);
    setparticlelimit(MAXPART + 1);
    EXPECT_EQ(partpool.limit, MAXPART);
}

TEST_F(Particles, SearchNeverHandsOutTheLastSlot)
{
    setparticlelimit(5);
    for (int want = 0; want < 4; want++)
        EXPECT_EQ(spawn(), want);
    // The search stops short of slot 4: the pool now counts as full.
    EXPECT_EQ(spawn(), -1);
    EXPECT_EQ(partpool.overflow, 0);
}

TEST_F(Particles, FullPoolRefusesEverySecondSpawnAndOverwritesTheOther)
{
    setparticlelimit(5);
    // Only four of these five spawns get a slot; the fifth is refused, and from then on the pool
    // counts as full.
    for (int n = 0; n < 5; n++)
        spawn();
    std::set<int> overwritten;
    for (int n = 1; n <= 80; n++) {
        const int i = spawn();
        if (n % 2 == 1) {
            EXPECT_EQ(i, -1) << n;
        } else {
            ASSERT_GE(i, 0) << n;
            ASSERT_LT(i, 5) << n;
            overwritten.insert(i);
        }
    }
    // The last slot is reached only through the overwrite, and it is then
    // moved and drawn like any other.
    EXPECT_TRUE(overwritten.count(4));
    EXPECT_EQ(partpool.highest, 4);
}

TEST_F(Particles, FadeZeroStaysAndAFaintBirthDiesAtOnce)
{
    const int keep = spawn(0);
    const int faint = spawn(0.5f);
    // One step takes off 0.5 * 0.1 = 0.05, far more than 0.005, so the particle dies on its first
    // move.
    part[faint].a = 0.005f;
    for (int n = 0; n < 100; n++)
        moveparticles(0.1f, 0.1f);
    EXPECT_EQ(part[keep].type, 0);
    EXPECT_EQ(part[faint].type, -1);
    EXPECT_EQ(liveparticles(), 1);
    EXPECT_EQ(partpool.count, 1);
    // The freed slot is the next one handed out.
    EXPECT_EQ(spawn(), faint);
}

TEST_F(Particles, DeathLowersTheHighestSlot)
{
    const int a = spawn(0);
    const int b = spawn(5);
    const int c = spawn(5);
    ASSERT_EQ(c, 2);
    for (int n = 0; n < 10; n++)
        moveparticles(0.1f, 0.1f);
    EXPECT_EQ(part[b].type, -1);
    // Slots 1 and 2 are both dead, so the highest slot has to drop past the two of them to 0, not
    // just by one.
    EXPECT_EQ(partpool.highest, a);
    EXPECT_EQ(partpool.count, 1);
}

TEST_F(Particles, FadeInThroughTwoThresholdsThenOut)
{
    const int i = spawn(0.1f, pt_fadein30 | pt_fadein50);
    part[i].a = 0.05f;
    struct row {
        int steps;
        int bits;
    };
    // Alpha rises by 0.1 a step from 0.05: past 0.3 the first bit goes,
    // past 0.5 the second, then the particle fades.
    const row rows[] = {{2, pt_fadein30 | pt_fadein50}, {1, pt_fadein50}, {2, 0}};
    for (const row &r : rows) {
        for (int s = 0; s < r.steps; s++)
            moveparticle(i, 1, 1);
        EXPECT_EQ(part[i].type & pt_fadeins, r.bits) << part[i].a;
    }
    const float top = part[i].a;
    moveparticle(i, 1, 1);
    EXPECT_LT(part[i].a, top);
}

TEST_F(Particles, FlatParticleTurnsAtTheFirstThreshold)
{
    // Starts at 0.05 and gains 0.1 a step: 0.25 after two steps is still below 0.3, and 0.35 after
    // the third is past it.
    const int i = newparticle2d(10, 10, 0, 0, 0, 4, 0.1f, pt_fadein30 | pt_fadein50, 1, 1, 1, 0.05f);
    ASSERT_GE(i, 0);
    for (int s = 0; s < 2; s++)
        moveparticle2d(i, 1);
    EXPECT_EQ(part2d[i].type & pt_fadeins, pt_fadein30 | pt_fadein50);
    moveparticle2d(i, 1);
    // Both fade-ins end together, where the 3D family would go on to 0.5.
    EXPECT_EQ(part2d[i].type & pt_fadeins, 0);
    EXPECT_NEAR(part2d[i].a, 0.35f, 1e-5);
}

TEST_F(Particles, DragHoldsTheFallAtOneUnit)
{
    const int i = newparticle(0, 10, 0, 0, 0.5f, 0.1f, 0, pt_drag, 1, 1, 1);
    part[i].vy = -5;
    part[i].vx = 2;
    for (int s = 0; s < 200; s++)
        moveparticle(i, 0.1f, 0.1f);
    // Drag stops the sideways motion altogether, but the fall settles at speed 1: here it is
    // slowed from 5, and gravity keeps it from stopping.
    EXPECT_FLOAT_EQ(part[i].vx, 0);
    EXPECT_NEAR(part[i].vy, -1, 1e-4);
}

TEST_F(Particles, FrameStepCapsTheReplaySpeed)
{
    const int i = newparticle(0, 0, 0, 0, 0, 0.1f, 0, 0, 1, 1, 1);
    part[i].vx = 1;
    // Without the cap of 140 the particle would move 4 units instead of 1.4.
    particleframe(1000, 400);
    // dt = min(400, 140) x 0.00001 x 1000
    EXPECT_NEAR(part[i].x, 1.4f, 1e-5);
}

TEST_F(Particles, EmittersSpawnOnTheirPeriod)
{
    // The first emitter fires after 0.5 and then waits 1.0 again; the second would need 5.0, so
    // the three particles below all come from the first.
    ASSERT_EQ(addemitter(7, 1.0f, 0.5f, 0, 0, 0, 1, 1, 1, 3, 0.1f, 0, 0.1f), 0);
    ASSERT_EQ(addemitter(8, 1.0f, 5.0f, 0, 0, 0, 1, 1, 1, 3, 0.1f, 0, 0.1f), 1);
    tickemitters(0.25f);
    EXPECT_EQ(liveparticles(), 0);
    tickemitters(0.25f);
    EXPECT_EQ(liveparticles(), 3);
    EXPECT_FLOAT_EQ(emitter[0].timer, 1.0f);
    // Removing the upper emitter lowers hemitter to the one left; -1 means none.
    removeemitters(8);
    EXPECT_EQ(hemitter, 0);
    removeemitters(7);
    EXPECT_EQ(hemitter, -1);
}

TEST_F(Particles, FlatShiftAndZoomByNothingChangeNothing)
{
    setparticle2dscale(2, 3);
    const int i = newparticle2d(10, 20, 1, 1, 0.5f, 4, 0.1f, 0, 1, 1, 1, 1);
    ASSERT_GE(i, 0);
    const particle2d before = part2d[i];
    shiftparticles2d(0, 0);
    zoomparticles2d(0, 5, 5);
    // Compared byte by byte, so even a rounding change from a shift or zoom by nothing would fail.
    EXPECT_EQ(std::memcmp(&before, &part2d[i], sizeof before), 0);
    EXPECT_FLOAT_EQ(before.x, 20);
    EXPECT_FLOAT_EQ(before.y, 60);
    EXPECT_FLOAT_EQ(before.gravity, 1.5f);
    // The shift is scaled like the positions: 20 + 1 * 2 = 22. A zoom of 1 then doubles distance
    // from the centre and size, 22 to 44 and 4 to 8, so a zoom of 0 is a factor of 1.
    shiftparticles2d(1, 1);
    EXPECT_FLOAT_EQ(part2d[i].x, 22);
    zoomparticles2d(1, 0, 0);
    EXPECT_FLOAT_EQ(part2d[i].x, 44);
    EXPECT_FLOAT_EQ(part2d[i].size, 8);
}
