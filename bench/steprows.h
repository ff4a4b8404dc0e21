// The counters of a timed host step: each row of the phase sequence by its
// phase's name and the step's parts around the rows (reading the world,
// merging orders, writing the world and the turn files), in processor ms,
// with their sum beside the processor time of the whole step, so that what
// the rows leave out shows.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "host/phases/sequence.h"

// A counter name holds no space: "AI thinking" becomes "AI_thinking".
inline std::string steprowname(int row)
{
    char name[200];
    phaserowname(row, name, sizeof name);
    std::string s = name;
    for (char &c : s)
        if (c == ' ' || c == '?') c = '_';
    return s;
}

// Clears the timers before the timed steps.
inline void steprowsclear()
{
    for (double &s : phaseseconds) s = 0;
    for (double &s : hostpartseconds) s = 0;
}

// stepcpu: the processor seconds of the whole host() calls; runs: how many.
inline void steprows(benchmark::State &state, double stepcpu, double runs)
{
    double sum = 0;
    for (int r = 0; r < PHASEROWS; r++) {
        sum += phaseseconds[r];
        if (phaseseconds[r] / runs >= 0.001)
            state.counters["row" + std::to_string(r + 1) + "_" + steprowname(r + 1)] = 1000 * phaseseconds[r] / runs;
    }
    for (int p = 0; p < HOSTPARTS; p++) {
        sum += hostpartseconds[p];
        state.counters[std::string("part_") + hostpartnames[p]] = 1000 * hostpartseconds[p] / runs;
    }
    state.counters["step_cpu_ms"] = 1000 * stepcpu / runs;
    state.counters["rows_parts_ms"] = 1000 * sum / runs;
}
