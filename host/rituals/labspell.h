// Resolving a ritual at host time: the caster's values of the spell, the
// ritual message, the side effects its attributes ask for, the handler its
// effect number selects, the common after-effects and the follow-up spells.
#pragma once

// Resolves the ritual and every follow-up spell of its chain for the
// commander. gems is what the caster set aside (at least the cost counts);
// -1 marks a follow-up spell, which writes no message of its own.
void castlabspell(int cnr, int snr, int gems);

// What the caster makes of the spell's values: his level and ritual bonus
// in its first path, the cost, the gems paid (at least the cost; gems -1 a
// follow-up spell, whose extra gems are 0), the damage value and effect
// count grown with him, and his penetration of magic resistance.
struct ritualvalues {
    int level, bonus, cost, paid, extra, strength, count, pen;
};
ritualvalues ritualworking(int cnr, int snr, int gems);

// Longest chain of follow-up spells one casting resolves.
constexpr int RITUALCHAIN = 100;
