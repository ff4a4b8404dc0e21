#include "runtime/heap.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runtime/exit.h"
#include "runtime/fileops.h"

long long myloadsize = 0;

namespace {

// Block layout: 6 size bytes (little-endian), the low guard "11", the data,
// the high guard "11". The first low guard byte becomes '2' on release.
constexpr int headsize = 8;
constexpr int blockextra = 10;
constexpr unsigned char guard = 0x31;
constexpr unsigned char freedmark = 0x32;

std::atomic<int> allocs{0};
std::atomic<int> frees{0};
std::atomic<long long> inuse{0};

// Released blocks are held back here before they go to the C heap, with
// their freed mark intact. A second release of one of them is recognised
// from memory we still own; a block is never read after the C heap has it.
constexpr int quarantinesize = 64;
std::mutex quarantinelock;
unsigned char *quarantine[quarantinesize];
int quarantinenext = 0;

bool inquarantine(const unsigned char *block)
{
    std::lock_guard<std::mutex> hold(quarantinelock);
    for (unsigned char *q : quarantine)
        if (q == block) return true;
    return false;
}

// Puts a released block into the ring and answers the one it pushes out,
// which the caller hands to the C heap.
unsigned char *hold(unsigned char *block)
{
    std::lock_guard<std::mutex> hold(quarantinelock);
    unsigned char *old = quarantine[quarantinenext];
    quarantine[quarantinenext] = block;
    quarantinenext = (quarantinenext + 1) % quarantinesize;
    return old;
}

unsigned char *blockof(void *p) { return static_cast<unsigned char *>(p) - headsize; }

long long sizeof_block(const unsigned char *b)
{
    long long n = 0;
    for (int i = 5; i >= 0; i--) n = (n << 8) | b[i];
    return n;
}

// Guards of the block at data address p; answers n, or stops the program.
long long checkblock(void *p)
{
    unsigned char *b = blockof(p);
    if (inquarantine(b)) {
        fatal("myfree: freeing already freed memory [%d]", static_cast<int>(sizeof_block(b)));
        return 0;
    }
    long long n = sizeof_block(b);
    const unsigned char *d = static_cast<unsigned char *>(p);
    if (b[6] == freedmark) {
        fatal("myfree: freeing already freed memory [%d]", static_cast<int>(n));
        return 0;
    }
    if (b[6] != guard || b[7] != guard) {
        if (n >= 8)
            fatal("myfree: corrupted mem block (low) [%d: %d,%d,%d,%d,%d,%d,%d,%d]", static_cast<int>(n), d[0], d[1],
                  d[2], d[3], d[4], d[5], d[6], d[7]);
        else
            fatal("myfree: corrupted mem block (low) [%d]", static_cast<int>(n));
        return 0;
    }
    if (d[n] != guard || d[n + 1] != guard) {
        fatal("myfree: corrupted mem block (high) [%d]", static_cast<int>(n));
        return 0;
    }
    return n;
}

void release(void *p, long long n)
{
    unsigned char *b = blockof(p);
    b[6] = freedmark;
    unsigned char *out = hold(b);
    if (out) std::free(out);
    inuse -= n;
    frees++;
}

long long wholesize(const char *path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0) return 0;
    if (!S_ISREG(st.st_mode)) return 0;
    return static_cast<long long>(st.st_size);
}

// Reads up to size bytes from the start of the file into dst; opening a file
// that exists must work, so a failure there is fatal.
long long readwhole(const char *path, void *dst, long long size)
{
    FILE *f = openregular(path);
    if (!f) {
        fatal("error opening %s", path);
        return 0;
    }
    std::fseek(f, 0, SEEK_SET);
    long long got = static_cast<long long>(std::fread(dst, 1, static_cast<size_t>(size), f));
    std::fclose(f);
    return got;
}

}  // namespace

void *trymalloc(long long n)
{
    // The size field holds 48 bits; no machine the game runs on could grant
    // more anyway.
    if (n < 0 || n >= (1LL << 48)) return nullptr;
    auto *b = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(n) + blockextra));
    if (!b) return nullptr;
    for (int i = 0; i < 6; i++) b[i] = static_cast<unsigned char>(static_cast<unsigned long long>(n) >> (8 * i));
    b[6] = b[7] = guard;
    b[headsize + n] = b[headsize + n + 1] = guard;
    inuse += n;
    allocs++;
    return b + headsize;
}

void *mymalloc(long long n)
{
    bugcheck(n < 0, "bad mymalloc %d", static_cast<int>(n));
    if (n < 0) return nullptr;
    void *p = trymalloc(n);
    if (p) return p;
    char msg[100];
    if (n < (1LL << 32))
        std::snprintf(msg, sizeof msg, "out of memory! %d bytes wanted. Used: %d MB, %d:%d", static_cast<int>(n),
                      static_cast<int>(inuse / 1048576), allocs.load(), frees.load());
    else
        std::snprintf(msg, sizeof msg, "out of memory! %d MB wanted. Used: %d MB, %d:%d",
                      static_cast<int>(n / 1048576), static_cast<int>(inuse / 1048576), allocs.load(), frees.load());
    fatalerror(msg);
    return nullptr;
}

long long mymemcheck(void *p)
{
    if (!p) {
        fatalerror("mymemcheck: adr==0");
        return 0;
    }
    return checkblock(p);
}

void myfree(void *p)
{
    if (!p) {
        fatalerror("myfree: adr==0");
        return;
    }
    long long n = checkblock(p);
    release(p, n);
}

void *myrealloc(void *p, long long m)
{
    if (!p) {
        fatalerror("myrealloc: adr==0");
        return nullptr;
    }
    long long n = checkblock(p);
    if (m == n) return p;
    void *q = mymalloc(m);
    if (!q) return nullptr;
    std::memcpy(q, p, static_cast<size_t>(n < m ? n : m));
    myfree(p);
    return q;
}

int mymemcheckall() { return 0; }

void *myloadmalloc(const char *path)
{
    long long size = wholesize(path);
    if (size <= 0) {
        char msg[300];
        std::snprintf(msg, sizeof msg, "myloadmalloc: can't open %s", path ? path : "");
        fatalerror(msg);
        return nullptr;
    }
    void *p = mymalloc(size);
    myloadsize = readwhole(path, p, size);
    if (myloadsize < 1) {
        char msg[300];
        std::snprintf(msg, sizeof msg, "myloadmalloc: %s was empty", path);
        fatalerror(msg);
        return nullptr;
    }
    return p;
}

void *myloadmallocf(const char *fmt, ...)
{
    char path[2500];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(path, sizeof path, fmt, ap);
    va_end(ap);
    return myloadmalloc(path);
}

void *tryloadmalloc(const char *path)
{
    long long size = wholesize(path);
    if (size <= 0) {
        myloadsize = 0;
        return nullptr;
    }
    void *p = trymalloc(size);
    if (!p) return nullptr;
    myloadsize = readwhole(path, p, size);
    if (myloadsize > 0) return p;
    myfree(p);
    return nullptr;
}

void *tryloadmalloclen(const char *path, long long *len)
{
    *len = 0;
    long long size = wholesize(path);
    if (size <= 0) return nullptr;
    void *p = trymalloc(size);
    if (!p) return nullptr;
    const long long got = readwhole(path, p, size);
    if (got > 0) {
        *len = got;
        return p;
    }
    myfree(p);
    return nullptr;
}

void *loadmallocpad(const char *path, long long extra)
{
    long long size = wholesize(path);
    if (size <= 0) {
        myloadsize = 0;
        return nullptr;
    }
    long long total = extra < 1 ? size : size + extra;
    void *p = trymalloc(total);
    if (!p) return nullptr;
    std::memset(p, 0, static_cast<size_t>(total));
    long long got = readwhole(path, p, size);
    myloadsize = total;
    if (got > 0) return p;
    myfree(p);
    myloadsize = 0;
    return nullptr;
}

int heapallocs() { return allocs.load(); }
int heapfrees() { return frees.load(); }
long long heapinuse() { return inuse.load(); }
