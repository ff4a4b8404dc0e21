/*
 * Holds the state of the map being made, hands out noise from one shared table, and recycles large
 * blocks. A grid comes from rmgridalloc and goes back through freeif, which parks it while
 * rmgridpool has the pool on; a later request for the same byte count takes it out again. A mutex
 * guards the pool, but rm and the noise cursors have no lock. The caption and height callbacks
 * test the kill file first, so a stop is noticed between steps of long work.
 */
#include "map/gen/rmstate.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "runtime/bands.h"

#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/folders.h"
#include "world/game/progress.h"
#include "world/game/settings.h"

float *rmh = nullptr;
int16_t *rmowner = nullptr;
uint8_t *rmimage = nullptr;
// The values follow the member order of rmstaterec, so a new member needs its value at the same
// place here. Those that do not start at 0 are hwrap, minseadist and extracaps.
rmstaterec rm = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 1, {}};
float rmnoise[RMNOISELEN];
int64_t rmnoisecur[RMNOISECURSORS];

void initrmnoise()
{
    for (float &f : rmnoise) f = frand();
    // Neighbouring cursors start about a quarter of the table apart: cursor 5 at 5 * 627 + 10017 =
    // 13152, cursor 6 at 6 * 627 + 2 * 10017 = 23796.
    for (int k = 0; k < RMNOISECURSORS; k++) rmnoisecur[k] = (k * 627LL + (k % 4) * 10017LL) % RMNOISELEN;
}

float rmnoisef(int cursor)
{
    fatalif(cursor < 0 || cursor >= RMNOISECURSORS, "rmnoise: bad cursor");
    int64_t &c = rmnoisecur[cursor];
    c++;
    if (c >= RMNOISELEN) c = 0;
    return rmnoise[c];
}

int rmnoisei(int cursor, int n)
{
    return static_cast<int>(rmnoisef(cursor) * static_cast<float>(n));
}

namespace {

// Blocks from 256 KiB up; a few grids of each size a map is made at.
constexpr long long POOLMIN = 256 * 1024;
constexpr int POOLSIZE = 8;
struct pooledgrid {
    void *p;
    long long n;
};
std::mutex poollock;
pooledgrid pool[POOLSIZE];
int poolcount = 0;  // pool[0] is the oldest
bool poolon = false;

}  // namespace

void *rmgridalloc(long long n)
{
    {
        std::lock_guard<std::mutex> hold(poollock);
        for (int k = poolcount - 1; k >= 0; k--) {
            // Only an exact byte count matches; a larger block is not cut down to fit.
            if (pool[k].n != n) continue;
            void *p = pool[k].p;
            for (int j = k; j + 1 < poolcount; j++) pool[j] = pool[j + 1];
            poolcount--;
            return p;
        }
    }
    void *p = mymalloc(n);
    usehugepages(p, static_cast<size_t>(n));
    return p;
}

namespace {

// The piece of a grid copy or clear one band handles: a huge page.
constexpr long long GRIDPIECE = 2LL * 1024 * 1024;

template <class F>
void overpieces(long long n, F &&f)
{
    if (n <= 0) return;
    const long long pieces = (n + GRIDPIECE - 1) / GRIDPIECE;
    // Up to three pieces (6 MiB) are done in one call on the calling thread.
    if (pieces < 4 || bandthreads() <= 1) {
        f(0, n);
        return;
    }
    overrows(static_cast<int>(pieces), 2, [&](int a, int b) {
        // Piece b belongs to the band, hence the + 1. With 9 MiB there are 5 pieces, and the last
        // ends at 9 MiB, not 10, through the min.
        const long long from = a * GRIDPIECE, to = std::min(n, (b + 1LL) * GRIDPIECE);
        f(from, to - from);
    });
}

}  // namespace

void rmgridcopy(void *dst, const void *src, long long n)
{
    overpieces(n, [dst, src](long long at, long long len) {
        std::memcpy(static_cast<char *>(dst) + at, static_cast<const char *>(src) + at, static_cast<size_t>(len));
    });
}

void rmgridclear(void *dst, long long n)
{
    overpieces(n, [dst](long long at, long long len) { std::memset(static_cast<char *>(dst) + at, 0, static_cast<size_t>(len)); });
}

void freeif(void *p)
{
    if (!p) return;
    const long long n = mymemcheck(p);
    // The block to free in the end: p itself, the oldest one pushed out of a full pool, or none.
    // myfree runs after the lock is released.
    void *out = p;
    if (n >= POOLMIN) {
        std::lock_guard<std::mutex> hold(poollock);
        if (poolon) {
            out = nullptr;
            if (poolcount == POOLSIZE) {
                out = pool[0].p;
                for (int j = 0; j + 1 < poolcount; j++) pool[j] = pool[j + 1];
                poolcount--;
            }
            pool[poolcount++] = {p, n};
        }
    }
    if (out) myfree(out);
}

void rmgridpool(int on)
{
    pooledgrid out[POOLSIZE];
    int n = 0;
    {
        std::lock_guard<std::mutex> hold(poollock);
        poolon = on != 0;
        if (!poolon) {
            for (int k = 0; k < poolcount; k++) out[n++] = pool[k];
            poolcount = 0;
        }
    }
    for (int k = 0; k < n; k++) myfree(out[k].p);
}

void freermbuffers()
{
    freeif(rmh);
    freeif(rmowner);
    freeif(rmimage);
    // freeif leaves the caller's pointer as it was, and a pooled block may soon serve another
    // grid, so the pointers must be cleared here.
    rmh = nullptr;
    rmowner = nullptr;
    rmimage = nullptr;
    rm.w = rm.h = 0;
    rm.loadedrecipe[0] = 0;
}

void killfilepath(char *buf, int n, int nbr)
{
    std::snprintf(buf, n, "%s/.killvrn6_%d", confpath, nbr);
}

void checkkillfile()
{
    const int nbr = settings.killnbr;
    if (nbr == 0) return;
    char path[folderlen + 40];
    killfilepath(path, sizeof path, nbr);
    if (!fileexists(path)) return;
    dbg("vrn6 exited on killfile %d\n", nbr);
    fatalerror("");
}

void rmgmess(const char *fmt, ...)
{
    // Tested before the quiet return, so that a quiet run can be stopped too.
    checkkillfile();
    if (settings.quiet) return;
    if (debuglevel < 1 && !settings.textonly) return;
    char text[5000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void rmprogress(int progress, int pct, const char *caption)
{
    // The progress box belongs to the player interface above this floor:
    // long map making reports through it on every road.
    progressbox(progress, RMGTITLE, pct, "%s", caption);
}

void rmhprogress(int pct)
{
    checkkillfile();
    rmprogress(1, pct, "Generating height data");
}

void rmhkillcheck(int)
{
    checkkillfile();
}
