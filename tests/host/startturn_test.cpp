// The phases that open the month: a game without humans ends, the wealth
// check takes back what appeared from nowhere, and the computer players
// decide in this process or in child processes, repeatably either way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/driver/host.h"
#include "host/nations/startturn.h"
#include "runtime/rng.h"
#include "tests/host/hosttwice.h"
#include "tests/host/scenario.h"
#include "world/messages/pmsg.h"
#include "world/nations/natvalues.h"
#include "world/provinces/evtfields.h"

using namespace scen;

namespace {

class StartOfTurn : public ::testing::Test {
protected:
    sandbox box;
    void SetUp() override
    {
        buildworld();
        clearpmsgs();
        writeworld();
    }
    // Hosts twice from the same files; both runs must write the same bytes.
    result hosttwice(std::vector<std::string> extra = {},
                     const std::map<std::string, std::string> &env = {})
    {
        return hosttwicesame(box, extra, env);
    }
    int worldturn()
    {
        int t = -1, key = -1;
        return header(GAME, -1, 1, &t, &key) ? t : -1;
    }
};

// The owners noted as the month begins are copies of their own: the
// province's event code and its sites' use counters keep their values
// (the first two counters are still shared with the month's supply count).
TEST_F(StartOfTurn, TheMonthsOwnerCopiesLeaveTheEventCodeAlone)
{
    provcode(2) = 4242;
    for (int slot = 0; slot < 12; slot++) land[2].lint[slot] = 17 + slot;  // the sites' use counters
    land[2].owner = OPEN;
    land[2].fortowner = HUMAN;
    host_init();
    EXPECT_EQ(provcode(2), 4242);
    for (int slot = 2; slot < 12; slot++) EXPECT_EQ(land[2].lint[slot], 17 + slot) << slot;
    EXPECT_EQ(monthowner(2), OPEN);
    EXPECT_EQ(monthfortowner(2), HUMAN);
}

TEST_F(StartOfTurn, OneHumanLeftGoesOn)
{
    kingdom[OPEN].controller = -1;
    writeworld();
    result r = hosttwice({"--hostack"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(worldturn(), TURN + 1);
    EXPECT_EQ(slurp(box.file("hostack")), "hosted");
}

TEST_F(StartOfTurn, WithoutHumansTheGameEndsThoughComputersRemain)
{
    kingdom[HUMAN].controller = -1;
    kingdom[OPEN].controller = -2;
    writeworld();
    result r = hosttwice({"--hostack"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.log.find("Game Over!"), std::string::npos) << r.log;
    EXPECT_EQ(slurp(box.file("hostfin")), "hosted (game over)");
    EXPECT_EQ(worldturn(), TURN);  // no new turn
}

// The month that leaves one nation standing is the month the admin hears
// the game is over, not the month after.
TEST_F(StartOfTurn, TheStepThatDecidesTheGameAcknowledgesItsEnd)
{
    kingdom[OPEN].controller = -1;
    // The computer nation has lost its fort and its dominion.
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].owner == COMP) unit[u].lnr = 0;
    land[5].owner = land[5].fortowner = HUMAN;
    land[5].domnation = HUMAN;
    writeworld();
    result r = hosttwice({"--hostack"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(worldturn(), TURN + 1);
    EXPECT_EQ(slurp(box.file("hostfin")), "hosted (game over)");
    EXPECT_FALSE(exists(box.file("hostack")));
}

TEST_F(StartOfTurn, SuperhostGoesOnWithTwoNationsInPlay)
{
    kingdom[HUMAN].controller = -1;
    kingdom[OPEN].controller = 2;
    writeworld();
    result r = hostgame(box, {"--superhost=1"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.log.find("superhost\n"), std::string::npos);
    EXPECT_EQ(worldturn(), TURN + 1);
    // With one nation left the count does not keep the game going.
    buildworld();
    kingdom[HUMAN].controller = -1;
    kingdom[OPEN].controller = -1;
    writeworld();
    r = hostgame(box, {"--superhost=1"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.log.find("Game Over!"), std::string::npos);
    EXPECT_EQ(worldturn(), TURN);
}

// An order file that adds 100 gold beyond the world's: the gold gift goes
// first, the treasury pays the rest, and every nation reads the host.
TEST_F(StartOfTurn, UnexplainedGoldIsTakenBackGiftsFirst)
{
    const int gold = kingdom[HUMAN].gold;
    kingdom[HUMAN].gold = gold + 100 - 60;
    const int s = newpmsg(HUMAN, OPEN);
    pmsg[HUMAN][s].giftkind = pm_gold;
    pmsg[HUMAN][s].giftval = 60;
    writeorders(HUMAN, PASSWORD);
    // The same month without the extra gold.
    clearpmsgs();
    buildworld();
    const auto start = gamefiles(box);
    ASSERT_EQ(hostgame(box).code, 0);
    ASSERT_TRUE(loadhosted());
    const int honest = kingdom[HUMAN].gold;
    const int opengold = kingdom[OPEN].gold;
    restorefiles(box, start);
    unlink(orderpath(HUMAN).c_str());
    buildworld();
    kingdom[HUMAN].gold = gold + 100 - 60;
    const int s2 = newpmsg(HUMAN, OPEN);
    pmsg[HUMAN][s2].giftkind = pm_gold;
    pmsg[HUMAN][s2].giftval = 60;
    writeorders(HUMAN, PASSWORD);
    clearpmsgs();
    result r = hosttwice();
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(loadhosted());
    EXPECT_EQ(kingdom[HUMAN].gold, honest);
    EXPECT_EQ(kingdom[OPEN].gold, opengold);  // the gift was taken back whole
    for (int n : {HUMAN, OPEN}) {
        const std::string m = messagesfor(n) + messagesfor(-2);
        EXPECT_NE(m.find("had an unexplainable increase of wealth (gold 100, gems 0, items 0)"),
                  std::string::npos)
            << m;
        EXPECT_NE(m.find("is sending 60 gold to"), std::string::npos);
    }
}

// The wealth check on its own: a nation short of gold pays 20 gold a gem
// from random paths.
TEST_F(StartOfTurn, ShortOfGoldPaysTwentyGoldAGem)
{
    snapshot[HUMAN].taken = 1;
    snapshot[HUMAN].kvalue = kdvsimple(HUMAN) - 100;
    kgv(HUMAN, snapshot[HUMAN].gems);
    static int16_t none[2000];
    cni(HUMAN, none);
    snapshot[HUMAN].items = none;
    kingdom[HUMAN].gold = 40;
    snapshot[HUMAN].kvalue -= 0;
    for (int p = 0; p < 8; p++) kingdom[HUMAN].gems[p] = 10;
    // The gems held go into the snapshot too: only gold appeared.
    kgv(HUMAN, snapshot[HUMAN].gems);
    snapshot[HUMAN].kvalue = kdvsimple(HUMAN) - 100;
    setgamernd(3);
    ASSERT_EQ(kiv(HUMAN), 1);
    EXPECT_EQ(kingdom[HUMAN].gold, 0);
    int gems = 0;
    for (int p = 0; p < 8; p++) gems += kingdom[HUMAN].gems[p];
    EXPECT_EQ(gems, 80 - 3);  // 60 gold still owed: three gems
    snapshot[HUMAN].taken = 0;
    snapshot[HUMAN].items = nullptr;
}

// The wealth check finds the units carrying items once for all nations:
// it takes away the same copies, and answers the same, as when it walks
// the whole unit table for each nation.
TEST_F(StartOfTurn, ExtraItemsCarriedAreTakenAsByTheWalkOfTheTable)
{
    constexpr int ITEMS[] = {3, 8};
    int u = highestunit + 1;
    // Both humans' units, a computer player's, and fallen ones, every
    // second carrying one of two items; the allowance is two of each.
    for (int i = 0; i < 60; i++, u++) {
        const int owner = i % 5 == 4 ? COMP : (i % 2 ? HUMAN : OPEN);
        setunit(u, 20, i % 7 == 6 ? 0 : 10, 2, owner);
        if (i % 3 != 1) unit[u].carrieditem = int16_t(ITEMS[i % 2]);
    }
    const std::vector<unitrec> start(unit.begin(), unit.begin() + highestunit + 1);
    static int16_t allowed[500][NATITEMS];
    auto checked = [&](int plain) {
        std::copy(start.begin(), start.end(), unit.begin());
        for (int n : {HUMAN, OPEN}) {
            std::memset(allowed[n], 0, sizeof allowed[n]);
            for (int it : ITEMS) allowed[n][it] = 2;
            snapshot[n].taken = 1;
            snapshot[n].items = allowed[n];
            snapshot[n].kvalue = kdvsimple(n);
            kgv(n, snapshot[n].gems);
        }
        carrierlistplain = plain;
        setgamernd(5);
        host_kiv();
        carrierlistplain = 0;
        for (int n : {HUMAN, OPEN}) snapshot[n].items = nullptr;
        return std::vector<unitrec>(unit.begin(), unit.begin() + highestunit + 1);
    };
    const std::vector<unitrec> plain = checked(1);
    const std::vector<unitrec> kept = checked(0);
    int taken = 0;
    ASSERT_EQ(plain.size(), kept.size());
    for (size_t i = 0; i < plain.size(); i++) {
        EXPECT_EQ(std::memcmp(&plain[i], &kept[i], sizeof(unitrec)), 0) << "unit " << i;
        taken += start[i].carrieditem != 0 && plain[i].carrieditem == 0;
    }
    EXPECT_GT(taken, 10) << "the copies beyond the allowance were taken";
    EXPECT_EQ(carriersheld, 0);
}

TEST_F(StartOfTurn, ComputerPlayersInProcessDeleteLeftovers)
{
    // The children's names for every nation slot go; a name no child
    // writes stays, whatever it looks like.
    const struct {
        const char *name;
        bool removed;
    } files[] = {
        {"ai_13.tmp", true},      {"ai_5.tmp", true},        {"ai_499.tmp.part", true},
        {"ai_13.tmp.part", true}, {"ai_4.tmp", false},       {"ai_500.tmp", false},
        {"ai_05.tmp", false},     {"ai_13.tmpx", false},     {"ai_13.tmp.partx", false},
        {"ai_-7.tmp", false},     {"ai_13.tmp.tmp", false},  {"ai_x.tmp", false},
    };
    for (const auto &f : files) std::ofstream(box.file(f.name)) << "left from a crash";
    result r = hosttwice();
    ASSERT_EQ(r.code, 0) << r.err;
    for (const auto &f : files) EXPECT_EQ(!exists(box.file(f.name)), f.removed) << f.name;
    EXPECT_NE(r.log.find("host_ai: multiai"), std::string::npos);
    EXPECT_EQ(r.log.find("spawned AI process"), std::string::npos);
}

class MultiAi : public StartOfTurn {
protected:
    void SetUp() override
    {
        buildworld();
        int i = 0;
        for (int n : {20, 21, 22}) {
            kingdom[n].controller = 2;
            kingdom[n].nationnr = int16_t(n);
            kingdom[n].capital = int16_t(2 * i + 2);
            spellstuff[n].check = SPELLCHECK;
            spellstuff[n].resqueue[0] = -1;
            // Each nation's god stands in a province of its own.
            const int u = 10 + i, c = 5 + i;
            setunit(u, 20, 10, 2 * i + 2, n);
            setcom(c, u, "Fixture Regent");
            unit[u].flags2 |= uint64_t{1} << 10;
            kingdom[n].god = int16_t(c);
            land[2 * i + 2].owner = land[2 * i + 2].fortowner = int16_t(n);
            i++;
        }
        writeworld();
    }
    static int most(const std::string &log)
    {
        int m = 0;
        for (size_t p = log.find("(forks "); p != std::string::npos; p = log.find("(forks ", p + 1))
            m = std::max(m, std::atoi(log.c_str() + p + 7));
        return m;
    }
};

TEST_F(MultiAi, TwoChildrenAtATimeAndEveryOrderSetMerged)
{
    result r = hosttwice({"--multiai", "2"});
    ASSERT_EQ(r.code, 0) << r.err << r.log;
    EXPECT_EQ(most(r.log), 2) << r.log;
    const size_t validation = r.log.find("host: validatecomorders");
    for (int n : {COMP, 20, 21, 22}) {
        const std::string spawned = "spawned AI process for player " + std::to_string(n);
        EXPECT_NE(r.log.find(spawned), std::string::npos) << n;
        const size_t merged = r.log.find("get 2h data for player " + std::to_string(n) + "(");
        EXPECT_NE(merged, std::string::npos) << n;
        EXPECT_LT(merged, validation) << n;
    }
    for (int n : {COMP, 20, 21, 22})
        EXPECT_FALSE(exists(box.file("ai_" + std::to_string(n) + ".tmp")));
}

// Each child starts from the world as the step left it before the first
// child was made, and the orders are merged in nation order: how many
// children run at a time, and whether the host makes one child per nation
// or lanes that make them, changes no byte of the month.
TEST_F(MultiAi, TheMonthIsTheSameWhateverTheNumberOfChildren)
{
    const auto start = gamefiles(box);
    const std::map<std::string, std::string> plain = {{"VRN6_MULTIAIPLAIN", "1"}};
    const result one = hostgame(box, {"--multiai", "1"}, 1, GAME, plain);
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_EQ(one.log.find("computer players on "), std::string::npos) << one.log;
    const auto want = gamefiles(box);
    const struct {
        const char *most;
        bool plain;
    } roads[] = {{"1", false}, {"2", false}, {"3", false}, {"8", false}, {"2", true}, {"8", true}};
    for (const auto &road : roads) {
        const std::string what = std::string(road.most) + (road.plain ? " children, one per nation" : " lanes");
        restorefiles(box, start);
        const result r = hostgame(box, {"--multiai", road.most}, 1, GAME,
                                  road.plain ? plain : std::map<std::string, std::string>{});
        ASSERT_EQ(r.code, 0) << what << r.err;
        EXPECT_EQ(r.log.find("computer players on ") != std::string::npos, !road.plain) << what << r.log;
        const auto got = gamefiles(box);
        EXPECT_EQ(got.size(), want.size()) << what;
        for (const auto &[name, bytes] : want)
            EXPECT_TRUE(got.count(name) && got.at(name) == bytes) << what << ": " << name;
    }
}

// A nation whose child dies runs in the host, and only that one: on the
// lanes the others still hand in their orders from the world the first
// lane was made from, whether the dead child was the lane's own (its
// last nation) or one it made.
TEST_F(MultiAi, ACrashedChildChangesNoOtherNationsOrders)
{
    const auto start = gamefiles(box);
    for (const char *crash : {"20", "21", "22"}) {
        restorefiles(box, start);
        const result plain = hostgame(box, {"--multiai", "2"}, 1, GAME,
                                      {{"VRN6_MULTIAIPLAIN", "1"}, {"VRN6_AICRASH", crash}});
        ASSERT_EQ(plain.code, 0) << crash << plain.err;
        const auto want = gamefiles(box);
        for (const char *most : {"1", "2"}) {
            restorefiles(box, start);
            const result r = hostgame(box, {"--multiai", most}, 1, GAME, {{"VRN6_AICRASH", crash}});
            ASSERT_EQ(r.code, 0) << crash << r.err;
            EXPECT_NE(r.log.find("computer player " + std::string(crash) + " handed in no orders"), std::string::npos)
                << crash << r.log;
            EXPECT_EQ(r.log.find("handed in no orders"), r.log.rfind("handed in no orders")) << crash << r.log;
            const auto got = gamefiles(box);
            for (const auto &[name, bytes] : want)
                EXPECT_TRUE(got.count(name) && got.at(name) == bytes) << crash << ", " << most << " lanes: " << name;
        }
    }
}

// A child that ends by the exit routine (a fatal error in a computer
// player's turn) leaves the host's lock, temporary folder, game files and
// other children to the host: the month is that of a child killed at the
// same point, on either road.
TEST_F(MultiAi, AChildsFatalEndTakesNothingOfTheHosts)
{
    const auto start = gamefiles(box);
    const result killed = hostgame(box, {"--multiai", "2"}, 1, GAME, {{"VRN6_AICRASH", "21"}});
    ASSERT_EQ(killed.code, 0) << killed.err;
    const auto want = gamefiles(box);
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "one child per nation" : "lanes");
        restorefiles(box, start);
        std::map<std::string, std::string> env = {{"VRN6_AIFATAL", "21"}};
        if (plain) env["VRN6_MULTIAIPLAIN"] = "1";
        const result r = hostgame(box, {"--multiai", "2"}, 1, GAME, env);
        ASSERT_EQ(r.code, 0) << r.err << r.log;
        EXPECT_NE(r.err.find("ai_turn: a test's fatal end"), std::string::npos) << r.err;
        EXPECT_NE(r.log.find("computer player 21 handed in no orders"), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("handed in no orders"), r.log.rfind("handed in no orders")) << r.log;
        const auto got = gamefiles(box);
        for (const auto &[name, bytes] : want)
            EXPECT_TRUE(got.count(name) && got.at(name) == bytes) << name;
    }
}

TEST_F(MultiAi, ACrashedChildsNationRunsInTheHost)
{
    result r = hosttwice({"--multiai", "2"}, {{"VRN6_AICRASH", "21"}});
    ASSERT_EQ(r.code, 0) << r.err << r.log;
    EXPECT_NE(r.log.find("computer player 21 handed in no orders"), std::string::npos) << r.log;
    EXPECT_EQ(worldturn(), TURN + 1);
}

}  // namespace
