/*
 * Hands password checks to one worker thread through a queue of jobs and collects its verdicts in
 * a second queue. The caller starts the worker, asks, and later takes verdicts without waiting for
 * a hash to finish. A single mutex guards both queues, the running count and the stop flag.
 */
#include "net/server/passcheck.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace {

struct checker {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<passjob> jobs;
    std::deque<passverdict> done;
    int running = 0;  // jobs taken but not finished
    bool stop = false;
    std::thread worker;
};

// Never destroyed: the worker may still wait on it while the program ends
// through its exit routine.
checker &pc()
{
    static checker *c = new checker;
    return *c;
}

void work()
{
    checker &c = pc();
    for (;;) {
        passjob job;
        {
            std::unique_lock<std::mutex> hold(c.lock);
            // The condition is tested before sleeping, so a job queued before the worker got here
            // is not missed, and a spurious wake-up goes back to sleep.
            c.wake.wait(hold, [&] { return c.stop || !c.jobs.empty(); });
            // Stop wins over waiting jobs; they are left for passcheck_stop to discard.
            if (c.stop) return;
            job = c.jobs.front();
            c.jobs.pop_front();
            // Counted under the same lock as the pop, so passcheck_pending never sees the job
            // vanish between queue and verdict.
            c.running++;
        }
        // Runs without the lock, so others can queue and collect during the slow hash.
        const passverdict v = passcheck_run(job);
        std::memset(job.given, 0, sizeof job.given);
        std::lock_guard<std::mutex> hold(c.lock);
        c.done.push_back(v);
        c.running--;
    }
}

}  // namespace

passverdict passcheck_run(const passjob &job)
{
    passverdict v{job.id, job.conn, job.nation, job.gen, 0, 0};
    char given[sizeof job.given];
    std::memcpy(given, job.given, sizeof given);
    // Forces an end to the string even if all 32 bytes were filled.
    given[sizeof given - 1] = 0;
    if (!job.stored[0] || checkpassword(job.stored, given)) {
        v.ok = 1;
    } else if (job.master[0] && checkpassword(job.master, given)) {
        v.ok = 1;
        v.bymaster = 1;
    }
    // Unlike a plain memset, this wipe is not optimised away.
    sodium_memzero(given, sizeof given);
    return v;
}

void passcheck_start()
{
    checker &c = pc();
    std::lock_guard<std::mutex> hold(c.lock);
    if (c.worker.joinable()) return;
    // Cleared before the thread exists, or a worker started after a stop would return at once.
    c.stop = false;
    c.worker = std::thread(work);
}

void passcheck_stop()
{
    checker &c = pc();
    {
        std::lock_guard<std::mutex> hold(c.lock);
        if (!c.worker.joinable()) return;
        c.stop = true;
    }
    // The lock is released by now: the worker needs it to see the flag, and joining while holding
    // it would deadlock. A check in progress is finished first, and its verdict is then dropped.
    c.wake.notify_all();
    c.worker.join();
    std::lock_guard<std::mutex> hold(c.lock);
    c.jobs.clear();
    c.done.clear();
    c.running = 0;
}

void passcheck_ask(const passjob &job)
{
    checker &c = pc();
    {
        std::lock_guard<std::mutex> hold(c.lock);
        c.jobs.push_back(job);
    }
    c.wake.notify_one();
}

int passcheck_take(passverdict *out)
{
    checker &c = pc();
    std::lock_guard<std::mutex> hold(c.lock);
    if (c.done.empty()) return 0;
    *out = c.done.front();
    c.done.pop_front();
    return 1;
}

int passcheck_pending()
{
    checker &c = pc();
    std::lock_guard<std::mutex> hold(c.lock);
    return static_cast<int>(c.jobs.size() + c.done.size()) + c.running;
}

int passcheck_ready()
{
    checker &c = pc();
    std::lock_guard<std::mutex> hold(c.lock);
    return static_cast<int>(c.done.size());
}

int samepassword(const char *a, const char *b)
{
    // Zero-filled buffers let the comparison run over all 32 bytes whatever the lengths; at most
    // 31 characters of each string count.
    char x[32] = {}, y[32] = {};
    const size_t la = strnlen(a, sizeof x - 1), lb = strnlen(b, sizeof y - 1);
    std::memcpy(x, a, la);
    std::memcpy(y, b, lb);
    const int same = sodium_memcmp(x, y, sizeof x) == 0 && la == lb;
    sodium_memzero(x, sizeof x);
    sodium_memzero(y, sizeof y);
    return same ? 1 : 0;
}
