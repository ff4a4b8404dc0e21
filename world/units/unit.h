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
    int32_t ordtarget;  // battle: the target unit of the current order, -1 none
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
    int16_t actionstate;  // 0 free, above 0 preparing that spell, below 0 in flight, aiming ...
    int16_t delay;        // ticks until the unit acts again
    int16_t firedelay;    // a mounted archer's shot or a follow-up strike
    int16_t moralemod;    // temporary morale from hits and fear
    int16_t moraleproblems;  // collected since the squad was last tested
    int16_t fatigue;    // 0..200
    int16_t animtime;
    int16_t harassment;   // +100 per melee attack received
    int16_t prevx;        // position at the last movement sample, -1 before it
    int16_t prevy;
    int16_t falsedamage;  // illusory damage taken
    int16_t batkills;
    int8_t marchdx;       // expected movement per round, for leading missiles
    int8_t marchdy;
    int8_t movedx;        // movement since the previous sample
    int8_t movedy;
    int8_t batwound;      // wound counter raised by the damage code
    uint8_t prepparam;    // aim steps of a prepared shot, flag of a prepared spell
    uint8_t order;        // the unit's battle order
    uint8_t facing;       // 0 towards growing x, 1 towards falling x
    uint8_t ammo[8];      // shots left per weapon slot
    uint8_t poison;       // lingering poison still to be taken
    uint8_t ordstage;     // 0 direct steps, 1 following the path finder
    uint8_t anim;         // pose shown by the viewer
    uint8_t tmpshape;     // 1: the present shape is undone after the battle
    int32_t preptarget;   // target of a prepared shot, -1 none

    int32_t cnr;        // commander of this unit, -1 none; set by the loaders
    int32_t ordpar;
    int32_t ordpar2;
    int32_t batx;       // battlefield square, -1 off the field, -2 carried, -3 on its master's square
    int32_t baty;       // (the carrier's unit when batx is -2)
    int32_t clouds;     // cloud levels the unit is exposed to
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
