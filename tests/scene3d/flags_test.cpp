// The nations' flags composed from the flag file's layers and the nations'
// colours, stored over the flag sprites, and written out as pictures; all
// without a window (the sprite store then names textures from a counter).
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/image/imgfile.h"
#include "media/sprite/sprfile.h"
#include "media/sprite/sprstore.h"
#include "media/sprite/sprwrite.h"
#include "media/sprreplace.h"
#include "mods/core/modexec.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "scene3d/flags/flags.h"
#include "tests/runtime/scratchdir.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"

namespace {

constexpr int N = FLAGSIZE;
constexpr int SPRITES = FLAGEMBLEMS + FLAGLASTEMBLEM + 1;

using picture = std::vector<uint8_t>;

picture fill(int r, int g, int b, bool (*where)(int x, int y))
{
    picture p(static_cast<size_t>(N) * N * 4, 0);
    for (int y = 0; y < N; y++)
        for (int x = 0; x < N; x++) {
            if (!where(x, y)) continue;
            uint8_t *q = &p[(static_cast<size_t>(y) * N + x) * 4];
            q[0] = static_cast<uint8_t>(r), q[1] = static_cast<uint8_t>(g), q[2] = static_cast<uint8_t>(b), q[3] = 255;
        }
    return p;
}

// Where each layer of the test's flag file has pixels: the base all over,
// the first colour on the left half, the second on the bottom quarter, an
// emblem in a small square in the top right.
bool everywhere(int, int) { return true; }
bool lefthalf(int x, int) { return x < N / 2; }
bool bottom(int, int y) { return y >= 96; }
bool badge(int x, int y) { return x >= 80 && x < 96 && y >= 8 && y < 24; }

// Points to read back: in the first layer only, the second only, both, the
// base only, the emblem.
constexpr int P1[2] = {10, 10}, P2[2] = {100, 110}, P12[2] = {10, 110}, PB[2] = {100, 50}, PE[2] = {88, 16};

struct NationFlags : testing::Test {
    scratchdir dir;
    std::array<nationrec, MAXNATIONS> saved{};
    std::vector<picture> pics;
    int textonly = 0;

    void SetUp() override
    {
        saved = nation;
        textonly = settings.textonly;
        settings.textonly = 0;
        // Sprites 0..500 are banners of one grey (the composed flags' places,
        // raw); 501 base, 502 and 503 the layers, 500 + n the emblems.
        pics.assign(SPRITES, picture());
        std::vector<sprpic> sp(SPRITES);
        const picture banner = fill(60, 60, 60, everywhere);
        for (int k = 0; k < SPRITES; k++) {
            if (k == FLAGBASE) pics[k] = fill(16, 32, 48, everywhere);
            else if (k == FLAGLAYER1) pics[k] = fill(255, 255, 255, lefthalf);
            else if (k == FLAGLAYER2) pics[k] = fill(255, 255, 255, bottom);
            else if (k > FLAGLAYER2) pics[k] = fill(8, 200, 8, badge);
            else pics[k] = banner;
            sp[k] = {pics[k].data(), N, N, 0, k <= FLAGEMBLEMS ? sprstore::raw : sprstore::packed};
        }
        ASSERT_EQ(savetrs((dir / "flag.trs").c_str(), buildtrs(4, sp.data(), SPRITES, nullptr, 0, 0)), 1);
        initsprites(dir.path.c_str());
        clearreplacesprites();
        freespritefile(FLAGFILE);
    }
    void TearDown() override
    {
        nation = saved;
        settings.textonly = textonly;
        clearreplacesprites();
        freespritefile(FLAGFILE);
        freespritetextures();
        initsprites(VRN_BUILD_DATA);
    }
    static void colours(int n, std::array<float, 6> c)
    {
        for (int i = 0; i < 6; i++) nation[n].colours[i] = c[i];
    }
    // The stored flag of nation n at a point, as the sprite file keeps it.
    static int at(int n, const int p[2])
    {
        ctrsf(FLAGFILE);
        return GSP(sprfiledata(FLAGFILE), n + 1, p[0], p[1]);
    }
};

TEST_F(NationFlags, TintOfAColourComponent)
{
    const struct {
        float c;
        int tint;
    } cases[] = {{1.0f, 255}, {0.5f, 127}, {0.0f, 0}, {2.0f, 255}, {-0.5f, 0}};
    for (const auto &k : cases) EXPECT_EQ(flagtint(k.c), k.tint) << k.c;
}

TEST_F(NationFlags, ColoursTintTheirLayersOverTheBase)
{
    colours(6, {1, 1, 1, 1, 1, 1});
    colours(7, {0.5f, 1, 0, 0, 0.5f, 1});
    // A mod's colours beyond 0..1 are clamped before the tint.
    colours(8, {2, -1, 0.5f, 1, 1, 1});
    createflags(0);
    // 1.0 leaves a layer as it is.
    EXPECT_EQ(at(6, P1), rgb565(255, 255, 255));
    EXPECT_EQ(at(6, P12), rgb565(255, 255, 255));
    EXPECT_EQ(at(6, PB), rgb565(16, 32, 48));
    // 0.5 tints by 127; the second layer lies over the first.
    EXPECT_EQ(at(7, P1), rgb565(127, 255, 0));
    EXPECT_EQ(at(7, P2), rgb565(0, 127, 255));
    EXPECT_EQ(at(7, P12), rgb565(0, 127, 255));
    EXPECT_EQ(at(8, P1), rgb565(255, 0, 127));
}

TEST_F(NationFlags, EmblemsOnlyUpToTheLastShippedNation)
{
    for (int n : {5, 135, 136, 499}) colours(n, {0.5f, 0.5f, 0.5f, 1, 1, 1});
    createflags(0);
    EXPECT_EQ(at(5, PE), rgb565(8, 200, 8));
    EXPECT_EQ(at(135, PE), rgb565(8, 200, 8));
    // Beyond: the colours alone; the emblem's square shows the base.
    EXPECT_EQ(at(136, PE), rgb565(16, 32, 48));
    EXPECT_EQ(at(499, PE), rgb565(16, 32, 48));
    EXPECT_EQ(at(499, P1), rgb565(127, 127, 127));
}

TEST_F(NationFlags, NationsBelowFiveKeepTheirFlags)
{
    createflags(0);
    for (int n = 0; n < FLAGFIRSTNAT; n++) EXPECT_EQ(at(n, P1), rgb565(60, 60, 60)) << n;
    EXPECT_NE(at(FLAGFIRSTNAT, P1), rgb565(60, 60, 60));
}

TEST_F(NationFlags, TextOnlyTouchesNothing)
{
    settings.textonly = 1;
    createflags(1);
    for (int n : {0, 5, 100, 499}) EXPECT_EQ(at(n, P1), rgb565(60, 60, 60)) << n;
    EXPECT_FALSE(fileexists((dir / "doc").c_str()));
}

TEST_F(NationFlags, ASecondCallRedrawsAChangedNation)
{
    colours(20, {1, 0, 0, 1, 1, 1});
    createflags(0);
    EXPECT_EQ(at(20, P1), rgb565(255, 0, 0));
    colours(20, {0, 0, 1, 1, 1, 1});
    createflags(0);
    EXPECT_EQ(at(20, P1), rgb565(0, 0, 255));
}

// The mods reach the flag maker through the hook the start-up road fills:
// executing the mods (none enabled here) composes the flags from the
// restored colours.
TEST_F(NationFlags, ExecutingTheModsComposesTheFlagsThroughTheHook)
{
    void (*before)(int) = flagshook;
    flagshook = createflags;
    executeallmods();
    flagshook = before;
    const float *c = nation[30].colours;
    EXPECT_EQ(at(30, P1), rgb565(flagtint(c[0]), flagtint(c[1]), flagtint(c[2])));
}

TEST_F(NationFlags, AnEmblemReplacedByAModPictureOfAnySizeCoversTheFlag)
{
    // 10 x 6, opaque red: scaled to the whole flag.
    picture red(10 * 6 * 4, 0);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = 250, red[i + 3] = 255;
    const std::string png = dir / "emblem.png";
    ASSERT_EQ(rgba32_2_pngfile(red.data(), 10, 6, png.c_str()), 1);
    ASSERT_GE(replacesprite(FLAGFILE, FLAGEMBLEMS + 40, 0, png.c_str()), 0);
    createflags(0);
    for (const int *p : {P1, P2, PB, PE}) EXPECT_EQ(at(40, p), rgb565(250, 0, 0));
    EXPECT_EQ(at(41, PE), rgb565(8, 200, 8));
}

// The export writes a tga and a png of every flag, with nothing on the
// search path: no program can have made either.
TEST_F(NationFlags, ExportWritesBothPicturesOfEveryNationWithoutAShell)
{
    colours(9, {0.5f, 1, 0, 0, 0.5f, 1});
    char *was = std::getenv("PATH");
    const std::string path = was ? was : "";
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    setenv("PATH", "", 1);
    createflags(1);
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(chdir(cwd), 0);
    for (int n = FLAGFIRSTNAT; n < MAXNATIONS; n++) {
        const std::string p = dir / ("doc/flags/p" + std::to_string(n));
        ASSERT_TRUE(fileexists((p + ".tga").c_str())) << n;
        ASSERT_TRUE(fileexists((p + ".png").c_str())) << n;
    }
    EXPECT_FALSE(fileexists((dir / "doc/flags/p4.tga").c_str()));
    // The png holds the composed flag (the loaders give the bottom row first).
    picture want(static_cast<size_t>(N) * N * 4);
    ASSERT_EQ(composeflag(9, want.data()), 1);
    int w = 0, h = 0;
    uint8_t *got = pngfile2rgba32((dir / "doc/flags/p9.png").c_str(), &w, &h, 6);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(w, N);
    ASSERT_EQ(h, N);
    for (const int *p : {P1, P2, PB}) {
        const uint8_t *g = got + (static_cast<size_t>(N - 1 - p[1]) * N + p[0]) * 4;
        const uint8_t *e = &want[(static_cast<size_t>(p[1]) * N + p[0]) * 4];
        EXPECT_EQ(std::vector<uint8_t>(g, g + 4), std::vector<uint8_t>(e, e + 4));
    }
    myfree(got);
}

TEST_F(NationFlags, AFileWithoutLayersLeavesTheFlagsAsTheyAre)
{
    const picture banner = fill(60, 60, 60, everywhere);
    std::vector<sprpic> sp(64, sprpic{banner.data(), N, N, 0, sprstore::raw});
    ASSERT_EQ(savetrs((dir / "flag.trs").c_str(), buildtrs(4, sp.data(), 64, nullptr, 0, 0)), 1);
    freespritefile(FLAGFILE);
    createflags(0);
    EXPECT_EQ(at(20, P1), rgb565(60, 60, 60));
}

}  // namespace
