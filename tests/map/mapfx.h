// Fixtures of the world map's tests: private map folders, pictures with
// white marker dots, and loading a map with its planes the way a new game
// does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "map/graph/graph.h"
#include "map/graph/planes.h"
#include "map/list/maplist.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "media/image/imgfile.h"
#include "media/sprite/sprstore.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "../runtime/scratchdir.h"

namespace mapfx {

// A picture of w x h pixels of a dull green with a pure white dot at each
// marker, written by the image layer (top row first).
inline void writepicture(const std::string &path, int w, int h, const std::vector<std::pair<int, int>> &markers)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 40;
        px[i + 1] = 120;
        px[i + 2] = 50;
        px[i + 3] = 255;
    }
    for (auto [x, y] : markers) {
        uint8_t *p = &px[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = p[1] = p[2] = 255;
    }
    ASSERT_EQ(savetga(px.data(), w, h, path.c_str()), 1);
}

// Empties the world's provinces, planes and picture state.
inline void emptyworld()
{
    FlushBigMapCache();
    clearlands(1);
    clearplanes();
    for (auto &b : bigmap) {
        FlushBigMap(static_cast<int>(&b - bigmap.data()));
        std::memset(&b, 0, sizeof b);
    }
}

// Every link has its partner with the same flags.
inline void expectsymmetric()
{
    EXPECT_EQ(asymmetriclink(), 0) << "a one-sided link or unequal flags";
}

// A test with its own save, local-map and data folders, given back as it
// found them when it ends.
class mapfolders : public testing::Test {
protected:
    scratchdir d;
    std::string saves, maps;
    std::string keptsaves, keptmaps, keptdata, keptsprites;
    void SetUp() override
    {
        nocrashbox = 1;
        keptsaves = savepath;
        keptmaps = localmappath;
        keptdata = datapath;
        keptsprites = sprdatapath;
        saves = d / "saves";
        maps = d / "maps";
        mkdirs(saves.c_str());
        mkdirs(maps.c_str());
        mystrcpy(savepath, saves.c_str(), sizeof savepath);
        mystrcpy(localmappath, maps.c_str(), sizeof localmappath);
        mystrcpy(datapath, VRN_BUILD_DATA, sizeof datapath);
        initsprites(datapath);
        settings.gamename[0] = 0;
        highestmapfile = -1;
        emptyworld();
        clearmapsettings();
    }
    void TearDown() override
    {
        emptyworld();
        mystrcpy(savepath, keptsaves.c_str(), sizeof savepath);
        mystrcpy(localmappath, keptmaps.c_str(), sizeof localmappath);
        mystrcpy(datapath, keptdata.c_str(), sizeof datapath);
        initsprites(keptsprites.c_str());
    }
    // A map folder of the local map folder with one file in it.
    std::string put(const std::string &folder, const std::string &name, const std::string &text)
    {
        mkdirs((maps + "/" + folder).c_str());
        return d.put("maps/" + folder + "/" + name, text);
    }
    std::string mapdir(const std::string &folder) const { return maps + "/" + folder; }
};

// Loads a map's main file into plane 0 and its plane files into further
// planes, the way game creation does: picture, provinces from the picture,
// geography; each plane file until the first missing one. The result of
// the last pass, MAPREFUSED when any refused.
inline int loadmap(const char *key, const std::string &mapname)
{
    emptyworld();
    const std::string main = mapname + ".map";
    mystrcpy(plane[0].text1, main.c_str(), sizeof plane[0].text1);
    if (ParseMapFile(key, main.c_str(), mp_image, 0) == MAPREFUSED) return MAPREFUSED;
    mystrcpy(plane[0].text2, mapimagefile, sizeof plane[0].text2);
    activeplane = 0;
    if (!FindCapitals(key, mapimagefile)) return MAPREFUSED;
    int r = ParseMapFile(key, main.c_str(), mp_terrain, 0);
    if (r == MAPREFUSED) return r;
    for (int n = 2; n <= 9; n++) {
        const std::string pf = mapname + "_plane" + std::to_string(n) + ".map";
        char folder[1500];
        if (findmapfile(key, pf.c_str(), folder, sizeof folder) < 1) break;
        if (!fileexists((std::string(folder) + "/" + pf).c_str())) break;
        if (ParseMapFile(key, pf.c_str(), mp_image, n - 1) == MAPREFUSED) return MAPREFUSED;
        const std::string img = mapimagefile;
        const int p = AddPlane("Custom Plane", img.c_str(), pf.c_str(), 0, key);
        if (p == MAPREFUSED) return MAPREFUSED;
        r = ParseMapFile(key, pf.c_str(), mp_image, p);
    }
    return r;
}

}  // namespace mapfx
