// Battles in provinces during hosting: who attacks and who defends, the
// world parked while the battle's tables hold only its own units, replays
// for every nation entitled to one, and the outcome (reports, conquest,
// unrest, knowledge, the anger of a nation whose god was slain).
#pragma once

#include <cstdint>

constexpr int REPLAYSEEDS = 1000;

// Battles fought in each province this host step.
extern int32_t provbattles[2000];
// 1: a battle counts each side's commanders by walking every commander
// instead of the province's units (the plain road, for the tests that hold
// both roads equal).
extern int countcomsplain;
// 1: a leaderless band that scatters drops its empty squads before the
// clean-up of every squad that follows, and the units by place are checked
// against the whole table after it, as after a battle (the plain road, for
// the tests that hold both roads equal).
extern int scatterplain;
// A nation that caused the coming battle without fighting in it; it gets
// the replay. The caller sets it; host_battle always leaves it at -1.
extern int16_t battlecauser;
// The nation a phase fights a province out in the name of (its own monsters
// or allies of its enchantment): no battle it takes part in is fought under
// the peace mark. -1 none; the phase puts it back to -1 afterwards.
extern int16_t specialnation;
// Every nation that sees the province or takes part gets the replay.
extern int16_t publicbattle;
// The last replay seeds handed out and the next slot.
extern int32_t replayseeds[REPLAYSEEDS];
extern int32_t replayseedidx;

// A battle seed 1..999000 from the cosmetic generator that is not among the
// last 1000 handed out; remembered in the ring.
int newbattleseed();

// Fights the battle in the province: 0 nothing to fight, the replay seed
// after a battle with replays, -1 otherwise.
int host_battle(int lnr, int castlemode, int withmsgs, int homelnr);
// The nation takes the province; answers the owner afterwards.
int lq(int lnr, int nation);
