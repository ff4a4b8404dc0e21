// Feeds arbitrary bytes to the turn-file reader as the body of a nation's
// turn file: players download turn files from servers they do not control.
#include "gamefiles/turnfile.h"
#include "gfharness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    gfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    gfuzz::run(data, size, [](FILE *f) { getturndata(5, f); });
    return 0;
}
