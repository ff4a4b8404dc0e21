// Fixtures of the map painter's tests: small grids from the generator's
// fixtures, a private data folder with ground pictures of plain colours,
// and sums of the picture.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../gen/genfx.h"
#include "map/gen/paint.h"
#include "map/gen/workq.h"
#include "map/paint/paintstate.h"
#include "map/paint/rowjobs.h"
#include "media/image/imgfile.h"
#include "media/imgcache.h"
#include "runtime/checksum.h"
#include "runtime/folders.h"
#include "world/provinces/scales.h"

namespace paintfx {

using rgbacol = std::array<int, 4>;

// A picture of w x h pixels, top row first, given row by row.
inline void writepic(const std::string &path, int w, int h, const std::vector<rgbacol> &px)
{
    std::vector<uint8_t> b(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size() && i * 4 < b.size(); i++)
        for (int c = 0; c < 4; c++) b[i * 4 + c] = static_cast<uint8_t>(px[i][c]);
    ASSERT_EQ(savetga32(b.data(), w, h, path.c_str(), 0), 1);
}

inline rgbacol pixel(int x, int y)
{
    const uint8_t *p = &rmimage[rmidx(x, y) * 4];
    return {p[0], p[1], p[2], p[3]};
}

inline uint32_t picturesum()
{
    return checksum(rmimage, static_cast<int64_t>(rm.w) * rm.h * 4);
}

// A test with its own data folder holding one-colour ground pictures (each
// ground gets the colour (10 + g, 20 + g, 30 + g, 255)) and small grids.
class painting : public testing::Test {
protected:
    scratchdir d;
    std::string keepdata;
    void SetUp() override
    {
        genfx::freshrun(77);
        initrmnoise();
        keepdata = datapath;
        mystrcpy(datapath, d.path.c_str(), sizeof datapath);
        initconv();
        clearimgcache();
        for (int g = 0; g < GROUNDPICS; g++) ground(g, {10 + g, 20 + g, 30 + g, 255});
    }
    void TearDown() override
    {
        freermbuffers();
        freebordhere();
        freermtrees();
        clearimgcache();
        mystrcpy(datapath, keepdata.c_str(), sizeof datapath);
        seamunfix();
        resetsettings();
    }
    void ground(int g, rgbacol c)
    {
        char path[folderlen + 40];
        groundpicpath(g, path, sizeof path);
        writepic(path, 1, 1, {c});
        clearimgcache();
    }
    // An 8 x 8 grid of province 1 (land at height 10) with a picture.
    void grid(int w = 8, int h = 8, float height = 10)
    {
        genfx::smallgrid(w, h, height, true);
        genfx::provinces(1);
        genfx::own(0, 0, w - 1, h - 1, 1);
        clearallscales();
    }
};

}  // namespace paintfx
