#include "scene3d/terrain/terrgrid.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "runtime/heap.h"
#include "runtime/log.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/terrain/terrobj.h"

terrrec terr{0, 0, -9999, nullptr};
int32_t *treelists = nullptr;
int treebw = 0, treebh = 0;

void setterraintile(int x, int y, int kind)
{
    if (!terr.tile || x < 0 || y < 0 || x >= terr.tw || y >= terr.th || kind < 0) return;
    terr.tile[static_cast<long>(x) + static_cast<long>(y) * terr.tw] = static_cast<int16_t>(kind);
}

int getterraintile(int x, int y)
{
    if (!terr.tile || x < 0 || y < 0 || x >= terr.tw || y >= terr.th) return -1;
    return terr.tile[static_cast<long>(x) + static_cast<long>(y) * terr.tw];
}

void newterraingrid()
{
    terr.tw = std::clamp(hfdata.w, 0, HFCAP);
    terr.th = std::clamp(hfdata.h, 0, HFCAP);
    flushtreelists();
    // An empty field still gets a grid, so the planting that follows finds one.
    const long cells = std::max(static_cast<long>(terr.tw) * terr.th, 1L);
    const long long bytes = cells * static_cast<long long>(sizeof(int16_t));
    // A grid of the same size is emptied in place: every battle makes a new
    // one, and fresh memory costs a page fault per page on its first touch.
    if (terr.tile && mymemcheck(terr.tile) != bytes) {
        myfree(terr.tile);
        terr.tile = nullptr;
    }
    if (!terr.tile) terr.tile = static_cast<int16_t *>(mymalloc(bytes));
    std::memset(terr.tile, 0, cells * sizeof(int16_t));
}

void flushtreelists()
{
    int flushed = 0;
    if (treelists) {
        const long n = static_cast<long>(treebw) * treebh * 4;
        for (long i = 0; i < n; i++)
            if (treelists[i] != 0 && treelists[i] != -1) {
                glDeleteLists(static_cast<GLuint>(treelists[i]), 1);
                flushed++;
            }
        myfree(treelists);
        treelists = nullptr;
    }
    dbg("flushed %d tree dls\n", flushed);
    treebw = treebh = 0;
}
