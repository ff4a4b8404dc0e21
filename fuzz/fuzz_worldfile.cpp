// Feeds arbitrary bytes to the world-file reader as a body after a good
// header: a host may be handed a damaged or hostile world file, and no byte
// of it may make the reader write past a table.
#include "gamefiles/worldfile.h"
#include "gfharness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    gfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    gfuzz::run(data, size, [](FILE *f) { getfatherland(f); });
    return 0;
}
