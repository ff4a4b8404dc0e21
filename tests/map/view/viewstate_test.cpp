// The view kept around jumps, the label shadow and the effect clock.
#include <gtest/gtest.h>

#include <cstring>

#include "map/reader/mapfile.h"
#include "scene3d/particles/particle.h"
#include "viewfx.h"

namespace {

// These tests cover view state that outlives a single frame: 2D particles carried along when the
// map moves, the full-screen flag, the label shadow and the effect timer. savemapview() and
// restoremapview() work as a pair around a change of mapv. TearDown() empties the particle pool
// itself, as the base fixture does not.
class ViewState : public viewfx::viewworld {
protected:
    void TearDown() override
    {
        resetparticles2d();
        viewworld::TearDown();
    }
};

TEST_F(ViewState, ParticlesFollowTheMap)
{
    resetparticles2d();
    mapv.draww = 800, mapv.drawh = 600;
    mapv.cx = 100, mapv.cy = 100, mapv.zoom = 1;
    const int i = newparticle2d(500, 300, 0, 0, 0, 1, 0.1f, 128, 1, 1, 1, 1);
    ASSERT_GE(i, 0);
    savemapview();
    mapv.cx = 110;  // the map moves 10 pixels left on the screen
    restoremapview();
    EXPECT_FLOAT_EQ(part2d[i].x, 490);
    savemapview();
    mapv.zoom = 2;  // away from the centre twice as far
    restoremapview();
    // The particle was at 490, 90 right of the screen centre at 400. Doubling the zoom makes that
    // 180, so it lands on 580, while y lies on the centre line and stays.
    EXPECT_FLOAT_EQ(part2d[i].x, 400 + 90 * 2);
    EXPECT_FLOAT_EQ(part2d[i].y, 300);
}

TEST_F(ViewState, APlaneChangeClearsTheParticles)
{
    resetparticles2d();
    highestplane = 1;
    ASSERT_GE(newparticle2d(500, 300, 0, 0, 0, 1, 0.1f, 128, 1, 1, 1, 1), 0);
    savemapview();
    activeplane = 1;
    restoremapview();
    EXPECT_EQ(part2dpool.highest, -1);
}

TEST_F(ViewState, TheViewIsFullOnlyOverTheWholeScreen)
{
    setmapview(0, 0, 1024, 768, 1024, 768);
    EXPECT_EQ(mapv.viewfull, 1);
    setmapview(0, 0, 1024, 700, 1024, 768);
    EXPECT_EQ(mapv.viewfull, 0);
    setmapview(1, 0, 1024, 768, 1024, 768);
    EXPECT_EQ(mapv.viewfull, 0);
}

TEST_F(ViewState, ShadowAgainstTheLabelColour)
{
    float keep[4];
    std::memcpy(keep, maptextcol, sizeof keep);
    struct row {
        float r, g, b;
        float shadow;
    };
    // The shadow turns white only for a near-black label: 0.09 still counts as dark, one channel
    // at 0.1 does not, and neither do negative values.
    const row rows[] = {{0, 0, 0, 1}, {0.05f, 0.09f, 0.0f, 1}, {0.1f, 0, 0, 0}, {1, 1, 1, 0}, {-1, -1, -1, 0}};
    for (const row &r : rows) {
        maptextcol[0] = r.r, maptextcol[1] = r.g, maptextcol[2] = r.b;
        setlabelshadow();
        EXPECT_FLOAT_EQ(mapv.labelshadow[0], r.shadow) << r.r;
        EXPECT_FLOAT_EQ(mapv.labelshadow[3], 0.7f);
    }
    std::memcpy(maptextcol, keep, sizeof keep);
}

TEST_F(ViewState, EffectClock)
{
    struct row {
        int countdown, ms;
        int fire, after;
    };
    // The wait is 20 and lateness is taken off the next one: 10 - 25 = -15, and -15 + 20 = 5.
    // After 5000 the sum is still negative and is held at 0.
    const row rows[] = {
        {20, 5, 0, 15},     // waiting
        {10, 10, 1, 20},    // on time
        {10, 25, 1, 5},     // late: the next wait is shorter
        {20, 5000, 1, 0},   // very late: fires again next frame
        {20, -2000, 1, 20}, // a clock that ran backwards restarts
    };
    const effecttickrec keep = effectclock;
    for (const row &r : rows) {
        effectclock.countdown = r.countdown;
        effecttick(r.ms);
        EXPECT_EQ(effectclock.fire, r.fire) << r.ms;
        EXPECT_EQ(effectclock.countdown, r.after) << r.ms;
    }
    effectclock.countdown = 20;
    effecttick(5000);
    // The long delay left the countdown at 0, so a single millisecond is enough to fire again.
    effecttick(1);
    EXPECT_EQ(effectclock.fire, 1);
    effectclock = keep;
}

}  // namespace
