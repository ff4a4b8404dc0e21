// The English fix-up runs on every turn message when it is made and read;
// these measure it on a long message and the replacement scan it builds on.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "runtime/english.h"
#include "runtime/strutil.h"

namespace {

std::string longmessage()
{
    std::string s;
    while (s.size() < 3000) s += "you find 1 swords and 1 fire gems, see a the ruins of the the keep, +-3 gold. ";
    return s;
}

void BM_fixtext(benchmark::State &state)
{
    const std::string msg = longmessage();
    char buf[5000];
    for (auto _ : state) {
        mystrcpy(buf, msg.c_str(), sizeof buf);
        fixtext(buf, sizeof buf, 1);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_fixtext);

void BM_replacestr(benchmark::State &state)
{
    const std::string msg = longmessage();
    char buf[5000];
    for (auto _ : state) {
        mystrcpy(buf, msg.c_str(), sizeof buf);
        replacestr(buf, sizeof buf, "gems", "gem");
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_replacestr);

}  // namespace
