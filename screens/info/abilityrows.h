// The catalogue of a unit's abilities, states and traits that its ability
// row shows: each row names its ability number (the icon's frame, the click
// id less 200 and the explanation's key), its tooltip and what shows it.
#pragma once

#include <array>

// What shows a row. sum: the attribute summed over the unit's sources is
// positive; sumnz: not zero; sumneg: negative (sumnegabs shows its size);
// max: the largest single source positive (maxnz: not zero; maxeq: equal to
// the second number; maxsum and maxnzsum show the sum; summax shows the
// largest source of a positive sum); bitC, bitA, bitB, bitT, bitS: the bit
// of the condition word, the flag words A and B, the type's flags with
// those attributes give, the type's second flag word; bitownB: the unit's
// own flag word B; sum5: the sum is 5 or more; fx: the unit effect is
// positive; special: worked out in the row's code.
enum class rk { sum, sumnz, sumneg, sumnegabs, max, maxnz, maxeq, maxsum, maxnzsum, summax,
                bitC, bitA, bitB, bitT, bitS, bitownB, sum5, fx, special };

struct abilityrow {
    int nr;
    const char *text;
    rk kind;
    int a, b;
};

constexpr int ABILITYROWS = 384;
extern const std::array<abilityrow, ABILITYROWS> abilityrows;
