// The phase sequence of the host step: the 107 rows in their order with
// their captions and check tags, the depth of each check, the rows that
// are the sequence's own (diplomatic messages, supply usage) and the
// progress captions that go out as the host status.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/driver/hoststate.h"
#include "scene3d/progress.h"
#include "host/phases/sequence.h"
#include "world/game/hoststatus.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "tests/host/scenario.h"
#include "world/game/settings.h"
#include "world/messages/msgstore.h"
#include "world/provinces/income.h"

using namespace scen;

namespace {

// The rows as the players see them: row, then each shown caption in
// quotes ("" for the empty one), then each check tag; "Final?" runs its
// phase only in the final step.
const char *const EXPECTED[PHASEROWS] = {
    "1 \"Init\" init", "2", "3 \"\" repair", "4 \"\" clm", "5 \"\" fwl", "6 \"\" winners",
    "7 \"AI thinking\" ai", "8", "9 \"Commander Items\" getitembenaffs", "10 \"Preauto search\"",
    "11 \"Validation\" validate aftbatupd", "12 \"\" \"Messages\" messages", "13 \"Research\"",
    "14 \"Recruit units\" buildarmies", "15 \"Empowerment\" train", "16 \"Update Items\" updateitems",
    "17 \"Forge items\" forgeitems", "18 \"Preach\"", "19 \"Heresy\"", "20 \"Tartarian Heresy\"",
    "21 \"Claim\"", "22 \"\" earlycomstuff", "23 \"Cultivate Pearls\"", "24 \"Magic rituals\" cast",
    "25 \"Resolving Far Kill Rituals\" farkillrit fkrabu", "26 \"Lost in time and space\" lostintime",
    "27 \"Lost\" lost", "28 \"Search for magic sites\" search", "29 \"Appoint Prophets\" appoint",
    "30 \"Call God\" rebirth", "31 \"Awakening\" awake", "32 \"Blood hunt\" blood",
    "33 \"Horrors\" horrors", "34 \"\" thronehorrors", "35 \"\" horrorseed", "36 \"\" eog",
    "37 \"\" hoh", "38 \"Assassinations\" assa", "39 \"Relinquish\" relinq",
    "40 \"Claim Horses\" clhorse", "41 \"Lone Horse Wander\" lonehorse", "42 \"Move\"",
    "43 \"Move\"", "44 \"Move\" gatemove", "45 \"Move\" moveu", "46 drownbs",
    "47 \"Enchantments\" enchs", "48 \"Random events\" luck", "49 \"Global events\" globev",
    "50 \"\" \"\" \"\" evtbat1 evtbat2 evtflee", "51 \"Magic item effects\" magitm",
    "52 \"Unit effects\" lufx aftbu", "53 frtkil", "54 \"\" \"\" \"\" ufxbat ufxflee",
    "55 \"Patrol\" ptrl", "56 \"Siege\" siege", "57 \"Construction\" constr", "58 \"\" mltf",
    "59 \"\" comstf", "60 \"Pillage\" plg", "61 \"Update throne bless effects\" thrbe",
    "62 \"Income\" income", "63 \"Indep Gem Income\"", "64 \"Starvation\" starvation",
    "65 \"Starvation\" starve", "66 \"Upkeep\" upkeep", "67 mercdesertion", "68 \"\" payup",
    "69 \"Spread Dominion\" spread dominion", "70 \"Dominion effects\" scales",
    "71 \"\" dominionfx", "72 \"\" hybrids", "73 \"Change terrains\" ct",
    "74 \"Magic site effects\" featfx", "75 \"\" deadeater", "76 \"Overpopulation\" overpopulation",
    "77 \"Aging\" \"\" \"\" age agebat ageflee", "78 \"Mummies\" mum", "79 \"Heal\" heal healabu",
    "80 \"Promotions\" prom", "81 \"Insanity\" insa", "82 \"Tartarian\" tartarian",
    "83 \"Recruit mercenaries\" recmerc", "84 \"Random heroes\" randhero", "85 \"Kill loners\" loners",
    "86 \"Reclaim provinces\" recl", "87 \"\" conscr", "88 \"Update throne bless effects\" thrones",
    "89 \"Spying\" spy", "90 \"Losers\" losers", "91 \"Update scorelist\" score",
    "92 \"\" \"\" endstat", "93 \"Heroes\" hero", "94 \"Reform Immortals\" refimort",
    "95 \"Update Supply Usage\" usu", "96 \"Reduce defence levels\" rdl", "97 \"Update knownby\" updkb",
    "98 \"Update known sites\" updks", "99 \"Final?\" fin", "100 \"Update Items\" upditm",
    "101 \"Expire\"", "102 \"Postauto search\"", "103 \"Aftermath\" aftr1 aftr2",
    "104 \"Horse Aftermath\" aftr3", "105 recycle", "106 \"Statistics\" stats", "107 \"Checking\" check",
};

struct tracestep {
    int row;
    std::string caption;  // "-" when none shown
    std::string name;     // "-" when skipped or none
    std::string tag;      // "-" when none
    int depth;
    int victory;
};
std::vector<tracestep> trace;

void record(int row, const char *caption, const char *name, const char *tag, int depth)
{
    trace.push_back({row, caption ? caption : "-", name ? name : "-", tag ? tag : "-", depth, gamevictory});
}

class Sequence : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildworld();
        resetsettings();
        settings.textonly = 1;
        trace.clear();
        phasetrace = record;
    }
    void TearDown() override
    {
        phasetrace = nullptr;
        resetsettings();
        debuglevel = 0;
    }
    // The rows as recorded, in the form of EXPECTED.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        for (int r = 1; r <= PHASEROWS; r++) {
            std::string caps, tags;
            for (const tracestep &s : trace) {
                if (s.row != r) continue;
                if (s.caption != "-") caps += " \"" + s.caption + "\"";
                if (s.tag != "-") tags += " " + s.tag;
            }
            out.push_back(std::to_string(r) + caps + tags);
        }
        return out;
    }
};

TEST_F(Sequence, TheRowsInTheirOrderWithCaptionsAndTags)
{
    runphases(1, PHASEROWS);
    const std::vector<std::string> got = rows();
    ASSERT_EQ(got.size(), (size_t)PHASEROWS);
    for (int r = 0; r < PHASEROWS; r++) EXPECT_EQ(got[r], EXPECTED[r]);
    // Rows come strictly in order, each step once.
    for (size_t i = 1; i < trace.size(); i++) EXPECT_LE(trace[i - 1].row, trace[i].row);
    // The after-battle update follows the phases that fight or kill.
    int abu = 0;
    for (const tracestep &s : trace) abu += s.name == "afterbattleupdate";
    EXPECT_EQ(abu, 7);
}

TEST_F(Sequence, ChecksRunAtTheDebugLevelButTheFirstAndLast)
{
    debuglevel = 2;
    runphases(1, PHASEROWS);
    for (const tracestep &s : trace) {
        if (s.tag == "-") continue;
        const int want = s.row == 1 ? 3 : s.row == PHASEROWS ? 100 : 2;
        EXPECT_EQ(s.depth, want) << s.row << " " << s.tag;
    }
    EXPECT_EQ(trace.front().tag, "init");  // before the turn's start-up
    EXPECT_EQ(trace[1].name, "host_init");
}

// The per-phase timer adds up only while it is on, every row once per run.
TEST_F(Sequence, ThePhaseTimerCountsOnlyWhenOn)
{
    std::fill(std::begin(phaseseconds), std::end(phaseseconds), 0.0);
    runphases(1, PHASEROWS);
    for (double s : phaseseconds) EXPECT_EQ(s, 0.0);
    phasetiming = 1;
    runphases(1, PHASEROWS);
    runphases(107, 107);
    phasetiming = 0;
    double all = 0;
    for (double s : phaseseconds) {
        EXPECT_GE(s, 0.0);
        all += s;
    }
    EXPECT_GT(all, 0.0);
    // The last check runs at depth 100 over the whole world.
    EXPECT_GT(phaseseconds[PHASEROWS - 1], 0.0);
    const double before = phaseseconds[0];
    runphases(1, 1);
    EXPECT_EQ(phaseseconds[0], before);
}

TEST_F(Sequence, FinalOnlyInTheFinalStep)
{
    for (int mode : {1, 2}) {
        trace.clear();
        settings.hostmode = mode;
        runphases(99, 99);
        ASSERT_EQ(trace.size(), 1u);
        EXPECT_EQ(trace[0].caption, "Final?");
        EXPECT_EQ(trace[0].tag, "fin");
        EXPECT_EQ(trace[0].name, mode == 2 ? "finalscores" : "-");
    }
}

TEST_F(Sequence, WithoutAWinnerNobodyWins)
{
    gamevictory = HUMAN;  // left from an earlier step
    runphases(1, PHASEROWS);
    for (const tracestep &s : trace) {
        if (s.row > 1) {
            EXPECT_EQ(s.victory, -1) << s.row;
        }
    }
    EXPECT_EQ(gamevictory, -1);
}

TEST_F(Sequence, DiplomaticMessagesGoAfterTheComputerPlayers)
{
    const int types[] = {0, 4, 19, 20, 21, 30};
    for (int i = 0; i < 6; i++) {
        msg[i].msgtype = (uint8_t)types[i];
        msg[i].player = HUMAN;
        snprintf(msg[i].text, sizeof msg[i].text, "message %d", types[i]);
    }
    highmsg = 5;
    runphases(8, 8);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(msg[i].msgtype == MSGFREE, types[i] >= 20) << types[i];
}

TEST_F(Sequence, SupplyUsageIsTheWorldsSupplyQuery)
{
    for (int i = 0; i < 30; i++) setunit(40 + i, 20 + i % 3, 10, 1 + i % 6, i % 2 ? HUMAN : OPEN);
    // The computer nation shares a team with the open one, in a game where
    // allies may share provinces; one unit is dead, one off the map.
    for (int i = 0; i < 12; i++) setunit(80 + i, 21, 10, 1 + i % 6, COMP);
    kingdom[COMP].nationnr = OPEN;
    gameinfo.gameflags |= 0x80;
    unit[81].hp = 0;
    unit[82].lnr = -3;
    for (int row : {64, 95}) {
        for (int l = 1; l <= highestland; l++) storedteamsupply(l) = storedalliedsupply(l) = -7;
        runphases(row, row);
        clearlandcache(-1);
        for (int l = 1; l <= highestland; l++) {
            EXPECT_EQ(storedteamsupply(l), landsupplyused(l, land[l].owner, 1)) << row << " " << l;
            EXPECT_EQ(storedalliedsupply(l), alliedsupplyused(l)) << row << " " << l;
        }
    }
}

// The host status goes out at most once a second and only when it changed.
TEST_F(Sequence, ProgressSendsTheStatusOncePerSecondWhenChanged)
{
    testclockstart(50000);
    resetprogress();
    startprogress("Generating new turn", 0, 1);
    const int before = hoststatuscount();
    showprogress("Research");
    EXPECT_STREQ(hoststatus(), "Research");
    showprogress("Recruit units");  // too soon
    EXPECT_STREQ(hoststatus(), "Research");
    testclockadvance(1001);
    showprogress("");  // the caption that waited goes now
    EXPECT_STREQ(hoststatus(), "Recruit units");
    testclockadvance(1001);
    showprogress("Recruit units");  // unchanged: nothing new
    EXPECT_EQ(hoststatuscount(), before + 2);
    showprogress("refresh");
    EXPECT_STREQ(progress.caption, "Recruit units");
    endprogress();
    testclockadvance(1001);
    showprogress("Income");
    EXPECT_EQ(hoststatuscount(), before + 2);
    EXPECT_STREQ(progress.sent, ".");
    testclockstop();
}

// The tip of the turn comes from the cosmetic generator: the game's own
// numbers are the same with or without one.
TEST_F(Sequence, TheTipLeavesTheGameGeneratorAlone)
{
    setgamernd(1234);
    const gamerndstate before = gamernd;
    settings.textonly = 0;
    resetprogress();
    startprogress("Generating new turn", 1, 1);
    EXPECT_TRUE(progress.tip[0]);
    EXPECT_EQ(std::memcmp(&gamernd, &before, sizeof before), 0);
    endprogress();
    settings.textonly = 1;
    resetprogress();
    startprogress("Generating new turn", 1, 1);
    EXPECT_FALSE(progress.tip[0]);
    EXPECT_EQ(std::memcmp(&gamernd, &before, sizeof before), 0);
    endprogress();
}

}  // namespace
