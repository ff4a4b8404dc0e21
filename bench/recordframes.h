// A screen run under a script in the recording mode, as the screens'
// benchmarks time it: the frames a script gives and the counters of a run.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "gui/record/record.h"
#include "runtime/seam.h"

// The script's frames: those the script lines give and the one that finds
// the script used up.
inline int framesof(const std::string &script)
{
    int n = 1;
    for (const char c : script) n += c == '\n';
    return n;
}

// Frames a run, the time of one frame and the record's size.
inline void recordcounters(benchmark::State &state, const std::string &script, size_t size)
{
    const int frames = framesof(script);
    state.counters["frames"] = frames;
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * frames,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["record_kB"] = static_cast<double>(size) / 1000.0;
}

// Runs the screen under the script once an iteration at 1024 x 768, with
// the recording started by the caller, then ends the recording.
inline void recordedruns(benchmark::State &state, void (*screen)(), const std::string &script)
{
    size_t size = 0;
    for (auto _ : state) {
        const std::string r = recordscreen(screen, script.c_str(), 1024, 768);
        size = r.size();
        benchmark::DoNotOptimize(r.data());
    }
    stoprecording();
    seamunfix();
    recordcounters(state, script, size);
}
