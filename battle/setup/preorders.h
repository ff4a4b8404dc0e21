// Pre-battle orders: the squad orders and target classes that players give
// their commanders' squads become engine orders with a concrete target once
// both sides stand on the field. Also the squad lookups that name the unit
// standing for a squad.
#pragma once

#include <cstdint>

// Squad orders as the player chooses them (the commander's batorder).
enum : int {
    preord_none = 0,
    preord_attack = 1,
    preord_fire = 2,
    preord_flyattack = 3,
    preord_guardcom = 4,
    preord_spells = 5,
    preord_holdattack = 6,
    preord_retreat = 7,
    preord_firedistance = 9,
    preord_staybehind = 10,
    preord_holdfire = 11,
    preord_walls = 12,
    preord_advancespells = 13,
};

// The engine order a squad order becomes (formation matters for attack);
// 0 when the engine chooses. *missile gets 1 when the target is sought for
// missiles, *targeted 1 when the order takes an enemy target.
int preordertranslate(int batorder, int formation, int *missile, int *targeted);
// Translates the squad orders of every commander of the nation on the field.
void po(int nation);

// The first living unit of the squad that is no group member, -1 none.
int squadfirst(int squad);
// The same, searched over the unit numbers 0, 4, 8 ..., then 1, 5, 9 ...
int squadfirst4(int squad);
// The next such unit after unr in the same squad, wrapping; -1 none.
int squadnext(int unr);
// The unit that stands for the squad in battle: as squadfirst4, but on the
// field.
int squadrep(int squad);
// In battle squadrep finds its unit in one walk over the squad's list;
// -1: in the four walks of squadfirst4 (the plain road); 1: in both, a
// difference counted in squadrepmisses; 0: normal.
extern int squadrepmode;
extern int64_t squadrepmisses;
// Answers compared so since the program started (for the tests).
extern int64_t squadrephits;
