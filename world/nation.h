// The nation definitions: one compiled-in row per nation number, with its
// name, era and nation attributes. Mods change rows in place or fill empty
// rows; the row state marks empty rows and the end of the shipped rows.
#pragma once

#include <array>
#include <cstdint>

#include "world/kingdom.h"

constexpr int NATIONATTRS = 150;
constexpr int16_t NATROW_EMPTY = -998;  // a row no nation uses
constexpr int16_t NATROW_END = -999;    // the "end" row after the shipped nations

struct nationrec {
    char name[36];
    char epithet[43];
    char filestem[65];   // base name of the nation's files
    int16_t rowstate;    // NATROW_EMPTY, NATROW_END, or the definition's own
    float colours[6];
    int16_t era;         // 1 early, 2 middle, 3 late; 0 for rows 0..4
    int32_t attrkey[NATIONATTRS];  // nation attribute keys, 0 ends the list
    int64_t attrval[NATIONATTRS];
    int64_t nval64;      // -2 on an empty row
    uint8_t natrest[416];  // the rest of a definition
};
static_assert(sizeof(nationrec) == 2400, "nation row must stay 2400 bytes");

extern std::array<nationrec, MAXNATIONS> nation;

// The shipped contents of the table: the independents in row 0 and the end
// row behind the last shipped nation. Also what a restore of the unmodded
// tables starts from.
void setbuiltinnations();
