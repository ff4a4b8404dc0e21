/*
 * A single flag, fixed, decides where the varying numbers come from: while it is set, the clock
 * and entropy answer the stored seed and draws step a private 31-bit generator; otherwise they go
 * to the system and to rand(). Runs of draws work on a copy of the generator's state and hand it
 * back by compare-and-swap. The test clock keeps its own pair of atomics and does not depend on
 * the flag. seamfromenv can set up both, so it has to run before the first reading or draw that
 * must repeat.
 */
#include "runtime/seam.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <signal.h>
#include <unistd.h>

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
        // A failed exchange loads the current state into old, so the step is worked out again from
        // what the other thread left.
        nxt = seamstep(old);
    } while (!seam.state.compare_exchange_weak(old, nxt));
    return (int)nxt;
}

seamrun seamrunbegin()
{
    seamrun r;
    r.fixed = seam.fixed.load();
    r.from = r.x = r.fixed ? seam.state.load() : 0;
    return r;
}

int seamrunend(const seamrun &r)
{
    if (!r.fixed || r.x == r.from) return 1;
    // The exchange writes the value it found into its first argument, so it gets a copy and the
    // run stays as it was.
    uint32_t from = r.from;
    return seam.state.compare_exchange_strong(from, r.x) ? 1 : 0;
}

seamjump seamjumpafter(long long k)
{
    // Starts from the jump of no steps and doubles step each round: k = 5 (binary 101) joins the
    // jumps of 1 and 4 steps. The products wrap at 32 bits, which leaves the low 31 bits exact for
    // the final mask.
    seamjump j = {1, 0}, step = {1103515245u, 12345u};
    for (; k > 0; k >>= 1) {
        if (k & 1) j = seamjumpthen(j, step);
        step = seamjumpthen(step, step);
    }
    return j;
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
    // Set last, so a thread that sees the flag finds the seed and state already in place.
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

namespace {
std::atomic<int> clockon{0};
std::atomic<int> clocknow{0};
}  // namespace

void testclockstart(int now)
{
    clocknow.store(now);
    clockon.store(1);
}

void testclockstop() { clockon.store(0); }

int testclockon() { return clockon.load(); }

int testclocknow() { return clocknow.load(); }

void testclockadvance(int ms)
{
    if (ms > 0) clocknow.fetch_add(ms);
}

namespace {

// A whole decimal number in 0 .. 2^31 - 1, else -1.
long envnumber(const char *name)
{
    const char *v = getenv(name);
    if (!v || !*v) return -1;
    char *end = nullptr;
    long n = strtol(v, &end, 10);
    // Trailing characters void the whole value: "12x" answers -1, not 12.
    if (*end || n < 0 || n > 0x7fffffffL) return -1;
    return n;
}

}  // namespace

void seamfromenv()
{
    const long seed = envnumber("VRN6_SEAM");
    if (seed >= 0) seamfix(static_cast<uint32_t>(seed));
    const long start = envnumber("VRN6_TESTCLOCK");
    if (start >= 0) testclockstart(static_cast<int>(start));
}

void seamstop(const char *point)
{
    const char *at = std::getenv("VRN6_STOPAT");
    if (!at || !point || std::strcmp(at, point) != 0) return;
    // SIGKILL lets no stdio buffer be written out, so what was printed before the point is flushed
    // here.
    std::fflush(nullptr);
    kill(getpid(), SIGKILL);
}
