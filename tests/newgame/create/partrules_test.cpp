// The participant list as the "Choose Participants" screen edits it: the
// default list, the team presets, when Ok may be pressed and why not, and
// each column's command.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "newgame/create/participants.h"
#include "newgame/create/partrules.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"

namespace partrulestest {

// SetUp gives this era 16 + 11 = 27 nations, and the expected numbers below rest on that table.
constexpr int ERA = 1;

// The nation table is built by hand, so expected nations and limits can be counted from SetUp
// instead of depending on game data. The participant list is global: it is emptied before and
// after each test, and settings.teamgame, which the team commands change, is put back.
class PartRules : public testing::Test {
protected:
    int keptteamgame = 0;
    void SetUp() override
    {
        keptteamgame = settings.teamgame;
        settings.teamgame = 0;
        clearworld(1);
        // The rows are wiped after clearworld, so the table holds exactly the nations written
        // below whatever clearworld leaves in it.
        for (int n = 0; n < MAXNATIONS; n++) {
            std::memset(&nation[n], 0, sizeof nation[n]);
            nation[n].rowstate = NATROW_EMPTY;
        }
        // Era-1 nations 5..20 and 50..60; era 2 nations 21..30.
        for (int n = 5; n <= 20; n++) row(n, 1);
        for (int n = 21; n <= 30; n++) row(n, 2);
        for (int n = 50; n <= 60; n++) row(n, 1);
        std::memset(participants, 0, sizeof participants);
        // This is the index of the last row and not a count: -1 means an empty list, and loops
        // over the list run up to and including it.
        highestparticipant = -1;
    }
    void TearDown() override
    {
        settings.teamgame = keptteamgame;
        std::memset(participants, 0, sizeof participants);
        highestparticipant = -1;
        clearworld(1);
    }
    static void row(int n, int era)
    {
        nation[n].rowstate = 0;
        nation[n].era = int16_t(era);
        std::snprintf(nation[n].name, sizeof nation[n].name, "Nation %d", n);
    }
    // h + 1 rows: one human, the others Normal computers, random nations.
    static void rows(int n)
    {
        resetparticipants();
        // resetparticipants leaves six default rows. Emptying the list again lets PC_ADD build
        // exactly n of them. The first row added to an empty list is a computer, so row 0 is made
        // human afterwards.
        highestparticipant = -1;
        for (int i = 0; i < n; i++) participantcmd(PC_ADD, ERA);
        participants[0].controller = 1;
    }
    static std::vector<int> teams()
    {
        std::vector<int> t;
        for (int r = 0; r <= highestparticipant; r++) t.push_back(participants[r].team);
        return t;
    }
    static std::vector<int> roles()
    {
        std::vector<int> t;
        for (int r = 0; r <= highestparticipant; r++) t.push_back(participants[r].teamrole);
        return t;
    }
};

TEST_F(PartRules, DefaultListIsOneHumanAndFiveNormalComputersOfRandomStyle)
{
    // A leftover team on row 3 makes the -1 check below prove that the reset clears old values.
    participants[3].team = 4;
    resetparticipants();
    ASSERT_EQ(highestparticipant, 5);
    EXPECT_EQ(participants[0].controller, 1);
    for (int r = 0; r <= 5; r++) {
        EXPECT_EQ(participants[r].nation, PART_RANDOM) << r;
        EXPECT_EQ(participants[r].team, -1) << r;
        if (r == 0) continue;
        EXPECT_EQ(participants[r].controller, 2) << r;
        EXPECT_EQ(participants[r].ailevel, 2) << r;
        EXPECT_STREQ(ailevelname(participants[r].ailevel), "Normal AI");
        EXPECT_STREQ(aitypename(participants[r].aitype), "Random");
    }
    EXPECT_EQ(checkparticipants(), 1);
    const char *tip = nullptr;
    EXPECT_EQ(participantsblocked(ERA, &tip), 0);
}

TEST_F(PartRules, SixRowsAndTheTeamPresetPairUpWithTheFirstOfEachPairTheGod)
{
    resetparticipants();
    participantcmd(PC_TEAMPRESET, ERA);
    EXPECT_EQ(settings.teamgame, 1);
    // Role 0 is the Pretender God and role 1 a disciple, so rows 0, 2 and 4 lead the teams 1, 2
    // and 3.
    EXPECT_EQ(teams(), (std::vector<int>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(roles(), (std::vector<int>{0, 1, 0, 1, 0, 1}));
    // The nations of the era in order, none twice.
    for (int r = 0; r <= 5; r++) EXPECT_EQ(participants[r].nation, 5 + r);
    EXPECT_EQ(checkparticipants(), 1);
    EXPECT_EQ(validteams(), 1);
}

TEST_F(PartRules, TeamPresetTakesTheNextRowsOfTheEraWhenTheFirstIsAnother)
{
    // With 5 to 20 moved to another era, the first nation of era 1 is 50, and six rows take 50 to
    // 55.
    for (int n = 5; n <= 20; n++) nation[n].era = 2;
    resetparticipants();
    participantcmd(PC_TEAMPRESET, ERA);
    EXPECT_EQ(participants[0].nation, 50);
    EXPECT_EQ(participants[5].nation, 55);
}

TEST_F(PartRules, TeamSplitsOfEveryListLength)
{
    struct row {
        int rows, n;
        std::vector<int> team, role;
    };
    // Teams are runs of neighbouring rows, and the remainder goes to the first teams: 8 rows in 3
    // teams give 3, 3 and 2, and 5 rows in 4 teams give 2, 1, 1 and 1. The first row of each team
    // gets role 0. Zero teams set every row to -1.
    const row cases[] = {
        {8, 3, {1, 1, 1, 2, 2, 2, 3, 3}, {0, 1, 1, 0, 1, 1, 0, 1}},
        {6, 2, {1, 1, 1, 2, 2, 2}, {0, 1, 1, 0, 1, 1}},
        {4, 4, {1, 2, 3, 4}, {0, 0, 0, 0}},
        {5, 4, {1, 1, 2, 3, 4}, {0, 1, 0, 0, 0}},
        {3, 0, {-1, -1, -1}, {0, 0, 0}},
    };
    for (const row &c : cases) {
        rows(c.rows);
        setteams(c.n);
        EXPECT_EQ(teams(), c.team) << c.rows << " rows, " << c.n << " teams";
        EXPECT_EQ(roles(), c.role) << c.rows << " rows, " << c.n << " teams";
    }
    rows(8);
    participantcmd(PC_THREETEAMS, ERA);
    EXPECT_EQ(teams(), (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3}));
    EXPECT_EQ(settings.teamgame, 1);
    participantcmd(PC_NOTEAMS, ERA);
    EXPECT_EQ(teams(), (std::vector<int>(8, -1)));
    EXPECT_EQ(settings.teamgame, 0);
}

TEST_F(PartRules, OkStaysInactiveWithTheReasonOnItsTip)
{
    struct row {
        const char *name;
        // The lambdas capture nothing, so they convert to a plain function pointer; they act on
        // the global list that rows(6) has just rebuilt.
        void (*make)();
        int check;
        const char *tip;
    };
    // The two checks are separate: checkparticipants still answers 1 when a team has the wrong
    // number of gods, and only participantsblocked stops Ok. A list without a human is blocked
    // with an empty tip.
    const row cases[] = {
        {"two gods on a team",
         [] {
             // Six rows in two teams have their gods in rows 0 and 3. Role 0 on row 1 gives team 1
             // a second god.
             setteams(2);
             participants[1].teamrole = 0;
         },
         1, "There must be exactly one Pretender God per team"},
        {"disciples without a god",
         [] {
             setteams(2);
             participants[0].teamrole = 1;
         },
         1, "There must be exactly one Pretender God per team"},
        {"two rows on one nation",
         [] {
             participants[1].nation = 7;
             participants[4].nation = 7;
         },
         -1, "Two players cannot be control the same nation"},
        {"everyone on one team", [] { setteams(1); }, -5, "Everyone cannot be on the same team"},
        {"nobody human",
         [] {
             for (int r = 0; r <= highestparticipant; r++) participants[r].controller = 2;
         },
         -4, ""},
    };
    for (const row &c : cases) {
        rows(6);
        c.make();
        EXPECT_EQ(checkparticipants(), c.check) << c.name;
        // The tip starts as null, and EXPECT_STREQ tells null from "", so the case with an empty
        // tip still requires the pointer to be set.
        const char *tip = nullptr;
        EXPECT_EQ(participantsblocked(ERA, &tip), 1) << c.name;
        EXPECT_STREQ(tip, c.tip) << c.name;
    }
    rows(6);
    const char *tip = nullptr;
    // SetUp makes no nation of era 3, so the same six rows that suit era 1 are too many here.
    EXPECT_EQ(participantsblocked(3, &tip), 1) << "no nation of the late ages";
    EXPECT_STREQ(tip, "Too few nations available in this era");
    highestparticipant = -1;
    EXPECT_EQ(checkparticipants(), -4);
}

// The player column steps through the levels and back; a right click on a
// human makes the mightiest computer.
TEST_F(PartRules, PlayerColumnCyclesBothWays)
{
    rows(2);
    participant &p = participants[0];
    std::vector<std::string> seen;
    // The level name counts only for a computer: the row keeps its ailevel while a human holds it,
    // so controller is looked at first.
    auto name = [&p] { return std::string(p.controller == 1 ? "Human" : ailevelname(p.ailevel)); };
    for (int i = 0; i < 7; i++) {
        // A column's command is its base number plus the row, so PC_PLAYER alone means row 0. The
        // negative of the whole sum is the right click. Seven steps lead from Human through the
        // six levels back to Human.
        participantcmd(PC_PLAYER, ERA);
        seen.push_back(name());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Easy AI", "Normal AI", "Difficult AI", "Mighty AI", "Master AI",
                                              "Impossible AI", "Human"}));
    participantcmd(-PC_PLAYER, ERA);
    EXPECT_EQ(name(), "Impossible AI");
    EXPECT_EQ(p.controller, 2);
    participants[1].controller = 3;
    participantcmd(-(PC_PLAYER + 1), ERA);
    EXPECT_EQ(participants[1].controller, 1) << "a closed seat opens as a human";
}

TEST_F(PartRules, TeamRoleStyleAndLevelColumns)
{
    rows(3);
    participant &p = participants[1];
    participantcmd(PC_TEAM + 1, ERA);
    EXPECT_EQ(p.team, 1);
    // The column runs from -1 to 1 and on to 15, then back to -1, and never stops at 0. Leaving
    // the last team also resets the role, so a row without a team does not stay a disciple.
    p.team = 15;
    p.teamrole = 1;
    participantcmd(PC_TEAM + 1, ERA);
    EXPECT_EQ(p.team, -1);
    EXPECT_EQ(p.teamrole, 0);
    participantcmd(-(PC_TEAM + 1), ERA);
    EXPECT_EQ(p.team, 15);
    p.team = 1;
    participantcmd(-(PC_TEAM + 1), ERA);
    EXPECT_EQ(p.team, -1);
    participantcmd(PC_ROLE + 1, ERA);
    EXPECT_EQ(p.teamrole, 1);
    participantcmd(PC_ROLE + 1, ERA);
    EXPECT_EQ(p.teamrole, 0);
    p.aitype = 3;
    participantcmd(PC_AITYPE + 1, ERA);
    EXPECT_EQ(p.aitype, 0);
    // The level commands stop at the ends, unlike the player column, which wraps. From level 2
    // four presses reach 6 and the other five change nothing; on the way down five presses reach
    // 1.
    for (int i = 0; i < 9; i++) participantcmd(PC_LEVELUP, ERA);
    EXPECT_EQ(p.ailevel, 6);
    for (int i = 0; i < 9; i++) participantcmd(PC_LEVELDOWN, ERA);
    EXPECT_EQ(p.ailevel, 1);
}

TEST_F(PartRules, AddingCopiesTheLastRowUpToTheNationsOfTheEra)
{
    highestparticipant = -1;
    participantcmd(PC_ADD, ERA);
    EXPECT_EQ(participants[0].controller, 2) << "the first row of an empty list is a computer";
    EXPECT_EQ(participants[0].ailevel, 2);
    // Values unlike the defaults show what a new row copies: level and type come along, while team
    // and nation start afresh.
    participants[0].ailevel = 5;
    participants[0].aitype = 3;
    participants[0].team = 4;
    participantcmd(PC_ADD, ERA);
    EXPECT_EQ(participants[1].ailevel, 5);
    EXPECT_EQ(participants[1].aitype, 3);
    EXPECT_EQ(participants[1].team, -1);
    EXPECT_EQ(participants[1].nation, PART_RANDOM);
    // A hundred presses are far more than the era's nations, so the list must have stopped at its
    // limit.
    for (int i = 0; i < 100; i++) participantcmd(PC_ADD, ERA);
    EXPECT_EQ(shownparticipants(), maxnationsinera(ERA));
    participantcmd(PC_REMOVELAST, ERA);
    EXPECT_EQ(shownparticipants(), maxnationsinera(ERA) - 1);
    participantcmd(PC_REMOVEALL, ERA);
    EXPECT_EQ(highestparticipant, -1);
    // Removing from an empty list must leave -1, as a lower index would break the next add.
    participantcmd(PC_REMOVELAST, ERA);
    EXPECT_EQ(highestparticipant, -1);
}

TEST_F(PartRules, NationAnswersOfThePicker)
{
    rows(4);
    struct row {
        int answer, nation;
    };
    // The order matters: -1 leaves the nation as it is, so the last case expects the 12 chosen
    // just before it. 995, 994 and 993 are the three random choices.
    const row cases[] = {{995, PART_RANDOM}, {994, PART_RANDOMLAND}, {993, PART_RANDOMWATER}, {12, 12}, {-1, 12}};
    for (const row &c : cases) {
        setparticipantnation(2, c.answer);
        EXPECT_EQ(participants[2].nation, c.nation) << c.answer;
    }
    setparticipantnation(3, -2);
    EXPECT_EQ(highestparticipant, 2) << "the last row taken out shortens the list";
    // A row taken out of the middle leaves a gap: the last index stays 2 while only two rows are
    // shown. Code that counts rows must not use highestparticipant + 1.
    setparticipantnation(1, -2);
    EXPECT_EQ(highestparticipant, 2);
    EXPECT_EQ(shownparticipants(), 2);
    // Row 0 was still random and becomes random land, but row 2 keeps the nation that was picked
    // for it.
    participantcmd(PC_RANDLAND, ERA);
    EXPECT_EQ(participants[0].nation, PART_RANDOMLAND);
    EXPECT_EQ(participants[2].nation, 12);
}

TEST_F(PartRules, AcceptSeatsTheSpecialSeatsAndDropsClosedOnes)
{
    // Seat 50 becomes a human and -3 an empty seat, while the ordinary computer seat 2 passes
    // through unchanged.
    kingdom[7].controller = 50;
    kingdom[8].controller = -3;
    kingdom[9].controller = 2;
    acceptparticipants();
    EXPECT_EQ(kingdom[7].controller, 1);
    EXPECT_EQ(kingdom[8].controller, 0);
    EXPECT_EQ(kingdom[9].controller, 2);
}

}  // namespace partrulestest
