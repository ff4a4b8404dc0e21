// A whole new world set up from fixed seeds, the seam fixed: a map of two
// planes with The Realm Beneath dug under it and The Void beside, gateways,
// victory points and thrones, every province stocked and a dozen nations
// placed. The dump of the result is the same on every run and equals the
// golden file (VRN_REGOLD=1 writes it anew).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../mapfx.h"
#include "units/create.h"
#include "map/setup/randomsite.h"
#include "map/setup/startpos.h"
#include "map/setup/vpplace.h"
#include "mods/core/builtindata.h"
#include "newgame/setup/gates.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unitcount.h"

namespace {

// Writes a small map folder with pictures, runs the new game's setup steps on it in makeworld and
// turns the resulting provinces and start positions into text. The test builds that world twice in
// one process, compares the two texts and then compares the first with the stored file. Both
// random sources are fixed at the start of makeworld, and the steps after that draw from them in
// turn, so moving, adding or dropping a step can change the text.
constexpr int W = 6, H = 4;
const char *golden = VRN_FIXTURES "/map/setup_golden.txt";

// Provinces are numbered row by row from 1: with w = 6, column 2 of row 1 is 1 + 6 + 2 = 9. Each
// link is written once, to the right and downwards, and the reader enters it on both sides.
std::string gridmap(const char *title, const char *image, int w, int h, const char *extra)
{
    std::ostringstream m;
    m << "#vrn2title " << title << "\n#imagefile " << image << "\n";
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int l = 1 + y * w + x;
            // The last column gets no link to the right, otherwise province 6 would be joined to 7
            // at the far end of the next row.
            if (x + 1 < w) m << "#neighbour " << l << " " << l + 1 << "\n";
            if (y + 1 < h) m << "#neighbour " << l << " " << l + w << "\n";
        }
    m << extra;
    return m.str();
}

std::vector<std::pair<int, int>> markers(int w, int h)
{
    std::vector<std::pair<int, int>> r;
    // The middle of each 100-pixel square, in the same order as gridmap numbers its provinces:
    // province 9 has the entry 250, 150.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) r.push_back({50 + x * 100, 50 + y * 100});
    return r;
}

// The tb_ values are bit numbers. The 1 is widened before the shift, as shifting a plain int by 31
// or more would not give the wanted mask.
constexpr uint64_t T_SEA = uint64_t{1} << tb_sea, T_DEEP = uint64_t{1} << tb_deepsea,
                   T_FOREST = uint64_t{1} << tb_forest, T_MOUNT = uint64_t{1} << tb_mountains,
                   T_SWAMP = uint64_t{1} << tb_swamp, T_THRONE = uint64_t{1} << tb_throne,
                   T_GOOD = uint64_t{1} << tb_goodstart, T_FIRE = uint64_t{1} << tb_firesite,
                   T_FARM = uint64_t{1} << tb_farm, T_CAVE = uint64_t{1} << tb_cave,
                   T_WALL = uint64_t{1} << tb_cavewall, T_LARGE = uint64_t{1} << tb_large;

std::string terrains(std::initializer_list<std::pair<int, uint64_t>> rows)
{
    std::ostringstream m;
    for (auto [l, t] : rows) m << "#terrain " << l << " " << t << "\n";
    return m.str();
}

class SetupGolden : public mapfx::mapfolders {
protected:
    void SetUp() override
    {
        // The base class goes first: put and mapdir below need its folders.
        mapfx::mapfolders::SetUp();
        // A static initialiser runs once per process, so the game's data is not read again for
        // another test of this fixture.
        static const bool loaded = (loadbuiltindata(), true);
        (void)loaded;
        debuglevel = 0;
        // The sea takes the left column, 1, 7, 13 and 19. Gate number 5 stands here in province 10
        // and again in province 1 of the second plane's map.
        const std::string surface =
            terrains({{1, T_SEA | T_DEEP}, {7, T_SEA}, {13, T_SEA}, {19, T_SEA | T_DEEP}, {2, T_FOREST | T_GOOD},
                      {3, T_MOUNT}, {4, T_THRONE}, {5, T_FARM | T_LARGE}, {6, T_GOOD}, {9, T_SWAMP | T_FIRE},
                      {11, T_FOREST | T_THRONE}, {14, T_GOOD}, {16, T_MOUNT | T_GOOD}, {18, T_FOREST}, {21, T_FARM},
                      {22, T_THRONE}, {24, T_GOOD}}) +
            "#gate 10 5\n#gate 23 6\n";
        put("gd", "gd.map", gridmap("Golden Vales", "gd.tga", W, H, surface.c_str()));
        put("gd", "gd_plane2.map",
            gridmap("The Hollow Hills", "gd_plane2.tga", 3, 2,
                    (terrains({{1, T_FOREST}, {5, T_GOOD}}) + "#gate 1 5\n#gate 6 -6\n").c_str()));
        // The caves use the same 6 by 4 grid as the surface, with walls in six of the provinces.
        put("gd", "gdcave.map",
            gridmap("Golden Deeps", "gdcave.tga", W, H,
                    terrains({{1, T_CAVE},  {2, T_CAVE},  {3, T_CAVE},  {4, T_WALL},  {5, T_CAVE},  {6, T_CAVE},
                              {7, T_CAVE},  {8, T_CAVE},  {9, T_WALL},  {10, T_WALL}, {11, T_CAVE}, {12, T_CAVE},
                              {13, T_CAVE}, {14, T_WALL}, {15, T_CAVE}, {16, T_CAVE}, {17, T_WALL}, {18, T_CAVE},
                              {19, T_CAVE}, {20, T_CAVE}, {21, T_WALL}, {22, T_CAVE}, {23, T_CAVE}, {24, T_CAVE}})
                        .c_str()));
        mapfx::writepicture(mapdir("gd") + "/gd.tga", W * 100, H * 100, markers(W, H));
        mapfx::writepicture(mapdir("gd") + "/gdcave.tga", W * 100, H * 100, markers(W, H));
        mapfx::writepicture(mapdir("gd") + "/gd_plane2.tga", 300, 200, markers(3, 2));
        // Comes after the files are written, since the list is made from what is in the folders.
        findmaps("", 0, 0);
    }
    void TearDown() override
    {
        // Undoes the seamfix of makeworld, so that tests run later in this program do not inherit
        // the fixed value.
        seamunfix();
        debuglevel = 1;
        mapfx::mapfolders::TearDown();
    }

    static std::string makeworld()
    {
        // Whatever the previous call left must go first, or the second world would not start like
        // the first.
        clearworld(1);
        seamfix(59);
        setgamernd(5959);
        for (int &s : specstart) s = 0;
        EXPECT_NE(mapfx::loadmap("__choosemap", "gd"), MAPREFUSED) << maperror;
        const int uc = addundercaves("gdcave.tga", "gdcave.map", "__choosemap");
        ucplane = uc;
        gengates(uc, 0);
        voidplane = addvoid("nexus.tga", "nexus.map", "");
        planes();
        // Gateways are joined only after the map's own gates and those from gengates are all in
        // place.
        connectgateways();

        gameinfo.era = 2;
        gameinfo.victory = 6;
        gameinfo.victoryval = 5;
        gameinfo.thrones[0] = 3;
        gameinfo.thrones[1] = 2;
        gameinfo.thrones[2] = 1;
        gameinfo.indepstr = 3;
        gameinfo.sitefreq = 30;
        gameinfo.gameflags = gf_clustered;
        mapindependents = -1;
        mapfeatures = -1;
        // Every nation is taken out of play and made its own team before the dozen below are put
        // in.
        for (int n = 0; n < MAXNATIONS; n++) {
            kingdom[n].controller = 0;
            kingdom[n].nationnr = int16_t(n);
        }
        // A dozen land nations in six teams of two; rows far past the
        // game's own nations, so they carry no attributes.
        for (int i = 0; i < 12; i++) {
            const int n = 400 + i;
            nation[n].attrkey[0] = 0;
            kingdom[n].controller = 2;
            // Odd rows take the number of the row before them: 401 joins 400, 403 joins 402, and
            // so on to 411 with 410.
            if (i % 2) kingdom[n].nationnr = int16_t(n - 1);
        }
        // The other nations keep the 0 set at the top, so findallstartpos meets both cases.
        specstart[405] = 16;
        // The flag is up for placethrones alone and down again before the start positions are
        // sought.
        creatinggame = 1;
        placethrones();
        creatinggame = 0;
        findallstartpos();

        std::ostringstream d;
        d << "planes " << highestplane + 1 << " provinces " << highestland << " victory points "
          << gameinfo.victoryval << "\n";
        for (int l = 1; l <= highestland; l++) {
            const landrec &r = land[l];
            char line[400];
            // The terrain is cast because %llx wants unsigned long long, which need not be the
            // type of the field. Of lval3 only the throne bits are printed.
            std::snprintf(line, sizeof line, "%d p%d t%llx '%s' pop %d res %d var %d type %d vp %d units %d sites", l,
                          land2plane(l), static_cast<unsigned long long>(landmap[l].terrain), r.name, r.population,
                          r.lval2, r.lval7, r.popnr, r.lval3 & thronemask, countunitsin(l, -1));
            d << line;
            for (int s : r.sites)
                if (s > 0) d << " " << s << ":" << site[s].name;
            d << " nbrs";
            // The list ends at the first 0. Links are printed in stored order, so a change of that
            // order alone changes the text.
            for (int i = 0; i < MAXNBR && landmap[l].nbr[i] > 0; i++) d << " " << landmap[l].nbr[i];
            d << "\n";
        }
        for (int n = 400; n < 412; n++) d << "start " << n << " " << startland[n] << " kind " << startkind[n] << "\n";
        return d.str();
    }
};

TEST_F(SetupGolden, SameWorldOnEveryRunAsTheGoldenFile)
{
    const std::string a = makeworld();
    const std::string b = makeworld();
    // This needs no stored file: it fails when something left over from the first world reaches
    // the second.
    EXPECT_EQ(a, b);
    mapfx::expectsymmetric();
    // It is enough that the variable is set; its value is not looked at. The test then counts as
    // skipped, not passed.
    if (std::getenv("VRN_REGOLD")) {
        std::ofstream(golden) << a;
        GTEST_SKIP() << "golden file written";
    }
    std::ifstream in(golden);
    // Stops here with the path when the file cannot be opened, instead of showing the whole world
    // as a difference.
    ASSERT_TRUE(in.good()) << golden;
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(a, want.str());
}

}  // namespace
