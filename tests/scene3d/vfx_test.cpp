/*
 * Checks the table of visual effects and the particles its rows produce. Effects are drawn into
 * one global pool and judged by how many particles are alive and what they carry, so the pool is
 * emptied before each count. The fixture sets battleshown to 1, without which drawvisfx creates
 * nothing, and puts it back to 0 afterwards. Bolts are also drawn directly, to test how deep they
 * split and how they fade.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scene3d/view/bvstate.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "scene3d/effects/vfx.h"
#include "scene3d/fxcalls.h"
#include "scene3d/particles/particle.h"

namespace {

class Vfx : public testing::Test {
protected:
    void SetUp() override
    {
        seamfix(99);
        resetfxcalls();
        setparticlelimit(MAXPART);
        resetparticles();
        resetorblightning();
        battleshown = 1;
    }
    void TearDown() override
    {
        battleshown = 0;
        resetparticles();
        seamunfix();
    }
};

}  // namespace

TEST_F(Vfx, RowNamesByNumber)
{
    struct row {
        int vf;
        const char *name;
    };
    // Names are compared to the last character, so the two blanks that end row 80 are part of it.
    const row rows[] = {{0, "none"},          {1, "falling colours"},
                        {80, "flying darkness  "}, {156, "invisible (fly)"},
                        {193, "Legions of Steel"}, {260, "earth erptn"},
                        {338, "wailing winds"},   {411, "fire cloud"}};
    for (const row &r : rows)
        EXPECT_STREQ(vfx[r.vf].name, r.name) << r.vf;
    for (int vf = 1; vf < VFXDEFINED; vf++)
        EXPECT_GT(std::strlen(vfx[vf].name), 0u) << vf;
    // The rows past the defined ones must be blank; an effect filled in without raising VFXDEFINED
    // fails here.
    for (int vf = VFXDEFINED; vf < MAXVFX; vf++) {
        EXPECT_STREQ(vfx[vf].name, "") << vf;
        EXPECT_EQ(vfx[vf].flags, 0u) << vf;
        EXPECT_EQ(vfx[vf].size, 0) << vf;
    }
    EXPECT_EQ(vfx[0].flags, 0u);
    EXPECT_EQ(vfx[0].size, 0);
}

TEST_F(Vfx, KindsAndFlagBits)
{
    struct row {
        int vf;
        uint32_t flags;
    };
    // Kind in the low byte, then the row's listed bits.
    const row rows[] = {
        {1, 0x404},     {20, 4 | vff_dark},          {21, 5 | vff_flicker},
        {41, 0x4403},   {56, 3 | vff_bit14 | vff_fadein15},
        {73, 0x1},      {145, 6},                    {160, 3 | vff_dark | vff_fadein30},
        {163, 1 | vff_dark | vff_drag},              {179, 1 | vff_bit13},
        {209, 1 | vff_dark | vff_chain},             {219, 0xb},
        {244, 0x11},    {248, 0x213},                {260, 0x1009},
        {280, 0x8001},  {301, 20 | vff_dark},        {338, 0x11016},
        {347, 2 | vff_dark | vff_fadein22},          {394, 22 | vff_dark | vff_fadein15},
        {400, 0x1},     {411, 2},
    };
    // The whole word is compared, so a stray extra bit fails as well as a missing one.
    for (const row &r : rows)
        EXPECT_EQ(vfx[r.vf].flags, r.flags) << r.vf << " " << vfx[r.vf].name;
}

TEST_F(Vfx, ExampleRowsKeepTheirNumbers)
{
    const vfxrow &a = vfx[267];
    EXPECT_FLOAT_EQ(a.interval, 0.01f);
    EXPECT_FLOAT_EQ(a.fade, 4);
    EXPECT_FLOAT_EQ(a.alpha, 0.5f);
    const vfxrow &b = vfx[248];
    EXPECT_FLOAT_EQ(b.count, 25);
    EXPECT_FLOAT_EQ(b.spread, 1.3f);
    EXPECT_FLOAT_EQ(b.alpha, 0.05f);
    EXPECT_FLOAT_EQ(vfx[1].r, -1);
    EXPECT_FLOAT_EQ(vfx[156].size, 0);
    EXPECT_FLOAT_EQ(vfx[280].interval, 0.001f);
}

TEST_F(Vfx, TypeBitsOfAFlagWord)
{
    struct row {
        uint32_t flags;
        int type;
    };
    // Neither the kind byte nor vff_chain has a type bit, so together they give 0. The last row
    // joins two: 0x11016 gives 0x41, the 0x1 of vff_dark and the 0x40 of vff_fadein15.
    const row rows[] = {
        {vff_fadein50, 0x20}, {vff_flicker, 0x2},   {vff_drag, 0x4},
        {vff_dark, 0x1},      {vff_bit13, 0x8},     {vff_bit14, 0x10},
        {vff_chain | 0xff, 0}, {vff_fadein15, 0x40}, {vff_fadein30, 0x200},
        {vff_fadein22, 0x400}, {0x11016, 0x41},
    };
    for (const row &r : rows)
        EXPECT_EQ(vftype(r.flags), r.type) << std::hex << r.flags;
}

TEST_F(Vfx, CountsWhileShownNothingWhenNot)
{
    struct row {
        int vf;
        int want;
    };
    // count, or one bolt of 2^depth particles for the bolt kinds, or the
    // chained row's count as well when the chain always goes on.
    const row rows[] = {
        {1, 15},   {41, 50},  {73, 1},  {156, 0}, {0, 0}, {450, 0},
        {219, 512}, // a bolt 20 units up: depth 9
        {282, 60},  // exploding meteor chains to the smoke puff every time
    };
    for (const row &r : rows) {
        resetparticles();
        drawvisfx(r.vf, 5, 1, 5);
        EXPECT_EQ(liveparticles(), r.want) << r.vf;
    }
    battleshown = 0;
    // The same rows again, so that a zero here comes from battleshown and not from the effect
    // itself.
    for (const row &r : rows) {
        resetparticles();
        drawvisfx(r.vf, 5, 1, 5);
        EXPECT_EQ(liveparticles(), 0) << r.vf;
    }
}

TEST_F(Vfx, ChainToALongerIntervalGoesOnAboutHalfTheTime)
{
    int total = 0;
    const int calls = 400;
    for (int n = 0; n < calls; n++) {
        resetparticles();
        drawvisfx(280, 5, 1, 5);
        total += liveparticles();
    }
    // Effect 280 makes one particle of its own per call, so whatever exceeds 400 came from the
    // chain.
    const int chained = total - calls;
    // With even odds 400 calls chain about 200 times with a standard deviation of 10, so a margin
    // of 60 leaves practically no chance failures.
    EXPECT_GT(chained, calls / 2 - 60);
    EXPECT_LT(chained, calls / 2 + 60);
}

TEST_F(Vfx, AnEffectOutsideTheTableIsSkippedWithALogLine)
{
    const int saved = debuglevel;
    // The message is looked for on stdout with debuglevel at 1; the old level is put back after
    // the loop.
    debuglevel = 1;
    for (int vf : {500, 9999, -1}) {
        testing::internal::CaptureStdout();
        drawvisfx(vf, 1, 1, 1);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("drawvisfx: bad vf " + std::to_string(vf)), std::string::npos) << out;
    }
    debuglevel = saved;
    EXPECT_EQ(liveparticles(), 0);
}

TEST_F(Vfx, AutomaticBoltDepthAndJitter)
{
    struct row {
        float size;
        float len;
        int particles;
    };
    // Every count is a power of two, one doubling per level of depth. At size 0.15 a length of 10
    // gives 256, or depth 8, and twice the length gives 512, or depth 9; a smaller size splits the
    // bolt further.
    const row rows[] = {{0.15f, 10, 256}, {0.15f, 1, 32}, {0.15f, 20, 512},
                        {0.02f, 2, 256},  {0.02f, 50, 8192}};
    for (const row &r : rows) {
        resetparticles();
        // The -1 at the end asks for automatic jitter; the next test passes 0 instead.
        vfx_linebetween(0, 5, 0, r.len, 5, 0, r.size, 1, 0, 1, 1, 1, 1, -1);
        EXPECT_EQ(liveparticles(), r.particles) << r.size << " " << r.len;
    }
    // Automatic jitter never fades: every particle keeps the given alpha.
    for (int i = 0; i <= partpool.highest; i++)
        ASSERT_FLOAT_EQ(part[i].a, 1);
}

TEST_F(Vfx, GivenJitterFadesTheBoltBelowItsEnd)
{
    vfx_linebetween(0, 0, 0, 0, 10, 0, 0.15f, 1, 0x1, 1, 1, 1, 1, 0.0f);
    int faded = 0;
    for (int i = 0; i <= partpool.highest; i++) {
        // The bolt's particle type holds only while it is drawn.
        EXPECT_EQ(part[i].type, 0x1);
        if (part[i].y > 8) {
            // The fade covers the last two units of a bolt that ends at 10: alpha is 0.5 at height
            // 9 and 0 at the tip.
            EXPECT_NEAR(part[i].a, (10 - part[i].y) * 0.5f, 1e-4);
            faded++;
        }
    }
    EXPECT_GT(faded, 0);
    resetparticles();
    // Drawn without vfx_linebetween, a segment gets type 0, which shows that the type 0x1 of the
    // bolt before was put back.
    boltsegment(0, 0, 0, 0, 1, 0, 0.1f, 1, 1, 1, 1, 1, 0, 0, 99);
    EXPECT_EQ(part[0].type, 0);
}
