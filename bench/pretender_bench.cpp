// The pretender design screen in the recording mode (which writes every
// frame as text besides: an upper bound of the frame's own work), on the
// game's own data with a nation given 40 chassis: the screen built, every
// path raised to its top by clicks (so that every blessing is offered),
// "Add Bless Effect" with every blessing listed, "Select Physical Form"
// with the 40 chassis, and the screen left. The goal: every frame built,
// and a click answered, in under 10 ms on one core; "frame" is the time of
// one frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/recordframes.h"
#include "gamefiles/passhash.h"
#include "gui/areas/keys.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "mods/core/builtindata.h"
#include "newgame/pretender/design.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "screens/pretender/pretender.h"
#include "bench/chassisworld.h"
#include "tests/gui/recstart.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int NAT = 5;
constexpr int CHASSIS = 40;

// The game's data, with further monsters made chassis of the nation until
// it has CHASSIS of them.
void prepare() { chassisworld::prepare(NAT, CHASSIS); }
int countchassis() { return chassisworld::countchassis(NAT); }


void BM_DesignScreen(benchmark::State &state)
{
    prepare();
    std::string script = "-\n";
    for (int p = 0; p < 9; p++)
        for (int l = 0; l < 10; l++) script += "clickid " + std::to_string(200 + p) + "\n-\n";
    script += "clickon Add Bless Effect\n-\nkey esc\n-\nclickon Select Physical Form\n-\nkey esc\n-\nkey esc\n";
    recordstart();
    setbasetextsize(15);
    settings.animback = 0;
    size_t size = 0;
    bool reached = false;
    for (auto _ : state) {
        state.PauseTiming();
        clearworld(1);
        setgamernd(17);
        state.ResumeTiming();
        const std::string r = recordscreen(
            [] {
                static char pw[PWHASHLEN];
                pw[0] = 0;
                int u = -1;
                designpretender(NAT, 1, pw, "", &u, 0, 1);
            },
            script.c_str(), 1024, 768);
        size = r.size();
        reached = r.find("title'Choose Bless Effect'") != std::string::npos &&
                  r.find("title'Select Physical Form'") != std::string::npos;
        benchmark::DoNotOptimize(r.data());
    }
    if (!reached) state.SkipWithError("the script did not reach the bless and form lists");
    stoprecording();
    seamunfix();
    state.counters["chassis"] = countchassis();
    recordcounters(state, script, size);
}
BENCHMARK(BM_DesignScreen)->Unit(benchmark::kMillisecond);

}  // namespace
