// The sky box's quads and the nebula's layers as data, without a context.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "media/gl/glseam.h"
#include "runtime/rng.h"
#include "scene3d/nebula/nebula.h"
#include "scene3d/sky/skybox.h"
#include "scene3d/view/scene.h"
#include "world/nations/nation.h"

namespace {

TEST(SkyBox, EveryKindHasAPictureOfOurOwnInTheDataFolder)
{
    // The check is EXPECT and not ASSERT, so each missing picture is reported by its path and the
    // loop goes on; fclose needs its guard because f is null then.
    for (int k = sky_day; k <= sky_green; k++) {
        const std::string p = std::string(VRN_BUILD_DATA) + "/" + skypicture(k);
        FILE *f = std::fopen(p.c_str(), "rb");
        EXPECT_NE(f, nullptr) << p;
        if (f) std::fclose(f);
    }
    EXPECT_STREQ(skypicture(-1), "");
    EXPECT_STREQ(skypicture(14), "");
}

TEST(SkyBox, LowHorizonsGetOnePanelAndHighOnesOnlyTheLid)
{
    skyquad q[4];
    ASSERT_EQ(skyboxquads(-51, 600, 10, q), 1);
    EXPECT_FLOAT_EQ(q[0].v[0][2], -0.74f * 600);
    EXPECT_FLOAT_EQ(q[0].v[1][1], -1.8f * 600);
    ASSERT_EQ(skyboxquads(-50, 600, 10, q), 4);  // -50 is still the box
    // Horizon 0: the walls' bottom row is -E / H, their bottom edge E + H/2 below.
    const float H = 1.2f * 600;
    // With size 600 and E = 10, H is 720: the texture row is -10 / 720, the bottom edge -10 - 360
    // = -370, and the lid in q[3] lies at +360.
    EXPECT_FLOAT_EQ(q[0].tc[1][1], -10 / H);
    EXPECT_FLOAT_EQ(q[0].v[1][1], -10 - 0.5f * H);
    EXPECT_FLOAT_EQ(q[1].rot, -90);
    EXPECT_FLOAT_EQ(q[2].rot, 90);
    EXPECT_FLOAT_EQ(q[1].tc[0][0], 1);  // the side walls are mirrored
    EXPECT_FLOAT_EQ(q[3].rot, 180);
    EXPECT_FLOAT_EQ(q[3].v[0][1], 0.5f * H);
    // The quad turned by 180 stood fourth in the box above and comes first here, so the place of
    // the lid in q depends on the horizon.
    ASSERT_EQ(skyboxquads(2, 600, 10, q), 1);  // v at least 1: the lid alone
    EXPECT_FLOAT_EQ(q[0].rot, 180);
}

TEST(SkyBox, APictureLoadsOnceAndAnEmptyNameDrawsNothing)
{
    glusecontext(0);
    setskyboxdirs("/nonexistent", VRN_BUILD_DATA, "");
    // Only the growth of skyloads from here is compared, so loads made earlier do not matter.
    const int before = skyloads;
    for (int i = 0; i < 5; i++) DrawSkybox("sky_day.tga", 0, 1, 1, 1);
    EXPECT_EQ(skyloads, before + 1);
    EXPECT_NE(skytexture(), 0u);
    const unsigned t = skytexture();
    DrawSkybox("", 0, 1, 1, 1);
    EXPECT_EQ(skytexture(), t);
    EXPECT_STREQ(skytexname(), "sky_day.tga");
    DrawSkybox("no_such_sky.tga", 0, 1, 1, 1);  // logged once, drawn untextured
    DrawSkybox("no_such_sky.tga", 0, 1, 1, 1);
    // A picture that can not be loaded puts texture 0 in place of the previous one and does not
    // count in skyloads.
    EXPECT_EQ(skytexture(), 0u);
    EXPECT_EQ(skyloads, before + 1);
    freeskybox();
    // The death test runs the call in a child process, so its exit with code 1 does not end the
    // test program.
    EXPECT_EXIT(DrawSkybox(nullptr, 0, 1, 1, 1), testing::ExitedWithCode(1), "DrawSkybox, bad pic");
}

TEST(Nebula, LayersAndTargets)
{
    // A fixed seed makes the random variation of the colours the same in every run.
    setrnd(5);
    initnebula(0);
    EXPECT_EQ(nebula.highest, -1);
    initnebula(20);
    EXPECT_EQ(nebula.highest, 7);
    EXPECT_FLOAT_EQ(nebula.layer[0].scale, 0.35f);
    EXPECT_FLOAT_EQ(nebula.layer[2].scale, 0.15f);
    EXPECT_FLOAT_EQ(nebula.layer[0].col[3], 0.5f);
    setnebulacolor(600);  // not a nation: grey with a little variation
    for (int i = 3; i < NEBULALAYERS; i++)
        for (int c = 0; c < 3; c++) EXPECT_NEAR(nebula.layer[i].target[c], 0.25f, 0.05f);
    EXPECT_EQ(nebula.fading, 1);
    // The fade has to end on the targets exactly, since the colours are compared below without a
    // tolerance.
    for (int i = 0; i < 100; i++) fadenebula(1000);
    fadenebula(1000);
    EXPECT_EQ(nebula.fading, 0);
    for (int i = 0; i < NEBULALAYERS; i++)
        for (int c = 0; c < 4; c++) EXPECT_EQ(nebula.layer[i].col[c], nebula.layer[i].target[c]);
    struct row { int w, h; float k; };
    // Width over height, held to 1..3: 3000 / 600 = 5 gives 3, 500 / 600 gives 1, and 1200 / 800 =
    // 1.5 passes unchanged.
    for (const row r : {row{3000, 600, 3}, row{500, 600, 1}, row{1200, 800, 1.5f}}) EXPECT_FLOAT_EQ(nebulaspan(r.w, r.h), r.k);
    EXPECT_STREQ(nebulapicture(0), "bglight1.tga");
    EXPECT_STREQ(nebulapicture(6), "cloud.tga");
    EXPECT_EQ(nebulamode(1), 22);
    EXPECT_EQ(nebulamode(5), 24);
}

TEST(Nebula, ANationWithABlackSecondColourUsesItsFirstForLayerTwo)
{
    // The nation table is global, so the record is copied and put back at the end; a failing
    // ASSERT in between would return before the restore.
    nationrec &n = nation[7];
    const nationrec keep = n;
    n.colours[0] = 0.2f, n.colours[1] = 0.1f, n.colours[2] = 0.0f;
    n.colours[3] = n.colours[4] = n.colours[5] = 0;
    setnebulacolor(7);
    EXPECT_NEAR(nebula.layer[2].target[0], 0.2f, 0.051f);
    EXPECT_NEAR(nebula.layer[2].target[1], 0.1f, 0.051f);
    EXPECT_FLOAT_EQ(nebula.layer[0].target[3], 0.2f);
    EXPECT_FLOAT_EQ(nebula.layer[1].target[3], 0.5f);
    n = keep;
}

}  // namespace
