// Loops over the rows of a grid whose rows do not depend on each other: a
// band of rows at a time, on the threads a higher floor lends (the map's
// work threads), or all of them here when none are lent. Every row is done
// exactly once whatever the split, so a loop whose rows write only their
// own cells gives the same bytes on one thread as on many.
#pragma once

#include <type_traits>

using bandfn = void (*)(void *ctx, int y0, int y1);
// Runs fn over rows 0..rows-1 in bands of `band` rows (y0..y1 inclusive)
// and returns when all are done.
using bandrunner = void (*)(int rows, int band, bandfn fn, void *ctx);

// How many threads the lent runner would run bands on now (1: the caller's
// alone).
using bandcount = int (*)();

// Lends a runner (null takes it back: the rows run on the caller's thread).
void setbandrunner(bandrunner r, bandcount threads);
void runbands(int rows, int band, bandfn fn, void *ctx);
// The threads runbands would use now: a loop that pays for cutting its work
// into bands does it only when more than one would run them.
int bandthreads();

// runbands with a callable f(y0, y1).
template <class F>
void overrows(int rows, int band, F &&f)
{
    using fn_t = std::remove_reference_t<F>;
    runbands(
        rows, band, [](void *ctx, int y0, int y1) { (*static_cast<fn_t *>(ctx))(y0, y1); },
        const_cast<void *>(static_cast<const void *>(&f)));
}
