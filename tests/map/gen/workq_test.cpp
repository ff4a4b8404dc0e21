// The map work queue: its worker count, a full queue, waiting without work
// and the order in which chunks start.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "map/gen/workq.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/sysinfo.h"

namespace {

TEST(WorkQueue, WorkersFollowTheProcessorCount)
{
    EXPECT_EQ(workthreadcount(1), 2);
    EXPECT_EQ(workthreadcount(0), 2);
    EXPECT_EQ(workthreadcount(2), 2);
    EXPECT_EQ(workthreadcount(12), 12);
    EXPECT_EQ(workthreadcount(64), 64);
    EXPECT_EQ(workthreadcount(200), 64);
}

TEST(WorkQueue, WaitWithoutPostingReturnsAtOnce)
{
    waitwork();
    waitwork();
    SUCCEED();
}

std::atomic<int> ran{0};
std::atomic<int> started{0};
int startorder[3000];
int takenat[3000];
std::atomic<int> poster{-1};

void countrow(int a, int, int, int)
{
    startorder[started.fetch_add(1)] = a;
    if (a >= 0 && a < 3000) takenat[a] = worktakenindex();
    ran.fetch_add(1);
}

// A queue of 2048 slots takes 2048 chunks; the 2049th is run by its poster
// at once, with the report line, and the workers run all the others.
TEST(WorkQueue, FullQueueChunkIsRunByItsPoster)
{
    if (workthreadsstarted()) GTEST_SKIP() << "the workers already run in this process";
    workrows[10] = countrow;
    ran = 0;
    started = 0;
    debuglevel = 1;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 2048; i++) EXPECT_EQ(addwork(10, i, 0, 0, 0), 1);
    postwork(10, 2048, 0, 0, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    debuglevel = 0;
    EXPECT_NE(log.find("*** out of workchunks 10 (2048 0 0 0)"), std::string::npos) << log;
    EXPECT_EQ(ran.load(), 1) << "the refused chunk runs on its poster before the workers start";
    EXPECT_EQ(startorder[0], 2048);
    createworkthreads();
    waitwork();
    EXPECT_EQ(ran.load(), 2049);
    // The queue is empty again and takes chunks.
    EXPECT_EQ(addwork(10, 1, 0, 0, 0), 1);
    waitwork();
    EXPECT_EQ(ran.load(), 2050);
    workrows[10] = nullptr;
}

TEST(WorkQueue, ChunksStartInPostingOrder)
{
    workrows[10] = countrow;
    createworkthreads();
    ran = 0;
    started = 0;
    for (int i = 0; i < 500; i++) postwork(10, i, 0, 0, 0);
    waitwork();
    ASSERT_EQ(ran.load(), 500);
    // Workers take chunks first in, first out (a worker may then reach its
    // row function after one that took a later chunk).
    std::vector<int> seen(500, 0);
    for (int i = 0; i < 500; i++) seen[startorder[i]]++;
    for (int i = 0; i < 500; i++) EXPECT_EQ(seen[i], 1) << i;
    for (int i = 1; i < 500; i++) ASSERT_EQ(takenat[i], takenat[i - 1] + 1) << "chunk " << i;
    workrows[10] = nullptr;
}

TEST(WorkQueue, UnknownTypeIsReportedAndSkipped)
{
    debuglevel = 1;
    testing::internal::CaptureStdout();
    runwork(11, 0, 0, 0, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    debuglevel = 0;
    EXPECT_NE(log.find("*** unknown work type 11"), std::string::npos) << log;
}

}  // namespace
