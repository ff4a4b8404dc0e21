/*
 * Runs two seeded scenes in turn and makes one mean rate of their frame counts. Each scene loops
 * through the GUI step until its time is up or Cancel is pressed; cancelling the first skips the
 * second. The frame cap and scene number are shared state, so both are reset on every path out,
 * and the random generator is initialised again.
 */
#include "startup/benchmark.h"

#include <cstdio>

#include "gui/areas/buttons.h"
#include "gui/areas/guistep.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "gui/scene/titleview.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "world/game/settings.h"

namespace {

// Shows scene `nr` for its time; the frames drawn, or -1 when cancelled.
int benchscenerun(int nr, int seed)
{
    benchscene = nr;
    SetMainEventMode(-1);
    setgamernd(seed);
    int start = -1, last = 0, frames = 0;
    float shown = 100;
    for (;;) {
        clearbox();
        textbutton(0, virtw / 2.0f - 80, virth / 2.0f + 40, 20, 1, 1, 1, 1, "%s", "Running Benchmark");
        textbutton(0, virtw / 2.0f - 80, virth / 2.0f, 20, 1, 1, 1, 1, "FPS: %.1f", shown);
        textbutton(1, virtw / 2.0f - 80, virth / 2.0f - 40, 20, 1, 1, 1, 1, "%s", "Cancel");
        const int id = modechange(0, 9);
        const int now = ticks();
        // The clock starts after the first frame, so that frame's set-up time is left out though
        // the frame itself is counted.
        if (start < 0) start = last = now;
        frames++;
        const int elapsed = now - start;
        if (now - last >= 500 && elapsed > 0) {
            shown = frames * 1000.0f / elapsed;
            last = now;
        }
        if (id == 1) return -1;
        if (id == 2) {
            const int s = rnd(100000);
            dbg("----- seed %d -----\n", s);
            setgamernd(s);
            SetMainEventMode(-1);
        }
        if (elapsed >= BENCHSCENEMS || elapsed < 0) return frames;
    }
}

}  // namespace

int runbenchmark()
{
    const int savedfps = settings.maxfps;
    settings.maxfps = 1000;
    int result = 0;
    const int f1 = benchscenerun(1, 38395);
    if (f1 >= 0) {
        // A scene runs 20 seconds, hence 0.05: 1210 frames give 60.5, cut to 60.
        const int s1 = static_cast<int>(f1 * 0.05);
        dbg("frames %d, runtime %f, result %d\n", f1, 20000.0, s1);
        std::printf("Scene 1: %.2f frames per seconds\n", f1 * 0.05);
        const int f2 = benchscenerun(2, 20521);
        if (f2 >= 0) {
            // Half of each rate: with s1 at 60, 900 frames give 22.5 + 30, cut to 52.
            result = static_cast<int>(f2 * 0.025 + s1 * 0.5);
            std::printf("Scene 2: %.2f frames per seconds\n", f2 * 0.05);
        }
    }
    std::fflush(stdout);
    settings.maxfps = savedfps;
    benchscene = 0;
    initgamernd();
    return result;
}
