// What each ability does, as the explanation box tells it: one text an
// ability, filled with the unit's own numbers. The abilities whose whole
// explanation is worked out from the unit (resistances, immortality, old
// age, wounds, heroic abilities and a few more) are not here.
#pragma once

#include <array>

struct abilitytext {
    int nr;
    const char *text;
};

constexpr int ABILITYTEXTS = 372;
extern const std::array<abilitytext, ABILITYTEXTS> abilitytexts;

// The text of the ability, nullptr when it has none.
const char *abilitytextof(int nr);
