// Players to nations: fixed and random choices, the limits of land and sea
// players and when each wish gives way, personalities of computer players,
// team leaders, and the stops for rows that cannot be seated.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "map/reader/mapfile.h"
#include "newgame/create/participants.h"
#include "newgame/create/partrules.h"
#include "runtime/exit.h"
#include "runtime/rng.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/attrkeys.h"
#include "world/tables/reset.h"

namespace {

// Era-1 land nations 10..14 and sea nations 20..22; every other row empty.
constexpr int LAND[] = {10, 11, 12, 13, 14};
constexpr int SEA[] = {20, 21, 22};

// s2k reads the participant list and the nation table and writes the kingdom seats. SetUp rebuilds
// all three along with the allowed list and the generator, so some tests call it again inside a
// loop to begin each round from the same world.
class S2k : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        clearworld(1);
        for (int n = 0; n < MAXNATIONS; n++) {
            std::memset(&nation[n], 0, sizeof nation[n]);
            nation[n].rowstate = NATROW_EMPTY;
        }
        for (int n : LAND) row(n, 1, false);
        for (int n : SEA) row(n, 1, true);
        // This nation of era 2 is a decoy that no random choice for era 1 may take.
        row(30, 2, false);
        hasallowedplayers = 0;
        std::memset(allowedplayer, 0, sizeof allowedplayer);
        highestparticipant = -1;
        std::memset(participants, 0, sizeof participants);
        // A fixed seed makes the random choices, and so the counted draws, the same on each run.
        setgamernd(4242);
    }
    static void row(int n, int era, bool sea)
    {
        nation[n].rowstate = 0;
        nation[n].era = int16_t(era);
        std::snprintf(nation[n].name, sizeof nation[n].name, "Nation %d", n);
        if (sea) {
            // Only this attribute marks a sea nation; a land nation is one without it.
            nation[n].attrkey[0] = static_cast<int>(nkey::uwnation);
            nation[n].attrval[0] = 1;
        }
    }
    static participant &add(int controller, int nat, int team = -1, int role = 0)
    {
        // The index goes up before it is used, so the first call fills row 0. The reference points
        // into the global list, and a test can go on changing the row until it calls s2k.
        participant &p = participants[++highestparticipant];
        p = participant{};
        p.controller = int16_t(controller);
        p.ailevel = 2;
        p.nation = int16_t(nat);
        p.team = int16_t(team);
        p.teamrole = int16_t(role);
        return p;
    }
    // Draws of rndn(500) between the state before and the state now.
    static int drawsfrom(gamerndstate before)
    {
        // The generator is set back to the earlier state and stepped until it equals the present
        // one; the steps are the draws. The cap ends the loop if the state is never met, and the
        // present state is restored at the end.
        const gamerndstate after = gamernd;
        gamernd = before;
        int n = 0;
        while (std::memcmp(&gamernd, &after, sizeof after) != 0 && n < 60000) {
            rndn(500);
            n++;
        }
        gamernd = after;
        return n;
    }
};

TEST_F(S2k, FixedRowsSeatTheirNationsWithTheirComputerSettings)
{
    participant &a = add(2, 11);
    a.ailevel = 5;
    a.magnet1 = 7;
    a.aitype = 3;
    a.templval = 4;
    add(1, 20);
    // The arguments are the era, the limit of land players and the limit of sea players. -1 means
    // no limit, and 0 leaves no room for that kind.
    s2k(1, -1, -1);
    EXPECT_EQ(kingdom[11].controller, 2);
    EXPECT_EQ(kingdom[11].aiset[0], 5);
    EXPECT_EQ(kingdom[11].aiset[1], 7);
    EXPECT_EQ(kingdom[11].aiset[4], 3) << "an explicit AI type stays";
    EXPECT_EQ(kingdom[11].aiset[7], 4) << "the last value is the template index";
    EXPECT_EQ(kingdom[20].controller, 1);
    EXPECT_EQ(kingdom[10].controller, 0);
}

// A row the player cycles from a computer to a human keeps its level in the
// list; the seat of a human takes no computer-player field and follows no
// template, as a nation no computer plays. Computers keep theirs.
TEST_F(S2k, AHumanSeatTakesNoComputerFieldsEvenFromACycledRow)
{
    participant &a = add(2, 11);
    a.ailevel = 3;
    a.aitype = 2;
    a.magnet1 = 6;
    add(2, 12).aitype = 1;
    add(1, 13);
    // Difficult -> Normal -> Easy -> Human, by right clicks on the row.
    for (int i = 0; i < 3; i++) participantcmd(-(PC_PLAYER + 0), 1);
    ASSERT_EQ(participants[0].controller, 1);
    ASSERT_EQ(participants[0].ailevel, 1) << "the list keeps the level it cycled through";
    s2k(1, -1, -1);
    struct row {
        int nation, controller, level, type, templ;
    };
    // Nation 11 came in with level, type and magnet set, and a human seat must show none of them.
    // Template -1 means no template, while 0 is a real index, which the computer on nation 12 has
    // because its templval was left at zero.
    const row rows[] = {{11, 1, 0, 0, -1}, {12, 2, 2, 1, 0}, {13, 1, 0, 0, -1}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.nation);
        const kingdomrec &k = kingdom[r.nation];
        EXPECT_EQ(k.controller, r.controller);
        EXPECT_EQ(k.aiset[0], r.level);
        EXPECT_EQ(k.aiset[4], r.type);
        EXPECT_EQ(k.aiset[7], r.templ);
        // Field 7 is left out because it holds the template index, which is -1 for a human.
        if (r.controller == 1)
            for (int i = 0; i < 7; i++) EXPECT_EQ(k.aiset[i], 0) << "field " << i;
    }
}

TEST_F(S2k, RandomTypeGetsAPersonalityFromTheGameGenerator)
{
    std::set<int> seen;
    for (int seed = 1; seed <= 40; seed++) {
        SetUp();
        // This must follow SetUp, which sets its own seed; otherwise all forty rounds would draw
        // the same personality.
        setgamernd(seed);
        add(2, 12);
        s2k(1, -1, -1);
        const int p = kingdom[12].aiset[4];
        EXPECT_GE(p, 1);
        EXPECT_LE(p, 3);
        seen.insert(p);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(S2k, UnchosenNationsLoseTheirSeatButAClosedNationStaysClosed)
{
    // These seats are already filled when s2k runs, and neither nation has a row in the list. The
    // computer's seat is emptied, while the closed one, 3, is kept.
    kingdom[13].controller = 2;
    kingdom[14].controller = 3;
    add(1, 10);
    s2k(1, -1, -1);
    EXPECT_EQ(kingdom[13].controller, 0);
    EXPECT_EQ(kingdom[14].controller, 3);
}

TEST_F(S2k, RandomRowsTakeNationsOfTheEraThatNoOneHas)
{
    add(1, 10);
    // Four random rows share exactly the four land nations left beside 10, so every one must be
    // seated whatever the seed. The choice is also written back to the participant rows.
    for (int i = 0; i < 4; i++) add(1, PART_RANDOMLAND);
    s2k(1, -1, -1);
    for (int n : LAND) EXPECT_EQ(kingdom[n].controller, 1) << n;
    EXPECT_EQ(kingdom[30].controller, 0) << "another era";
    for (int r = 1; r <= 4; r++) {
        EXPECT_GE(participants[r].nation, 11);
        EXPECT_LE(participants[r].nation, 14);
    }
}

TEST_F(S2k, TheMapsAllowedNationsBoundTheRandomChoice)
{
    hasallowedplayers = 1;
    // Only one nation is allowed, so the result does not depend on the draws.
    allowedplayer[13] = 1;
    add(1, PART_RANDOM);
    s2k(1, -1, -1);
    EXPECT_EQ(participants[0].nation, 13);
}

// With no room for sea players a random water row first insists on water
// (rejecting land for 20000 draws) and the sea limit holds for 30000.
TEST_F(S2k, TheWaterWishGivesWayAfter20000DrawsAndTheSeaLimitAfter30000)
{
    struct tcase {
        const char *what;
        bool landleft;
        int atleast, below;
    };
    // With land nations left, the row takes one once the water wish ends at 20000 draws, before
    // the sea limit ends. With only sea nations, the limit of 0 bars every candidate until 30000.
    for (const tcase &c : {tcase{"land nations left", true, 20000, 30000}, tcase{"only sea nations", false, 30000, 60000}}) {
        SetUp();
        if (!c.landleft)
            for (int n : LAND) nation[n].rowstate = NATROW_EMPTY;
        add(1, PART_RANDOMWATER);
        // The state is copied after SetUp and directly before s2k, so only the draws of s2k are
        // counted.
        const gamerndstate before = gamernd;
        s2k(1, -1, 0);
        const int draws = drawsfrom(before);
        const int k = participants[0].nation;
        EXPECT_GE(draws, c.atleast) << c.what;
        EXPECT_LT(draws, c.below) << c.what;
        EXPECT_EQ(isseanation(k), c.landleft ? 0 : 1) << c.what;
    }
}

TEST_F(S2k, TheLandLimitGivesWayTheSameWay)
{
    // Every nation left suits the wish for land, so only the land limit of 0 can hold the choice
    // back, and it does so for 30000 draws.
    for (int n : SEA) nation[n].rowstate = NATROW_EMPTY;
    add(1, PART_RANDOMLAND);
    const gamerndstate before = gamernd;
    s2k(1, 0, -1);
    EXPECT_GE(drawsfrom(before), 30000);
    EXPECT_EQ(isseanation(participants[0].nation), 0);
}

TEST_F(S2k, TeamsLeadToTheirPretenderRow)
{
    add(1, 10, 1, 0);
    add(2, 11, 1, 1);
    add(2, 12, 2, 0);
    add(2, 13, -1, 0);
    s2k(1, -1, -1);
    // nationnr names the nation of the team's pretender. A pretender, and a nation without a team,
    // names itself.
    EXPECT_EQ(kingdom[10].nationnr, 10);
    EXPECT_EQ(kingdom[11].nationnr, 10);
    EXPECT_EQ(kingdom[12].nationnr, 12);
    EXPECT_EQ(kingdom[13].nationnr, 13);
}

TEST_F(S2k, RowsThatCannotBeSeatedStopTheProgram)
{
    // EXPECT_EXIT runs its block in a child process, so the rows added there are gone afterwards
    // and each block starts from the empty list of SetUp.
    EXPECT_EXIT(
        {
            add(1, 10);
            add(2, 10);
            s2k(1, -1, -1);
        },
        testing::ExitedWithCode(1), "s2k: two players on same nation");
    EXPECT_EXIT(
        {
            add(1, 40);
            s2k(1, -1, -1);
        },
        testing::ExitedWithCode(1), "kingdom not available");
    // With the pretender's row unused, team 3 has no leader, and the message shows -1 in its
    // place. The pattern accepts either nation of the team.
    EXPECT_EXIT(
        {
            add(1, 10, 3, 0);
            add(2, 11, 3, 1);
            participants[0].controller = 0;  // the pretender's row removed
            s2k(1, -1, -1);
        },
        testing::ExitedWithCode(1), "sp2k: bad tk -1 for 1[01] on team 3");
    // Nation 30 still exists but belongs to era 2, so the search must stop the program and not
    // fall back on another era.
    EXPECT_EXIT(
        {
            for (int n : LAND) nation[n].rowstate = NATROW_EMPTY;
            for (int n : SEA) nation[n].rowstate = NATROW_EMPTY;
            add(1, PART_RANDOM);
            s2k(1, -1, -1);
        },
        testing::ExitedWithCode(1), "no nation available");
}

}  // namespace
