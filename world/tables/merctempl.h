// Mercenary band templates: what the host offers for hire each turn. The
// row whose level is 99 ends the table.
#pragma once

#include <cstdint>

constexpr int MERCTEMPLS = 300;
constexpr uint8_t merclevel_end = 99;

struct merctemplrec {
    uint8_t eramask;     // eras in which the band is offered (bits 0..2)
    uint8_t level;       // 0..2; 99 on the end row
    char name[36];
    char bossname[36];
    int32_t com;         // monster type of the boss
    int32_t unit;        // monster type of the troops
    int32_t nrunits;
    int32_t minmen;
    int32_t minpay;
    int32_t xp;
    int32_t randequip;
    char item[4][36];    // item names
    int16_t recrate;
};

extern merctemplrec merctempl[MERCTEMPLS];

// Templates before the end row.
int countmerctempls();
// Empties the table to its end row (the state before the game data).
void resetmerctempls();
