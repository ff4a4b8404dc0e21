// The ten saved battle orders of a nation: orders the player keeps between
// turns to give again with one key. They live in the nation record and
// travel with it in every game file.
#pragma once

#include <cstdint>

#include "runtime/exit.h"
#include "world/nations/kingdom.h"

constexpr int SAVEDBATSLOTS = 10;
constexpr int SAVEDBATWIDTH = 8;  // values of one slot in kval5

// What a slot holds.
enum savedbatkind : int {
    sbk_empty = 0,
    sbk_commander = 1,  // the commander's own order, target and script
    sbk_squad = 2,      // a squad's order and target
};

// Places of a slot's values.
enum savedbatfield : int {
    sbf_kind = 0,
    sbf_order = 1,
    sbf_target = 2,
    sbf_script = 3,  // five single-round orders
};

// Bit of a slot's flag byte: the commander saved used his gems sparingly.
constexpr uint8_t SAVEDBAT_CONSERVATIVE = 1;

// The slot's eight values; a nation or slot outside the tables stops the
// program ("savedbat").
inline int16_t *savedbatslot(int nation, int k)
{
    fatalif(nation < 0 || nation >= MAXNATIONS || k < 0 || k >= SAVEDBATSLOTS, "savedbat");
    return &kingdom[nation].kval5[SAVEDBATWIDTH * k];
}

inline uint8_t &savedbatflag(int nation, int k)
{
    fatalif(nation < 0 || nation >= MAXNATIONS || k < 0 || k >= SAVEDBATSLOTS, "savedbat");
    return kingdom[nation].pathbyte2[k];
}
