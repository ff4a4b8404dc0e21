#include "map/gen/workq.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "runtime/bands.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/sysinfo.h"
#include "runtime/threads.h"
#include "world/game/settings.h"

workrowfn workrows[WORKTYPES] = {};

namespace {

struct chunkrec {
    int type, a, b, c, d;
};

// The queue and its counters, guarded by the lock semaphore.
struct workqrec {
    chunkrec q[WORKQLEN];
    int last = -1;          // last used slot; empty below 0
    int posted = 0;         // since the last wait
    int running = 0;
    int nextworker = 0;
    int threads = 0;
    mysem *work = nullptr;  // one post per queued chunk
    mysem *idle = nullptr;  // posted when the queue has run dry
    mysem *lock = nullptr;
    std::atomic<int> started{0};
};
workqrec wq;
long long takencount = 0;  // chunks taken so far, under the lock
thread_local int takenindex = -1;
thread_local bool onworker = false;
std::once_flag semsmade;

void makesems()
{
    std::call_once(semsmade, [] {
        wq.work = createsem(0);
        wq.idle = createsem(0);
        wq.lock = createsem(1);
        fatalif(!wq.work || !wq.idle || !wq.lock, "workqueue: no semaphores");
    });
}

int workthread(void *)
{
    semwait(wq.lock);
    const int id = wq.nextworker++;
    onworker = true;
    if (id > 63) {
        char msg[40];
        std::snprintf(msg, sizeof msg, "bad threadid %d", id);
        fatalerror(msg);
    }
    for (;;) {
        sempost(wq.lock);
        semwait(wq.work);
        semwait(wq.lock);
        chunkrec c = {0, 0, 0, 0, 0};
        if (wq.last >= 0) {
            c = wq.q[0];
            for (int i = 0; i < wq.last; i++) wq.q[i] = wq.q[i + 1];
            wq.last--;
            takenindex = static_cast<int>(takencount++);
        }
        wq.running++;
        sempost(wq.lock);
        runwork(c.type, c.a, c.b, c.c, c.d);
        semwait(wq.lock);
        wq.running--;
        if (wq.last < 0 && wq.running == 0) sempost(wq.idle);
    }
}

// The loop whose bands are being run: one poster at a time, as for every
// other phase of the queue.
struct bandloop {
    bandfn fn = nullptr;
    void *ctx = nullptr;
};
bandloop curloop;
std::atomic<int> inloop{0};

void bandrow(int a, int b, int, int)
{
    curloop.fn(curloop.ctx, a, b);
}

bool lendable()
{
    return !settings.nothread && !onworker && wq.started.load() && !inloop.load();
}

int bandworkers()
{
    return lendable() ? wq.threads : 1;
}

// Runs the bands on the workers; on a worker, inside another loop, or with
// --nothread the caller runs every row itself.
void workbands(int rows, int band, bandfn fn, void *ctx)
{
    if (!lendable() || inloop.exchange(1)) {
        fn(ctx, 0, rows - 1);
        return;
    }
    curloop = {fn, ctx};
    workrows[BANDWORK] = bandrow;
    for (int y = 0; y < rows; y += band) postwork(BANDWORK, y, y + band - 1 < rows ? y + band - 1 : rows - 1, 0, 0);
    waitwork();
    curloop = {};
    inloop.store(0);
}

}  // namespace

int worktakenindex()
{
    return takenindex;
}

int workthreadcount(int cpus)
{
    if (cpus <= 1) return 2;
    if (cpus > 64) return 64;
    return cpus;
}

int workthreadsstarted()
{
    return wq.started.load();
}

void createworkthreads()
{
    if (wq.started.load()) return;
    makesems();
    wq.threads = workthreadcount(numcpus());
    dbg("Creating %d workthreads\n", wq.threads);
    for (int i = 0; i < wq.threads; i++) createthread(workthread, nullptr);
    wq.started.store(1);
    setbandrunner(workbands, bandworkers);
}

int addwork(int type, int a, int b, int c, int d)
{
    makesems();
    semwait(wq.lock);
    if (wq.last >= WORKQLEN - 1) {
        sempost(wq.lock);
        mess("*** out of workchunks %d (%d %d %d %d)\n", type, a, b, c, d);
        return 0;
    }
    wq.q[++wq.last] = {type, a, b, c, d};
    wq.posted++;
    sempost(wq.lock);
    sempost(wq.work);
    return 1;
}

void postwork(int type, int a, int b, int c, int d)
{
    if (!addwork(type, a, b, c, d)) runwork(type, a, b, c, d);
}

void waitwork()
{
    makesems();
    semwait(wq.lock);
    if (wq.posted == 0) {
        sempost(wq.lock);
        return;
    }
    // A worker posts idle whenever the queue runs dry, also while chunks are
    // still being posted; such an early post is taken and dropped here (the
    // poster is the only waiter), and the last chunk's end posts again.
    for (;;) {
        sempost(wq.lock);
        semwait(wq.idle);
        semwait(wq.lock);
        if (wq.last < 0 && wq.running == 0) break;
    }
    wq.posted = 0;
    sempost(wq.lock);
}

void runwork(int type, int a, int b, int c, int d)
{
    if (type < 1 || type >= WORKTYPES || !workrows[type]) {
        if (type != 0) mess("*** unknown work type %d\n", type);
        return;
    }
    workrows[type](a, b, c, d);
}
