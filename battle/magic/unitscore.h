// The parts of the battle AI's unit scoring that weigh flag-word spells: the
// worth of each benefit bit (first and second flag word) and of each
// affliction bit on one unit. spellunitscore (spellscore.h) calls them.
#pragma once

#include <cstdint>

// The weights of one scoring: side M (1 friend, -1 enemy), the early-round
// weight Z, the caster-himself weight A, N = M*Z, O = N*A, and the target's
// hit points H.
struct unitweights {
    int cnr;     // caster commander
    int caster;  // his unit
    int snr;     // the spell
    int target;
    int mode;
    int64_t M, Z, A, N, O, H;
};

// Benefits of the first flag word (effect 10): the sum over the bits of the
// mask that the target lacks.
int64_t benefitscore(const unitweights &w, uint64_t mask);
// Benefits of the second flag word (effect 23).
int64_t benefit2score(const unitweights &w, uint64_t mask);
// Afflictions (effect 11): the loss (already signed) over the bits the
// target lacks.
int64_t afflictionscore(const unitweights &w, uint64_t mask);
