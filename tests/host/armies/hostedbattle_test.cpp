// A field battle and conquest in the fixture game hosted by the built
// program: a human nation's army attacks the other human nation's province.
// Hosted twice with the seam fixed, the game writes the same files; the
// messages both players read in their turn files are the golden file
// tests/fixtures/host/armies/hosted_conquest.txt; and every battle replay
// a turn file carries, played in a fresh process of this test program
// (playvcrfile), fights the battle to the same checksums and gives both
// players the same winner. Rewrite the golden file after a deliberate rule
// change with
//     VRN_REGOLD=1 build/tests/test_host --gtest_filter='HostedBattle*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "units/commander.h"
#include "units/create.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "tests/screens/replaycount.h"
#include "screens/vcrplay.h"
#include "tests/host/hosttwice.h"
#include "tests/host/scenario.h"
#include "tests/runtime/selfrun.h"
#include "world/armies/hostorder.h"
#include "runtime/rng.h"

using namespace scen;

namespace {

constexpr int mon_captain = 291, mon_infantry = 28, mon_militia = 30;
constexpr const char *SESAMEHASH =
    "$argon2id$v=19$m=65536,t=2,p=1$LbVVwpWA5QZ01ooiGZf7Zg$Ts5fUC5T6j8S9lETkkLg1m76dFFan6pbzDPq3toFbCs";

std::string goldenpath() { return std::string(VRN_SOURCE_DIR) + "/tests/fixtures/host/armies/hosted_conquest.txt"; }

// Opens the nation's turn file read as the player's game reads it,
// positioned after its body; null when there is none.
FILE *openturn(int nat)
{
    clearworld(1);
    int t = -1, key = 0;
    FILE *f = rfh(GAME, 0, -1, 1, nat, &t, nullptr, 1, nullptr, &key);
    if (!f) return nullptr;
    turn = t;
    getturndata(nat, f);
    return f;
}

// The messages of the nation's turn file, and how many replays it carries.
// Read in a fresh process: the program's game reads a turn file at start.
std::string turnmessages(int nat, int *replays)
{
    *replays = 0;
    FILE *f = openturn(nat);
    if (!f) return "no turn file\n";
    std::string all;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++)
        if (msg[m].msgtype != MSGFREE && msg[m].player == nat)
            all += "message " + std::to_string(msg[m].msgtype) + ":\n" + msg[m].text + "\n";
    while (findvcr(*replays, f)) {
        (*replays)++;
        std::fseek(f, 0, SEEK_SET);
        std::fclose(f);
        f = openturn(nat);
        if (!f) break;
    }
    if (f) std::fclose(f);
    return all;
}

// Run only by the test below, in a process of its own, as a player's game
// reads its turn: writes the messages of nation VRN_HB_NATION's turn file
// in the save folder VRN_HB_SAVE to VRN_HB_OUT, and the number of replays
// it carries to VRN_HB_OUT.count.
TEST(HostedBattleReplay, DISABLED_ReadTurnFile)
{
    const char *save = std::getenv("VRN_HB_SAVE"), *nat = std::getenv("VRN_HB_NATION"),
               *out = std::getenv("VRN_HB_OUT");
    ASSERT_TRUE(save && nat && out);
    loaddata();
    snprintf(savepath, sizeof savepath, "%s", save);
    int replays = 0;
    const std::string said = turnmessages(std::atoi(nat), &replays);
    FILE *o = std::fopen(out, "wb");
    ASSERT_TRUE(o);
    std::fwrite(said.data(), 1, said.size(), o);
    std::fclose(o);
    o = std::fopen((std::string(out) + ".count").c_str(), "wb");
    ASSERT_TRUE(o);
    std::fprintf(o, "%d", replays);
    std::fclose(o);
}

// Run only by the test below, in a process of its own: plays replay
// VRN_HB_REPLAY of nation VRN_HB_NATION's turn file in the save folder
// VRN_HB_SAVE and writes its winner and count of checksum warnings to
// VRN_HB_OUT.
TEST(HostedBattleReplay, DISABLED_PlayTurnFileReplay)
{
    const char *save = std::getenv("VRN_HB_SAVE"), *nat = std::getenv("VRN_HB_NATION"),
               *k = std::getenv("VRN_HB_REPLAY"), *out = std::getenv("VRN_HB_OUT");
    ASSERT_TRUE(save && nat && k && out);
    loaddata();
    snprintf(savepath, sizeof savepath, "%s", save);
    FILE *f = openturn(std::atoi(nat));
    ASSERT_TRUE(f);
    ASSERT_EQ(findvcr(std::atoi(k), f), 1);
    const std::string err = std::string(out) + ".err";
    std::fflush(stderr);
    const int realerr = dup(2);
    const int errfd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(errfd, 2);
    debuglevel = 1;
    const int winner = playvcrfile(f);
    std::fclose(f);
    std::fflush(stderr);
    dup2(realerr, 2);
    debuglevel = 0;
    int warnings = 0;
    for (size_t at = slurp(err).find("Battle inconsistency"); at != std::string::npos;
         at = slurp(err).find("Battle inconsistency", at + 1))
        warnings++;
    FILE *o = std::fopen(out, "wb");
    ASSERT_TRUE(o);
    std::fprintf(o, "%d %d", winner, warnings);
    std::fclose(o);
}

TEST(HostedBattle, AConquestHostedTwiceRepeatsAndItsReplaysFightAgainInAFreshProcess)
{
    sandbox box;
    buildworld();
    snprintf(passwd[HUMAN], sizeof passwd[HUMAN], "%s", SESAMEHASH);
    // The ring of provinces runs both ways.
    for (int l = 1; l <= 6; l++) landmap[l].nbr[1] = static_cast<int16_t>(l == 1 ? 6 : l - 1);
    land[2].owner = land[2].fortowner = OPEN;
    land[2].domnation = OPEN;
    land[2].domstr = 1;
    // The commanders' names are drawn from the game generator: fixed here,
    // they are the same whatever ran before in this process.
    setgamernd(GAMENR);
    const int a = newcom(mon_captain, HUMAN, 1);
    ASSERT_GE(a, 0);
    const int sq = newsquadnr(HUMAN);
    com[a].squad[0] = sq;
    newunits(mon_infantry, HUMAN, 25, 1, sq);
    com[a].hostorder = ho_attack;
    com[a].orderarg[0] = 2;
    const int d = newcom(mon_captain, OPEN, 2);
    ASSERT_GE(d, 0);
    const int dsq = newsquadnr(OPEN);
    com[d].squad[0] = dsq;
    newunits(mon_militia, OPEN, 4, 2, dsq);
    writeworld();
    writeorders(HUMAN, PASSWORD);
    writeorders(OPEN, "");
    for (int n : {HUMAN, OPEN}) ASSERT_TRUE(exists(orderpath(n))) << "no order file of " << n;

    const result r = hosttwicesame(box);
    ASSERT_EQ(r.code, 0) << r.err << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);

    ASSERT_TRUE(loadhosted());
    EXPECT_EQ(land[2].owner, HUMAN) << "the attack did not take the province";

    std::string got;
    int winners[2] = {-9, -9};
    for (int i = 0; i < 2; i++) {
        const int nat = i == 0 ? HUMAN : OPEN;
        const std::string read = box.root + "/read_" + std::to_string(nat);
        ASSERT_EQ(runselftest("HostedBattleReplay.DISABLED_ReadTurnFile",
                              {"VRN_HB_SAVE=" + box.save(), "VRN_HB_NATION=" + std::to_string(nat), "VRN_HB_OUT=" + read}),
                  0);
        const int replays = std::atoi(slurp(read + ".count").c_str());
        got += "== " + std::to_string(nat) + "\n" + slurp(read);
        EXPECT_GE(replays, 1) << "no replay in the turn file of " << nat;
        for (int k = 0; k < replays; k++) {
            SCOPED_TRACE(k);
            const std::string out = box.root + "/played_" + std::to_string(nat) + "_" + std::to_string(k);
            ASSERT_EQ(runselftest("HostedBattleReplay.DISABLED_PlayTurnFileReplay",
                                  {"VRN_HB_SAVE=" + box.save(), "VRN_HB_NATION=" + std::to_string(nat),
                                   "VRN_HB_REPLAY=" + std::to_string(k), "VRN_HB_OUT=" + out}),
                      0);
            int winner = -9, warnings = -1;
            ASSERT_TRUE(readplayed(out, winner, warnings));
            EXPECT_NE(winner, -3) << "the replay could not be read";
            EXPECT_EQ(warnings, 0) << slurp(out + ".err").substr(0, 400);
            if (k == 0) winners[i] = winner;
            got += "replay " + std::to_string(k) + ": winner " + std::to_string(winner) + "\n";
        }
    }
    // Both players watch the same battle end, the one the province shows.
    EXPECT_EQ(winners[0], winners[1]);
    EXPECT_EQ(winners[0], HUMAN);

    if (std::getenv("VRN_REGOLD")) {
        FILE *f = std::fopen(goldenpath().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(got.data(), 1, got.size(), f);
        std::fclose(f);
        return;
    }
    const std::string want = slurp(goldenpath());
    ASSERT_FALSE(want.empty()) << "missing golden file " << goldenpath();
    EXPECT_EQ(got, want) << "The players' messages differ from the golden file " << goldenpath()
                         << ". If a deliberate change of the rules moved them, write it anew with\n"
                         << "    VRN_REGOLD=1 build/tests/test_host --gtest_filter='HostedBattle*'\n"
                         << "and commit the file with the change.";
}

}  // namespace
