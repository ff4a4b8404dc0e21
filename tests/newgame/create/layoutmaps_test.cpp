// Random maps on a layout: the blueprint is picked from the program's own
// layout pictures as the network Game Settings' Ok picks it, and the game
// made on it follows the picture: sea where it is blue, land where it is
// green, and no start where it is grey.
#include "cngfx.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "map/gen/rmstate.h"
#include "media/image/imgfile.h"
#include "media/image/pixops.h"
#include "newgame/create/gisetrules.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/heap.h"
#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"

namespace {

using cngfx::creation;

// The blueprint as the player drew it: row 0 at the top.
struct picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    explicit picture(const char *path)
    {
        uint8_t *p = loadimg(path, &w, &h, 0);
        if (!p) return;
        rgba.resize(static_cast<size_t>(w) * h * 4);
        // The loader gives the bottom row first.
        for (int y = 0; y < h; y++)
            std::memcpy(&rgba[static_cast<size_t>(y) * w * 4], p + static_cast<size_t>(h - 1 - y) * w * 4,
                        static_cast<size_t>(w) * 4);
        myfree(p);
    }
    // 1 land, -1 water, 2 grey land, -2 grey water: the generator's reading.
    int classat(int x, int y) const
    {
        const uint8_t *c = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        const int r = c[0], g = c[1], b = c[2];
        if (std::abs(g - b) <= 15 && std::abs(g - r) <= 15) return g < 64 ? -2 : 2;
        return b < g ? 1 : -1;
    }
};

struct layoutmaps : creation {
    std::string keptdata;
    void SetUp() override
    {
        creation::SetUp();
        keptdata = datapath;
        mystrcpy(datapath, VRN_BUILD_DATA, sizeof datapath);
    }
    void TearDown() override
    {
        mystrcpy(datapath, keptdata.c_str(), sizeof datapath);
        creation::TearDown();
    }
    // A small random map on the layout, picked as Game Settings' Ok picks
    // it, at fixed seeds: the creation's answer.
    static int layoutgame(int layout, const char *game)
    {
        settings.nationsetup[5] = 21;
        settings.nationsetup[13] = 21;
        settings.undercaves = 0;
        gisetstate s;
        gisetstart(s, 3);
        s.mapchoice = 1;
        s.layout = layout;
        s.wrapew = s.wrapns = 0;
        setgamernd(5);
        gisetok(s);
        settings.mapwidth = 1200;
        settings.mapheight = 800;
        seamfix(2718);
        return create(game, 1);
    }
};

TEST_F(layoutmaps, ARandomMapFollowsItsLayoutsBlueprint)
{
    struct row {
        int layout;
        const char *what;
    };
    const row rows[] = {{1, "Circle World: sea in the middle"},
                        {3, "One Sea"},
                        {7, "Forbidden Center: no start in the middle"}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        clearworld(1);
        settings.nationsetup[5] = 21;
        settings.nationsetup[13] = 21;
        settings.undercaves = 0;
        settings.mapfile[0] = 0;
        // Game Settings of a server game: a small random map on the layout.
        gisetstate s;
        gisetstart(s, 3);
        s.mapchoice = 1;
        s.layout = r.layout;
        s.wrapew = s.wrapns = 0;
        setgamernd(31 + r.layout);
        gisetok(s);
        ASSERT_EQ(settings.randmap, 10);
        const std::string want = std::string(VRN_BUILD_DATA) + "/maplayout" + std::to_string(r.layout) + "-";
        ASSERT_EQ(std::string(settings.blueprint).rfind(want, 0), 0u) << settings.blueprint;
        ASSERT_TRUE(fileexists(settings.blueprint)) << settings.blueprint;
        const picture bp(settings.blueprint);
        ASSERT_GT(bp.w, 0);
        // A small picture keeps the test quick; the provinces are as many.
        settings.mapwidth = 1200;
        settings.mapheight = 800;
        seamfix(2718);
        ASSERT_EQ(create("lay", 1), 1);
        ASSERT_STREQ(plane[0].text1, "__randommap_lay.map");

        // The unpadded picture's frame: the generator pads a map that does
        // not wrap by 192 pixels on every side.
        const int pad = 192, W = rm.w - 2 * pad, H = rm.h - 2 * pad;
        ASSERT_GT(W, 0);
        int agree = 0, all = 0, grey = 0, greynostart = 0, centre = -1;
        long best = -1;
        for (int l = plane[0].first; l <= plane[0].last; l++) {
            const int x = landmap[l].x - pad, y = landmap[l].y - pad;
            if (x < 0 || y < 0 || x >= W || y >= H) continue;
            const int c = bp.classat(int(long(x) * bp.w / W), int(long(y) * bp.h / H));
            const bool sea = (landmap[l].terrain & (uint64_t{1} << tb_sea)) != 0;
            all++;
            if (sea == (c < 0)) agree++;
            if (c == 2 || c == -2) {
                grey++;
                if (landmap[l].terrain & (uint64_t{1} << tb_nostart)) greynostart++;
            }
            const long dx = x - W / 2, dy = y - H / 2, d = dx * dx + dy * dy;
            if (best < 0 || d < best) best = d, centre = l;
        }
        ASSERT_GT(all, 20);
        EXPECT_GE(agree * 100, all * 80) << agree << " of " << all << " provinces as the blueprint shows them";
        EXPECT_EQ(greynostart, grey) << "every province on grey ground is closed to starts";
        if (r.layout == 1) {
            ASSERT_GT(centre, 0);
            EXPECT_TRUE(landmap[centre].terrain & (uint64_t{1} << tb_sea)) << "the middle of Circle World is sea";
        }
        if (r.layout == 7) {
            EXPECT_GT(grey, 0);
            ASSERT_GT(centre, 0);
            EXPECT_TRUE(landmap[centre].terrain & (uint64_t{1} << tb_nostart)) << "no start in the middle";
        }
    }
}

// North stays north: a blueprint whose top half is sea and bottom half land
// (written with its top row first, as a paint program shows it) makes a
// map with the sea in the north.
TEST_F(layoutmaps, TheBlueprintsTopIsTheMapsNorth)
{
    const std::string data = d / "data";
    mkdirs(data.c_str());
    constexpr int BW = 90, BH = 60;
    std::vector<uint8_t> rgb(BW * BH * 3);
    for (int y = 0; y < BH; y++)
        for (int x = 0; x < BW; x++) {
            uint8_t *p = &rgb[(y * BW + x) * 3];
            const bool sea = y < BH / 2;
            p[0] = sea ? 30 : 40, p[1] = sea ? 60 : 170, p[2] = sea ? 200 : 50;
        }
    // The one picture of layout 3 there is, beside the program's own
    // picture of The Void.
    ASSERT_EQ(savetga24(rgb.data(), BW, BH, (data + "/maplayout3-0.tga").c_str()), 1);
    for (const char *f : {"nexus.tga", "nexus.map"}) {
        const std::string from = std::string(VRN_BUILD_DATA) + "/" + f;
        if (fileexists(from.c_str())) ASSERT_GT(copyfile(from.c_str(), (data + "/" + f).c_str()), 0) << f;
    }
    mystrcpy(datapath, data.c_str(), sizeof datapath);
    ASSERT_EQ(layoutgame(3, "north"), 1);
    ASSERT_EQ(std::string(settings.blueprint), data + "/maplayout3-0.tga");
    const int pad = 192, H = rm.h - 2 * pad;
    int north = 0, northsea = 0, south = 0, southsea = 0;
    for (int l = plane[0].first; l <= plane[0].last; l++) {
        const int y = landmap[l].y - pad;
        const bool sea = (landmap[l].terrain & (uint64_t{1} << tb_sea)) != 0;
        if (y >= 0 && y < H / 3) north++, northsea += sea;
        if (y >= 2 * H / 3 && y < H) south++, southsea += sea;
    }
    // Sea provinces are large: the sea's third holds a few.
    ASSERT_GE(north, 3);
    ASSERT_GE(south, 3);
    EXPECT_GE(northsea * 10, north * 8) << northsea << " of " << north << " northern provinces are sea";
    EXPECT_LE(southsea * 10, south * 2) << southsea << " of " << south << " southern provinces are sea";
}

// The same seed and blueprint make the same map however many maps were
// made before it in the program and whatever was drawn between them: the
// blueprint's zoom jitters it from a stream started afresh for each map.
TEST_F(layoutmaps, TheSameBlueprintAndSeedMakeTheSameMapAgain)
{
    std::vector<std::pair<int, uint64_t>> first;
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        ASSERT_EQ(layoutgame(3, "again"), 1);
        ASSERT_TRUE(settings.blueprint[0]);
        std::vector<std::pair<int, uint64_t>> got;
        for (int l = plane[0].first; l <= plane[0].last; l++)
            got.push_back({landmap[l].x * 100000 + landmap[l].y, landmap[l].terrain});
        if (k == 0) {
            first = got;
        } else {
            EXPECT_EQ(got, first) << "map " << k << " differs from the first";
        }
        // A picture jittered between two maps, as the window draws them.
        std::vector<uint8_t> img(64 * 64 * 4, 100);
        jitterimg32(img.data(), 64, 64);
    }
}

}  // namespace
