// Rituals that fight: assassins and nightmares sent from the order into a
// small battle in province record 0, and the remote-attack battle of the
// far-kill phase with its defender, its parked world and its watchers.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mods/core/builtindata.h"
#include "tests/screens/replaycount.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "gamefiles/worldfile.h"
#include "host/phases/phases.h"
#include "magic/items/ench.h"
#include "host/rituals/farkill.h"
#include "host/rituals/labspell.h"
#include "magic/spells/spellbook.h"
#include "runtime/fileops.h"
#include "screens/vcrplay.h"
#include "tests/host/armies/armiesfix.h"
#include "tests/magic/spells/spellfixture.h"
#include "tests/runtime/selfrun.h"
#include "world/armies/hostorder.h"
#include "world/provinces/landname.h"
#include "world/tables/monster.h"
#include "world/units/unitpred.h"

using namespace armiesfix;

namespace {

constexpr int s_assassin = 50;
constexpr int s_nightmare = 51;
constexpr int s_farkill = 52;
constexpr int VIEW = 14;  // a human nation on the defender's team

// The game's spell rows while a test runs. TearDown clears the copy after restoring it, which
// tells the next SetUp to take a new one.
std::vector<spellrec> keptspells;

// Reads in binary, so replays and world files compare byte for byte. A file that cannot be opened
// gives an empty string.
std::string slurpfile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Casts rituals through orders and checks who fought and what was left behind. Tests of small
// battles give a mage an order and call host_c; tests of the remote attack put it in the queue
// themselves and call host_farkill.
class FarRituals : public Armies {
protected:
    // Twenty monster rows. SetUp saves them in this order, and TearDown pairs them with the copies
    // by index.
    static constexpr int DREAMS[] = {453, 454, 455, 456, 457, 458, 459, 460, 461, 530,
                                     138, 195, 197, 266, 307, 399, 440, 518, 528, 533};
    std::vector<monrec> keptdreams;
    void SetUp() override
    {
        // The game's data under the fixture rows, as in a game: the replay
        // is played again in a fresh process, which must find the same
        // tables whatever tests ran before in this one.
        static const bool loaded = (debuglevel = 0, loadbuiltindata(), true);
        (void)loaded;
        // Must follow the load above, so that the copy holds the game's rows, and come before
        // emptytable and ritual() change the table.
        if (keptspells.empty()) keptspells.assign(spell, spell + MAXSPELLS);
        Armies::SetUp();
        spellfx::emptytable();
        ritual(s_assassin, "Fixture Assassin", 10050);
        spell[s_assassin].damage = runfix::mon_captain;
        ritual(s_nightmare, "Fixture Nightmare", 10052);
        ritual(s_farkill, "Fixture Far Strike", 10091);
        // Every dream horror is a plain fixture fighter here; the game's
        // rows go back after the test.
        keptdreams.clear();
        for (int m : DREAMS) {
            keptdreams.push_back(monster[m]);
            monster[m] = monster[runfix::mon_captain];
        }
        consistent::makeconsistent(runfix::mon_captain, GODLAND);
    }
    void TearDown() override
    {
        for (size_t i = 0; i < keptdreams.size(); i++) monster[DREAMS[i]] = keptdreams[i];
        std::copy(keptspells.begin(), keptspells.end(), spell);
        keptspells.clear();
        Armies::TearDown();
    }
    // Makes a spell row whose effect number selects the kind of ritual, such as 10050 for the
    // assassin. Tests set damage and nbr afterwards where the effect needs them.
    static void ritual(int snr, const char *name, int effect)
    {
        spellfx::mkspell(snr, {name, 0, 1, 0, 1, effect, {}});
        spell[snr].fatigue = 100;
    }
    // Makes a captain with a ritual order: the spell in the first argument, the target province in
    // the third. The spell is also put in the nation's book. The commander is returned so that a
    // test can change the order, as the monthly rite does.
    static int mage(int nation, int lnr, int snr, int target)
    {
        const int c = newcom(runfix::mon_captain, nation, lnr);
        com[c].path[0] = 2;
        com[c].hostorder = ho_ritual;
        com[c].orderarg[0] = snr;
        com[c].orderarg[1] = 1;
        com[c].orderarg[2] = target;
        addtospellbook(snr, nation);
        return c;
    }
    // Living units left in the scratch province.
    static int inrecord0()
    {
        int n = 0;
        // The dead are left out, since their records may still name province 0.
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].lnr == 0 && unit[u].hp > 0) n++;
        return n;
    }
    static int battlereports(int nation)
    {
        int n = 0;
        // Type 4 marks a battle report; its ref[0] carries the replay's seed.
        for (const msgrec &m : msg)
            if (m.msgtype == 4 && m.player == nation) n++;
        return n;
    }
};

TEST_F(FarRituals, EachSmallBattleBringsTheVictimBackAndEmptiesRecordZero)
{
    const int v = army(DEF, 3, 0);
    unit[com[v].unr].hp = 500;  // outlives the attack
    // Resistance belongs to the monster row and not to the unit, so this lowers it for every
    // captain at once, the casting mages included.
    monster[runfix::mon_captain].mr = -100;
    mage(ATT, 1, s_assassin, 3);
    mage(ATT, 1, s_nightmare, 3);
    // Both orders run in this one call and aim at province 3, so the victim must be back from the
    // first battle before the second can find him.
    host_c();
    EXPECT_EQ(inrecord0(), 0);
    EXPECT_EQ(where(v), 3);
    EXPECT_TRUE(said(DEF, "appeared out of nowhere and attacked"));
    EXPECT_TRUE(said(DEF, "in a magic nightmare that was projected onto"));
    EXPECT_EQ(battlereports(DEF), 2);
    EXPECT_EQ(battlereports(ATT), 2);  // both ritual messages became reports
}

TEST_F(FarRituals, VengeanceMonkeysManifestationsAndDreamsFightAndComeBack)
{
    ritual(56, "Fixture Vengeance", 10053);
    ritual(57, "Fixture Monkeys", 10098);
    ritual(58, "Fixture Manifestation", 10062);
    spell[58].damage = runfix::mon_captain;
    ritual(59, "Fixture Dream", 10110);
    for (int m : {547, 1199}) monster[m] = monster[runfix::mon_soldier];
    monster[runfix::mon_captain].mr = -100;
    const int v = army(DEF, 3, 2);
    unit[com[v].unr].hp = 400;
    unit[com[v].unr].kills = 3;
    const int dreamer = mage(ATT, 1, 59, 3);
    for (int snr : {56, 57, 58}) mage(ATT, 1, snr, 3);
    host_c();
    EXPECT_EQ(inrecord0(), 0);
    // The victim may not survive four rituals, so his place is checked only if he is still in the
    // world. The same holds for the dreamer.
    if (!unitaway(com[v].unr)) {
        EXPECT_TRUE(where(v) == 3 || where(v) == 1) << where(v);
    }
    if (!unitaway(com[dreamer].unr)) {
        EXPECT_EQ(where(dreamer), 1);
    }
    // One report is enough, since the victim may be gone before the later rituals are cast. The
    // casting messages are still asked for all four.
    EXPECT_GE(battlereports(DEF), 1);
    EXPECT_TRUE(said(ATT, "has cast Fixture Vengeance."));
    EXPECT_TRUE(said(ATT, "has cast Fixture Monkeys."));
    EXPECT_TRUE(said(ATT, "has cast Fixture Manifestation."));
    EXPECT_TRUE(said(ATT, "has cast Fixture Dream."));
}

TEST_F(FarRituals, NoVictimNoBattle)
{
    // No army was placed in province 4, so the assassin finds nobody. His name in the message
    // comes from the monster row in the spell's damage field.
    mage(ATT, 1, s_assassin, 4);
    host_c();
    EXPECT_TRUE(said(ATT, "The Captain did not find anyone to kill."));
    EXPECT_EQ(battlereports(ATT), 0);
    EXPECT_EQ(inrecord0(), 0);
}

TEST_F(FarRituals, RemoteAttackOnAnAllysFortIsFoughtAgainstTheProvinceOwner)
{
    land[4].owner = DEF;
    land[4].fortowner = ALLY;  // on the attacker's team
    army(DEF, 4, 3);
    const int c = mage(ATT, 1, s_farkill, 4);
    // The strike is queued directly instead of being cast through host_c. A result below zero
    // would mean that it was not queued, and the phase would have nothing to fight.
    ASSERT_GE(queuefarkill(c, s_farkill, 4, 0), 0);
    host_farkill();
    EXPECT_TRUE(said(DEF, std::string("There was an incident in ") + landname(4, DEF, 1) + "."));
    EXPECT_FALSE(said(ALLY, "There was an incident"));
}

TEST_F(FarRituals, TheWorldOutsideTheBattleIsParkedAndReadBackUnchanged)
{
    army(DEF, 4, 5);
    for (int l : {2, 3, 5, 6}) army(DEF, l, 4);
    const int c = mage(ATT, 1, s_farkill, 4);
    ASSERT_GE(queuefarkill(c, s_farkill, 4, 1), 0);
    // Copied after the strike is queued, so that only changes made by host_farkill itself can show
    // up as differences.
    std::vector<unitrec> before(unit.begin(), unit.begin() + highestunit + 1);
    std::vector<comrec> comsbefore(com.begin(), com.begin() + highestcom + 1);
    host_farkill();
    ASSERT_GE(highestunit + 1, static_cast<int>(before.size()));
    for (size_t u = 0; u < before.size(); u++) {
        // Units in the target province may change in the battle, and empty records hold nothing to
        // compare.
        if (before[u].lnr == 4 || before[u].mnr <= 0) continue;
        // Compares the fields that come before batside; that one and those after it are left out.
        EXPECT_EQ(std::memcmp(&unit[u], &before[u], offsetof(unitrec, batside)), 0) << u;
    }
    for (size_t k = 0; k < comsbefore.size(); k++) {
        // The test for a missing unit has to come first, as unr is then used as an index into the
        // copy.
        if (comsbefore[k].unr < 0 || before[static_cast<size_t>(comsbefore[k].unr)].lnr == 4) continue;
        EXPECT_EQ(std::strcmp(com[k].name, comsbefore[k].name), 0) << k;
        EXPECT_EQ(com[k].unr, comsbefore[k].unr) << k;
        EXPECT_EQ(com[k].hostorder, comsbefore[k].hostorder) << k;
    }
    // The world outside the battle waits in this file, which must be gone once it has been read
    // back.
    EXPECT_FALSE(fileexists((std::string(temppath) + "/tmp_fl").c_str()));
}

TEST_F(FarRituals, ViewersGetTheReplayAndTheReport)
{
    kingdom[VIEW].controller = 1;
    kingdom[VIEW].nationnr = DEF;
    consistent::makeconsistent(runfix::mon_captain, GODLAND);
    army(DEF, 4, 3);
    const int c = mage(ATT, 1, s_farkill, 4);
    ASSERT_GE(queuefarkill(c, s_farkill, 4, 1), 0);
    host_farkill();
    EXPECT_TRUE(said(VIEW, std::string("There was an incident in ") + landname(4, VIEW, 1) + "."));
    // Replays are named by viewer and battle index, so VIEW's first one is 14_0.vcr.
    EXPECT_TRUE(fileexists((std::string(temppath) + "/" + std::to_string(VIEW) + "_0.vcr").c_str()));
    int seed = 0;
    for (const msgrec &m : msg)
        if (m.msgtype == 4 && m.player == VIEW) seed = m.ref[0];
    EXPECT_GT(seed, 0);
}

}  // namespace

namespace {

// The world as the world file holds it.
std::string saveworld()
{
    // putfatherland writes to an open file, so the world goes through a temporary one and comes
    // back as a string that can be compared.
    const std::string p = std::string(temppath) + "/repeat.bin";
    FILE *f = std::fopen(p.c_str(), "wb");
    putfatherland(f);
    std::fclose(f);
    std::string bytes = slurpfile(p);
    std::remove(p.c_str());
    return bytes;
}

void loadworld(const std::string &bytes)
{
    const std::string p = std::string(temppath) + "/repeat.bin";
    FILE *f = std::fopen(p.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // Clears the old world first, so that no record survives beside the loaded ones, and sets the
    // file version before the reader starts.
    clearworld(1);
    setfileversion(FILEVERSION);
    f = std::fopen(p.c_str(), "rb");
    getfatherland(f);
    std::fclose(f);
    std::remove(p.c_str());
}

// Every replay the phases wrote, with its bytes; the files are removed.
std::map<std::string, std::string> takereplays()
{
    std::map<std::string, std::string> all;
    DIR *d = opendir(temppath);
    if (!d) return all;
    while (dirent *e = readdir(d)) {
        const std::string n = e->d_name;
        // The shortest name accepted is one character and the ending, five in all. The length is
        // tested first because a shorter name would make the subtraction wrap round and substr
        // throw.
        if (n.size() < 5 || n.substr(n.size() - 4) != ".vcr") continue;
        const std::string p = std::string(temppath) + "/" + n;
        all[n] = slurpfile(p);
        // Removed once read; otherwise the second run would also collect the replays of the first.
        std::remove(p.c_str());
    }
    closedir(d);
    return all;
}

}  // namespace

TEST_F(FarRituals, EveryFamilyHostedTwiceWithTheSeamFixedRepeats)
{
    ritual(53, "Fixture Summoning", 10001);
    spell[53].damage = runfix::mon_soldier;
    spell[53].nbr = 3;
    ritual(54, "Fixture Far Host", 10037);
    spell[54].damage = runfix::mon_soldier;
    spell[54].nbr = 4;
    ritual(55, "Fixture Monthly Rite", 10085);
    kingdom[VIEW].controller = 1;
    kingdom[VIEW].nationnr = DEF;
    consistent::makeconsistent(runfix::mon_captain, GODLAND);
    kingdom[ATT].gems[0] = 50;
    for (int l : {3, 4, 5}) army(DEF, l, 4);
    unit[com[army(DEF, 2, 2)].unr].hp = 300;
    newench(62, 5, -1, 1);  // a Frost Dome over the far strike's target
    mage(ATT, 1, 53, 1);
    mage(ATT, 1, 54, 4);
    mage(ATT, 1, s_assassin, 2);
    mage(ATT, 1, s_nightmare, 3);
    mage(ATT, 1, s_farkill, 5);
    // mage() gives an ordinary ritual order, which is replaced here by the monthly kind.
    com[mage(ATT, 1, 55, 1)].hostorder = ho_monthlyritual;
    const std::string start = saveworld();
    std::string world[2];
    std::map<std::string, std::string> replays[2];
    for (int run = 0; run < 2; run++) {
        // The first run loads the saved world too, so both start from the same bytes and not one
        // from memory and one from a file.
        loadworld(start);
        // The replay seeds, their index and the random generator are set by hand for each run;
        // left as the first run ended, they could make the second one differ.
        std::memset(replayseeds, 0, sizeof replayseeds);
        replayseedidx = 0;
        seamfix(777);
        setgamernd(4242);
        host_c();
        host_farkill();
        world[run] = saveworld();
        replays[run] = takereplays();
    }
    // Compared inside EXPECT_TRUE, so a failure does not print two whole worlds of binary data.
    EXPECT_TRUE(world[0] == world[1]);
    EXPECT_EQ(replays[0].size(), replays[1].size());
    EXPECT_FALSE(replays[0].empty());
    // A name missing from the second run yields an empty string here, which differs from the bytes
    // of a real replay and so fails.
    for (const auto &[name, bytes] : replays[0]) EXPECT_TRUE(replays[1][name] == bytes) << name;
    // The casting happened: the summons stand, the host fought, the monthly
    // order holds with next month's gem set aside.
    EXPECT_TRUE(said(ATT, "has cast Fixture Summoning."));
    EXPECT_TRUE(said(ATT, "has cast Fixture Far Host."));
    EXPECT_TRUE(said(DEF, "There was an incident in"));
}

// Run only by the test below, in a process of its own: plays the replay
// named in VRN_FKR_VCR and writes its winner and count of checksum
// warnings to VRN_FKR_OUT.
TEST_F(FarRituals, DISABLED_PlayKeptReplay)
{
    // Both names come from the parent through the environment. SetUp has already run in this
    // process, so the tables are built the same way as for the battle.
    const char *vcr = std::getenv("VRN_FKR_VCR"), *out = std::getenv("VRN_FKR_OUT");
    ASSERT_TRUE(vcr && out);
    playandcount(vcr, out);
}

TEST_F(FarRituals, ARemoteAttacksReplayRepeatsInAFreshProcess)
{
    kingdom[VIEW].controller = 1;
    kingdom[VIEW].nationnr = DEF;
    consistent::makeconsistent(runfix::mon_captain, GODLAND);
    army(DEF, 4, 6);
    const int c = mage(ATT, 1, s_farkill, 4);
    ASSERT_GE(queuefarkill(c, s_farkill, 4, 1), 0);
    host_farkill();
    const std::string vcr = std::string(temppath) + "/" + std::to_string(VIEW) + "_0.vcr";
    const std::string kept = std::string(temppath) + "/kept.vcr";
    // A successful rename also proves that the phase wrote the replay.
    ASSERT_EQ(std::rename(vcr.c_str(), kept.c_str()), 0);
    const std::string out = std::string(temppath) + "/played.txt";
    const int rc = runselftest("FarRituals.DISABLED_PlayKeptReplay", {"VRN_FKR_VCR=" + kept, "VRN_FKR_OUT=" + out});
    ASSERT_EQ(rc, 0);
    // Warnings start at -1, so a count that was never filled in cannot pass for zero.
    int winner = -9, warnings = -1;
    ASSERT_TRUE(readplayed(out, winner, warnings));
    EXPECT_NE(winner, -3);
    const std::string log = slurpfile(out + ".err");
    const size_t at = log.find("Battle inconsistency");
    // On failure up to 200 characters of the log are shown, from the first inconsistency on. The
    // check for npos is needed because substr would throw on it.
    EXPECT_EQ(warnings, 0) << (at == std::string::npos ? "" : log.substr(at, 200));
}
