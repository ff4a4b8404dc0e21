/*
 * Keeps decoded pictures in memory under their paths, and loads or saves pictures on worker
 * threads so that the asker need not wait for the file. Both halves are fixed tables of slots,
 * each guarded by its own semaphore, which a scoped holder takes and gives back. A background job
 * is polled: the first call posts it and returns 0, and a later call with the same path and mode
 * takes the result and frees the slot. loadcachedimg() needs initconv() first; background loads
 * and saves need bgload_init().
 */
#include "media/imgcache.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "media/image/imgfile.h"
#include "media/image/pixops.h"
#include "media/gl/texture.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/threads.h"
#include "runtime/exit.h"

namespace {

// An empty name marks a free slot. The slot owns pixels, a copy of w * h * 4 bytes.
struct cacheslot {
    char name[1500];
    int w, h;
    uint8_t *pixels;
};

struct imagecache {
    cacheslot slots[MAXIMAGECACHE];
    // Last slot in use, -1 when empty. Slots fill upwards and are emptied from the top down, so no
    // gaps arise below it.
    int highest = -1;
    mysem *lock = nullptr;
};

imagecache cache;
std::once_flag cachemade;

// Holds the cache's lock for one scope.
struct cachehold {
    cachehold() { semwait(cache.lock); }
    ~cachehold() { sempost(cache.lock); }
    cachehold(const cachehold &) = delete;
    cachehold &operator=(const cachehold &) = delete;
};

void freeslot(cacheslot &s)
{
    if (s.pixels) myfree(s.pixels);
    s.pixels = nullptr;
    s.name[0] = '\0';
    s.w = s.h = 0;
}

int findslot(const char *path)
{
    for (int i = 0; i <= cache.highest; i++)
        if (cache.slots[i].name[0] && std::strcmp(cache.slots[i].name, path) == 0) return i;
    return -1;
}

// Stores a copy of the picture (lock held): a fresh slot while there is
// one, else a random one.
int addslot(const char *path, int w, int h, const uint8_t *pixels)
{
    const int had = findslot(path);
    if (had >= 0) return had;
    const int slot = cache.highest < MAXIMAGECACHE - 1 ? cache.highest + 1 : rnd(MAXIMAGECACHE);
    cacheslot &s = cache.slots[slot];
    freeslot(s);
    mystrcpy(s.name, path, sizeof s.name);
    s.w = w;
    s.h = h;
    // Multiplied as long long because an int would overflow: 20000 x 30000 x 4 is 2,400,000,000.
    // An empty picture still gets a one-byte buffer.
    const long long n = static_cast<long long>(w) * h * 4;
    s.pixels = static_cast<uint8_t *>(mymalloc(n > 0 ? n : 1));
    if (n > 0) std::memcpy(s.pixels, pixels, static_cast<size_t>(n));
    cache.highest = std::max(cache.highest, slot);
    return slot;
}

// The slot of the path, loading the file when it is not cached (lock held,
// so that no other thread replaces the slot meanwhile); -1 when it does not
// load.
int cachedslot(const char *path)
{
    const int slot = findslot(path);
    if (slot >= 0) return slot;
    int w = 0, h = 0;
    uint8_t *img = loadimg(path, &w, &h, 0);
    if (!img) return -1;
    const int added = addslot(path, w, h, img);
    myfree(img);
    return added;
}

}  // namespace

void initconv()
{
    std::call_once(cachemade, [] { cache.lock = createsem(1); });
}

int imagecacheready() { return cache.lock != nullptr; }

// Only looks, never loads. The lock is released on return, so another thread may reuse the slot
// number afterwards.
int findcachedimg(const char *path)
{
    if (!path || !cache.lock) return -1;
    cachehold hold;
    return findslot(path);
}

int imgcachehighest()
{
    if (!cache.lock) return cache.highest;
    cachehold hold;
    return cache.highest;
}

// Hands out a fresh copy that the caller must free, so later eviction of the slot cannot touch it.
// On failure the outputs stay as they were.
int loadcachedimg(const char *path, int *w, int *h, uint8_t **pixels)
{
    fatalif(!cache.lock, "no initconv()");
    if (!cache.lock) return -1;
    cachehold hold;
    const int slot = cachedslot(path);
    if (slot < 0) {
        mess("failed to load and cache '%s'\n", path);
        return -1;
    }
    const cacheslot &s = cache.slots[slot];
    const long long n = static_cast<long long>(s.w) * s.h * 4;
    *pixels = static_cast<uint8_t *>(mymalloc(n > 0 ? n : 1));
    if (n > 0) std::memcpy(*pixels, s.pixels, static_cast<size_t>(n));
    *w = s.w;
    *h = s.h;
    return 1;
}

// Returns 1 for a pixel, 0 for a position outside the picture and -1 when it does not load. Mode 2
// wraps the position round, mode 1 counts y from the bottom row.
int imgpixel(const char *path, int x, int y, int *r, int *g, int *b, int *a, int mode)
{
    *r = *g = *b = *a = 0;
    if (!path || !path[0]) return -1;
    if (mode != 2 && (x < 0 || y < 0)) return 0;
    initconv();
    cachehold hold;
    const int slot = cachedslot(path);
    if (slot < 0) return -1;
    const cacheslot &s = cache.slots[slot];
    if (s.w < 1 || s.h < 1) return 0;
    if (mode == 2) {
        // The second % is needed because C++ keeps the sign: for width 8, x = -1 gives -1, then 7,
        // then 7.
        x = ((x % s.w) + s.w) % s.w;
        y = ((y % s.h) + s.h) % s.h;
    } else {
        if (x >= s.w || y >= s.h) return 0;
        if (mode == 1) y = s.h - 1 - y;
    }
    const uint8_t *p = s.pixels + (static_cast<size_t>(y) * s.w + x) * 4;
    *r = p[0], *g = p[1], *b = p[2], *a = p[3];
    return 1;
}

void clearimgcache()
{
    initconv();
    cachehold hold;
    for (int i = 0; i <= cache.highest; i++) freeslot(cache.slots[i]);
    cache.highest = -1;
}

void trimimgcache(int n)
{
    fatalif(n > MAXIMAGECACHE, "MAXIMAGECACHE too small");
    if (n > MAXIMAGECACHE || n < 0) return;
    initconv();
    cachehold hold;
    // Gives up the top n slots of the table: with 100 slots and n = 30, slots 70 and up are freed
    // and highest becomes 69 at most. A cache filled only to slot 50 loses nothing.
    for (int i = MAXIMAGECACHE - n; i <= cache.highest; i++) freeslot(cache.slots[i]);
    cache.highest = std::min(cache.highest, MAXIMAGECACHE - 1 - n);
}

namespace {

// JOB_FREE must stay 0, since clearjob frees a slot by zeroing it. JOB_POSTED is 0 too, so status
// means something only when kind is not JOB_FREE.
enum jobkind { JOB_FREE = 0, JOB_LOAD = 1, JOB_SAVE = 2 };
enum jobstatus { JOB_POSTED = 0, JOB_WORKING = -1, JOB_DONE = 1 };

struct bgjob {
    int kind;
    int status;
    char name[2500];
    int mode;
    int storage;
    int result;
    uint8_t *pixels;
    // Borrowed from the asker, not copied: the buffer must stay valid and unchanged until the
    // worker has saved it.
    const uint8_t *savepixels;
    int w, h;
    long long doneat;  // order of completion, for freeing the oldest
};

struct bgloader {
    bgjob jobs[BGJOBS];
    int highest = -1;
    long long donecount = 0;
    int workers = 0;
    mysem *lock = nullptr;
    // Counts posted jobs, one sempost for each; idle workers sleep on it.
    mysem *work = nullptr;
    std::atomic<int> held{0};
};

bgloader loader;

struct jobhold {
    jobhold() { semwait(loader.lock); }
    ~jobhold() { sempost(loader.lock); }
    jobhold(const jobhold &) = delete;
    jobhold &operator=(const jobhold &) = delete;
};

void clearjob(bgjob &j)
{
    // Only a load owns its pixels; a save's buffer belongs to its asker.
    if (j.kind == JOB_LOAD && j.pixels) myfree(j.pixels);
    std::memset(&j, 0, sizeof j);
}

int bgthread(void *)
{
    for (;;) {
        semwait(loader.work);
        while (loader.held.load()) mysleep(1);
        int k = -1;
        {
            jobhold hold;
            // Takes the lowest posted slot, which need not be the job posted first.
            for (int i = 0; i <= loader.highest && k < 0; i++)
                if (loader.jobs[i].status == JOB_POSTED && (loader.jobs[i].kind == JOB_LOAD || loader.jobs[i].kind == JOB_SAVE))
                    k = i;
            if (k < 0) {
                std::printf("bgthread, no work\n");
                continue;
            }
            // Set under the lock so that no second worker picks the same job. The file work then
            // runs without the lock, and askers can go on polling.
            loader.jobs[k].status = JOB_WORKING;
        }
        // The slot is ours while it is being worked on: nobody else writes
        // it until its status says done.
        bgjob &j = loader.jobs[k];
        int result = 0, w = 0, h = 0;
        uint8_t *img = nullptr;
        if (j.kind == JOB_LOAD) {
            img = loadimg(j.name, &w, &h, j.mode);
            result = img ? 1 : -1;
        } else {
            result = savesgi32(j.savepixels, j.w, j.h, j.name, j.storage);
        }
        // The outcome is published under the lock, so an asker who sees JOB_DONE also sees the
        // pixels and size.
        jobhold hold;
        if (j.kind == JOB_LOAD) {
            j.pixels = img;
            j.w = w;
            j.h = h;
        }
        j.result = result;
        j.status = JOB_DONE;
        j.doneat = ++loader.donecount;
    }
    return 0;
}

// The job of the kind for the path and mode (or storage), -1 when none
// (table lock held).
int findjob(int kind, const char *path, int mode)
{
    for (int i = 0; i <= loader.highest; i++) {
        const bgjob &j = loader.jobs[i];
        if (j.kind != kind || std::strcmp(j.name, path) != 0) continue;
        // The mode is part of the key: one path asked for in modes 0 and 5 makes two separate
        // loads.
        if ((kind == JOB_LOAD ? j.mode : j.storage) == mode) return i;
    }
    return -1;
}

// A slot for a new job (table lock held): the first free one; when every
// slot holds a job, the one done longest ago whose asker never came back.
int freejob()
{
    for (int i = 0; i < BGJOBS; i++)
        if (i > loader.highest || loader.jobs[i].kind == JOB_FREE) return i;
    int oldest = -1;
    for (int i = 0; i < BGJOBS; i++)
        if (loader.jobs[i].status == JOB_DONE && (oldest < 0 || loader.jobs[i].doneat < loader.jobs[oldest].doneat))
            oldest = i;
    // Of jobs done 7th, 3rd and 9th, the 3rd is dropped and its pixels freed. Posted and working
    // jobs are never dropped, so a table full of those gives -1.
    if (oldest >= 0) {
        dbg("bgload: job %d for '%s' was never taken, freed\n", oldest, loader.jobs[oldest].name);
        clearjob(loader.jobs[oldest]);
    }
    return oldest;
}

// Posts a job (table lock held); false when the table is full.
bool postjob(int kind, const char *path, int mode, const uint8_t *pixels, int w, int h)
{
    const int k = freejob();
    // Nothing is recorded here, so the asker's next call finds no job and tries again.
    if (k < 0) return false;
    bgjob &j = loader.jobs[k];
    clearjob(j);
    j.kind = kind;
    j.status = JOB_POSTED;
    mystrcpy(j.name, path, sizeof j.name);
    if (kind == JOB_LOAD) {
        j.mode = mode;
    } else {
        j.storage = mode;
        j.savepixels = pixels;
        j.w = w;
        j.h = h;
    }
    loader.highest = std::max(loader.highest, k);
    if (kind == JOB_LOAD) dbg2("bgload: New work posted, %d\n", k);
    else dbg2("bgload: New work posted (save sgi), %d\n", k);
    return true;
}

// A job's outcome, taken by its asker; false while it is not done. The
// table lock is held by the caller.
bool takejob(int kind, const char *path, int mode, bool *posted, bgjob *out)
{
    const int k = findjob(kind, path, mode);
    if (k >= 0) {
        if (loader.jobs[k].status != JOB_DONE) return false;
        *out = loader.jobs[k];
        // The buffer now belongs to out; without this, clearjob would free it under the new owner.
        loader.jobs[k].pixels = nullptr;
        clearjob(loader.jobs[k]);
        return true;
    }
    *posted = postjob(kind, path, mode, nullptr, 0, 0);
    return false;
}

void checkstarted()
{
    fatalif(!loader.lock, "no bgload_init()");
}

// A small grey and magenta check that shows where a picture failed.
unsigned placeholdertexture(int repeat, int mipmaps, int minfilt, int magfilt, int trilinear, int depth)
{
    uint8_t px[4 * 4 * 4];
    for (int i = 0; i < 16; i++) {
        // Column plus row decides the colour: pixel 6 is at (2, 1), sum 3, magenta; pixel 5 is at
        // (1, 1), sum 2, grey.
        const bool odd = ((i % 4) + (i / 4)) & 1;
        px[i * 4] = odd ? 255 : 128, px[i * 4 + 1] = odd ? 0 : 128, px[i * 4 + 2] = odd ? 255 : 128;
        px[i * 4 + 3] = 255;
    }
    return rgba2tex(4, 4, px, 0, repeat, mipmaps, minfilt, magfilt, trilinear, depth);
}

}  // namespace

int bgload_init(int n)
{
    // A later call changes nothing, even when it asks for another number of threads.
    if (loader.workers > 0) return 1;
    n = std::clamp(n, 1, 4);
    dbg("bgload_init: %d thread\n", n);
    // Both semaphores must exist before the threads start, as bgthread waits on them at once.
    loader.lock = createsem(1);
    loader.work = createsem(0);
    loader.workers = n;
    for (int i = 0; i < n; i++) createthread(bgthread, nullptr);
    return 1;
}

int bgloadthreads() { return loader.workers; }

// Holds back only jobs not yet begun; new ones can still be posted and finished ones taken.
void bgloadhold(int on) { loader.held.store(on ? 1 : 0); }

// Counts finished jobs that nobody has taken as well as those waiting or being worked on.
int bgloadjobs()
{
    if (!loader.lock) return 0;
    jobhold hold;
    int n = 0;
    for (int i = 0; i <= loader.highest; i++) n += loader.jobs[i].kind != JOB_FREE;
    return n;
}

// Returns 0 until the load is done, then makes the texture on the caller's thread. Only path and
// mode identify the job; the other settings count only in the call that takes it.
unsigned bgload(const char *path, int mode, int brightness, int repeat, int maxsize, int mipmaps, int minfilt,
                int magfilt, int trilinear, int depth)
{
    checkstarted();
    if (!loader.lock || !path) return 0;
    bgjob j;
    bool posted = false;
    {
        jobhold hold;
        if (!takejob(JOB_LOAD, path, mode, &posted, &j)) {
            if (posted) sempost(loader.work);
            return 0;
        }
    }
    if (j.result < 0 || !j.pixels) {
        mess("*** bgload: '%s' did not load, showing a placeholder\n", path);
        return placeholdertexture(repeat, mipmaps, minfilt, magfilt, trilinear, depth);
    }
    dbg2("bgload_CreateMaxTexture %s, alpha %d, mipmaps %d, magfilt %d, minfilt %d, compr %d\n", path, mode, mipmaps,
         magfilt, minfilt, depth);
    int w = j.w, h = j.h;
    // Recorded before any halving, so these give the size as loaded.
    lastimgw = w;
    lastimgh = h;
    // Halves until both sides fit: 1000 x 300 with maxsize 256 becomes 500 x 150, then 250 x 75.
    // It stops when a side reaches 1, even if the other is still too large.
    if (maxsize > 0)
        while ((w > maxsize || h > maxsize) && w >= 2 && h >= 2) {
            halfimg32(j.pixels, w, h);
            w /= 2, h /= 2;
        }
    // A percentage, capped at 255 (200 at 150 percent would be 300); alpha is left alone.
    if (brightness != 100) {
        for (long long i = 0, n = static_cast<long long>(w) * h; i < n; i++)
            for (int c = 0; c < 3; c++)
                j.pixels[i * 4 + c] = static_cast<uint8_t>(std::min(255, j.pixels[i * 4 + c] * brightness / 100));
    }
    // Grey with the same weights as greyvalue(), scaled to 20 and rounded by the 10: (100, 200,
    // 50) gives 2860 / 20 = 143.
    if (mode == 5)
        for (long long i = 0, n = static_cast<long long>(w) * h; i < n; i++) {
            uint8_t *p = j.pixels + i * 4;
            p[0] = p[1] = p[2] = static_cast<uint8_t>((10 * p[1] + 7 * p[0] + 3 * p[2] + 10) / 20);
        }
    const unsigned tex = rgba2tex(w, h, j.pixels, mode != 0, repeat, mipmaps, minfilt, magfilt, trilinear, depth);
    myfree(j.pixels);
    return tex;
}

unsigned bgload_std(const char *path, int mode, int brightness, int repeat, int maxsize)
{
    return bgload(path, mode, brightness, repeat, maxsize, 1, 1, 1, 1, 0);
}

// Returns 0 while pending, 1 when loaded and -1 on failure, with null pixels. The caller must free
// the pixels. Jobs are shared with bgload(), so whichever asks first after completion takes the
// picture.
int bgloadimg(const char *path, int *w, int *h, int mode, uint8_t **pixels)
{
    checkstarted();
    if (!loader.lock || !path) return 0;
    bgjob j;
    bool posted = false;
    {
        jobhold hold;
        if (!takejob(JOB_LOAD, path, mode, &posted, &j)) {
            if (posted) sempost(loader.work);
            return 0;
        }
    }
    *pixels = j.pixels;
    *w = j.w;
    *h = j.h;
    return j.result;
}

// Call again with the same path and storage to collect savesgi32's result. While such a job
// exists, the pixels and size passed in are ignored.
int bgsavesgi(const uint8_t *pixels, int w, int h, const char *path, int storage)
{
    checkstarted();
    dbg2("bgload %s\n", path ? path : "");
    if (!loader.lock || !path) return 0;
    bool posted = false;
    {
        jobhold hold;
        const int k = findjob(JOB_SAVE, path, storage);
        if (k >= 0) {
            if (loader.jobs[k].status != JOB_DONE) return 0;
            const int r = loader.jobs[k].result;
            clearjob(loader.jobs[k]);
            return r;
        }
        posted = postjob(JOB_SAVE, path, storage, pixels, w, h);
    }
    if (posted) sempost(loader.work);
    return 0;
}
