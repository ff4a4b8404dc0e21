// The password worker: checks run off the caller's thread and come back
// in order, by the nation's own password or the master password.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "gamefiles/passhash.h"
#include "net/server/passcheck.h"

namespace {

// The worker answers every check and the loop is never kept waiting: asking
// returns at once while the check runs.
TEST(PassWorker, AnswersInTurn)
{
    ASSERT_EQ(sodium_init() >= 0, true);
    passjob job{};
    ASSERT_EQ(hashpassword("sesame", job.stored), 1);
    ASSERT_EQ(hashpassword("crown", job.master), 1);
    passcheck_start();
    const char *tries[] = {"sesame", "wrong", "crown"};
    for (int i = 0; i < 3; i++) {
        job.id = 100 + i;
        job.nation = 7;
        std::strncpy(job.given, tries[i], sizeof job.given - 1);
        const auto before = std::chrono::steady_clock::now();
        passcheck_ask(job);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));
    }
    passverdict got[3];
    int n = 0;
    for (int wait = 0; wait < 60000 && n < 3; wait += 10) {
        if (passcheck_take(&got[n])) {
            n++;
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    passcheck_stop();
    ASSERT_EQ(n, 3);
    EXPECT_EQ(got[0].id, 100);
    EXPECT_EQ(got[0].ok, 1);
    EXPECT_EQ(got[0].bymaster, 0);
    EXPECT_EQ(got[1].ok, 0);
    EXPECT_EQ(got[2].ok, 1);
    EXPECT_EQ(got[2].bymaster, 1);
    EXPECT_EQ(passcheck_pending(), 0);
    // Without a master password the master's word opens nothing.
    job.master[0] = 0;
    std::strncpy(job.given, "crown", sizeof job.given - 1);
    EXPECT_EQ(passcheck_run(job).ok, 0);
}

}  // namespace
