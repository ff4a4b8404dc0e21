// The armour table: one fixed record per armour, compiled in and changed in
// place by mods. Monster rows and items name armours by row number.
//
// Row 0 is "Nothing" and 0 means "no armour" in every list. The row after
// the last shipped row is the end mark (named "end", def -999). A reference
// is valid for 1..1999.
#pragma once

#include <cstdint>
#include <string_view>

#include "world/tables/attrkeys.h"

constexpr int armorcap = 2000;
constexpr int armprotcap = 6;
constexpr int armattrcap = 4;
constexpr int armend_def = -999;

// Armour types.
constexpr int armtype_shield = 4;
constexpr int armtype_body = 5;    // the default of a new or cleared armour
constexpr int armtype_helmet = 6;
constexpr int armtype_extra = 8;   // bracers and other extras

// Hit locations of the protection list.
constexpr int loc_none = 0;        // ends the list
constexpr int loc_head = 1;
constexpr int loc_body = 2;
constexpr int loc_arm = 3;
constexpr int loc_leg = 4;
constexpr int loc_shield = 5;
constexpr int loc_whole = 6;       // every location except the shield

struct armprot {
    int16_t loc;    // loc_*; 0 ends the list
    int16_t value;
};

struct armrec {
    char name[36];              // "end" on the end mark
    armprot prot[armprotcap];
    int16_t reserved;           // always 0
    int16_t def;                // -20..20 (a shield's parry); -999 on the end mark
    int16_t enc;                // -50..50
    int16_t type;               // armtype_*
    int16_t rcost;              // 0..1000
    int32_t attrkey[armattrcap];  // ukey numbers; the first 0 ends the list
    int32_t attrval[armattrcap];
};

extern armrec armor[armorcap];

// Empties the table to row 0 ("Nothing") and the end mark at row 1, the
// state before any game data is applied. Runs once at program load.
void resetarmors();

// The row of an armour, checked against the capacity ("armrow: bad anr").
armrec &armrow(int anr);

bool isarmend(int anr);
// Writes the end mark at a row.
void setarmend(int anr);
// The number of the end mark, or armorcap when there is none.
int armendrow();

// Fixture and data helpers.
// An empty body armour without protection or attributes.
void cleararmor(int anr);
void setarmname(int anr, std::string_view name);
// "prot": fills the protection list from the armour's type.
void setarmprot(int anr, int prot);
// Replaces the first pair of the key, or appends one; 0 when the list is full.
int setarmattr(int anr, ukey key, int value);
// The first pair's value, or def when absent.
int armrawattr(int anr, ukey key, int def);
