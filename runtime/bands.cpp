/*
 * Passes row loops to a runner when one is set, otherwise covers all rows in one call on the
 * caller's thread.
 */
#include "runtime/bands.h"

#include <atomic>

namespace {

std::atomic<bandrunner> runner{nullptr};
std::atomic<bandcount> counter{nullptr};

}  // namespace

void setbandrunner(bandrunner r, bandcount threads)
{
    runner.store(r);
    counter.store(threads);
}

int bandthreads()
{
    const bandcount c = counter.load();
    return runner.load() && c ? c() : 1;
}

void runbands(int rows, int band, bandfn fn, void *ctx)
{
    if (rows <= 0) return;
    if (band < 1) band = 1;
    const bandrunner r = runner.load();
    if (r) {
        r(rows, band, fn, ctx);
        return;
    }
    // Bounds are inclusive: 10 rows give fn(ctx, 0, 9).
    fn(ctx, 0, rows - 1);
}
