// The ritual phases of the host step: "Magic rituals" (host_c) and
// "Resolving Far Kill Rituals" (host_farkill), declared with the other
// phases; here the spell-battle list the first one keeps for its battles.
#pragma once

#include <cstdint>

// Battles that rituals set up, fought at the end of the ritual phase in
// the order they were cast; at most this many a month are remembered.
constexpr int SPELLBATTLES = 1000;
struct spellbattle {
    int16_t lnr;
    int16_t nation;
};
// The list of the last run of the ritual phase.
int spellbattlecount();
const spellbattle &spellbattleentry(int i);
