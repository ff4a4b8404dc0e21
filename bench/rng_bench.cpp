/*
 * Times the runtime's small arithmetic helpers and its binary file routines. The arithmetic cases
 * run a single call per pass, and the round trips write to a temporary file and read it back
 * within the same pass.
 */
#include <benchmark/benchmark.h>

#include <cstdio>

#include "runtime/arith.h"
#include "runtime/binio.h"
#include "runtime/rng.h"

static void BM_rndn(benchmark::State &state)
{
    setgamernd(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(rndn(1000));
}
BENCHMARK(BM_rndn);

static void BM_drn6(benchmark::State &state)
{
    setgamernd(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(drn(6));
}
BENCHMARK(BM_drn6);

static void BM_isqrt(benchmark::State &state)
{
    const int n = (int)state.range(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(isqrt(n));
}
// The last argument is one less than 39999 squared, the largest root tried here.
BENCHMARK(BM_isqrt)->Arg(2000)->Arg(9000)->Arg(1000000)->Arg(1599920000);

static void BM_tabatan2(benchmark::State &state)
{
    mathinit();
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tabatan2(0, 0, x, 3.0f));
        x += 0.01f;
        if (x > 10)
            x = -10;
    }
}
BENCHMARK(BM_tabatan2);

// A table of 5000 16-bit values written and read back as a trimmed array,
// the shape of most per-province blocks of the world file.
static void BM_array_roundtrip(benchmark::State &state)
{
    static int16_t in[5000], out[5000];
    // Products above 32767 wrap negative in the cast: k = 4682 gives 32774, stored as -32762.
    for (int k = 0; k < 5000; k++)
        in[k] = (int16_t)(k * 7);
    FILE *f = tmpfile();
    for (auto _ : state) {
        rewind(f);
        putarray(in, 2, 5000, f);
        // Switching a stream from writing to reading needs a reposition, and this one also returns
        // to the first byte written.
        rewind(f);
        getarray(out, 2, 5000, f);
    }
    fclose(f);
    state.SetBytesProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_array_roundtrip);

static void BM_compact_roundtrip(benchmark::State &state)
{
    FILE *f = tmpfile();
    for (auto _ : state) {
        rewind(f);
        for (int v = -40000; v < 40000; v += 97)
            wrcompact(v, f);
        rewind(f);
        // Must step exactly like the writing loop, so that as many values are read as were
        // written.
        for (int v = -40000; v < 40000; v += 97)
            benchmark::DoNotOptimize(rdcompact(f));
    }
    fclose(f);
}
BENCHMARK(BM_compact_roundtrip);
