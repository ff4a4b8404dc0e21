// Battles over many seeds, each written down by its winner, its rounds, the
// hash of its checksum table and the closing unit checksum, and compared
// with the recorded lines: the spearmen and the mixed armies the battle
// benchmarks fight, the same on a crowded world, and arena battles of random
// armies on the game's own data (missiles, mounts, casters, summons,
// swallowers, the dead rising). A change meant to make battles faster only
// must leave every line as it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/battlefield_fix.h"
#include "battle/engine/batrun.h"
#include "world/battle/bfquery.h"
#include "battle/setup/batstart.h"
#include "battle/setup/preorders.h"
#include "host/hostbattle.h"
#include "mods/core/builtindata.h"
#include "runtime/seam.h"
#include "scene3d/battlefx/movingspr.h"
#include "startup/arena.h"
#include "runtime/folders.h"
#include "tests/battle/golden.h"
#include "tests/battle/magic/choicebattles.h"
#include "tests/runtime/scratchdir.h"
#include "world/armies/aivalues.h"
#include "world/nations/bless.h"
#include "world/units/batroster.h"
#include "world/units/communion.h"
#include "world/units/roommemo.h"
#include "world/units/speedmemo.h"
#include "world/units/unitattr.h"

namespace {

// FNV-1a over every entry of the checksum table.
uint32_t tablehash(const uint32_t *crc)
{
    uint32_t h = 2166136261u;
    for (int i = 0; i < BATCHECKSUMS; i++)
        for (int b = 0; b < 4; b++) {
            h ^= (crc[i] >> (8 * b)) & 0xff;
            h *= 16777619u;
        }
    return h;
}

// One line of what the battle just fought came to.
std::string line(const char *kind, int seed, int winner)
{
    char s[160];
    std::snprintf(s, sizeof s, "%s %d: winner %d rounds %d table %08x units %d\n", kind, seed, winner, batround,
                  tablehash(battlefield.crctab), static_cast<int>(unitchecksum()));
    return s;
}

// One battle of the bench armies ("spearmen" or "mixed", troops a side)
// at seed, fought and told as its line.
std::string fought(const char *army, int troops, int seed)
{
    if (std::strcmp(army, "mixed") == 0)
        benchfield::mixed(troops, seed);
    else
        benchfield::spearmen(troops, seed);
    const int w = benchfield::fight();
    char kind[40];
    std::snprintf(kind, sizeof kind, "%s %d", army, troops);
    return line(kind, seed, w);
}

class BattlePrints : public ::testing::Test {
protected:
    scratchdir tmp;
    int savedlevel = 0;
    void SetUp() override
    {
        savedlevel = debuglevel;
        std::snprintf(temppath, sizeof temppath, "%s", tmp.path.c_str());
    }
    void TearDown() override
    {
        debuglevel = savedlevel;
        settings.vcrseed = 0;
        settings.nothread = 0;
        seamunfix();
    }
};

constexpr int seeds = 25;
int benchseed(int k) { return 1000 + 7 * k; }

// The spearmen's rows over the game's data, whatever ran before.
TEST_F(BattlePrints, Spearmen)
{
    benchfield::gamedata();
    std::string got;
    for (int k = 0; k < seeds; k++) {
        got += fought("spearmen", 100, benchseed(k));
    }
    got += fought("spearmen", 500, benchseed(0));
    golden::check("prints_spearmen.txt", got);
}

TEST_F(BattlePrints, MixedArmies)
{
    std::string got;
    for (int k = 0; k < seeds; k++) {
        got += fought("mixed", 100, benchseed(k));
    }
    golden::check("prints_mixed.txt", got);
}

// The armies fight in a province of a world whose other units fill the
// table above them, fallen ones of the battle's province among them.
TEST_F(BattlePrints, OnACrowdedWorld)
{
    rostercheck = 50;
    rostermisses = 0;
    benchfield::gamedata();
    std::string got;
    for (int k = 0; k < 3; k++) {
        benchfield::spearmen(100, benchseed(k));
        benchfield::crowd(30000);
        const int w = benchfield::fight();
        got += line("crowded spearmen 100", benchseed(k), w);
    }
    for (int k = 0; k < 3; k++) {
        benchfield::mixed(60, benchseed(k));
        benchfield::crowd(30000);
        const int w = benchfield::fight();
        got += line("crowded mixed 60", benchseed(k), w);
    }
    golden::check("prints_crowded.txt", got);
    // The armies raised above a crowd that fills the table first, some in
    // its fallen units' records: the roster fights the battles the walks
    // over the whole table fight.
    std::string roads[2];
    for (int road = 0; road < 2; road++) {
        rosteralways = road == 0 ? -1 : 0;
        for (int k = 0; k < 2; k++) {
            benchfield::clear(benchseed(k));
            benchfield::spearmentypes();
            benchfield::crowd(30000);
            for (int n : {benchfield::ATT, benchfield::DEF})
                benchfield::squads(benchfield::captain, benchfield::soldier, n, 60, 1);
            benchfield::ready();
            EXPECT_GT(com[0].unr, 1000) << "the commanders stand above the crowd";
            const int w = benchfield::fight();
            roads[road] += line("spearmen 60 above a crowd", benchseed(k), w);
        }
    }
    rosteralways = 0;
    EXPECT_EQ(roads[1], roads[0]);
    EXPECT_EQ(rostermisses, 0) << "a unit the battle could act on was left off its roster";
    rostercheck = 0;
}

// Arena battles, each resolved as the host does.
std::string arenaprints()
{
    std::string got;
    for (int k = 0; k < 40; k++) {
        const int seed = 50 + 37 * k;
        got += line("arena", seed, choicebattles::arenafight(seed));
    }
    return got;
}

// The mixed armies and arena battles fought with every walk of the battle
// over the whole table, and with the squads' walks taking their lists:
// the same lines.
TEST_F(BattlePrints, SquadListsFightTheBattlesTheTableWalkFights)
{
    std::string roads[2];
    for (int road = 0; road < 2; road++) {
        rosteralways = road == 0 ? -1 : 0;
        for (int k = 0; k < 6; k++) {
            roads[road] += fought("mixed", 60, benchseed(k));
        }
        benchfield::gamedata();
        settings.nothread = 1;
        arenasettings();
        for (int k = 0; k < 12; k++) {
            const int seed = 3000 + 41 * k;
            for (int32_t &r : replayseeds) r = 0;
            seamfix(99);
            settings.vcrseed = seed;
            arenaresult r;
            arenabuild(&r);
            host_battle(0, 0, 0, 0);
            roads[road] += line("arena", seed, batwinner);
            std::remove((tmp / "5_0.vcr").c_str());
        }
    }
    rosteralways = 0;
    EXPECT_EQ(roads[1], roads[0]);
}

TEST_F(BattlePrints, Arena) { golden::check("prints_arena.txt", arenaprints()); }

// The arena battles fought with a switch held at a value, back at 0 after:
// the golden lines all the same.
void arenaprintswith(int &sw, int value)
{
    sw = value;
    const std::string got = arenaprints();
    sw = 0;
    golden::check("prints_arena.txt", got);
}

// The same battles with every walk of the battle that may take the roster
// taking it, small as the arena's world is, and the roster compared with
// the table at every tick.
TEST_F(BattlePrints, ArenaByTheRoster)
{
    rosteralways = 1;
    rostercheck = 1;
    rostermisses = 0;
    const std::string got = arenaprints();
    rosteralways = 0;
    rostercheck = 0;
    golden::check("prints_arena.txt", got);
    EXPECT_EQ(rostermisses, 0) << "a unit the battle could act on was left off its roster";
}

// The arena's battles with every answer a memo gives walked again and
// compared (its mode at 1), and the spearmen and mixed armies fought with
// the memo checked so and without it (-1): not one answer differs, the
// lines are the same, and the memo does answer.
void memoanswersasthewalk(int &mode, int64_t &misses, const int64_t &hits, const char *what)
{
    misses = 0;
    const int64_t before = hits;
    arenaprintswith(mode, 1);
    EXPECT_GT(hits, before);
    std::string roads[2];
    for (int road = 0; road < 2; road++) {
        mode = road == 0 ? -1 : 1;
        for (int k = 0; k < 4; k++) {
            roads[road] += fought("spearmen", 100, benchseed(k));
            roads[road] += fought("mixed", 100, benchseed(k));
        }
    }
    mode = 0;
    EXPECT_EQ(roads[1], roads[0]);
    EXPECT_EQ(misses, 0) << what;
}

// The battle's attribute memo.
TEST_F(BattlePrints, AttributeMemoAnswersAsTheWalk)
{
    memoanswersasthewalk(attrmemomode, attrmemomisses, attrmemohits,
                         "a remembered answer differs from the walk");
}

// The units known to lay no cloud and strike with no aura.
TEST_F(BattlePrints, UnitsKnownToAnswerNothingAnswerAsTheWalk)
{
    memoanswersasthewalk(attrnonemode, attrnonemisses, attrnonehits,
                         "a unit known to answer nothing answers a key on the walk");
}

// Missiles in flight taking their steps that do not arrive at once.
TEST_F(BattlePrints, MissilesFlyingAheadLandAsStepByStep)
{
    memoanswersasthewalk(msflightmode, msflightmisses, msflighthits,
                         "a missile's run of steps differs from its steps one by one");
}

// The flag words and given keys of a nation's blessings, kept per battle.
TEST_F(BattlePrints, KeptBlessingsAnswerAsTheWalk)
{
    memoanswersasthewalk(blesskeepmode, blesskeepmisses, blesskeephits,
                         "a kept blessing's answer differs from the walk");
}

// A troop's step speed from its kept terms.
TEST_F(BattlePrints, KeptSpeedTermsAnswerAsTheWalk)
{
    memoanswersasthewalk(apmemomode, apmemomisses, apmemohits, "a speed from kept terms differs from the walk");
}

// A troop weighing its friends before it stands, flees or holds back, and
// the overkill judged at the start, from the weights of alike units kept
// for one sum.
TEST_F(BattlePrints, KeptUnitWeightsAnswerAsEachWeighedAnew)
{
    memoanswersasthewalk(strkeepmode, strkeptmisses, strkepthits,
                         "a kept unit weight differs from the unit weighed anew");
}

// The fingerprint of each round with the share of the units off the
// roster kept: the arena, the spearmen and the mixed armies give the same
// lines, and on a crowded world (most units off the roster, fallen ones in
// the battle's province among them) the battles summing every unit each
// round and those checking the kept share at every round fight alike.
TEST_F(BattlePrints, KeptShareOfTheUnitsOffTheRosterSumsAsTheTable)
{
    memoanswersasthewalk(checksummode, checksummisses, checksumhits,
                         "a fingerprint from the kept share differs from the whole table's");
    std::string roads[2];
    for (int road = 0; road < 2; road++) {
        checksummode = road == 0 ? -1 : 1;
        for (int k = 0; k < 2; k++) {
            benchfield::mixed(60, benchseed(k));
            benchfield::crowd(30000);
            const int w = benchfield::fight();
            roads[road] += line("crowded mixed 60", benchseed(k), w);
        }
    }
    checksummode = 0;
    EXPECT_EQ(roads[1], roads[0]);
    EXPECT_EQ(checksummisses, 0) << "a fingerprint from the kept share differs on a crowded world";
}

// The crowded field of 500 a side, where a troop that finds no room waits
// half its step delay and asks its speed at every try: the spearmen and the
// mixed armies fight the same lines with every speed walked whole (-1) and
// with every answer from kept terms walked again and compared (1), and the
// spearmen's line is the recorded one.
TEST_F(BattlePrints, KeptSpeedTermsOnACrowdedField)
{
    apmemomisses = 0;
    const int64_t before = apmemohits;
    std::string roads[2];
    for (int road = 0; road < 2; road++) {
        apmemomode = road == 0 ? -1 : 1;
        for (int k = 0; k < 2; k++) {
            roads[road] += fought("mixed", 500, benchseed(k));
        }
        roads[road] += fought("spearmen", 500, benchseed(0));
    }
    apmemomode = 0;
    EXPECT_GT(apmemohits, before);
    EXPECT_EQ(roads[1], roads[0]);
    EXPECT_EQ(apmemomisses, 0) << "a speed from kept terms differs from the walk";
    const std::string spear = roads[0].substr(roads[0].find("spearmen 500"));
    FILE *f = std::fopen(golden::path("prints_spearmen.txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string recorded(8192, '\0');
    recorded.resize(std::fread(recorded.data(), 1, recorded.size(), f));
    std::fclose(f);
    EXPECT_NE(recorded.find(spear), std::string::npos) << spear;
}

// The bare troops a square's room reads from their record and type.
TEST_F(BattlePrints, BareTroopsSizedAsRoomValues)
{
    memoanswersasthewalk(roommode, roommisses, roomhits, "a bare troop's room differs from roomvalues");
}

// What sizing up reads of a unit's type, kept for the battle.
TEST_F(BattlePrints, KeptTypeRoomAnswersAsTheType)
{
    memoanswersasthewalk(roomtypemode, roomtypemisses, roomtypehits, "a type's kept room differs from the type");
}

// The kinds each type binds its troops to in a communion, kept for the
// battle.
TEST_F(BattlePrints, KeptSlaveTypesAnswerAsTheirLists)
{
    memoanswersasthewalk(slavetypemode, slavetypemisses, slavetypehits, "a type's kept bonds differ from its list");
}

// The unit standing for a squad, found in one walk over its units.
TEST_F(BattlePrints, SquadsRepresentedAsByTheFourWalks)
{
    memoanswersasthewalk(squadrepmode, squadrepmisses, squadrephits, "one walk found another unit for a squad");
}

// The crowded field of 500 a side, where most steps find no room and a
// march tries many: the spearmen and the mixed armies fight the same lines
// with every square sized up from every unit and type and every step looked
// at afresh (-1), on the normal road (0), and with both compared at every
// answer (1).
TEST_F(BattlePrints, RoomOfACrowdedFieldOnEveryRoad)
{
    roommisses = 0;
    roomtypemisses = 0;
    std::string roads[3];
    for (int road = 0; road < 3; road++) {
        roommode = road - 1;
        roomtypemode = road - 1;
        for (int k = 0; k < 2; k++) {
            roads[road] += fought("spearmen", 500, benchseed(k));
        }
        roads[road] += fought("mixed", 500, benchseed(0));
    }
    roommode = 0;
    roomtypemode = 0;
    EXPECT_EQ(roads[1], roads[0]);
    EXPECT_EQ(roads[2], roads[0]);
    EXPECT_EQ(roommisses, 0) << "an answer of the normal road differs from the plain one";
    EXPECT_EQ(roomtypemisses, 0) << "a type's kept room differs from the type";
}

// The same battles with each side's units taken from the order kept from
// pass to pass and compared, at every pass, with a walk over the squares
// that looks at every unit's owner and group link afresh: charms, mounts
// losing their riders, summons and the dead rising change sides and links
// without a square changing. The mixed armies (riders on their mounts,
// bushes on the field) and the spearmen (no rider at all) fight the same
// lines walking the squares, waking every unit whose wait ends, and from
// the kept order alone, which counts the field objects down in passing.
TEST_F(BattlePrints, ArenaWithTheTickOrderCheckedEveryPass)
{
    tickordermisses = 0;
    arenaprintswith(tickorderplain, 2);
    EXPECT_EQ(tickordermisses, 0) << "a pass found another order than the walk";
    std::string roads[4];
    int64_t idle[4] = {};
    for (int road = 0; road < 4; road++) {
        tickorderplain = road;
        const int64_t before = tickidlewakes;
        for (int k = 0; k < 4; k++) {
            roads[road] += fought("mixed", 60, benchseed(k));
            roads[road] += fought("spearmen", 60, benchseed(k));
        }
        idle[road] = tickidlewakes - before;
    }
    tickorderplain = 0;
    EXPECT_EQ(roads[0], roads[1]);
    EXPECT_EQ(roads[2], roads[1]);
    EXPECT_EQ(roads[3], roads[1]);
    EXPECT_GT(idle[0], 0) << "the kept order passed no field object";
    EXPECT_GT(idle[3], 0) << "the checked passes passed no field object";
    EXPECT_EQ(idle[1] + idle[2], 0);
    EXPECT_EQ(tickordermisses, 0) << "a pass found another order than the walk";
}

// The arena battles once more from the kept order with the resting field
// objects left out, each looked at in its turn: none may be found able to
// act then while the pass still leaves it out.
TEST_F(BattlePrints, ArenaWithRestingObjectsLookedAtInTheirTurns)
{
    tickordermisses = 0;
    arenaprintswith(tickorderplain, 3);
    EXPECT_EQ(tickordermisses, 0) << "a unit left out as resting could act in its turn";
}

// The kept order's changed rows take again, unwalked, the units of each
// square of the row that did not change since. Large battles, where many
// units move every pass and crowd the rows, are fought walking the squares
// every pass, from the kept order checked against that walk at every pass,
// from the kept order with each changed row walked whole, and from the
// kept order as the battle takes it: the lines are the same, no pass found
// another order than the walk, and squares were taken again unwalked only
// where the rows are not walked whole. The arena's lines hold with the
// rows walked whole too.
TEST_F(BattlePrints, LargeBattlesWithTheTickOrderRowsRemadeBySquares)
{
    arenaprintswith(tickorderplain, 4);
    tickordermisses = 0;
    constexpr int roadof[4] = {1, 2, 4, 0};
    std::string roads[4];
    int64_t kept[4] = {};
    for (int road = 0; road < 4; road++) {
        tickorderplain = roadof[road];
        const int64_t before = tickordersquareskept;
        for (int k = 0; k < 3; k++) {
            roads[road] += fought("spearmen", 100, benchseed(k));
            roads[road] += fought("mixed", 100, benchseed(k));
        }
        for (int k = 0; k < 2; k++) {
            roads[road] += fought("spearmen", 500, benchseed(k));
        }
        roads[road] += fought("mixed", 500, benchseed(0));
        kept[road] = tickordersquareskept - before;
    }
    tickorderplain = 0;
    for (int road = 1; road < 4; road++) EXPECT_EQ(roads[road], roads[0]) << "road " << roadof[road];
    EXPECT_EQ(tickordermisses, 0) << "a pass found another order than the walk";
    EXPECT_GT(kept[1], 0) << "the checked passes took no square unwalked";
    EXPECT_GT(kept[3], 0) << "the kept order took no square unwalked";
    EXPECT_EQ(kept[0] + kept[2], 0);
}

}  // namespace
