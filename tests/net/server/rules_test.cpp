// The server's rules that need no connection: the set-up start check, the
// names a client may ask for, quick hosting's hold-ups and the password
// worker.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "gamefiles/passhash.h"
#include "net/server/passcheck.h"
#include "net/server/server.h"
#include "net/server/setupcheck.h"
#include "net/server/stats.h"

namespace {

// Hands small tables to rule functions that take plain values and return a verdict, so no server
// has to run. A set-up is listed as a few seats, spread into arrays indexed by nation number and
// judged by the returned code. The name, hold-up and password tests call their functions directly.
struct seat {
    int nation, controller, team, role;
};

// expect is the code from startcheck: 1 may start, 0 no human, -1 two pretenders in one team, -2 a
// team without a pretender, -3 a disciple outside a team.
struct startcase {
    const char *name;
    int teamgame;
    std::vector<seat> seats;
    int expect;
};

TEST(StartCheck, TeamsAndRoles)
{
    // Controller 1 is a human, 2 a computer, -3 a closed seat; role 0 is a pretender, 1 a
    // disciple. The last case would give -1 if the closed seat counted as team 3's second
    // pretender.
    const startcase cases[] = {
        {"nobody", 0, {}, 0},
        {"one human", 0, {{5, 1, 0, 0}}, 1},
        {"computers only", 0, {{5, 2, 0, 0}}, 0},
        {"team 2 with two pretenders", 1, {{5, 1, 2, 0}, {6, 1, 2, 0}}, -1},
        {"team 12 with two pretenders", 1, {{5, 1, 12, 0}, {6, 1, 12, 0}}, -1},
        {"team 15 without a pretender", 1, {{5, 1, 15, 1}, {6, 1, 1, 0}}, -2},
        {"a disciple without a team", 1, {{5, 1, 0, 1}}, -3},
        {"one god, one disciple", 1, {{5, 1, 3, 0}, {6, 1, 3, 1}}, 1},
        {"a closed seat does not count", 1, {{5, 1, 3, 0}, {6, -3, 3, 0}}, 1},
    };
    for (const startcase &c : cases) {
        short controller[500] = {};
        int team[500] = {}, role[500] = {};
        for (const seat &s : c.seats) {
            controller[s.nation] = static_cast<short>(s.controller);
            team[s.nation] = s.team;
            role[s.nation] = s.role;
        }
        EXPECT_EQ(startcheck(controller, team, role, c.teamgame), c.expect) << c.name;
    }
    EXPECT_STREQ(startchecktext(-1), "There can only be one pretender god per team.");
    EXPECT_STREQ(startchecktext(0), "At least one human player is required before starting the game.");
}

struct namecase {
    const char *name;
    int modfile;   // localfileand with ".zqm"
    int moddata;   // moddatapathok
};

TEST(ServedNames, OnlyPlainNamesBelowTheFolder)
{
    // The extension has to end the name, so mymod.tga/x is refused, and a bare .zqm has no name
    // before it.
    static constexpr namecase cases[] = {
        {"a.zqm", 1, 0},
        {"x.zq", 0, 0},
        {"abcd", 0, 0},
        {".zqm", 0, 0},
        {"../x.zqm", 0, 0},
        {"/etc/x.zqm", 0, 0},
        {"mymod/pics/a.tga", 0, 1},
        {"mymod/../../a.tga", 0, 0},
        {"/tmp/a.tga", 0, 0},
        {"mymod/a.exe", 0, 0},
        {"mymod/a.sw2", 0, 1},
        {"mymod.tga/x", 0, 0},
    };
    for (const namecase &c : cases) {
        EXPECT_EQ(localfileand(c.name, ".zqm"), c.modfile) << c.name;
        EXPECT_EQ(moddatapathok(c.name), c.moddata) << c.name;
    }
}

TEST(Holdups, CountedBackFromTheNewestRow)
{
    // Nation 5 is counted back from row 3 over -1, 0 and 0 until the 1 in row 0, which gives 3.
    // Nation 6 has a 1 in the newest row, so its count is 0.
    gamestats s;
    s.highest = 3;
    s.row[0][5] = 1;
    s.row[1][5] = 0;
    s.row[2][5] = 0;
    s.row[3][5] = -1;
    s.row[3][6] = 1;
    EXPECT_EQ(missedturns(s, 5), 3);
    EXPECT_EQ(missedturns(s, 6), 0);
    EXPECT_EQ(missedturns(s, 600), 0);
    gamestats none;
    EXPECT_EQ(missedturns(none, 5), 0);
}

TEST(Passwords, SameTypedPassword)
{
    EXPECT_TRUE(samepassword("sesame", "sesame"));
    EXPECT_FALSE(samepassword("sesame", "Sesame"));
    EXPECT_FALSE(samepassword("sesame", "sesam"));
    EXPECT_FALSE(samepassword("", "x"));
    EXPECT_TRUE(samepassword("", ""));
}

}  // namespace
