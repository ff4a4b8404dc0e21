// The fort table and the buildings a nation pays for: temples, laboratories
// and forts, with the fort guards' share of a castle's defence and the
// dominion-scale effects a nation's home climate has on its people.
#pragma once

#include <array>
#include <cstdint>

#include "world/provinces/land.h"

constexpr int MAXFORTS = 50;  // fort types 0..49; 0 is "Unfortified Province"

// Fort flag bits beside the allowed-terrain mask.
constexpr uint32_t fortf_climate = 0x80000;     // the fort depends on the climate
constexpr uint32_t fortf_battlebonus = 0x100000;  // gives its battle bonus

struct fortrec {
    const char *name;     // "end" closes the shipped rows
    int16_t spr;
    int16_t fval1;        // display value
    int16_t buildtime;    // months of work
    int16_t cost;         // gold before the nation's percentage
    int16_t compoints;    // shown as the commander point bonus minus 1
    int16_t recbonus;     // recruitment points in percent
    int16_t admin;
    int16_t walldef;
    int16_t supplystore;
    int16_t guardfactor;  // castle guards per ten province defenders
    int16_t upgrade;      // fort type it can be upgraded to, 0 none
    int16_t freserved;
    uint32_t fortflags;   // allowed terrains (low bits) and fortf_* flags
    int32_t freserved2;
};

extern std::array<fortrec, MAXFORTS> fort;

// The table before the game data is read: row 0 "Unfortified Province"
// and the end row at 1. The game data fills the shipped rows (the fort
// commands of the built-in data); mods never change the table.
void setbuiltinforts();
// Empties a row (no name, every value 0).
void clearfort(int fortnr);
// Names a row; the text is kept in the table's own storage, cut to 35
// characters.
void setfortname(int fortnr, const char *name);
// After the game data: the end row right behind the last named row, every
// row after it empty. Answers the end row.
int endforts();

// Temple and laboratory prices for the nation in the province (lnr -1: no
// province); 600 by default.
int templecost(int nat, int lnr);
int labcost(int nat, int lnr);
// 1 when the temple price for the province's holder (or, without a
// province, the nation's team leader) is below 500.
int cheaptemple(int nat, int lnr);
// Gold price of a fort type for the nation. A negative nation or fort, or a
// fort past the table, stops the program ("fortcost").
int fortcost(int nat, int fortnr);
// Castle defence of the province-defence troops guarding a fort of the type
// in the province.
int pdcastledef(int nat, int fortnr, int lnr);
// The cold scale the nation's people prefer, at its capital its own value.
int idealcold(int nat, int lnr);
// Population change a scale value causes: kind 3 death, kind 2 cold (heat);
// 0 for the other kinds.
int scalepopeffect(int nat, int lnr, int kind, int value);
// Research points a province's drain (positive) or magic (negative) scale
// adds.
int scaleresearchbonus(int drainscale);
