#include "startup/benchmark.h"

#include "runtime/log.h"

// The flight needs the 3D world; until it is there the run logs that it
// had nothing to draw.
void runbenchmark()
{
    dbg("benchmark: no 3D world in this build\n");
}
