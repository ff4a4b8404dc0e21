// One frame of the Army Setup screen at 1280 x 720 with the GL the machine
// has: 200 commanders, each with a five-entry script and five squads of
// ten, listed in one province. The frame is the screen's box built anew,
// laid out and drawn, as each of the screen's frames is. Needs a display:
// run it through bench/window.sh.
#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include "bench/armyworld.h"
#include "bench/window/winopen.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "screens/armysetup/armysetup.h"

namespace {

void BM_ArmySetupFrame200(benchmark::State &state)
{
    if (!openonce()) {
        state.SkipWithError("no display");
        return;
    }
    armyworld::army(200, 10);
    pknopen(armyworld::NAT, 1, -1, 0);
    settings.maxfps = 200;
    for (auto _ : state) {
        pknframe();
        modechange(0, 4);
        glFinish();
    }
    clearbox();
}

}  // namespace

BENCHMARK(BM_ArmySetupFrame200)->Unit(benchmark::kMillisecond)->UseRealTime();
