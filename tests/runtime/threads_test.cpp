/*
 * Checks the semaphores, the starting of threads and the test for the main thread. A started
 * thread stores its finding in an atomic and then posts a semaphore; the test waits for that post
 * before it reads the value, so no result depends on timing.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "runtime/threads.h"

namespace {

struct waiter {
    mysem *lock;
    mysem *done;
    std::atomic<int> passed{0};
};

int waitforlock(void *arg)
{
    auto *w = static_cast<waiter *>(arg);
    semwait(w->lock);
    // Stored before the post, so a test that has got past its wait on done is sure to read 1.
    w->passed = 1;
    sempost(w->done);
    return 0;
}

TEST(Threads, LockLetsOneThroughAndBlocksTheNext)
{
    waiter w;
    w.lock = createsem(1);
    w.done = createsem(0);
    ASSERT_NE(w.lock, nullptr);
    ASSERT_NE(w.done, nullptr);

    // Takes the single count, which is what holds the new thread at its own semwait.
    EXPECT_EQ(semwait(w.lock), 0);  // count 1: at once
    ASSERT_NE(createthread(waitforlock, &w), nullptr);
    // The thread cannot get past the lock until it is posted, so nothing
    // has signalled yet whatever the timing.
    EXPECT_EQ(semtrywait(w.done), -1);
    EXPECT_EQ(w.passed.load(), 0);

    EXPECT_EQ(sempost(w.lock), 0);
    EXPECT_EQ(semwait(w.done), 0);
    EXPECT_EQ(w.passed.load(), 1);
    destroysem(w.lock);
    destroysem(w.done);
}

TEST(Threads, TryWaitOnAnEmptySemaphoreTakesNothing)
{
    mysem *s = createsem(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(semtrywait(s), -1);
    EXPECT_EQ(semtrywait(s), -1);
    // Two posts let two tries through and the third fails, so the failed tries above left the
    // count at 0 and not below it.
    sempost(s);
    sempost(s);
    EXPECT_EQ(semtrywait(s), 0);
    EXPECT_EQ(semtrywait(s), 0);
    EXPECT_EQ(semtrywait(s), -1);
    destroysem(s);
}

mysem *nullargdone;
// Stays -1 until the thread has run; then 1 for a null argument and 0 for another.
std::atomic<int> nullargseen{-1};

int checknullarg(void *arg)
{
    nullargseen = arg == nullptr;
    sempost(nullargdone);
    return 0;
}

TEST(Threads, ThreadGetsItsArgumentUnchangedNullIncluded)
{
    nullargdone = createsem(0);
    ASSERT_NE(createthread(checknullarg, nullptr), nullptr);
    semwait(nullargdone);
    EXPECT_EQ(nullargseen.load(), 1);
    destroysem(nullargdone);
}

int recordmain(void *arg)
{
    auto *w = static_cast<waiter *>(arg);
    w->passed = onmainthread();
    sempost(w->done);
    return 0;
}

TEST(Threads, OnlyTheRecordedThreadIsMain)
{
    markmainthread();
    EXPECT_EQ(onmainthread(), 1);
    waiter w;
    w.done = createsem(0);
    // A start value that onmainthread does not give here, so the 0 read below must come from the
    // thread.
    w.passed = -1;
    ASSERT_NE(createthread(recordmain, &w), nullptr);
    semwait(w.done);
    EXPECT_EQ(w.passed.load(), 0);
    destroysem(w.done);
}

}  // namespace
