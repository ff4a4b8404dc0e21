// Fixtures of the random map generator's tests: a private local map folder,
// the settings of a fresh run with the seam fixed, small grids filled by
// hand, and a whole map made and read back through the world map's reader.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../mapfx.h"
#include "map/gen/crm.h"
#include "map/gen/grid.h"
#include "map/gen/islands.h"
#include "map/gen/mapwrite.h"
#include "map/gen/pipeline.h"
#include "map/gen/recipe.h"
#include "map/gen/rmstate.h"
#include "runtime/checksum.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "world/provinces/terrain.h"

namespace genfx {

// A run of the generator as the command line starts it, repeatable.
inline void freshrun(uint32_t seed)
{
    resetsettings();
    settings.nothread = 1;
    settings.quiet = 1;
    settings.textonly = 1;
    debuglevel = 0;
    seamfix(seed);
    setgamernd(static_cast<int>(seed));
    rmextraislands = 0;
    rm.extracaps = 1;
    rm.genplane = 0;
}

// Grids of w x h for the phases' own tests: heights all `height`, owners 0,
// sea level 0, no sea share (a map made before leaves its own), no wrap,
// and a picture when asked.
inline void smallgrid(int w, int h, float height, bool image = false)
{
    freermbuffers();
    rm.w = w;
    rm.h = h;
    rm.hwrap = rm.vwrap = 0;
    rm.sealevel = 0;
    rm.deeplevel = 0;
    rm.seapart = 0;
    rm.mindist = 20;
    const long long n = static_cast<long long>(w) * h;
    rmh = static_cast<float *>(mymalloc(n * 4));
    for (long long i = 0; i < n; i++) rmh[i] = height;
    rmowner = static_cast<int16_t *>(mymalloc(n * 2));
    std::memset(rmowner, 0, static_cast<size_t>(n) * 2);
    if (image) {
        rmimage = static_cast<uint8_t *>(mymalloc(n * 4));
        std::memset(rmimage, 0, static_cast<size_t>(n) * 4);
    }
}

// Owner of a rectangle of the small grid (ends included).
inline void own(int x0, int y0, int x1, int y1, int lnr)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) rmowner[rmidx(x, y)] = static_cast<int16_t>(lnr);
}

inline void sea(int x0, int y0, int x1, int y1, float h = -50)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) rmh[rmidx(x, y)] = h;
}

// Provinces 1..n with markers and no neighbours.
inline void provinces(int n)
{
    clearlands(1);
    clearplanes();
    highestland = n;
    plane[0].first = 1;
    plane[0].last = n;
    for (int l = 1; l <= n; l++) landmap[l].terrain = 0;
}

inline uint32_t filesum(const std::string &path)
{
    return filechecksum("%s", path.c_str());
}

// A test with its own local map folder, settings back to a fresh run.
class genfolders : public mapfx::mapfolders {
protected:
    void SetUp() override
    {
        mapfx::mapfolders::SetUp();
        freshrun(1234);
    }
    void TearDown() override
    {
        freermbuffers();
        seamunfix();
        resetsettings();
        mapfx::mapfolders::TearDown();
    }
    // Makes the map {maps}/{name}/{name}.map and .zmp as the --makemap road
    // does and answers its folder.
    std::string makemap(const std::string &name, int w, int h, int prov, int cave = 0, int hwrap = 1, int vwrap = 0)
    {
        const std::string folder = mapdir(name);
        mkdirs(folder.c_str());
        const progsettings &s = settings;
        CreateRandomMap(name.c_str(), folder.c_str(), w, h, prov, s.rugedness * 0.01f, s.seapart * 0.01f,
                        s.mountpart * 0.01f, 0, s.riverpart, hwrap, vwrap, s.hills, s.seasize, nullptr, 0, 0, 2, cave);
        createmapfile((folder + "/" + name + ".map").c_str(), name.c_str(), 0);
        return folder;
    }
};

}  // namespace genfx
