// The epithets of the game's own data, drawn for the gods of full games:
// every god gets a title of its own and every placeholder is filled.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/rng.h"
#include "tests/data/builtin.h"
#include "tests/world/fixture_common.h"
#include "world/nations/epithet.h"
#include "world/nations/kingdom.h"

namespace {

constexpr int firstgod = 2368;  // the pretender chassis
constexpr int chassis = 25;
constexpr uint64_t godbit = 1ull << 10;

class GameEpithets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadgamedata(); }
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        fxcommon::clearfixturerows(200, 50);
        for (int n = 0; n < MAXNATIONS; n++) {
            kingdom[n].controller = 0;
            kingdom[n].god = -1;
            kingdom[n].nationnr = static_cast<int16_t>(n);
            dominion[n].titles[0] = 0;
        }
    }

    // God i of nation nat: a chassis, a dominion and paths that differ god
    // by god.
    static void mkgod(int i, int nat, int leader)
    {
        const int u = 100 + i, c = 10 + i;
        fxcommon::baseunit(u, firstgod + (i * 7) % chassis, 30, 0, nat);
        unit[u].flags2 |= godbit;
        fxcommon::basecom(c, u);
        std::memset(com[c].path, 0, sizeof com[c].path);
        com[c].path[i % 9] = static_cast<uint8_t>(2 + i % 4);
        com[c].path[(i + 4) % 9] = static_cast<uint8_t>(1 + i % 2);
        com[c].domstr = static_cast<uint8_t>(2 + i % 6);
        std::snprintf(com[c].name, sizeof com[c].name, "God%d", i);
        kingdom[nat].god = static_cast<int16_t>(c);
        kingdom[nat].controller = 1;
        kingdom[nat].nationnr = static_cast<int16_t>(leader);
    }
};

TEST_F(GameEpithets, TwelveGodsEachGetTitlesOfTheirOwn)
{
    struct gamecase {
        const char *what;
        bool teams;  // the second of each pair is its leader's disciple
        int seed;
    };
    const gamecase games[] = {
        {"twelve free gods", false, 11}, {"twelve free gods again", false, 4242}, {"six teams", true, 7},
    };
    for (const gamecase &g : games) {
        SCOPED_TRACE(g.what);
        reset();
        for (int i = 0; i < 12; i++) {
            const int nat = 5 + i;
            mkgod(i, nat, g.teams && i % 2 ? nat - 1 : nat);
        }
        setgamernd(g.seed);
        allepitets();
        for (int r = 0; r < EPITETCAP; r++) EXPECT_LE(epitetused[r], 1) << "row " << r;
        for (int i = 0; i < 12; i++) {
            const int nat = 5 + i;
            const std::string t = dominion[nat].titles;
            SCOPED_TRACE(t);
            EXPECT_FALSE(t.empty());
            EXPECT_NE(t, "Ruler of nothing");
            EXPECT_EQ(t.find_first_of("#!$&"), std::string::npos);
            if (g.teams && i % 2) {
                // A disciple is one thing only: its leader's.
                EXPECT_NE(t.find("God" + std::to_string(i - 1)), std::string::npos);
                EXPECT_EQ(t.find(','), std::string::npos);
            }
        }
    }
}

TEST_F(GameEpithets, TableHoldsEnoughForTwelveDisciplesAndEveryPath)
{
    int disciples = 0, open = 0;
    int paths[9] = {};
    for (int r = 0; r < epitetcount(); r++) {
        bool any = false;
        for (int k = 0; k < EPITETREQS && epitet[r].kind[k]; k++) {
            const int kind = epitet[r].kind[k];
            if (kind == 17) disciples++;
            if (kind >= 1000 && kind <= 1008) paths[kind - 1000]++;
            if (kind != 4) any = true;
        }
        if (!any) open++;
    }
    EXPECT_GE(epitetcount(), 150);
    EXPECT_GE(disciples, 12);
    // Titles any god may take, so a weak god of a full game still finds some.
    EXPECT_GE(open, 24);
    for (int p = 0; p < 9; p++) EXPECT_GE(paths[p], 5) << "path " << p;
}

}  // namespace
