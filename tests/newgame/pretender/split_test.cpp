// Gods of three bodies: the split by kind, and the team queries and random
// chassis the design roads share.
#include <cstring>

#include "newgame/pretender/design.h"
#include "newgame/pretender/split.h"
#include "tests/world/fixture_preds.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"

namespace pfx {
namespace {

// Checks how a god of three bodies is divided into separate units, with the kind read from monster
// attribute 622, and then covers team counting and the chassis draw. A split test builds the god
// in commander slot 60, calls triplegodsplit on its unit and reads the path levels back from the
// global commander table. New bodies are found by owner and god flag alone, so gods left over from
// an earlier split would be counted too.
constexpr int mon_triad = mon_spare;  // + 1 and + 2: the other two bodies

class Split : public PredFixture {
protected:
    void SetUp() override
    {
        PredFixture::SetUp();
        for (int i = 0; i < 3; i++) mkmon(mon_triad + i, "Triune Warden", 0, 30);
        std::memset(&dominion[nat_a], 0, sizeof dominion[nat_a]);
    }
    int god(int kind, std::initializer_list<std::pair<int, int>> paths, int hp = 30)
    {
        // The kind is written to the monster type, not to the unit, so it has to be set before the
        // split looks it up.
        setmonattr(mon_triad, static_cast<ukey>(622), kind);
        int u = mkunit(60, mon_triad);
        unit[u].hp = static_cast<int16_t>(hp);
        unit[u].flags2 |= ufbit(uf2_god);
        int c = mkcom(60, u);
        for (auto [p, l] : paths) com[c].path[p] = static_cast<uint8_t>(l);
        return u;
    }
    // Path levels Fire .. Blood of the gods of the nation: the split one
    // (commander 60), then the others as they were made.
    static std::vector<std::vector<int>> levels()
    {
        // Slot 60 goes in first whatever its place in the table, so index 0 is the original body
        // and 1 and 2 are the new ones in slot order.
        std::vector<std::vector<int>> out{std::vector<int>(com[60].path, com[60].path + 9)};
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            int u = com[c].unr;
            // Testing u for a negative value comes before the lookups in unit[], which it guards.
            if (c == 60 || u < 0 || unit[u].owner != nat_a || !(unit[u].flags2 & ufbit(uf2_god))) continue;
            out.emplace_back(com[c].path, com[c].path + 9);
        }
        return out;
    }
};

TEST_F(Split, KindTwoGivesEarthAndWaterAway)
{
    const int u = god(2, {{3, 3}, {2, 2}, {0, 4}});
    ASSERT_EQ(triplegodsplit(u), 1);
    auto l = levels();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], (std::vector<int>{4, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(l[1], (std::vector<int>{0, 0, 0, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(l[2], (std::vector<int>{0, 0, 2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Split, KindFourHalvesTheDeepPaths)
{
    // Level 5 turns into 3, 3 and 2, while level 3 turns into 2, 1 and 2, so the rounded-up half
    // goes to a different new body depending on the path. The single level of path 7 stays with
    // the original.
    const int u = god(4, {{2, 5}, {5, 3}, {7, 1}});
    ASSERT_EQ(triplegodsplit(u), 1);
    auto l = levels();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], (std::vector<int>{0, 0, 3, 0, 0, 2, 0, 1, 0}));
    EXPECT_EQ(l[1], (std::vector<int>{0, 0, 3, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(l[2], (std::vector<int>{0, 0, 2, 0, 0, 2, 0, 0, 0}));
}

TEST_F(Split, KindsThreeAndFiveLowerFirstThenAddTheirPaths)
{
    struct row {
        int kind;
        std::vector<int> self, first, second;
    } rows[] = {
        {3, {2, 0, 0, 0, 0, 1, 0, 0, 0}, {2, 0, 0, 0, 1, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0, 0, 0, 0}},
        {5, {2, 0, 0, 0, 0, 1, 0, 0, 0}, {2, 0, 0, 0, 1, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 1, 0, 0}},
    };
    for (const row &r : rows) {
        // Start from a fresh world for each row, or levels() would also find the bodies split off
        // in the row before. In both rows 4 drops to 2 and 2 to 0, then each body gains one level
        // in a path of its own.
        SetUp();
        const int u = god(r.kind, {{0, 4}, {3, 2}});
        ASSERT_EQ(triplegodsplit(u), 1);
        auto l = levels();
        ASSERT_EQ(l.size(), 3u);
        EXPECT_EQ(l[0], r.self) << r.kind;
        EXPECT_EQ(l[1], r.first) << r.kind;
        EXPECT_EQ(l[2], r.second) << r.kind;
    }
}

TEST_F(Split, ADeadGodsBodiesAreDeadToo)
{
    const int u = god(1, {{0, 2}}, 0);
    ASSERT_EQ(triplegodsplit(u), 1);
    int extra = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int v = com[c].unr;
        if (v < 0 || v == u || unit[v].owner != nat_a || !(unit[v].flags2 & ufbit(uf2_god))) continue;
        EXPECT_EQ(unit[v].hp, 0);
        extra++;
    }
    // Without this count the test would pass even if the loop had met no new body.
    EXPECT_EQ(extra, 2);
}

TEST_F(Split, AnOrdinaryGodStaysWhole)
{
    const int u = god(0, {{0, 2}});
    EXPECT_EQ(triplegodsplit(u), 0);
    EXPECT_EQ(levels().size(), 1u);
}

TEST_F(Split, TeamSizeAndPlayers)
{
    for (int n : {nat_a, nat_b}) {
        kingdom[n].nationnr = static_cast<int16_t>(n);
        kingdom[n].controller = 0;
    }
    kingdom[nat_a].controller = 2;
    EXPECT_EQ(teamsize(nat_a), 1);
    EXPECT_EQ(teamhumans(nat_a), 1) << "a computer nation counts";
    kingdom[nat_a].controller = -3;
    EXPECT_EQ(teamhumans(nat_a), 0) << "a closed nation does not";
    kingdom[nat_a].controller = 1;
    kingdom[nat_b].controller = 2;
    // Sharing a nation number is what makes a team: nat_b now carries nat_a's, so both report size
    // 2.
    kingdom[nat_b].nationnr = nat_a;
    EXPECT_EQ(teamsize(nat_a), 2);
    EXPECT_EQ(teamsize(nat_b), 2);
    EXPECT_EQ(teamhumans(nat_b), 2);
    EXPECT_EQ(teamsize(-1), 0);
    EXPECT_EQ(teamsize(2), 1);
    kingdom[nat_b].nationnr = nat_b;
}

TEST_F(Split, ANationWithoutALegalChassisStops)
{
    // With both the attributes and the god list emptied there is nothing to draw from, and
    // randchassis ends the process. EXPECT_EXIT runs it in a child process, so the other tests go
    // on.
    std::memset(nation[nat_a].attrkey, 0, sizeof nation[nat_a].attrkey);
    std::memset(nation[nat_a].god, 0, sizeof nation[nat_a].god);
    EXPECT_EXIT(randchassis(nat_a, 0), testing::ExitedWithCode(1), "Nation 5 has no valid god\\. \\(hm");
}

}  // namespace
}  // namespace pfx
