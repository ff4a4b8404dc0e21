// The host step driven from the command line on fixture games: the new
// turn's files, the refusals of order files, the hostile fields emptied at
// merge, the game name checked before any path, repeatable runs with the
// seam fixed.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "runtime/fileops.h"
#include "tests/host/scenario.h"
#include "world/armies/hostorder.h"

using namespace scen;

namespace {

class HostDriver : public ::testing::Test {
protected:
    sandbox box;
    void SetUp() override
    {
        buildworld();
        writeworld();
    }
    std::string trn(int n) { return box.file(std::string(nation[n].filestem) + ".trn"); }
};

TEST_F(HostDriver, HostsATurnAndWritesTurnFiles)
{
    // An old turn file of the computer nation goes when no --comptrn.
    FILE *old = fopen(trn(COMP).c_str(), "wb");
    fputs("old", old);
    fclose(old);
    result r = hostgame(box);
    ASSERT_EQ(r.code, 0) << r.err << r.log;
    int t = -1, key = -1;
    ASSERT_TRUE(header(GAME, -1, 1, &t, &key));
    EXPECT_EQ(t, TURN + 1);
    EXPECT_GE(key, 1);
    EXPECT_LE(key, 10000000);
    for (int n : {HUMAN, OPEN}) {
        ASSERT_TRUE(exists(trn(n))) << nation[n].filestem;
        EXPECT_EQ(checkcrc(trn(n).c_str()), 1);
        int tt = -1, kk = -1;
        ASSERT_TRUE(header(GAME, n, 1, &tt, &kk));
        EXPECT_EQ(tt, TURN + 1);
        EXPECT_EQ(kk, key);
    }
    EXPECT_FALSE(exists(trn(COMP)));
}

// Step 12's refusals, one nation each time: the message the nation finds
// in its next turn, and whether its orders (a changed research queue) were
// merged.
TEST_F(HostDriver, OrderFileRefusals)
{
    enum kind { none, othergame, oldturn, noheader, ninebytes, otherkey, wrongpass, badcrc, good };
    const struct row {
        const char *what;
        kind k;
        int nat;
        const char *said;  // in the nation's messages, null: no message
        bool merged;
    } rows[] = {
        {"no file", none, HUMAN, "Stale Turn\n\nYou had no 2h file. You have not given any new orders this last turn.", false},
        {"another game", othergame, HUMAN, "Your 2h file was from another saved game.", false},
        {"one turn behind", oldturn, HUMAN, "Your 2h file was too old.", false},
        // Damaged, not missing: its checksum is looked at before its header
        // is taken for no file at all.
        {"unreadable header", noheader, HUMAN, "Corrupted 2h file\n\nYour 2h file containing all your orders was corrupted.", false},
        {"nine bytes", ninebytes, HUMAN, "Your 2h file was too short and could not be used.", false},
        {"earlier hosting", otherkey, HUMAN, "Your 2h file was from an alternate universe. You have not given any new orders this last turn. (777, 778)", false},
        {"wrong password", wrongpass, HUMAN, "Stale Turn\n\nYour 2h file had an incorrect password. You have not given any new orders this last turn.", false},
        {"bad checksum", badcrc, HUMAN, "Corrupted 2h file\n\nYour 2h file containing all your orders was corrupted.", false},
        {"good", good, HUMAN, nullptr, true},
        {"open nation, any password", good, OPEN, nullptr, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        buildworld();
        writeworld();
        unlink(orderpath(r.nat).c_str());
        spellstuff[r.nat].resqueue[0] = 3;
        const char *pass = r.nat == OPEN ? "anything" : PASSWORD;
        switch (r.k) {
        case none: break;
        case othergame: writeorders(r.nat, pass, WORLDKEY, TURN, GAMENR + 1); break;
        case oldturn: writeorders(r.nat, pass, WORLDKEY, TURN - 1); break;
        case noheader: savefilestr(orderpath(r.nat).c_str(), "this is no order file at all, only words"); break;
        case ninebytes: savefilestr(orderpath(r.nat).c_str(), "123456789"); break;
        case otherkey: writeorders(r.nat, pass, WORLDKEY + 1); break;
        case wrongpass: writeorders(r.nat, "opensesame"); break;
        case badcrc: {
            writeorders(r.nat, pass);
            FILE *f = fopen(orderpath(r.nat).c_str(), "r+b");
            fseek(f, -1, SEEK_END);
            const int c = getc(f);
            fseek(f, -1, SEEK_END);
            putc(c ^ 0x55, f);
            fclose(f);
            break;
        }
        case good: writeorders(r.nat, pass); break;
        }
        // The other human always sends good orders and is merged.
        const int other = r.nat == HUMAN ? OPEN : HUMAN;
        spellstuff[other].resqueue[0] = 4;
        writeorders(other, other == HUMAN ? PASSWORD : "");
        result res = hostgame(box, {"--statfile"});
        ASSERT_EQ(res.code, 0) << res.err;
        EXPECT_EQ(res.log.find("opensesame"), std::string::npos);
        EXPECT_EQ(res.out.find("opensesame"), std::string::npos);
        EXPECT_EQ(res.err.find("opensesame"), std::string::npos);
        const std::string stats = slurp(box.file("stats.txt"));
        ASSERT_TRUE(loadhosted());
        const std::string said = messagesfor(r.nat);
        if (r.said)
            EXPECT_NE(said.find(r.said), std::string::npos) << said;
        else
            EXPECT_EQ(said.find("Stale Turn"), std::string::npos) << said;
        EXPECT_EQ(said.find("opensesame"), std::string::npos);
        EXPECT_EQ(spellstuff[r.nat].resqueue[0], r.merged ? 3 : 2);
        EXPECT_EQ(spellstuff[other].resqueue[0], 4);
        const std::string played = std::string(nation[r.nat].name) + " played this turn";
        EXPECT_EQ(stats.find(played) != std::string::npos, r.merged) << stats << "|" << played;
        EXPECT_EQ(messagesfor(COMP).find("Stale Turn"), std::string::npos);
    }
}

// A computer nation read with --comptrn and without an order file gets no
// message; its turn file is written.
TEST_F(HostDriver, ComputerNationsWithComptrn)
{
    result r = hostgame(box, {"--comptrn"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(exists(trn(COMP)));
    ASSERT_TRUE(loadhosted());
    EXPECT_EQ(messagesfor(COMP).find("Stale Turn"), std::string::npos);
}

// Fields no honest order screen gives are emptied at merge, each with a
// log line, and the step completes.
TEST_F(HostDriver, HostileFieldsAreEmptiedAtMerge)
{
    for (int i = 0; i < 6; i++) {
        setunit(20 + i, 20, 10, 1, HUMAN);
        setcom(20 + i, 20 + i, "Hostile Clerk");
    }
    writeworld();
    com[20].hostorder = ho_pearls;
    com[20].orderarg[0] = 101;
    com[21].hostorder = ho_empower;
    com[21].orderarg[0] = 9;
    com[22].hostorder = ho_ritual;
    com[22].orderarg[0] = 8000;
    com[23].hostorder = ho_entersite;
    com[23].orderarg[0] = 12;
    com[24].hostorder = ho_callgod;
    com[24].orderarg[0] = 500;
    com[25].squadval[0] = 8000;
    land[1].comq[0] = -1;
    land[1].comqval[0] = 0;
    land[1].ncomq = 1;
    pmsg[HUMAN][0].to = OPEN;
    pmsg[HUMAN][0].giftkind = 1;
    pmsg[HUMAN][0].giftval = -100;
    snprintf(pmsg[HUMAN][0].text, sizeof pmsg[HUMAN][0].text, "A gift");
    pmsg[HUMAN][1].to = OPEN;
    pmsg[HUMAN][1].giftkind = 2;
    pmsg[HUMAN][1].giftval = 2000;
    writeorders(HUMAN, PASSWORD);

    result r = hostgame(box, {"--statfile"});
    ASSERT_EQ(r.code, 0) << r.err;
    int lines = 0;
    for (size_t p = 0; (p = r.log.find("*** order check:", p)) != std::string::npos; p++) lines++;
    EXPECT_EQ(lines, 9) << r.log;
    ASSERT_TRUE(loadhosted());
    for (int c = 20; c <= 24; c++) EXPECT_EQ(com[c].hostorder, ho_defend) << c;
    EXPECT_EQ(com[25].squadval[0], -1);
    EXPECT_EQ(land[1].ncomq, 0);
    EXPECT_EQ(pmsg[HUMAN][0].to, -1);
    EXPECT_EQ(pmsg[HUMAN][1].to, -1);
    EXPECT_NE(slurp(box.file("stats.txt")).find(std::string(nation[HUMAN].name) + " played this turn"),
              std::string::npos);
}

// The game name becomes folder and file names: one that could leave the
// save folder is refused before any path is made from it.
TEST_F(HostDriver, GameNamesThatAreNoNamesAreRefused)
{
    for (const char *bad : {"../fixgame", "a/b", "..", "fix/../game"}) {
        result r = run(box, {"-T", "--host", bad});
        EXPECT_EQ(r.code, 1) << bad;
        EXPECT_NE(r.err.find("game name"), std::string::npos) << bad << r.err;
        EXPECT_EQ(r.err.find("no fatherland file found"), std::string::npos) << bad;
    }
    // A good name without a world file ends as the missing world.
    result r = run(box, {"-T", "--host", "nosuchgame"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no fatherland file found"), std::string::npos) << r.err;
}

// With the seam fixed, hosting the same files twice writes the same bytes;
// left free, the turn keys differ.
TEST_F(HostDriver, FixedSeamRepeatsFreeSeamDoesNot)
{
    writeorders(HUMAN, PASSWORD);
    const auto start = gamefiles(box);
    ASSERT_EQ(hostgame(box).code, 0);
    const auto first = gamefiles(box);
    restorefiles(box, start);
    ASSERT_EQ(hostgame(box).code, 0);
    const auto second = gamefiles(box);
    EXPECT_EQ(first.size(), second.size());
    for (const auto &[name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name;
    EXPECT_TRUE(first.count("ftherlnd"));
    EXPECT_TRUE(first.count(std::string(nation[HUMAN].filestem) + ".trn"));

    int keys[2];
    for (int k = 0; k < 2; k++) {
        restorefiles(box, start);
        ASSERT_EQ(hostgame(box, {}, 0).code, 0);
        int t;
        ASSERT_TRUE(header(GAME, -1, 1, &t, &keys[k]));
    }
    EXPECT_NE(keys[0], keys[1]);
}

// A step stopped while it writes its files (killed when a file grows past
// the limit, or refused the write) leaves the previous turn whole; hosting
// again with the seam fixed gives the files of an uninterrupted step.
TEST_F(HostDriver, AStoppedStepLeavesThePreviousTurn)
{
    writeorders(HUMAN, PASSWORD);
    const auto start = gamefiles(box);
    ASSERT_EQ(hostgame(box).code, 0);
    const auto clean = gamefiles(box);
    const long worldsize = (long)clean.at("ftherlnd").size();
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "write refused" : "killed");
        restorefiles(box, start);
        result r = hostgame(box, {}, 1, GAME, {}, limits{worldsize / 2, ignore});
        EXPECT_NE(r.code, 0);
        const auto after = gamefiles(box);
        for (const auto &[name, bytes] : start) EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name;
        for (const auto &[name, bytes] : after)
            if (!start.count(name) && name.find(".tmp") == std::string::npos) ADD_FAILURE() << "new file " << name;
        if (ignore) {
            EXPECT_NE(r.err.find("the previous turn is kept"), std::string::npos) << r.err;
            for (const auto &[name, bytes] : after) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
        ASSERT_EQ(hostgame(box).code, 0);
        const auto again = gamefiles(box);
        for (const auto &[name, bytes] : clean)
            EXPECT_TRUE(again.count(name) && again.at(name) == bytes) << name;
    }
}

TEST_F(HostDriver, EndTurnWritesTheEndStatisticsAndHostsNothing)
{
    const std::string world = slurp(box.file("ftherlnd"));
    result r = hostgame(box, {"--endturn", std::to_string(TURN)});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(slurp(box.file("endstats.txt")).rfind("Result of fixgame at turn 3\n", 0), 0u);
    EXPECT_EQ(slurp(box.file("ftherlnd")), world);
    EXPECT_FALSE(exists(trn(HUMAN)));
}

TEST_F(HostDriver, SuperhostCountsItsSteps)
{
    // The computer nation's dominion made strong enough to last the three
    // months whatever its own turns draw.
    land[5].domstr = 10;
    land[5].temple = 1;
    writeworld();
    result r = run(box, {"-T", "--superhost=1", GAME});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Turn nbr 3\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Turn nbr 4"), std::string::npos) << r.out;
    int t, k;
    ASSERT_TRUE(header(GAME, -1, 1, &t, &k));
    EXPECT_EQ(t, 4);
    // Plain --superhost goes on until something ends the game: here the
    // end turn two steps on.
    r = run(box, {"-T", "--superhost", "--endturn", "6", GAME});
    EXPECT_EQ(r.code, 0) << r.err;
    // Each step's line comes first, the refused order files' lines under it.
    std::string steps;
    std::istringstream lines(r.out);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("Turn nbr ", 0) == 0) steps += l + "\n";
    EXPECT_EQ(steps, "Turn nbr 4\nTurn nbr 5\nTurn nbr 6\n") << r.out;
    EXPECT_NE(r.out.find("Turn nbr 4\n" + std::string(nation[HUMAN].name) + "'s 2h file was not found\n"),
              std::string::npos) << r.out;
    ASSERT_TRUE(header(GAME, -1, 1, &t, &k));
    EXPECT_EQ(t, 6);
    EXPECT_TRUE(exists(box.file("endstats.txt")));
    // Passing turn 5 the superhost lists the computer nations in play.
    const std::string stats = slurp(box.root + "/cwd/superstats.txt");
    EXPECT_EQ(stats.rfind("Participating nations in game 'fixgame'\n", 0), 0u) << stats;
    EXPECT_NE(stats.find(std::string(nation[COMP].name)), std::string::npos) << stats;
    // Its type is the personality its first turn chose (1..3), not the
    // province its armies were last pulled to.
    const size_t ty = stats.find("  type ");
    ASSERT_NE(ty, std::string::npos) << stats;
    const int type = std::atoi(stats.c_str() + ty + 7);
    EXPECT_GE(type, 1) << stats;
    EXPECT_LE(type, 3) << stats;
    EXPECT_EQ(stats.find(std::string(nation[HUMAN].name)), std::string::npos) << stats;
    EXPECT_NE(stats.find("----------------------------------------\n"), std::string::npos);
}

TEST_F(HostDriver, StatFileHasItsThreeKindsOfLine)
{
    writeorders(HUMAN, PASSWORD);
    ASSERT_EQ(hostgame(box, {"--statfile"}).code, 0);
    const std::string want = "Statistics for game 'fixgame' turn 3\n\n" + std::string(nation[HUMAN].name) +
                             " played this turn\n" + nation[OPEN].name + " didn't play this turn\n" +
                             nation[COMP].name + " is computer controlled\n";
    EXPECT_EQ(slurp(box.file("stats.txt")), want);
}

// The statistics of a step tell who played the month just hosted, so they
// name the turn hosted from; the status dump tells where the game stands
// now, the turn the players are to play next, as the network server writes
// it between steps. Hosted twice, each names its own turn again.
TEST_F(HostDriver, StatFileNamesTheTurnPlayedStatusDumpTheTurnToPlay)
{
    for (int step = 0; step < 2; step++) {
        SCOPED_TRACE(step);
        int t = -1, key = WORLDKEY;
        if (step == 1) {
            ASSERT_TRUE(header(GAME, -1, 1, &t, &key));
        }
        writeorders(HUMAN, PASSWORD, key, TURN + step);
        const result r = hostgame(box, {"--statfile", "--statusdump"});
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string played = "Statistics for game 'fixgame' turn " + std::to_string(TURN + step) + "\n";
        EXPECT_EQ(slurp(box.file("stats.txt")).rfind(played, 0), 0u) << slurp(box.file("stats.txt"));
        const std::string dump = slurp(box.file("statusdump.txt"));
        const std::string now = "Status for 'fixgame'\nturn " + std::to_string(TURN + step + 1) + ", era 1,";
        EXPECT_EQ(dump.rfind(now, 0), 0u) << dump;
        EXPECT_NE(dump.find(std::string("\t") + nation[HUMAN].filestem + "\t"), std::string::npos) << dump;
    }
}

// --backup archives the turn hosted from; without the archive program the
// step logs it and goes on.
TEST_F(HostDriver, BackupWithoutAShell)
{
    writeorders(HUMAN, PASSWORD);
    result r = hostgame(box, {"--backup"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(exists(box.file("turnbup3.txz"))) << r.log;
    int t, k;
    ASSERT_TRUE(header(GAME, -1, 1, &t, &k));
    EXPECT_EQ(t, 4);

    const std::string empty = box.root + "/nobin";
    mkdir(empty.c_str(), 0700);
    r = hostgame(box, {"--backup"}, 1, GAME, {{"PATH", empty}});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.log.find("system command 'tar cJf turnbup4.txz' failed"), std::string::npos) << r.log;
    EXPECT_FALSE(exists(box.file("turnbup4.txz")));
    EXPECT_FALSE(exists(box.file("turnbup4.txz.tmp")));
    ASSERT_TRUE(header(GAME, -1, 1, &t, &k));
    EXPECT_EQ(t, 5);
}

// The archive takes its name only when whole: a link planted at the name is
// replaced, never written through, and an archive program that fails part
// way leaves neither a cut archive nor its temporary file.
TEST_F(HostDriver, BackupReplacesALinkAndDropsAFailedArchive)
{
    const std::string victim = box.root + "/victim";
    ASSERT_GE(trysavefilestr(victim.c_str(), "the admin's own file"), 0);
    ASSERT_EQ(symlink(victim.c_str(), box.file("turnbup3.txz").c_str()), 0);
    writeorders(HUMAN, PASSWORD);
    result r = hostgame(box, {"--backup"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(slurp(victim), "the admin's own file");
    struct stat st;
    ASSERT_EQ(lstat(box.file("turnbup3.txz").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(slurp(box.file("turnbup3.txz")).substr(0, 6), std::string("\xfd" "7zXZ\0", 6)) << "an xz archive";
    EXPECT_FALSE(exists(box.file("turnbup3.txz.tmp")));

    // An archive program that writes half an archive and fails.
    const std::string bin = box.root + "/badbin";
    mkdir(bin.c_str(), 0700);
    const std::string tar = bin + "/tar";
    ASSERT_GE(trysavefilestr(tar.c_str(), "#!/bin/sh\nprintf half\nexit 2\n"), 0);
    ASSERT_EQ(chmod(tar.c_str(), 0700), 0);
    r = hostgame(box, {"--backup"}, 1, GAME, {{"PATH", bin + ":/usr/bin:/bin"}});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(exists(box.file("turnbup4.txz")));
    EXPECT_FALSE(exists(box.file("turnbup4.txz.tmp")));
    int t, k;
    ASSERT_TRUE(header(GAME, -1, 1, &t, &k));
    EXPECT_EQ(t, 5);
}

// --hostack leaves "hostack" after a step.
TEST_F(HostDriver, HostackAfterTheStep)
{
    ASSERT_EQ(hostgame(box, {"--hostack"}).code, 0);
    EXPECT_EQ(slurp(box.file("hostack")), "hosted");
}

}  // namespace
