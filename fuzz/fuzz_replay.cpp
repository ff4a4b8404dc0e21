// Feeds arbitrary bytes as the replays at the end of a turn file: the
// viewer walks them to the chosen battle and reads it with its checksums,
// and the battle report reads its battle counts.
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "battle/engine/battlecount.h"
#include "gfharness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    gfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The version byte also picks the replay: 0..3.
    const int n = size > 0 ? data[0] & 3 : 0;
    gfuzz::run(data, size, [n](FILE *f) {
        trnvcrstart = 0;
        if (!findvcr(n, f))
            return;
        int lnr, def, att, v1, seed, v2, v3, v4;
        if (readvcr(&lnr, &def, &att, &v1, &seed, &v2, &v3, &v4, 1, f) == 1)
            readchecksums(f);
        // The battle report then reads the counts that follow.
        getbattlecountfromvcr(f);
    });
    return 0;
}
