// The unit and commander tables: every creature on the map or in a battle is
// a `unit` slot, and every leader is a `com` slot tied to exactly one unit.
// Slots are handed out by the creators (newunit, newcom) and never freed one
// by one; only the world reset empties the tables.
#pragma once

#include <array>
#include <cstdint>

constexpr int MAXUNITS = 600000;  // unit numbers 0..599999
constexpr int MAXCOMS = 50000;    // commander numbers 0..49999
constexpr int UNITEFFECTS = 10;   // unit-effect slots per unit
constexpr int MOUNTSLOTS = 4;     // other members of a mount group
constexpr int COMSQUADS = 5;      // squads one commander may lead
constexpr int ITEMSLOTS = 23;     // worn items of a commander
constexpr int NPATHS = 10;        // magic paths Fire .. Holy
constexpr int COMNAMELEN = 36;

// One creature. The part up to `batstate` is what the game files keep; the
// tail is battle state and links that are rebuilt after a load.
struct unitrec {
    uint64_t affl;      // affliction and condition bits
    uint64_t flags;     // first flag word: abilities beyond the monster type
    uint64_t flags2;    // second flag word (bit 48 mount, bit 52 anonymous)
    int32_t squad;      // squad key, -1 none
    int32_t target;     // battle: the unit the current action aims at
    int32_t master;     // -1 alone, -2 master of a mount group, else master unit
    int64_t effval[UNITEFFECTS];
    int16_t mnr;        // monster type
    int16_t hp;         // above 0 = alive; a slot at 0 or less is free
    int16_t lnr;        // province, -1 none, other negatives are special places
    int16_t homelnr;    // where raised; -2 marks an immobile unit
    int16_t xp;         // experience points 0..9999
    int16_t effkey[UNITEFFECTS];  // attribute keys of the effect slots, 0 empty
    int16_t age;
    int16_t owner;      // owner nation, -1 none
    int16_t kills;
    int16_t meleekills;
    int16_t hploss;     // permanent loss of maximum hit points
    int16_t carrieditem;  // the one item a plain unit carries, 0 none
    int16_t spare;
    uint8_t batstate;   // last saved field: battle hit marker (0, 1, 3)

    // Battle state, owned by the battle engine; only reserved and cleared here.
    uint8_t batside;    // the owner nation's lowest bit, set at creation
    int16_t actionstate;
    int16_t actdelay;
    int16_t actdelay2;
    int16_t batmorale;
    int16_t batdamage;
    int16_t fatigue;    // 0..200
    int16_t batval[7];
    int16_t batwound;
    int16_t batcount;
    uint8_t batmove[4];
    uint8_t engorder;   // the engine's order parameter
    uint8_t unitbatorder;
    uint8_t batammo[8]; // shots left per weapon
    uint8_t batstatus[2];
    int32_t batordval;

    int32_t cnr;        // commander of this unit, -1 none; set by the loaders
    int32_t ordpar;
    int32_t ordpar2;
    int32_t bx;         // battlefield square, -1 off the field
    int32_t by;
    int32_t batscratch;
    int32_t mount[MOUNTSLOTS];  // members when master == -2, ended early by -1
};
static_assert(sizeof(unitrec) == 256, "unit record must stay 256 bytes");

// A leader. The part up to `squadflag` is what the game files keep.
struct comrec {
    char name[COMNAMELEN];
    int32_t unr;        // the commander's unit; -1 marks a free slot
    int32_t squad[COMSQUADS];     // squad keys led, -1 empty
    int16_t itemslot[ITEMSLOTS];  // worn items, 0 empty
    int16_t itemflag[ITEMSLOTS];
    int32_t orderarg[5];          // arguments of the host order
    int16_t squadval[COMSQUADS];  // -1 unset
    int16_t heroability;
    int16_t heroabilityval;
    int16_t armynr;
    uint8_t comspare;
    uint8_t domstr;     // dominion strength of a pretender god
    uint8_t path[NPATHS];
    uint8_t hostorder;  // 0 = Defend
    uint8_t gems[NPATHS];
    uint8_t deaths;
    int8_t squadx[COMSQUADS];
    int8_t squady[COMSQUADS];
    uint8_t batorder[COMSQUADS];
    uint8_t battarget[COMSQUADS];
    int8_t comx;        // -12..12
    int8_t comy;
    uint8_t comorder;
    uint8_t comtarget;
    uint8_t squadflag[COMSQUADS];  // last saved field: squad formations

    // Values that survive when the slot is handed out again.
    int32_t keep[2];
    int32_t movearrow;  // turn screen scratch
    int16_t batcval[2];
    uint8_t castcount;
    uint8_t battlegems[NPATHS];  // gems held only during a battle
};
static_assert(sizeof(comrec) == 272, "commander record must stay 272 bytes");

extern std::array<unitrec, MAXUNITS> unit;
extern std::array<comrec, MAXCOMS> com;
extern int highestunit;  // highest unit slot in use, -1 none
extern int highestcom;   // highest commander slot in use, -1 none
