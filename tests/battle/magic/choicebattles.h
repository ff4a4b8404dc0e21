// Battles fought once on the plain road and once on a faster one, for the
// tests that hold the two equal: mixed armies casting from their books, and
// arena battles of random armies on the game's own data.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "battle/engine/batrun.h"
#include "battle/setup/batstart.h"
#include "bench/battlefield_fix.h"
#include "host/hostbattle.h"
#include "startup/arena.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "tests/runtime/scratchdir.h"
#include "world/game/settings.h"

namespace choicebattles {

// What a battle came to: its winner, rounds, every stored checksum and the
// closing unit checksum.
inline std::string outcome(int winner)
{
    std::string s = std::to_string(winner) + " " + std::to_string(batround) + " " +
                    std::to_string(unitchecksum()) + ":";
    for (uint32_t c : battlefield.crctab) s += std::to_string(c) + ",";
    return s;
}

// The mixed battle of the benchmark with the road's switch at `value`.
inline std::string mixed(int troops, int seed, int &road, int value)
{
    road = value;
    benchfield::mixed(troops, seed);
    const int w = benchfield::fight();
    road = 0;
    return outcome(w);
}

// The arena's battle of the seed, resolved as the host does, with the
// road's switch at `value`. The fight's own seed comes from the host's
// replay seeds: those are fixed too.
// The arena's battle of the seed on the game's own data, resolved as the
// host does, its replay in temppath removed: the winner.
inline int arenafight(int seed)
{
    benchfield::gamedata();
    settings.nothread = 1;
    arenasettings();
    for (int32_t &k : replayseeds) k = 0;
    seamfix(99);
    settings.vcrseed = seed;
    arenaresult r;
    arenabuild(&r);
    host_battle(0, 0, 0, 0);
    std::remove((std::string(temppath) + "/5_0.vcr").c_str());
    return batwinner;
}

inline std::string arena(int seed, int &road, int value)
{
    road = value;
    const int w = arenafight(seed);
    road = 0;
    return outcome(w);
}

constexpr int arenaseeds[] = {4711, 31337, 8, 90210, 77, 2024, 123, 999, 5, 61, 1234, 4242};

// Twelve mixed battles of 40 a side, and the arena's battles of every seed
// above, come out the same with the road's switch at 0 as at -1.
inline void mixedareplain(int &road)
{
    for (int k = 0; k < 12; k++) {
        const int seed = 1000 + 7 * k;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const std::string plain = mixed(40, seed, road, -1);
        ASSERT_EQ(mixed(40, seed, road, 0), plain);
    }
}

// Four spearmen battles of 40 a side, the same on both settings of the road.
inline void spearmenareplain(int &road)
{
    benchfield::gamedata();
    for (int k = 0; k < 4; k++) {
        const int seed = 1000 + 7 * k;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        auto fought = [&](int value) {
            road = value;
            benchfield::spearmen(40, seed);
            const int w = benchfield::fight();
            road = 0;
            return outcome(w);
        };
        const std::string plain = fought(-1);
        ASSERT_EQ(fought(0), plain);
    }
}

inline void arenaisplain(int &road)
{
    for (int seed : arenaseeds) {
        SCOPED_TRACE(testing::Message() << "arena seed " << seed);
        const std::string plain = arena(seed, road, -1);
        ASSERT_EQ(arena(seed, road, 0), plain);
    }
}

// The scratch folder the battles write their replays to, and the settings
// they change put back; `road` is the switch of the road under test, put
// back to 0.
class roadtest : public ::testing::Test {
protected:
    explicit roadtest(int &road) : road(road) {}
    scratchdir tmp;
    int savedlevel = 0;
    int &road;
    void SetUp() override
    {
        savedlevel = debuglevel;
        std::snprintf(temppath, sizeof temppath, "%s", tmp.path.c_str());
    }
    void TearDown() override
    {
        road = 0;
        debuglevel = savedlevel;
        settings.vcrseed = 0;
        settings.nothread = 0;
        batstrict = 0;
        testbatspeed = 0;
        seamunfix();
    }
};

}  // namespace choicebattles
