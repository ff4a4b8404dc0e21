// What the host step leaves for outside tools and for the battle report:
// the status dump, the marker files, the battle counts of a replay and
// their reader, the killed-commander sentence and the end statistics.
#include <gtest/gtest.h>

#include <vector>

#include "host/driver/hoststate.h"
#include "battle/engine/battlecount.h"
#include "host/reports/damagetally.h"
#include "host/reports/endgame.h"
#include "host/reports/hostack.h"
#include "host/reports/statusdump.h"
#include "runtime/binio.h"
#include "runtime/fileops.h"
#include "tests/host/scenario.h"
#include "world/game/settings.h"

using namespace scen;

namespace {

class Reports : public ::testing::Test {
protected:
    sandbox box;
    void SetUp() override
    {
        buildworld();
        resetsettings();
        settings.textonly = 1;
        mkdirsf("%s/%s", savepath, GAME);
        resetstatusdump();
        clearbattlecounts();
    }
    void TearDown() override
    {
        hostinggame[0] = 0;
        resetsettings();
    }
    std::string dumppath() { return box.file("statusdump.txt"); }
};

std::vector<uint8_t> bytesof(FILE *f)
{
    std::vector<uint8_t> b;
    rewind(f);
    for (int c; (c = getc(f)) != EOF;) b.push_back((uint8_t)c);
    return b;
}

TEST_F(Reports, StatusDumpOncePerTurnUntilSomethingChanges)
{
    settings.statusdump = 1;
    createstatusdump(GAME, 4, nullptr);
    ASSERT_TRUE(exists(dumppath()));
    const std::string first = slurp(dumppath());
    EXPECT_EQ(first.rfind("Status for 'fixgame'\nturn 4, era 1, mods 0, turnlimit -1\n", 0), 0u) << first;
    EXPECT_NE(first.find("Nation\t5\t5\t1\t"), std::string::npos) << first;

    // Same turn, nothing changed: not written again.
    savefilestr(dumppath().c_str(), "mark");
    createstatusdump(GAME, 4, nullptr);
    EXPECT_EQ(slurp(dumppath()), "mark");
    // A deleted dump is written again.
    unlink(dumppath().c_str());
    createstatusdump(GAME, 4, nullptr);
    EXPECT_EQ(slurp(dumppath()), first);
    // A nation that changed is a change.
    savefilestr(dumppath().c_str(), "mark");
    kingdom[HUMAN].gold += 1;
    createstatusdump(GAME, 4, nullptr);
    EXPECT_EQ(slurp(dumppath()), first);
    // Without --statusdump nothing is written.
    unlink(dumppath().c_str());
    settings.statusdump = 0;
    createstatusdump(GAME, 5, nullptr);
    EXPECT_FALSE(exists(dumppath()));
}

TEST_F(Reports, StatusDumpListsNationsOutOfTheGameOnlyBeforeItStarts)
{
    settings.statusdump = 1;
    int spare = -1;
    for (int n = 5; n < MAXNATIONS && spare < 0; n++)
        if (kingdom[n].controller == 0 && nation[n].name[0] && nation[n].era == gameinfo.era &&
            nation[n].rowstate != NATROW_EMPTY && nation[n].rowstate != NATROW_END)
            spare = n;
    ASSERT_GE(spare, 0) << gameinfo.era;
    const std::string line = "Nation\t" + std::to_string(spare) + "\t";
    createstatusdump(GAME, 2, nullptr);
    EXPECT_EQ(slurp(dumppath()).find(line), std::string::npos);
    createstatusdump(GAME, -1, nullptr);
    EXPECT_NE(slurp(dumppath()).find(line), std::string::npos);
    // The server's turn states go into the fifth column.
    static int16_t states[MAXNATIONS];
    states[HUMAN] = 2;
    createstatusdump(GAME, 3, states);
    EXPECT_NE(slurp(dumppath()).find("Nation\t5\t5\t1\t0\t2\t"), std::string::npos) << slurp(dumppath());
}

TEST_F(Reports, MarkerFiles)
{
    snprintf(hostinggame, sizeof hostinggame, "%s", GAME);
    hostack(2);
    EXPECT_FALSE(exists(box.file("hostack")));  // only with --hostack
    settings.hostackfile = 1;
    const struct {
        int kind;
        const char *file, *text;
    } rows[] = {
        {1, "hostack", "hosted"},
        {2, "hostack", "hosted"},
        {3, "hostfin", "hosted (game over)"},
        {4, "nwcrash", "crashed when creating new world"},
    };
    for (const auto &r : rows) {
        unlink(box.file(r.file).c_str());
        hostack(r.kind);
        EXPECT_EQ(slurp(box.file(r.file)), r.text) << r.kind;
    }
}

TEST_F(Reports, EmptyBattleCountsAreTheMarkTheEndAndTheCheck)
{
    FILE *f = tmpfile();
    writebattlecounts(f);
    const std::vector<uint8_t> want = {66, 67, 68, 23, 25, 100, 0xff, 0x2c, 0x02, 0, 0};
    EXPECT_EQ(bytesof(f), want);
    fclose(f);
}

// Units in a fixture battle: two of type 20 on the first side, one of
// them waiting among the dead with kills, and a commander.
TEST_F(Reports, CountsReadBackAndWaitingPlacesKeepOnlyTheirKills)
{
    setunit(12, 20, 10, -6, HUMAN);  // waiting to reform
    for (int u : {0, 1, 12}) unit[u].batside = 0;
    unit[1].mnr = 20;
    unit[1].batkills = 2;
    unit[1].flags2 |= 1ull << 49;
    unit[0].batkills = 1;  // the commander
    unit[12].batkills = 5;
    battlecount(HUMAN, 1, 1, 0, 2);
    const bccounts &c20 = batcounts[1][20];
    EXPECT_EQ(c20.units, 1);
    EXPECT_EQ(c20.mountlessunits, 1);
    EXPECT_EQ(c20.unitkills, 7);
    EXPECT_EQ(batcounts[1][unit[0].mnr].coms, 1);
    EXPECT_EQ(batcounts[1][unit[0].mnr].comkills, 1);
    // The even slot counts no kills.
    battlecount(HUMAN, 1, 0, 0, 2);
    EXPECT_EQ(batcounts[0][20].unitkills, 0);
    EXPECT_EQ(batcounts[0][20].units, 1);
    // Another side value is not counted.
    battlecount(HUMAN, 1, 4, 3, -1);
    EXPECT_EQ(batcounts[4][20].units, 0);

    FILE *f = tmpfile();
    fputs("replay bytes before", f);
    writebattlecounts(f);
    rewind(f);
    ASSERT_EQ(getbattlecountfromvcr(f), 1);
    EXPECT_EQ(std::memcmp(readcounts, batcounts, sizeof readcounts), 0);
    fclose(f);
}

TEST_F(Reports, OldOrDamagedBlocks)
{
    batcounts[3][7].units = 4;
    struct row {
        const char *what;
        int version;
        int check;
        bool block;
        int want;
        int units;
    } rows[] = {
        {"whole", 100, 556, true, 1, 4},
        {"older version", 99, 556, true, 1, 0},
        {"no block", 100, 556, false, 0, 0},
        {"bad check value", 100, 557, true, 0, 0},
    };
    for (const row &r : rows) {
        FILE *f = tmpfile();
        if (r.block) {
            for (uint8_t b : {66, 67, 68, 23, 25}) wrbyte(b, f);
            wrbyte(r.version, f);
            for (int v : {3, 7, 4, 0, 0, 0, 0, 0}) wrcompact(v, f);
            wrcompact(-1, f);
            wrint(r.check, f);
        } else {
            fputs("no counts here", f);
        }
        rewind(f);
        EXPECT_EQ(getbattlecountfromvcr(f), r.want) << r.what;
        EXPECT_EQ(readcounts[3][7].units, r.units) << r.what;
        fclose(f);
    }
    // A turn file that is not there: empty tables, 0.
    readcounts[0][1].units = 9;
    EXPECT_EQ(getbattlecount(HUMAN, GAME, 1234), 0);
    EXPECT_EQ(readcounts[0][1].units, 0);
}

TEST_F(Reports, KilledCommandersKeepTheThreeMostValuable)
{
    dc_reset();
    const int values[] = {5, 9, 7, 1};
    for (int i = 0; i < 4; i++) {
        const int u = 10 + i;
        setunit(u, 20, 10, 1, OPEN);
        setcom(10 + i, u, "Fallen");
        dc_beforehit(u);
        dctally.notedvalue = values[i];
        unit[u].hp = 0;
        dc_afterhit(u);
    }
    EXPECT_EQ(dctally.comskilled, 4);
    EXPECT_EQ(dctally.killed, 4);
    EXPECT_EQ(dctally.tops, 3);
    EXPECT_EQ(dctally.topvalue[0], 9);
    EXPECT_EQ(dctally.topvalue[1], 7);
    EXPECT_EQ(dctally.topvalue[2], 5);
    EXPECT_EQ(dctally.topcom[0], 11);
    char text[300] = "The storm passes. ";
    dc_imptomsg(text, sizeof text);
    EXPECT_NE(std::string(text).find("Among the killed were "), std::string::npos) << text;
    // A wound alone.
    dc_reset();
    dc_beforehit(1);
    unit[1].hp -= 3;
    dc_afterhit(1);
    EXPECT_EQ(dctally.wounded, 1);
    EXPECT_EQ(dctally.killed, 0);
    char none[50] = "";
    dc_imptomsg(none, sizeof none);
    EXPECT_STREQ(none, "");
}

TEST_F(Reports, EndStatistics)
{
    // Each of the three holds one fort and has no dominion or research:
    // equal scores, listed in nation order.
    writeendstats(GAME);
    const std::string a = slurp(box.file("endstats.txt"));
    EXPECT_EQ(a.rfind("Result of fixgame at turn 3\nPlace 1: ", 0), 0u) << a;
    const size_t p5 = a.find(nation[HUMAN].name), p6 = a.find(nation[OPEN].name),
                 p7 = a.find(nation[COMP].name);
    ASSERT_NE(p5, std::string::npos);
    EXPECT_LT(p5, p6);
    EXPECT_LT(p6, p7);
    EXPECT_EQ(a.back(), '\n');
    // A nation without provinces scores 0 and is not listed, whatever its
    // research; the file is rewritten.
    land[3].fortowner = 0;
    spellstuff[OPEN].respoints[0] = 5000;
    EXPECT_EQ(endscore(OPEN, nullptr, nullptr, nullptr), 0);
    writeendstats(GAME);
    const std::string b = slurp(box.file("endstats.txt"));
    EXPECT_EQ(b.find(nation[OPEN].name), std::string::npos) << b;
    EXPECT_NE(b.find("Place 2: "), std::string::npos);
    EXPECT_EQ(b.find("Place 3: "), std::string::npos);
    // Nobody holds anything: the title and the empty line.
    for (int l = 1; l <= highestland; l++) land[l].fortowner = 0;
    writeendstats(GAME);
    EXPECT_EQ(slurp(box.file("endstats.txt")), "Result of fixgame at turn 3\n\n");
}

}  // namespace
