#include "runtime/seam.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sys/time.h>

namespace {

// Fixed-door state. The private generator is atomic because sound and
// network threads draw cosmetic numbers too; a compare-and-swap keeps every
// draw distinct without a lock.
struct seamstate {
    std::atomic<int> fixed{0};
    std::atomic<uint32_t> seed{0};
    std::atomic<uint32_t> state{0};
};
seamstate seam;

uint32_t lcgnext(uint32_t x)
{
    return (x * 1103515245u + 12345u) & 0x7fffffffu;
}

}  // namespace

uint32_t seamclock()
{
    if (seam.fixed.load())
        return seam.seed.load();
    time_t t = time(nullptr);
    return (uint32_t)(int64_t)t;  // -1 on a failed clock becomes 0xffffffff
}

uint32_t seamentropy()
{
    if (seam.fixed.load())
        return seam.seed.load();
    uint32_t v = 0;
    if (FILE *f = fopen("/dev/urandom", "rb")) {
        size_t got = fread(&v, sizeof v, 1, f);
        fclose(f);
        if (got == 1)
            return v;
    }
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return (uint32_t)tv.tv_sec * 1000u + (uint32_t)(tv.tv_usec / 1000);
}

int seamrand()
{
    if (!seam.fixed.load())
        return rand() & SEAMRAND_MAX;
    uint32_t old = seam.state.load();
    uint32_t nxt;
    do {
        nxt = lcgnext(old);
    } while (!seam.state.compare_exchange_weak(old, nxt));
    return (int)nxt;
}

void seamsrand(uint32_t seed)
{
    if (seam.fixed.load()) {
        seam.state.store(seed);
        return;
    }
    srand(seed);
}

void seamfix(uint32_t seed)
{
    seam.seed.store(seed);
    seam.state.store(seed);
    seam.fixed.store(1);
}

void seamunfix()
{
    seam.fixed.store(0);
}

int seamfixed()
{
    return seam.fixed.load();
}
