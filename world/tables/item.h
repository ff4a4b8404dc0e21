// The magic item table: one compiled-in row per item kind, changed in place
// by mods. Commanders wear items by number in their item slots; a plain unit
// may carry one. Row 0 is "no item"; the shipped rows follow it and the row
// after the last shipped one is the end mark.
#pragma once

#include <cstdint>
#include <string_view>

#include "world/tables/attrkeys.h"
#include "world/tables/worldrecs.h"  // MAXITEMS

constexpr int itemattrcap = 24;       // attribute pairs of an item
constexpr int itemnamelen = 36;
constexpr int8_t itemlevel_end = 99;  // construction level of the end row
constexpr int8_t itemlevel_free = 100; // construction level of an unused row

// Item types: where an item goes on a body.
enum itemtype : int8_t {
    it_none = 0,
    it_onehand = 1,
    it_twohand = 2,
    it_missile = 3,
    it_shield = 4,
    it_armor = 5,
    it_helmet = 6,  // helmets and crowns
    it_boots = 7,
    it_misc = 8,
    it_barding = 9,
    it_end = 99,    // the end row
};

struct itemattrpair {
    int64_t key;    // a ukey number; 0 ends the list
    int64_t value;
};

struct itemrec {
    char name[itemnamelen];
    char spell[itemnamelen];  // name of the spell the item casts, "" none
    int8_t type;              // itemtype
    int8_t constlevel;        // construction level needed to forge it
    int8_t mainpath;          // path of the forging cost
    int8_t mainlevel;
    int8_t path2;             // second path, negative = none
    int8_t level2;
    int8_t slotclass;         // the class of commander slot it goes into
    int8_t ispare;
    int16_t spr;              // sprite number
    int16_t weapon;           // weapon it gives, 0 none
    int16_t armor;            // armour it gives, 0 none
    int16_t ispare2;
    itemattrpair attr[itemattrcap];
    uint64_t flags;           // ORed into the wearer's first flag word
    uint64_t flags2;          // ORed into the wearer's second flag word
    uint64_t affl;            // ORed into the wearer's affliction word
    char autospell[itemnamelen];  // spell cast by itself in battle, "" none
};
static_assert(sizeof(itemrec) == 536, "item rows are 536 bytes");

extern itemrec item[MAXITEMS];

// The row of an item, checked against the capacity ("itemrow: bad inr").
itemrec &itemrow(int inr);

// Empties the table to row 0 ("No Item") and the end mark at row 1; every
// other row is marked unused.
void resetitems();
// End mark of the shipped rows.
bool isitemend(int inr);
void setitemend(int inr);

// Fixture and data helpers; lists always stay terminated. A full list
// refuses the pair (returns 0).
void clearitem(int inr);
void setitemname(int inr, std::string_view name);
void setitemtype(int inr, int type, int constlevel);
// Replaces the first pair of the key, or appends one.
int setitemattr(int inr, ukey key, int64_t value);
// Appends a pair even when the key is present.
int additemattr(int inr, ukey key, int64_t value);
