// Chunk bookkeeping: terrain distances, levels of detail and the invalidation
// of built chunk objects. Deleting an object is the only GL call here, and it
// happens only for chunks that a draw has built.
#include "scene3d/relief/chunks.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "media/gl/glcaps.h"
#include "scene3d/relief/heightfield.h"

uint32_t chunklist[CHUNKCAP][CHUNKCAP][CHUNKLODS];
int chunkkind = 0;
uint32_t chunkib = 0;
int8_t chunklod[CHUNKCAP][CHUNKCAP];
float viewdist = 600;
float loddist[4] = {9999, 9999, 9999, 9999};
uint32_t tiletex = 0;

terraindists terraindistsof(int level)
{
    if (level < 0) level = 10;
    // Rows from the highest graphics level down: view, d0, d1, d2, d3.
    struct row {
        int minlevel;
        float view, d0, d1, d2, d3;
    };
    static constexpr row rows[] = {
        {28, 600, 9999, 9999, 9999, 9999}, {18, 600, 9999, 9999, 9999, 450},
        {14, 600, 9999, 9999, 500, 400},    {12, 550, 9999, 9999, 450, 350},
        {10, 550, 9999, 450, 375, 300},     {8, 500, 9999, 400, 300, 200},
        {6, 400, 9999, 300, 200, 100},      {4, 400, 9999, 200, 150, 100},
        {-1000, 200, 9999, 200, 100, 50},
    };
    for (const row &r : rows)
        if (level >= r.minlevel) return {r.d3, r.d2, r.d1, r.d0, r.view};
    return {50, 100, 200, 9999, 200};
}

void setterraindist(float d3, float d2, float d1, float d0, float view)
{
    loddist[3] = d3;
    loddist[2] = d2;
    loddist[1] = d1;
    loddist[0] = d0;
    viewdist = view;
}

int chunklodat(float dist)
{
    if (dist >= viewdist) return 99;
    if (dist > loddist[0]) return 0;
    if (dist > loddist[1]) return 1;
    if (dist > loddist[2]) return 2;
    if (dist > loddist[3]) return 3;
    return 4;
}

namespace {

void deletechunkobject(uint32_t &name)
{
    if (!name) return;
    if (chunkkind == 1) {
        if (glbuf.deletebuffers) glbuf.deletebuffers(1, &name);
    } else {
        glDeleteLists(name, 1);
    }
    name = 0;
}

void deleteib()
{
    if (!chunkib) return;
    if (glbuf.deletebuffers) glbuf.deletebuffers(1, &chunkib);
    chunkib = 0;
}

}  // namespace

void freechunkindex() { deleteib(); }

void dirtychunk(int cx, int cy)
{
    if (cx < 0 || cy < 0 || cx >= CHUNKCAP || cy >= CHUNKCAP) return;
    for (uint32_t &name : chunklist[cx][cy]) deletechunkobject(name);
}

void dirtychunks(int x, int y)
{
    if (x < 0 || y < 0 || x >= HFCAP || y >= HFCAP) return;
    const int cx = x / 16, cy = y / 16;
    for (int i = cx - 1; i <= cx + 1; i++)
        for (int j = cy - 1; j <= cy + 1; j++) dirtychunk(i, j);
}

void rebuildworldchunks()
{
    const int xm = std::min(hfdata.w, HFCAP), ym = std::min(hfdata.h, HFCAP);
    for (int x = 0; x < xm; x += 16)
        for (int y = 0; y < ym; y += 16) dirtychunks(x, y);
    deleteib();
}

void rebuildworldrect(int x0, int y0, int dx, int dy)
{
    for (int x = x0; x < x0 + dx && x < HFCAP; x++)
        for (int y = y0; y < y0 + dy && y < HFCAP; y++) dirtychunks(x, y);
    deleteib();
}

void freeworldchunks()
{
    // Only chunks a draw has built hold objects; a column of the list
    // without any (every column in a world nobody has looked at) is passed
    // over in one look.
    static const uint32_t none[CHUNKCAP][CHUNKLODS] = {};
    for (auto &col : chunklist) {
        if (std::memcmp(col, none, sizeof none) == 0) continue;
        for (auto &chunk : col)
            for (uint32_t &name : chunk) deletechunkobject(name);
    }
}

void chunkvertexcolor(int x, int y, int step, uint8_t rgb[3])
{
    const int half = step / 2;
    const int xa = std::max(x - half, 0), xb = std::min(x + half, hfdata.w - 1);
    const int ya = std::max(y - half, 0), yb = std::min(y + half, hfdata.h - 1);
    long r = 0, g = 0, b = 0, n = 0;
    if (hfdata.rgba)
        for (int j = ya; j <= yb; j++)
            for (int i = xa; i <= xb; i++) {
                const uint8_t *c = hfdata.rgba + (static_cast<long>(i) + static_cast<long>(j) * hfdata.w) * 4;
                r += c[0];
                g += c[1];
                b += c[2];
                n++;
            }
    rgb[0] = static_cast<uint8_t>(n ? r / n : 0);
    rgb[1] = static_cast<uint8_t>(n ? g / n : 0);
    rgb[2] = static_cast<uint8_t>(n ? b / n : 0);
}
