#pragma once
// Fixed counts of iterations and repetitions. The test run of the benchmark
// program (ctest's bench.every_benchmark_to_its_end) only shows that each
// benchmark runs to its end: it sets VRN_BENCH_ONCE, and every count given
// through runs() is then one.
#include <cstdlib>

inline int runs(int n)
{
    return std::getenv("VRN_BENCH_ONCE") ? 1 : n;
}
