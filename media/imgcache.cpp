#include "media/imgcache.h"

#include <mutex>

#include "runtime/log.h"
#include "runtime/threads.h"

namespace {
mysem *cachelock = nullptr;
std::once_flag cachemade;
int workers = 0;
}  // namespace

void initimagecache()
{
    std::call_once(cachemade, [] { cachelock = createsem(1); });
}

int imagecacheready() { return cachelock != nullptr; }

// The loader's queue arrives with the image files it loads; the worker count
// is kept so that the start-up's one call fixes it for the run.
void bgload_init(int n)
{
    if (workers > 0) return;
    if (n < 1) n = 1;
    if (n > 4) n = 4;
    workers = n;
    dbg("bgload_init: %d thread\n", n);
}

int bgloadthreads() { return workers; }
