// The window benchmarks of the screens around a game: a screen run by the
// whole program's scripted input, a frame a line, at 1024 x 768, and timed
// from its start to its last frame (input, gui step, layout, drawing and
// swap). The goal: at least 30 frames a second ("fps").
#pragma once

#include <benchmark/benchmark.h>
#include <GL/gl.h>

#include <chrono>
#include <string>

#include "bench/window/winopen.h"
#include "gui/areas/areas.h"
#include "gui/box/boxrec.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"
#include "media/text/print.h"
#include "world/game/settings.h"

namespace screenframes {

constexpr int FW = 1024, FH = 768;
constexpr int FRAMES = 60;

// The window goes back to the benchmarks' own size however the run ends.
struct screensize {
    ~screensize()
    {
        if (scrw != 1280 || scrh != 720) opengl_changeres(1280, 720, 0);
    }
};

// The window at the frames' size with the fonts' metrics and no frame
// limit; false, the benchmark skipped, without a display of that size.
inline bool framewindow(benchmark::State &state, int animback)
{
    if (!openonce() || (opengl_changeres(FW, FH, 0), scrw != FW || scrh != FH)) {
        state.SkipWithError("no display at 1024 x 768");
        return false;
    }
    setvirtualscreen(scrw, scrh);
    settextmetric(textmetric::fonts);
    settings.maxfps = 1000;
    settings.animback = animback;
    return true;
}

// before, the FRAMES frames, after.
inline std::string framescript(const std::string &before, const std::string &after)
{
    std::string script = before;
    for (int i = 0; i < FRAMES; i++) script += "-\n";
    return script + after;
}

// The screen under the script each iteration, ready (untimed, when given)
// before each; the seconds the screens took are added up and the areas of
// the last frame kept. false when the script cannot be read (the benchmark
// skipped).
inline bool runframes(benchmark::State &state, const std::string &script, void (*screen)(), double &seconds,
                      int &areas, void (*ready)() = nullptr)
{
    for (auto _ : state) {
        if (ready) {
            state.PauseTiming();
            ready();
            state.ResumeTiming();
        }
        std::string err;
        if (!startscriptinput(script.c_str(), &err)) {
            state.SkipWithError(err.c_str());
            return false;
        }
        const auto t0 = std::chrono::steady_clock::now();
        screen();
        glFinish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        stopscriptinput();
        areas = areahigh + 1;
    }
    clearbox();
    return true;
}

// Frames a second over every iteration: a frame a line of the script and
// the one the screen opens with.
inline double framerate(const benchmark::State &state, const std::string &script, double seconds)
{
    int frames = 1;
    for (const char c : script) frames += c == '\n';
    return seconds > 0 ? static_cast<double>(state.iterations()) * frames / seconds : 0;
}

}  // namespace screenframes
