// The graphics benchmark of --benchmark and of the preferences: two fixed
// scenes of the title view, 20 seconds each with a fixed seed, and their
// mean frame rate.
#pragma once

// The mean frames per second of the two scenes; 0 when cancelled.
int runbenchmark();
// Milliseconds each scene runs.
constexpr int BENCHSCENEMS = 20000;
