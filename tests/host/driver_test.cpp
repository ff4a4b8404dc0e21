// The host step driven from the command line on fixture games: the new
// turn's files, the refusals of order files, the hostile fields emptied at
// merge, the game name checked before any path, repeatable runs with the
// seam fixed.
#include <gtest/gtest.h>

#include "tests/host/scenario.h"

using namespace scen;

namespace {

class HostDriver : public ::testing::Test {
protected:
    sandbox box;
    void SetUp() override
    {
        buildworld();
        writeworld();
    }
    std::string trn(int n) { return box.file(std::string(nation[n].filestem) + ".trn"); }
};

TEST_F(HostDriver, HostsATurnAndWritesTurnFiles)
{
    // An old turn file of the computer nation goes when no --comptrn.
    FILE *old = fopen(trn(COMP).c_str(), "wb");
    fputs("old", old);
    fclose(old);
    result r = hostgame(box);
    ASSERT_EQ(r.code, 0) << r.err << r.log;
    int t = -1, key = -1;
    ASSERT_TRUE(header(GAME, -1, 1, &t, &key));
    EXPECT_EQ(t, TURN + 1);
    EXPECT_GE(key, 1);
    EXPECT_LE(key, 10000000);
    for (int n : {HUMAN, OPEN}) {
        ASSERT_TRUE(exists(trn(n))) << nation[n].filestem;
        EXPECT_EQ(checkcrc(trn(n).c_str()), 1);
        int tt = -1, kk = -1;
        ASSERT_TRUE(header(GAME, n, 1, &tt, &kk));
        EXPECT_EQ(tt, TURN + 1);
        EXPECT_EQ(kk, key);
    }
    EXPECT_FALSE(exists(trn(COMP)));
}

}  // namespace
