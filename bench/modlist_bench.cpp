// The list of installed mods is built at every start, whether or not a mod
// is enabled, from files that players download from others: a hostile mod
// of 2 MB must not hold the start (well under a second). Its description
// commands are also read when the mod is executed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "mods/core/builtindata.h"
#include "mods/core/modcmd.h"
#include "mods/core/modfiles.h"
#include "mods/core/modtext.h"
#include "mods/parsers/parsers.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "startup/config.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "tests/runtime/scratchdir.h"

namespace {

constexpr size_t hostilesize = 2 << 20;

// Lines of one command up to 2 MB, then what closes the file:
// 0: one quote at the very end (a text never closed);
// 1: a quoted text longer than any description, closed;
// 2: every line a command of its own and a quote: "#description \"".
std::string hostile(const char *line, int kind)
{
    std::string text;
    text.reserve(hostilesize + 4000);
    const std::string l = kind == 2 ? std::string(line) + " \"\n" : std::string(line) + "\n";
    while (text.size() < hostilesize) text += l;
    if (kind == 0) text += "\"\n";
    if (kind == 1) text += "\"" + std::string(3000, 'x') + "\"\n";
    return text;
}

void BM_ModListOfAHostileMod(benchmark::State &state)
{
    debuglevel = 0;
    settings.nomods = 0;
    scratchdir d;
    std::snprintf(modpath, sizeof modpath, "%s", (d / "mods").c_str());
    prefs.workshoppath[0] = 0;
    mkdirsf("%s/hostile", modpath);
    const int kind = static_cast<int>(state.range(0));
    d.put("mods/hostile/hostile.zqm", hostile(state.range(1) ? "#version" : "#description", kind));
    for (auto _ : state) {
        GetModInfo();
        benchmark::DoNotOptimize(modinfo[0].description[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(hostilesize));
    modpath[0] = 0;
}
// (ending, command): #description lines ending in an unclosed quote, in a
// long closed text, each with its own quote; #version lines.
BENCHMARK(BM_ModListOfAHostileMod)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

// A monster or item whose description commands all find one far quote.
void BM_HostileDescriptionsExecuted(benchmark::State &state)
{
    debuglevel = 0;
    static const bool loaded = (loadbuiltindata(), true);
    (void)loaded;
    const bool items = state.range(0) != 0;
    std::string text = items ? "#selectitem 1\n" : "#selectmonster 1\n";
    text += hostile("#descr", 1);
    text += "#end\n";
    for (auto _ : state) {
        modsource src;
        modloadtext(text.data(), static_cast<int>(text.size()), "hostile.zqm", src);
        modcurreset();
        if (items) parsemoditems(src);
        else parsemodmonsters(src);
        modrelease(src);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
// 0: a monster; 1: an item.
BENCHMARK(BM_HostileDescriptionsExecuted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
