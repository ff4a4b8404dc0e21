// The arena battle test of --vcrtest: random battles between random armies
// in the scratch province, each resolved the way the host step does it and
// then replayed from its replay file, forever. A replay that does not come
// out the same is reported by the battle run's checksum test.
#pragma once

#include <cstdint>

#include "world/battle/battlefield.h"

constexpr int ARENASLOTS = 8;

// What one arena pass did.
struct arenaresult {
    int seed;                          // the pass's set-up seed
    int comtype[2][ARENASLOTS];        // the drawn armies, -1 unused slots
    int troops[2][ARENASLOTS];
    int trooptype[2][ARENASLOTS];
    int resolved;                      // host_battle's answer for the field battle
    int winner;                        // the resolved battle's winner, -1 none
    int replayed[2];                   // the winners of the two replays
    uint32_t crc[BATCHECKSUMS];        // the checksums the resolved battle stored
};

// Sets the game up for the test and runs passes forever.
[[noreturn]] void setuparena();
// One pass of the loop: a new world, armies and spellbooks from the seed
// (vcrseed when set, else a random one), the battle resolved, its replay
// played twice and deleted. Stops with "failed to open vcr" when the
// resolved battle left no replay. *out (may be null) gets what was done.
int arenapass(arenaresult *out);
// The first part of a pass: the world reset, the seed, the arena, the
// armies and spellbooks. The seed.
int arenabuild(arenaresult *r);
// The game settings of the arena, set once before the passes.
void arenasettings();
