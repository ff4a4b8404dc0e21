/*
 * Counts nested busy marks atomically, keeping a recorded quit until the count runs out.
 */
#include "runtime/busy.h"

#include <atomic>

#include "runtime/log.h"
#include "runtime/exit.h"

namespace {
std::atomic<int> depth{0};
std::atomic<int> pending{0};
}  // namespace

void busybegin() { depth.fetch_add(1); }

void busyend()
{
    // fetch_sub gives the count before the decrement: 2 means an outer mark remains, 1 goes on.
    if (depth.fetch_sub(1) > 1) return;
    if (depth.load() < 0) depth.store(0);
    if (!pending.exchange(0)) return;
    dbg("quit after the work it waited for\n");
    fatalerror("");
}

int busyactive() { return depth.load() > 0; }

void quitlater() { pending.store(1); }

int quitpending() { return pending.load(); }
