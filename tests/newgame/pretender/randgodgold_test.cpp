// Random pretenders of the game's own nations held fixed: for a fixed game
// seed, every nation of an era gets the god recorded in
// tests/fixtures/randgod/era<N>.txt, chassis, imprisonment, dominion,
// scales, magic and blessings, each within the budget and legal. Game
// creation draws these gods for its computer nations, so a change here
// changes every new game's gods.
//
// The gods are drawn in a new process of this test program on the data as
// the game ships it, whatever other tests did to the tables. After a
// deliberate change, VRN_REGOLD=1 writes the files anew.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "mods/core/builtindata.h"
#include "newgame/pretender/design.h"
#include "newgame/pretender/randgod.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/runtime/scratchdir.h"
#include "tests/runtime/selfrun.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

constexpr int goldseed = 5700;

// One line a nation, in row order.
std::string dumpera(int era)
{
    std::string out;
    clearworld(1);
    setgamernd(goldseed + era);
    for (int n = FIRSTPLAYABLE; n < MAXNATIONS && nation[n].rowstate != NATROW_END; n++) {
        if (nation[n].rowstate == NATROW_EMPTY || nation[n].era != era) continue;
        std::memset(&dominion[n], 0, sizeof dominion[n]);
        kingdom[n].god = -1;
        kingdom[n].controller = 2;
        const int c = randgod(n, 0, 0);
        const int u = com[c].unr;
        const dominionrec &d = dominion[n];
        char line[600];
        int len = std::snprintf(line, sizeof line, "%d %s: god %d %s, prison %d, dom %d, scales", n,
                                nation[n].name, unit[u].mnr, monster[unit[u].mnr].name, d.prison,
                                com[c].domstr);
        for (int s = 0; s < 6; s++) len += std::snprintf(line + len, sizeof line - len, " %d", d.scale[s]);
        len += std::snprintf(line + len, sizeof line - len, ", paths");
        for (int p = 0; p < 9; p++) len += std::snprintf(line + len, sizeof line - len, " %d", com[c].path[p]);
        len += std::snprintf(line + len, sizeof line - len, ", blesses");
        for (int i = 0; i < d.nbless; i++)
            len += std::snprintf(line + len, sizeof line - len, " %d", d.blesses[i]);
        std::snprintf(line + len, sizeof line - len, ", points %d, fg %d\n", gdp(n, 0), fg(n, -1, 0));
        out += line;
    }
    return out;
}

std::string goldpath(int era)
{
    return std::string(VRN_FIXTURES) + "/randgod/era" + std::to_string(era) + ".txt";
}

// The dump of an era, drawn in a new process; "!" when that failed.
std::string drawnera(int era)
{
    scratchdir tmp;
    const std::string out = tmp / "dump.txt";
    const int rc = runselftest("RandgodGold.DISABLED_Dump",
                               {"VRN_GOLD_ERA=" + std::to_string(era), "VRN_GOLD_OUT=" + out});
    return rc == 0 ? scratchdir::get(out) : "!";
}

class RandgodGold : public ::testing::TestWithParam<int> {};

// Run only by drawnera, in a process of its own.
TEST(RandgodGold, DISABLED_Dump)
{
    const char *era = std::getenv("VRN_GOLD_ERA"), *out = std::getenv("VRN_GOLD_OUT");
    ASSERT_TRUE(era && out);
    nocrashbox = 1;
    debuglevel = 0;
    loadbuiltindata();
    const std::string dump = dumpera(std::atoi(era));
    FILE *f = std::fopen(out, "wb");
    ASSERT_TRUE(f);
    std::fwrite(dump.data(), 1, dump.size(), f);
    std::fclose(f);
}

TEST_P(RandgodGold, TheSeedDrawsTheRecordedGods)
{
    const int era = GetParam();
    const std::string drawn = drawnera(era);
    ASSERT_NE(drawn, "!") << "the gods could not be drawn";
    if (drawn.empty()) GTEST_SKIP() << "the game's data has no nation of era " << era;
    // Drawn twice, the same gods.
    EXPECT_EQ(drawnera(era), drawn);

    const std::string path = goldpath(era);
    const char *regold = std::getenv("VRN_REGOLD");
    if (regold && std::strcmp(regold, "1") == 0) {
        FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f) << path;
        std::fwrite(drawn.data(), 1, drawn.size(), f);
        std::fclose(f);
    }
    FILE *f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f) << "no recorded gods for era " << era << " (" << path
                   << "); VRN_REGOLD=1 records them";
    std::fclose(f);
    const std::string gold = scratchdir::get(path);
    EXPECT_EQ(drawn, gold) << "the gods of era " << era << " changed; when the game's chassis, nations or "
                              "blessings or the random pretender changed on purpose, VRN_REGOLD=1 records them anew";

    // Every god within the budget and legal.
    size_t at = 0;
    while ((at = drawn.find(", points ", at)) != std::string::npos) {
        at += 9;
        int points = 0, legal = -1;
        ASSERT_EQ(std::sscanf(drawn.c_str() + at, "%d, fg %d", &points, &legal), 2);
        EXPECT_LE(points, DESIGNPOINTS);
        EXPECT_EQ(legal, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Eras, RandgodGold, ::testing::Values(1, 2, 3));

}  // namespace
