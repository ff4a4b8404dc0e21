// The graphics benchmark of --benchmark.
#pragma once

// Flies over the world with the scene the benchmark setting chooses and
// logs the frame rates.
void runbenchmark();
