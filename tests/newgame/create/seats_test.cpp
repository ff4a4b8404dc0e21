// The seats of a scripted new game: computer-player options with their
// level and style, closed seats, every nation of the era for --allai and
// all but one name for --almostallai, team wishes.
#include "cngfx.h"

#include <cstring>

namespace {

using cngfx::creation;

// One call to seatnations() has to sort out a whole table of options. Each row gives a nation, the
// option put into settings.nationsetup, and the controller, level and style expected back. In
// these rows the level is the low part of the option minus 19, so 20 gives 1 and 25 gives 6.
TEST_F(creation, ComputerOptionsGiveLevelAndStyleAndAClosedSeatStaysEmpty)
{
    clearworld(1);
    gameinfo.era = 1;
    mystrcpy(gamename, "seats", sizeof gamename);
    struct tcase {
        int nat, option, controller, level, style;
    };
    // Option 22 | (3 << 10) is 22 + 3072 = 3094: the low bits still give level 3, while the bits
    // from 10 upwards give style 3. The value fits the int16_t it is cast to below.
    const tcase cases[] = {
        {5, 20, 2, 1, 0},              // --easyai 5
        {7, 25, 2, 6, 0},              // --impai 7
        {13, 22 | (3 << 10), 2, 3, 3},  // --diffai with an aggressive style above the nation's bits
        {16, nationclosed, 0, 0, 0},   // --closed 16
        {19, 0, 0, 0, 0},              // nothing given
        {50, 21, 0, 0, 0},             // another era
    };
    for (const tcase &c : cases) settings.nationsetup[c.nat] = int16_t(c.option);
    // Nation 19 has no option but starts as a computer player, so the 0 expected for it holds only
    // if seatnations() clears controllers left from before.
    kingdom[19].controller = 2;
    EXPECT_EQ(seatnations(), 0);
    for (const tcase &c : cases) {
        SCOPED_TRACE(c.nat);
        EXPECT_EQ(kingdom[c.nat].controller, c.controller);
        // Level and style are compared for computer players only; the other rows carry zeros there
        // as fillers.
        if (c.controller != 2) continue;
        EXPECT_EQ(kingdom[c.nat].aiset[0], c.level);
        EXPECT_EQ(kingdom[c.nat].aiset[4], c.style);
    }
}

TEST_F(creation, TeamWishesBecomeTeamsAndRoles)
{
    clearworld(1);
    gameinfo.era = 1;
    mystrcpy(gamename, "teams", sizeof gamename);
    // All three get the same computer option, so they differ only in their team wishes.
    settings.nationsetup[5] = settings.nationsetup[7] = settings.nationsetup[13] = 21;
    settings.teamof[5] = 2;
    settings.teamtype[5] = 1;
    settings.teamof[7] = 2;
    settings.teamtype[7] = 2;
    settings.teamof[13] = 4;
    seatnations();
    // teamtype 1 makes a god and 2 a disciple. Nation 13 leaves it at 0 and still counts as a god,
    // so newdisciple is 0.
    EXPECT_EQ(newteam[5], 2);
    EXPECT_EQ(newdisciple[5], 0);
    EXPECT_EQ(newteam[7], 2);
    EXPECT_EQ(newdisciple[7], 1);
    EXPECT_EQ(newteam[13], 4);
    EXPECT_EQ(newdisciple[13], 0);
    // cdtt() works on what seatnations() left in newteam and newdisciple. Disciple 7 takes the
    // nation number of its team's god, 5, while 13 keeps its own.
    cdtt();
    EXPECT_EQ(kingdom[7].nationnr, 5);
    EXPECT_EQ(kingdom[13].nationnr, 13);
    // Nation 13 was the only member of team 4, so as a disciple it has no god. The wish reaches
    // cdtt() only through a second seatnations(), and the exit happens in a child process, so the
    // test itself goes on.
    settings.teamtype[13] = 2;
    seatnations();
    EXPECT_EXIT(cdtt(), testing::ExitedWithCode(1), "no god for team 4");
}

TEST_F(creation, AnAllComputerGameKeepsNoTeamWishOfTheGameBefore)
{
    clearworld(1);
    gameinfo.era = 1;
    settings.nationsetup[13] = 21;
    settings.teamof[13] = 4;
    settings.teamtype[13] = 2;
    seatnations();
    // These stop the test unless the first game really left a team and a disciple behind;
    // otherwise the zeros below would prove nothing.
    ASSERT_EQ(newteam[13], 4);
    ASSERT_EQ(newdisciple[13], 1);
    resetsettings();
    settings.textonly = settings.nothread = settings.quiet = 1;
    settings.allai = 1;
    clearworld(1);
    seatnations();
    EXPECT_EQ(newteam[13], 0) << "a disciple of a team with no god stops the creation";
    EXPECT_EQ(newdisciple[13], 0);
}

TEST_F(creation, AllAiSeatsTheEraAndAlmostAllLeavesOutOneName)
{
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        nationrec saved = nation[8];
        // For the seating nation 8 bears the same name as nation 54, and its record is put back
        // straight afterwards, so the checks and the next mode see the real table.
        std::snprintf(nation[8].name, sizeof nation[8].name, "%s", nation[54].name);
        clearworld(1);
        gameinfo.era = 2;
        settings.allai = mode;
        seatnations();
        nation[8] = saved;
        int seated = 0;
        for (int n = 0; n < MAXNATIONS; n++) {
            if (kingdom[n].controller != 2 || n < 5) continue;
            seated++;
            EXPECT_EQ(nation[n].era, 2) << n;
            EXPECT_EQ(kingdom[n].aiset[0], 2);
        }
        // Mode 1 must fill every place of the era; mode 2 must leave exactly one empty, and the
        // next line pins that one to nation 54.
        EXPECT_EQ(seated, maxnationsinera(2) - (mode == 2 ? 1 : 0));
        EXPECT_EQ(kingdom[54].controller, mode == 2 ? 0 : 2);
    }
}

}  // namespace
