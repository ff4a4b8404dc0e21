// The arena battle test on the game's own data: the armies a seed draws,
// passes built from a fixed seed being the same battle every time, and
// every resolved battle replaying from its replay file to the same
// checksums with the strict check on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/battle/engine/childend.h"
#include "tests/screens/replaycount.h"
#include "battle/engine/batrun.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "host/hostbattle.h"
#include "screens/vcrplay.h"
#include "mods/core/builtindata.h"
#include "newgame/pretender/design.h"
#include "world/nations/kingdom.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"
#include "runtime/log.h"
#include "runtime/rowfill.h"
#include "runtime/seam.h"
#include "startup/arena.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "tests/runtime/scratchdir.h"
#include "tests/runtime/selfrun.h"
#include "world/battle/battlefield.h"
#include "world/messages/msgstore.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"

namespace {

class Arena : public ::testing::Test {
protected:
    scratchdir tmp;
    int savedlevel = 0;
    void SetUp() override
    {
        static const bool loaded = (loadbuiltindata(), true);
        (void)loaded;
        savedlevel = debuglevel;
        debuglevel = 0;
        nocrashbox = 1;
        settings.nothread = 1;
        std::snprintf(temppath, sizeof temppath, "%s", tmp.path.c_str());
    }
    void TearDown() override
    {
        debuglevel = savedlevel;
        settings.vcrseed = 0;
        settings.nothread = 0;
        batstrict = 0;
        testbatspeed = 0;
        seamunfix();
    }
};

int stored(const arenaresult &r)
{
    int n = 0;
    for (uint32_t c : r.crc) n += c != 0;
    return n;
}

// The same set-up: seed and armies.
bool samearmies(const arenaresult &a, const arenaresult &b)
{
    return a.seed == b.seed && std::memcmp(a.comtype, b.comtype, sizeof a.comtype) == 0 &&
           std::memcmp(a.troops, b.troops, sizeof a.troops) == 0 &&
           std::memcmp(a.trooptype, b.trooptype, sizeof a.trooptype) == 0;
}

// The same fight too: every stored checksum and the winner.
bool samebattle(const arenaresult &a, const arenaresult &b)
{
    return samearmies(a, b) && std::memcmp(a.crc, b.crc, sizeof a.crc) == 0 && a.replayed[0] == b.replayed[0];
}

// Runs passes with every warning of the battle run on standard error, kept
// in a file; ends the process with 0 and "arena ok" when every replay
// matched its battle, else with 2 and the reason. A mismatch past the
// set-up already ends it with 1 ("battle incon") through the strict check.
[[noreturn]] void passes(const std::string &errfile, int count, bool samebattles)
{
    const int realerr = dup(2);
    const int nul = open("/dev/null", O_WRONLY);
    const int err = open(errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(nul, 1);
    dup2(err, 2);
    debuglevel = 1;
    std::string why;
    arenaresult first{};
    for (int i = 0; i < count && why.empty(); i++) {
        arenaresult r{};
        arenapass(&r);
        if (stored(r) < 2) why = "a battle stored fewer than two checksums";
        if (r.replayed[0] != r.replayed[1]) why = "the two replays had different winners";
        if (r.replayed[0] != r.winner) why = "the replay's winner is not the battle's";
        if (i == 0) first = r;
        else if (samebattles && !samearmies(first, r)) why = "a pass with the same seed built other armies";
        else if (!samebattles && r.seed == first.seed) why = "random passes repeated a seed";
    }
    endbattlechild(why, errfile, realerr, "arena failed", "arena ok");
}

// The armies one seed draws: eight slots a side, slot 0 always, then the
// commander type, the troop count and the troop type of each slot.
TEST_F(Arena, SeedDrawsTheSameArmies)
{
    settings.vcrseed = 4711;
    const int want[2][ARENASLOTS][3] = {
        {{1891, 9, 1965}, {-1, 0, -1}, {-1, 0, -1}, {-1, 0, -1}, {-1, 0, -1}, {-1, 0, -1}, {-1, 0, -1},
         {-1, 0, -1}},
        {{1097, 15, 811}, {-1, 0, -1}, {231, 18, 465}, {2768, 19, 1284}, {523, 16, 1257}, {-1, 0, -1},
         {-1, 0, -1}, {-1, 0, -1}},
    };
    arenaresult a{}, b{};
    EXPECT_EQ(arenapass(&a), 4711);
    for (int side = 0; side < 2; side++)
        for (int k = 0; k < ARENASLOTS; k++) {
            SCOPED_TRACE(testing::Message() << "side " << side << " slot " << k);
            EXPECT_EQ(a.comtype[side][k], want[side][k][0]);
            EXPECT_EQ(a.troops[side][k], want[side][k][1]);
            EXPECT_EQ(a.trooptype[side][k], want[side][k][2]);
        }
    EXPECT_GE(stored(a), 2);
    EXPECT_GE(a.resolved, 1) << "the resolved battle handed out a replay seed";
    // The same seed again, in the same process: the same armies. The fight
    // itself takes its seed from the host's replay seeds, so it differs...
    arenapass(&b);
    EXPECT_TRUE(samearmies(a, b));
    // ...unless those are fixed too: then it is the same battle blow for blow.
    // (The host remembers the seeds it handed out and never repeats one.)
    arenaresult c{}, d{};
    for (arenaresult *r : {&c, &d}) {
        for (int32_t &k : replayseeds) k = 0;
        seamfix(99);
        arenapass(r);
    }
    EXPECT_TRUE(samebattle(c, d));
    EXPECT_TRUE(samearmies(a, c));
    // The replay file is gone after the pass.
    EXPECT_FALSE(std::fopen((tmp / "5_0.vcr").c_str(), "rb"));
}

TEST_F(Arena, FixedSeedPassesReplayStrictly)
{
    settings.vcrseed = 90210;
    EXPECT_EXIT(passes(tmp / "err.txt", 3, true), testing::ExitedWithCode(0), "arena ok");
}

TEST_F(Arena, RandomSeedPassesReplayStrictly)
{
    settings.vcrseed = 0;
    seamfix(2024);
    EXPECT_EXIT(passes(tmp / "err.txt", 6, false), testing::ExitedWithCode(0), "arena ok");
}

TEST_F(Arena, UnreadableReplayStopsTheTest)
{
    // A file that is no replay squats on the replay's name: the battle's
    // replay goes to the next free name and the one the arena opens holds
    // no battle.
    settings.vcrseed = 77;
    tmp.put("5_0.vcr", "not a battle");
    EXPECT_EXIT(
        {
            std::freopen("/dev/null", "w", stdout);
            arenapass(nullptr);
        },
        testing::ExitedWithCode(1), "failed to open vcr");
}


// The replay of a resolved arena battle, kept, with what the battle did.
struct keptbattle {
    std::string path;
    int winner;
    std::vector<uint32_t> crc;
};

keptbattle resolvekept(const scratchdir &tmp, int seed)
{
    settings.vcrseed = seed;
    arenaresult r;
    arenabuild(&r);
    host_battle(0, 0, 0, 0);
    keptbattle k{tmp / "kept.vcr", batwinner, {battlefield.crctab, battlefield.crctab + BATCHECKSUMS}};
    std::rename((tmp / "5_0.vcr").c_str(), k.path.c_str());
    return k;
}

// Plays the kept replay in a new run of this test program; its exit code.
// The child writes its winner and its count of checksum warnings to out,
// and its standard error to out.err.
int freshreplay(const std::string &vcr, const std::string &out)
{
    return runselftest("Arena.DISABLED_PlayKeptReplay", {"VRN_ARENA_VCR=" + vcr, "VRN_ARENA_OUT=" + out});
}

// Run only by freshreplay, in a process of its own.
TEST_F(Arena, DISABLED_PlayKeptReplay)
{
    const char *vcr = std::getenv("VRN_ARENA_VCR"), *out = std::getenv("VRN_ARENA_OUT");
    ASSERT_TRUE(vcr && out);
    arenasettings();
    playandcount(vcr, out);
}

TEST_F(Arena, StoredBattleReplaysInAFreshProcess)
{
    int decided = 0;
    for (int seed : {4711, 31337, 8}) {
        SCOPED_TRACE(seed);
        const keptbattle k = resolvekept(tmp, seed);
        decided += k.winner >= 0;
        const std::string out = tmp / "out.txt";
        ASSERT_EQ(freshreplay(k.path, out), 0);
        int winner = -9, warnings = -1;
        ASSERT_TRUE(readplayed(out, winner, warnings));
        EXPECT_EQ(winner, k.winner);
        // Every checksum the battle stored was met again (a mismatch past
        // the set-up would have ended the child).
        EXPECT_EQ(warnings, 0);
        EXPECT_NE(k.crc[1], 0u) << "the battle lasted past its first stored round";
    }
    EXPECT_GT(decided, 0) << "some battle had a winner to compare";
}

// A replay whose stored checksums do not fit the battle is caught: the
// strict arena check ends the fresh process.
TEST_F(Arena, TamperedChecksumEndsTheFreshReplay)
{
    const keptbattle k = resolvekept(tmp, 4711);
    int last = 0;
    while (last + 1 < BATCHECKSUMS && k.crc[last + 1] != 0) last++;
    ASSERT_GE(last, 1);
    std::string bytes = scratchdir::get(k.path);
    const uint32_t v = k.crc[last];
    const std::string pat(reinterpret_cast<const char *>(&v), 4);
    const size_t at = bytes.rfind(pat);
    ASSERT_NE(at, std::string::npos) << "the stored checksum is in the file";
    bytes[at] = static_cast<char>(bytes[at] ^ 1);
    tmp.put("kept.vcr", bytes);
    EXPECT_EQ(freshreplay(k.path, tmp / "out.txt"), 1);
    const std::string err = scratchdir::get(tmp / "out.txt.err");
    EXPECT_NE(err.find("Battle inconsistency (round " + std::to_string(last) + ")"), std::string::npos) << err;
    EXPECT_NE(err.find("battle incon (round " + std::to_string(last) + ")"), std::string::npos) << err;
}

}  // namespace
namespace {

// A digest of every table a world reset brings back, byte for byte.
uint64_t tabledigest()
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void *p, size_t n) {
        const auto *b = static_cast<const unsigned char *>(p);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, b + i, 8);
            h = (h ^ w) * 1099511628211ull;
        }
        for (; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(unit.data(), sizeof unit);
    mix(com.data(), sizeof com);
    mix(land.data(), sizeof land);
    mix(landmap.data(), sizeof landmap);
    mix(msg.data(), sizeof msg);
    mix(pmsg, sizeof pmsg);
    mix(kingdom.data(), sizeof kingdom);
    mix(spellbook, sizeof spellbook);
    mix(&battlefield, sizeof battlefield);
    mix(ench.data(), sizeof ench);
    return h;
}

}  // namespace

// Run only by keptresetdigests, in a process of its own: arena passes with
// the tables reset the plain way or the kept way, a digest of the tables
// after every set-up, battle and replay written to the file out.
TEST_F(Arena, DISABLED_ResetDigests)
{
    const char *out = std::getenv("VRN_RESET_OUT"), *plain = std::getenv("VRN_RESET_PLAIN");
    ASSERT_TRUE(out && plain);
    rowfillplain = std::atoi(plain);
    std::freopen("/dev/null", "w", stdout);
    FILE *o = std::fopen(out, "w");
    ASSERT_TRUE(o);
    arenasettings();
    for (int k = 0; k < 12; k++) {
        // Commanders all over the table, as a large game leaves them: parts
        // of them the reset brings back, parts it leaves alone.
        for (int c = 20 + k; c < MAXCOMS; c += 1009 + 13 * k) {
            std::snprintf(com[c].name, sizeof com[c].name, "Leader %d", c);
            com[c].unr = c;
            com[c].itemflag[k % ITEMSLOTS] = int16_t(c);
            com[c].squadx[0] = int8_t(k);
            com[c].keep[1] = c + k;
            com[c].castcount = uint8_t(k);
        }
        for (int32_t &r : replayseeds) r = 0;
        seamfix(99);
        settings.vcrseed = 4711 + 97 * k;
        arenaresult r;
        arenabuild(&r);
        std::fprintf(o, "set-up %d %016llx\n", r.seed, (unsigned long long)tabledigest());
        host_battle(0, 0, 0, 0);
        std::fprintf(o, "battle %d %016llx\n", batwinner, (unsigned long long)tabledigest());
        for (int play = 0; play < 2; play++) {
            FILE *f = std::fopen((tmp / "5_0.vcr").c_str(), "rb");
            ASSERT_TRUE(f);
            trnvcrstart = -1;
            ASSERT_EQ(findvcr(0, f), 1);
            const int w = playvcrfile(f);
            std::fclose(f);
            std::fprintf(o, "replay %d %016llx\n", w, (unsigned long long)tabledigest());
        }
        std::remove((tmp / "5_0.vcr").c_str());
    }
    std::fclose(o);
}

namespace {

std::string resetdigests(const scratchdir &tmp, int plain)
{
    const std::string out = tmp / ("digests" + std::to_string(plain) + ".txt");
    EXPECT_EQ(runselftest("Arena.DISABLED_ResetDigests",
                          {"VRN_RESET_OUT=" + out, "VRN_RESET_PLAIN=" + std::to_string(plain)}),
              0);
    return scratchdir::get(out);
}

}  // namespace

// The resets keep the big tables' layouts from pass to pass and bring back
// only what was written: over many passes, every table reads after every
// set-up, battle and replay as the plain reset, laying out and writing
// every row, leaves it.
TEST_F(Arena, KeptResetsLeaveTheTablesAsThePlainResets)
{
    const std::string plain = resetdigests(tmp, 1), kept = resetdigests(tmp, 0);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), '\n'), 12 * 4);
    EXPECT_EQ(kept, plain);
}

// The attackers' god is a random pretender designed as for a computer
// nation: a legal design within the budget, the same for the same seed.
TEST_F(Arena, TheAttackersGetALegalDesignedGod)
{
    settings.vcrseed = 4711;
    int chassis[2] = {-1, -1};
    for (int k = 0; k < 2; k++) {
        arenaresult r{};
        arenabuild(&r);
        const int c = kingdom[5].god;
        ASSERT_GE(c, 0);
        const int u = com[c].unr;
        ASSERT_GE(u, 0);
        EXPECT_NE(unit[u].flags2 & ufbit(uf2_god), 0u);
        EXPECT_EQ(fg(5, -1, 0), 0) << "the design is legal";
        EXPECT_LE(gdp(5, 0), DESIGNPOINTS);
        chassis[k] = unit[u].mnr;
    }
    EXPECT_EQ(chassis[0], chassis[1]);
}

// The battle tick's kept order of the units on the game's own data: random
// armies of every kind (missiles, mounts, casters, summons, the dead rising)
// fight the battle the walk over the squares fights, checksum for checksum,
// also with the resting field objects left out of each pass and each
// looked at in its turn.
TEST_F(Arena, KeptTickOrderFightsTheBattlesTheWalkFights)
{
    for (int seed : {4711, 31337, 8, 90210, 77, 2024, 123, 999, 5, 64}) {
        SCOPED_TRACE(seed);
        for (int32_t &k : replayseeds) k = 0;
        seamfix(99);
        tickorderplain = 1;
        const keptbattle walk = resolvekept(tmp, seed);
        for (int32_t &k : replayseeds) k = 0;
        seamfix(99);
        tickorderplain = 2;
        tickordermisses = 0;
        const keptbattle checked = resolvekept(tmp, seed);
        EXPECT_EQ(tickordermisses, 0) << "a pass found another order than the walk";
        for (int32_t &k : replayseeds) k = 0;
        seamfix(99);
        tickorderplain = 0;
        const keptbattle kept = resolvekept(tmp, seed);
        for (int32_t &k : replayseeds) k = 0;
        seamfix(99);
        tickorderplain = 3;
        const keptbattle rest = resolvekept(tmp, seed);
        tickorderplain = 0;
        EXPECT_EQ(tickordermisses, 0) << "a unit left out as resting could act in its turn";
        EXPECT_NE(walk.crc[1], 0u);
        EXPECT_EQ(checked.winner, walk.winner);
        EXPECT_EQ(checked.crc, walk.crc);
        EXPECT_EQ(kept.winner, walk.winner);
        EXPECT_EQ(kept.crc, walk.crc);
        EXPECT_EQ(rest.winner, walk.winner);
        EXPECT_EQ(rest.crc, walk.crc);
    }
}
