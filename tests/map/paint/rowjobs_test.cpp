// The row jobs of a map picture: base colours, borders, dirt.
#include "paintfx.h"

namespace {

using paintfx::painting;
using paintfx::pixel;
using paintfx::rgbacol;

TEST_F(painting, PixelWithoutOwnerKeepsNothing)
{
    grid();
    // Takes a 2 x 2 block away from province 1; the rest keeps its owner and shows the plain
    // ground, so one picture holds both cases.
    genfx::own(2, 2, 3, 3, 0);
    Height2Col(0);
    EXPECT_EQ(pixel(2, 2), (rgbacol{0, 0, 0, 0}));
    EXPECT_EQ(pixel(3, 3), (rgbacol{0, 0, 0, 0}));
    EXPECT_EQ(pixel(0, 0), (rgbacol{10 + gp_plain, 20 + gp_plain, 30 + gp_plain, 255}));
}

TEST_F(painting, DeepSeaBlendsIntoOpenWater)
{
    // The two colours are chosen so that the mix comes out whole: red 240 * 5/6 = 200, green 120 /
    // 6 = 20, blue 50 + 30 = 80.
    ground(gp_deepsea, {240, 0, 60, 255});
    ground(gp_water, {0, 120, 180, 255});
    grid();
    landmap[1].terrain = tmask(tb_sea);
    rm.sealevel = 0;
    rm.deeplevel = -20;  // sea level - deep level = 20, so u = 30
    genfx::sea(0, 0, 7, 7, -35);
    // This row and the next are laid over the sea of depth 35, so they must follow it; the three
    // depths then share one picture.
    genfx::sea(0, 1, 7, 1, -50);  // past the blend: deep sea alone
    genfx::sea(0, 2, 7, 2, -25);  // not deep: open water
    Height2Col(0);
    // Depth 35: deep sea 5/6, water 1/6.
    EXPECT_EQ(pixel(0, 0), (rgbacol{200, 20, 80, 255}));
    EXPECT_EQ(pixel(0, 1), (rgbacol{240, 0, 60, 255}));
    EXPECT_EQ(pixel(0, 2), (rgbacol{0, 120, 180, 255}));
}

struct pick {
    // Becomes the last part of the test's name, so it must be unique and hold letters, digits or
    // underscores alone, as googletest demands.
    const char *name;
    uint64_t terrain;
    float height;
    // Goes into the province's scale cache when it is not 0. The farm case uses 2, the highland
    // and lake cases 1.
    int cold;  // dominion scale 2 wanted
    // Gives the expected colour as well: SetUp paints ground g as (10 + g, 20 + g, 30 + g), so a
    // wrong choice shows as a wrong colour.
    int ground;
};

// Taking painting as a base gives every case its own SetUp and TearDown, with fresh ground
// pictures and scales.
class GroundChoice : public painting, public testing::WithParamInterface<pick> {};

TEST_P(GroundChoice, TerrainPicksItsGround)
{
    const pick &c = GetParam();
    grid();
    landmap[1].terrain = c.terrain;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) rmh[rmidx(x, y)] = c.height;
    // Must come after grid(), which ends by clearing the scales and would wipe the value again.
    if (c.cold) {
        // A cold province: its scale cache says so.
        land[1].scalecache[sc_cold] = static_cast<int8_t>(c.cold);
    }
    Height2Col(0);
    const int g = c.ground;
    EXPECT_EQ(pixel(4, 4), (rgbacol{10 + g, 20 + g, 30 + g, 255})) << groundpicname(g);
}

constexpr uint64_t T(int b) { return tmask(b); }

// Cases with two bits fix which one decides: forest wins over waste, waste with the desert bit is
// desert, a cave with highlands shows the waste ground, and sea with forest is kelp even at -50.
// The river case has no terrain bits at all; its height of -10000 alone makes it shallow sea.
INSTANTIATE_TEST_SUITE_P(
    Grounds, GroundChoice,
    testing::Values(pick{"plain", 0, 10, 0, gp_plain}, pick{"farm", T(tb_farm), 10, 0, gp_farm},
                    pick{"forest", T(tb_forest) | T(tb_waste), 10, 0, gp_forest},
                    pick{"desert", T(tb_waste) | T(TB_DESERT), 10, 0, gp_desert},
                    pick{"swamp", T(tb_swamp), 10, 0, gp_swamp}, pick{"highland", T(tb_highlands), 10, 0, gp_highland},
                    pick{"ash", T(TB_ASH), 10, 0, gp_ash}, pick{"flooded", T(tb_flooded), 10, 0, gp_floodedplain},
                    pick{"cavefloor", T(tb_cave), 10, 0, gp_cavefloor},
                    pick{"crystalcave", T(tb_cave) | T(tb_highlands), 10, 0, gp_waste},
                    pick{"cavewall", T(tb_cavewall), 10, 0, gp_cave},
                    pick{"winterfarm", T(tb_farm), 10, 2, gp_winterfarm},
                    pick{"winter", T(tb_highlands), 10, 1, gp_winter},
                    pick{"frozenlake", T(tb_sea), -5, 1, gp_frozen},
                    pick{"shallow", T(tb_sea), -5, 0, gp_shallowsea},
                    pick{"kelp", T(tb_sea) | T(tb_forest), -50, 0, gp_kelpforest},
                    pick{"watery", T(TB_WATERY), 10, 0, gp_water},
                    pick{"river", 0, -10000, 0, gp_shallowsea}),
    [](const testing::TestParamInfo<pick> &i) { return std::string(i.param.name); });

TEST_F(painting, HiddenProvinceAndWhiteGround)
{
    ground(gp_plain, {255, 255, 255, 200});
    grid();
    // Only the colour is lowered from 255 to 254; the ground's alpha of 200 passes through
    // unchanged.
    Height2Col(0);
    EXPECT_EQ(pixel(1, 1), (rgbacol{254, 254, 254, 200})) << "pure white is kept for the marker dots";
    grid();
    landmap[1].terrain = tmask(TB_HIDDEN);
    Height2Col(0);
    EXPECT_EQ(pixel(1, 1), (rgbacol{0, 0, 0, 0}));
}

TEST_F(painting, GorgeWaterIsDarker)
{
    ground(gp_water, {100, 200, 50, 255});
    grid();
    landmap[1].terrain = tmask(tb_sea) | tmask(tb_highlands);
    genfx::sea(0, 0, 7, 7, -20);
    Height2Col(0);
    // Sea with highlands shows nine tenths of the water colour: 100, 200, 50 become 90, 180, 45,
    // while alpha stays 255.
    EXPECT_EQ(pixel(3, 3), (rgbacol{90, 180, 45, 255}));
}

// Two provinces side by side: the border runs between columns 9 and 10.
void twoprovinces()
{
    genfx::smallgrid(20, 4, 10, true);
    genfx::provinces(2);
    genfx::own(0, 0, 9, 3, 1);
    genfx::own(10, 0, 19, 3, 2);
    for (long long i = 0; i < 80; i++) rmimage[i * 4] = rmimage[i * 4 + 1] = rmimage[i * 4 + 2] = 100, rmimage[i * 4 + 3] = 255;
}

TEST_F(painting, BorderStrengthFallsFromWidthToOneAndAHalfWidths)
{
    genfx::smallgrid(30, 3, 10, true);
    for (long long i = 0; i < 90; i++) rmimage[i * 4 + 3] = 255;
    // One byte for each of the 30 x 3 pixels; freebordhere in TearDown releases it. A 2 marks a
    // border pixel and a 1 a pixel without border.
    bordhere = static_cast<uint8_t *>(mymalloc(90));
    std::memset(bordhere, 1, 90);
    bordhere[rmidx(5, 1)] = 2;
    rmborderwidth = 4;
    // White at alpha 150 over black gives the value 150, so the red read below is the border's
    // strength itself. At distance 5 it is 150 * (6 - 5) / (6 - 4) = 75.
    settings.mapbcol[0] = 255, settings.mapbcol[1] = 255, settings.mapbcol[2] = 255, settings.mapbcol[3] = 150;
    DB2(0, 0, 0, 2);
    struct want {
        int x, value;
    };
    // Distance 4 = w: full strength 150; 5: half; 6 = 1.5 w: none.
    for (const want &c : {want{5, 150}, want{9, 150}, want{10, 75}, want{11, 0}, want{20, 0}})
        EXPECT_EQ(pixel(c.x, 1)[0], c.value) << "x " << c.x;
}

TEST_F(painting, TopBorderOfNoAlphaChangesNothing)
{
    twoprovinces();
    settings.mapbtopcol[0] = 255, settings.mapbtopcol[1] = 0, settings.mapbtopcol[2] = 0, settings.mapbtopcol[3] = 0;
    const uint32_t before = paintfx::picturesum();
    drawborders(0, 1);
    EXPECT_EQ(paintfx::picturesum(), before);
    settings.mapbtopcol[3] = 200;
    drawborders(0, 1);
    EXPECT_NE(paintfx::picturesum(), before);
    // Column 9 sees province 2 in column 10 and is marked. Column 10 compares itself with column
    // 11, which has the same owner, so the line is one pixel wide and lies on the left side.
    EXPECT_EQ(bordhere[rmidx(9, 1)], 2);
    EXPECT_EQ(bordhere[rmidx(10, 1)], 1) << "the 2 x 2 block looks right and down only";
}

TEST_F(painting, NoNoiseAndNoDirtLeaveThePicture)
{
    twoprovinces();
    settings.mapnoise = 0;
    settings.mapdirt = 0;
    const uint32_t before = paintfx::picturesum();
    Dirtify(0);
    EXPECT_EQ(paintfx::picturesum(), before);
    // Dirt stays at 0, so the change seen after this comes from the noise alone.
    settings.mapnoise = 15;
    Dirtify(0);
    EXPECT_NE(paintfx::picturesum(), before);
}

TEST_F(painting, BorderWidthOfTheRandomSettingStaysInItsRange)
{
    twoprovinces();
    settings.borderwidth = -1;
    // Puts the allowed widths at 24 to 35.7. The width is drawn anew by each drawborders call,
    // hence the 200 rounds; the 0.001 allows for float rounding.
    rm.mindist = 1000;
    for (int k = 0; k < 200; k++) {
        drawborders(0, 0);
        EXPECT_GE(rmborderwidth, 0.024f * rm.mindist - 0.001f);
        EXPECT_LE(rmborderwidth, 0.0357f * rm.mindist + 0.001f);
    }
}

TEST(DirtWaves, BandsOfOneWaveNeverReachTheSameRows)
{
    struct sizecase {
        int h;
        float radius;
        int vwrap;
    };
    // Kept from one case to the next, so the planner has to set all it reports afresh: the 100-row
    // case follows one of 5000 rows.
    static dirtwaves plan;
    for (const sizecase &c : {sizecase{3600, 57, 0}, sizecase{3600, 57, 1}, sizecase{5000, 200, 1},
                              sizecase{100, 10, 1}, sizecase{64, 3, 0}, sizecase{9000, 20, 0}}) {
        plandirtwaves(c.h, c.radius, c.vwrap, &plan);
        // Bands are 64 rows high and the last may be shorter: 3600 rows give 57 bands, the last
        // with 16 rows.
        const int n = (c.h + 63) / 64;
        std::vector<int> seen(static_cast<size_t>(n), 0);
        for (int w = 0; w < plan.nwaves; w++) {
            // A wave runs up to the start of the next one; the last wave has no successor and ends
            // at nbands.
            const int b0 = plan.wavestart[w], b1 = w + 1 < plan.nwaves ? plan.wavestart[w + 1] : plan.nbands;
            std::vector<int> rows(static_cast<size_t>(c.h), 0);
            for (int i = b0; i < b1; i++) {
                const int k = plan.bands[i];
                seen[static_cast<size_t>(k)]++;
                // A band may touch its own 64 rows and radius + 1 more on both sides. At radius
                // 57, band 2 reaches rows 70 to 249; band 4 would begin at 198 and clash, band 5
                // at 262 fits in the same wave.
                for (int r = k * 64 - static_cast<int>(c.radius) - 1; r <= k * 64 + 63 + c.radius + 1; r++) {
                    int rr = r;
                    if (rr < 0 || rr >= c.h) {
                        // Without wrapping, rows outside the picture are not there to collide.
                        // With it they come back on the other side: row -5 of 5000 is row 4995.
                        if (!c.vwrap) continue;
                        rr = (rr + c.h) % c.h;
                    }
                    EXPECT_EQ(rows[static_cast<size_t>(rr)]++, 0) << "h " << c.h << " wave " << w << " row " << rr;
                }
                EXPECT_NE(k % 64, -1);
            }
            // No two bands of a wave share a noise cursor.
            std::vector<int> cur(64, 0);
            // Matters for plans of more than 64 bands, such as 5000 rows with 79 bands: bands 0
            // and 64 both use cursor 0 and must fall into different waves.
            for (int i = b0; i < b1; i++) EXPECT_EQ(cur[static_cast<size_t>(plan.bands[i] % 64)]++, 0);
        }
        // Across all waves each band is planned exactly once, so no rows are left out or dirtied
        // twice.
        for (int k = 0; k < n; k++) EXPECT_EQ(seen[static_cast<size_t>(k)], 1) << "band " << k;
    }
}

}  // namespace
