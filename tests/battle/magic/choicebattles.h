// Battles fought once on the plain road and once on a faster one, for the
// tests that hold the two equal: mixed armies casting from their books, and
// arena battles of random armies on the game's own data.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "battle/engine/batrun.h"
#include "battle/setup/batstart.h"
#include "bench/battlefield_fix.h"
#include "host/hostbattle.h"
#include "startup/arena.h"
#include "startup/folders.h"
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
inline std::string arena(int seed, int &road, int value)
{
    benchfield::gamedata();
    settings.nothread = 1;
    arenasettings();
    road = value;
    for (int32_t &k : replayseeds) k = 0;
    seamfix(99);
    settings.vcrseed = seed;
    arenaresult r;
    arenabuild(&r);
    host_battle(0, 0, 0, 0);
    road = 0;
    std::remove((std::string(temppath) + "/5_0.vcr").c_str());
    return outcome(batwinner);
}

constexpr int arenaseeds[] = {4711, 31337, 8, 90210, 77, 2024, 123, 999, 5, 61, 1234, 4242};

}  // namespace choicebattles
