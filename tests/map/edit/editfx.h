// Fixtures of the map editor's tests: a plane of a given size with its
// border image drawn from a picture of characters (one character a pixel,
// '.' empty, '1'..'9' provinces), markers placed by hand, and pictures of
// coloured regions written as files.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../mapfx.h"
#include "map/border/borderimg.h"
#include "map/edit/editpic.h"
#include "map/graph/planes.h"
#include "map/list/maplist.h"
#include "map/picture/bigmap.h"
#include "world/provinces/plane.h"
#include "media/image/imgfile.h"
#include "runtime/heap.h"
#include "runtime/rng.h"

namespace editfx {

// The map a test opened in the editor forgotten: its kept pictures, the big
// map's cache, its provinces and planes, and the list of maps.
inline void forgeteditedmap()
{
    freekeptpictures();
    FlushBigMapCache();
    clearlands(1);
    clearplanes();
    highestmapfile = -1;
}

// One plane of w x h pixels with provinces 1..n (no markers placed) and an
// empty border image; plane 0 is the viewed one.
inline void plane0(int w, int h, int n, int wrap = 0)
{
    mapfx::emptyworld();
    freekeptpictures();
    unsetbarriers();
    bigmap[0].width = w;
    bigmap[0].height = h;
    highestland = n;
    plane[0].first = 1;
    plane[0].last = n;
    plane[0].wrap = static_cast<uint8_t>(wrap);
    activeplane = 0;
    ASSERT_EQ(newborderimage(0, 0), 1);
}

// Rows of the picture of characters into the border image.
inline void drawrows(const std::vector<std::string> &rows)
{
    for (int y = 0; y < static_cast<int>(rows.size()); y++)
        for (int x = 0; x < static_cast<int>(rows[y].size()); x++) {
            const char c = rows[y][x];
            setborderpix(0, x, y, c == '.' ? 0 : c == '#' ? 10 : c - '0');
        }
}

// The border image as rows of characters.
inline std::vector<std::string> rowsof()
{
    std::vector<std::string> out;
    for (int y = 0; y < bigmap[0].borderh; y++) {
        std::string r;
        for (int x = 0; x < bigmap[0].borderw; x++) {
            const int v = getborderpix(0, x, y);
            r += v == 0 ? '.' : v == 10 ? '#' : v > 0 && v < 10 ? static_cast<char>('0' + v) : '?';
        }
        out.push_back(r);
    }
    return out;
}

inline int pixelsof(int lnr)
{
    int n = 0;
    for (int y = 0; y < bigmap[0].borderh; y++)
        for (int x = 0; x < bigmap[0].borderw; x++) n += getborderpix(0, x, y) == lnr;
    return n;
}

// A picture file of w x h pixels (top row first) painted by a function of
// (x, y) giving RGB.
template <typename F>
void writecolours(const std::string &path, int w, int h, F colour)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t *p = &px[(static_cast<size_t>(y) * w + x) * 4];
            const uint32_t c = colour(x, y);
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
            p[3] = 255;
        }
    ASSERT_EQ(savetga(px.data(), w, h, path.c_str()), 1);
}

// The kept picture of plane 0 painted by a function of (x, y) giving RGB.
template <typename F>
void keepcolours(int w, int h, F colour)
{
    freekeptpictures();
    editpic[0].rgba = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w) * h * 4));
    editpic[0].w = w;
    editpic[0].h = h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t *p = editpic[0].rgba + (static_cast<size_t>(y) * w + x) * 4;
            const uint32_t c = colour(x, y);
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
            p[3] = 255;
        }
}

inline std::vector<int> nbrsof(int lnr)
{
    std::vector<int> v;
    for (int i = 0; i < MAXNBR && landmap[lnr].nbr[i] > 0; i++) v.push_back(landmap[lnr].nbr[i]);
    std::sort(v.begin(), v.end());
    return v;
}

class editworld : public testing::Test {
protected:
    int keeplevel = debuglevel;
    void SetUp() override { setgamernd(11); }
    void TearDown() override
    {
        freekeptpictures();
        unsetbarriers();
        mapfx::emptyworld();
        debuglevel = keeplevel;
    }
};

}  // namespace editfx
