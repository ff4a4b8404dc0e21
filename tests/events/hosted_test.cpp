// A month of "Random events" and "Global events" over a small event table
// with every rarity class, a delay chain, a calendar event, a forced event
// and an arena, hosted twice from the same world and seed: the two runs must
// leave identical worlds, and their event log must match the golden copy.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>

#include "events/engine/keys.h"
#include "host/phases/phases.h"
#include "tests/events/evfix.h"
#include "world/armies/hostorder.h"
#include "world/game/settings.h"
#include "world/tables/event.h"

using namespace evfix;

namespace {

// The rows are linked by codes and delays. Row 1 sets code 1, which row 8 asks for; row 8 sets
// code 2 and delays row 9 by a turn; row 13 asks for code 2. Rows 9 and 16 have rarity -9 and are
// not picked by rarity, so they come only through the delay and the forced event.
void table()
{
    const struct {
        int e, rarity;
        const char *text;
    } rows[] = {
        {1, 0, "Scripted: the well at ##landname## overflows."},
        {2, 3, "Quiet month at ##landname##."},
        {3, 5, "Pilgrims pass through."},
        {4, -1, "A good harvest."},
        {5, -2, "A rare blessing."},
        {6, 1, "Wolves in the hills."},
        {7, 2, "A rare calamity."},
        {8, 0, "The first sign."},
        {9, -9, "The second sign."},
        {10, 10, "Scripted world: the great comet."},
        {11, 11, "A world famine."},
        {12, 12, "A world plague."},
        {13, 13, "Immediate: bells ring everywhere."},
        {14, 14, "World: a long winter."},
        {15, 15, "World: a golden age."},
        {16, -9, "Forced: a herald arrives."},
        {17, 13, "The arena opens."},
        {18, 13, "The arena fights."},
    };
    for (auto r : rows) {
        row(r.e, r.rarity, r.text);
        addevtreq(r.e, rk::indepok, 1);
    }
    addevtreq(1, rk::rare, 30);
    addevteff(1, ef::code, 1);
    addevteff(1, ef::gold, 40);
    addevtreq(2, rk::deflt, 1);
    addevteff(2, ef::unrest, -5);
    addevtreq(3, rk::rare, 20);
    addevteff(3, ef::incpop, 20);
    addevteff(4, ef::gold, 60);
    addevteff(5, ef::vis1d6, 51);
    addevteff(6, ef::unrest, 15);
    addevteff(7, ef::kill, 5);
    addevtreq(8, rk::code, 1);
    addevteff(8, ef::delay, 1);
    addevteff(8, ef::code, 2);
    addevteff(9, ef::exactgold, 11);
    // The hosted turns are 5, 6 and 7, and world events are planned seven turns ahead, so turn 13
    // is met in the second month. The event itself would fall after the run; what the log shows is
    // its planning.
    addevtreq(10, rk::turn, 13);
    addevtreq(10, rk::unique, 1);
    addevteff(10, ef::code, 5);
    addevteff(10, ef::linger, 2);
    addevteff(11, ef::worldunrest, 10);
    addevteff(12, ef::worldincdom, -1);
    addevtreq(13, rk::code, 2);
    addevteff(13, ef::code2, 3);
    addevteff(14, ef::worldincscale, 2);
    addevteff(15, ef::worlddecscale, 4);
    addevteff(16, ef::exactgold, 5);
    // The arena opens at turn 6 and its delay brings the next row, 18, at turn 7, the last month
    // hosted. Moving either number could push the fight out of the run.
    addevtreq(17, rk::turn, 6);
    addevtreq(17, rk::unique, 1);
    addevteff(17, ef::arena, 1);
    addevteff(17, ef::delay, 1);
    addevteff(18, ef::resolvearena1, 1);
    addevtreq(18, rk::ench, 38);
    addevteff(18, ef::code2, 6);
}

// Hosts three months and answers the event log; the world goes to path.
std::string host(const std::string &path)
{
    // Clears the world and sets the generator to its fixed seed, so two calls of host start alike.
    // It also zeroes arenafights, which therefore counts the latest run only.
    build();
    table();
    for (int l = 1; l <= 6; l++) land[l].unrest = int16_t(10 * l);
    // Each nation's god, as the world check asks.
    const int nats[3] = {A, B, C};
    for (int i = 0; i < 3; i++) {
        // The gods stand at indexes 10 to 12 in provinces 1, 3 and 5, the capitals that build gave
        // to the three nations.
        unitat(10 + i, MON, 1 + 2 * i, nats[i]);
        comat(10 + i, 10 + i, "Fixture God");
        unit[10 + i].flags2 |= uint64_t{1} << 10;
        kingdom[nats[i]].god = int16_t(10 + i);
    }
    unitat(0, MON, 1, A);
    comat(0, 0, "Gladiator");
    // Gives the arena a contestant when it opens.
    com[0].hostorder = ho_deathmatch;
    // Plants row 14 by hand on turn 6 in province 2, so a calendar event falls due in the second
    // month whatever the planner chooses.
    gecevt[6] = 14;
    geclnr[6] = 2;
    settings.lastforcedevt = 0;
    settings.forcedevtnr[0] = 16;
    settings.forcedevtprov[0] = 3;
    // The chance lies above every draw from 0 to 99, so the forced event does not depend on luck.
    // Its count of 2 is one less than the months hosted.
    settings.forcedevtchance[0] = 101;
    settings.forcedevtcount[0] = 2;
    // The event log is written to standard output only at this level and with the log file off,
    // and the capture has to begin before the first phase runs.
    debuglevel = 1;
    logtofile = 0;
    testing::internal::CaptureStdout();
    for (int month = 0; month < 3; month++) {
        // Luck comes before the global events, and turn moves on only after both, so both phases
        // of a month see the same turn.
        host_luck();
        host_globalevents();
        turn++;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    debuglevel = 0;
    FILE *f = std::fopen(path.c_str(), "wb");
    // Seven records cover provinces 0 to 6. The dump is raw memory: it is meant for comparing two
    // runs of the same program, not for reading back.
    std::fwrite(land.data(), sizeof land[0], 7, f);
    std::fwrite(kingdom.data(), sizeof kingdom[0], MAXNATIONS, f);
    std::fwrite(unit.data(), sizeof unit[0], 64, f);
    std::fwrite(com.data(), sizeof com[0], 64, f);
    std::fwrite(gecevt, sizeof gecevt, 1, f);
    std::fwrite(geclnr, sizeof geclnr, 1, f);
    std::fwrite(delayevt, sizeof delayevt, 1, f);
    std::fwrite(delayturn, sizeof delayturn, 1, f);
    std::fwrite(worldtab1, sizeof worldtab1, 1, f);
    std::fwrite(scoretab, sizeof scoretab, 1, f);
    for (int m = 0; m <= highmsg && m < MAXMSG; m++) std::fwrite(&msg[m], sizeof msg[m], 1, f);
    std::fclose(f);
    std::istringstream in(out);
    std::string line, log;
    // Other output may change without harm, so only the event log lines are kept for the golden
    // copy.
    while (std::getline(in, line))
        if (line.find("eventlog") != std::string::npos) log += line + "\n";
    return log;
}

// Reads in binary so that no byte is changed on the way. A file that cannot be opened comes back
// as an empty string.
std::string slurp(const std::string &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(HostedEvents, TwoHostingsAgreeAndTheLogMatchesTheGoldenCopy)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/vrnevtXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string a = std::string(dir) + "/a", b = std::string(dir) + "/b";
    const std::string loga = host(a);
    const std::string logb = host(b);
    EXPECT_EQ(loga, logb);
    // Compared as a plain truth value, because EXPECT_EQ would print the whole binary dump on a
    // mismatch.
    EXPECT_TRUE(slurp(a) == slurp(b));
    const std::string golden = std::string(VRN_FIXTURES) + "/events_hosted.log";
    // With the variable set, the golden copy is rewritten from the first run before it is
    // compared. The temporary stream closes at the end of the statement, so the read below sees
    // the complete file.
    if (std::getenv("VRN_REGOLD")) {
        std::ofstream(golden, std::ios::binary) << loga;
    }
    EXPECT_EQ(loga, slurp(golden));
    EXPECT_NE(loga.find("rare 0"), std::string::npos);
    EXPECT_NE(loga.find("scripted global event (10), code -> 5"), std::string::npos);
    EXPECT_NE(loga.find("delayed global event, code -> 6"), std::string::npos);
    // Counts the second hosting alone, since build reset the number between the two.
    EXPECT_EQ(arenafights, 1);
    std::remove(a.c_str());
    std::remove(b.c_str());
    // rmdir removes only an empty directory, so both dumps have to go first.
    rmdir(dir);
}

// The month's event phases walk each rarity's listed rows; with the plain
// walk of the whole table the same months end in the same world and log.
TEST(HostedEvents, ListedRowsHostTheMonthsThePlainWalkHosts)
{
    char dir[] = "/tmp/vrnevtXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string a = std::string(dir) + "/a", b = std::string(dir) + "/b";
    // -1 selects the plain walk and 0 the listed rows. Running the plain walk first also leaves
    // the mode at 0 for the tests that follow.
    eventlistmode = -1;
    const std::string plain = host(a);
    eventlistmode = 0;
    const std::string listed = host(b);
    EXPECT_EQ(listed, plain);
    EXPECT_TRUE(slurp(a) == slurp(b)) << "the worlds differ";
    // Two empty logs would be equal as well, so one event known to happen is looked for.
    EXPECT_NE(plain.find("scripted global event (10), code -> 5"), std::string::npos);
    std::remove(a.c_str());
    std::remove(b.c_str());
    rmdir(dir);
}

}  // namespace
