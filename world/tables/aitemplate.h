// Pretender templates of the computer players: ready god designs for one
// nation each, defined by mods (and the built-in data).
#pragma once

#include <cstdint>

constexpr int AITEMPLATES = 1000;

struct aitemplaterec {
    int16_t nation;          // 5..499
    int16_t form;            // monster type, -1 none
    int16_t prison;          // 0..2
    int8_t magic[9];         // level 0..10 per path
    int16_t domstr;          // 0..10
    int8_t scale[6];         // -5..5
    int16_t bless[40];       // blessing numbers, 0 ends
    int16_t researchgoal[20];  // spell, or 10000 + item; 0 ends
    int16_t favrit[20];      // the same coding, 0 ends
    uint8_t favritschool[20];  // 0..6; above 6 no condition
    uint8_t favritlevel[20];
};

extern aitemplaterec aitemplate[AITEMPLATES];
extern int haitemplate;  // highest index in use, -1 none

// Templates 0..aitemplatebase come with the built-in data (-1 none).
extern int aitemplatebase;
// Forgets every template the mods defined (the restore).
void clearaitemplates();
