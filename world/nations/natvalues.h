// Values that belong to a nation: monthly gem income, dominion spread,
// wealth, gems held or committed and the magic items it owns.
#pragma once

#include <cstdint>

// Gem income per month, also kept per path: the full income and the part
// from sites and temples, of the last nation asked.
extern int32_t visincome[10];
extern int32_t visincomesites[10];
int visinc(int nation);
int visincget(int nation, int path);

// Dominion spread 0..20 of the nation's temples.
int getdomspread(int nation);
int getdomspread2(int nation);
int getdomwar(int nation);

// Total wealth in gold; the outputs (each may be null) get the gems, the
// province defence bought this month, the unit and commander queues, the
// buildings ordered and the gold attached to messages.
int kdv(int nation, int *gems, int *pdnow, int *uque, int *cque, int *buildings,
        int *messages);
int kdvsimple(int nation);
// 10 x the gems the nation holds or has committed; out (may be null) gets
// the nine paths.
int kgv(int nation, int *out);

constexpr int NATITEMS = 2000;
// Copies of magic items the nation owns, per item in counts.
int cni(int nation, int16_t *counts);
// Copies the nation owns of items that cast the spell.
int nationspellitems(int nation, int spell);
// Removes the copies beyond each item's allowance; the number removed.
int eni(int nation, int16_t *allowances);
// While a carriershold stands, the walks for a nation's items visit the
// units that carried an item when it was taken instead of the whole unit
// table: for a stretch of the step (the wealth check) in which no unit
// comes by an item, only loses one.
struct carriershold {
    carriershold();
    ~carriershold();
    carriershold(const carriershold &) = delete;
    carriershold &operator=(const carriershold &) = delete;
};
// 1 while a hold stands.
extern int carriersheld;
// 1: the walks go over the whole table under a hold too (the plain road,
// for the tests that hold both equal).
extern int carrierlistplain;

int scalepreference(int nation, int mnr, int scale);
// Filled item slots of a commander.
int nbritems(int cnr);
// 16-bit colour code of a unit's state: wounds red, battle hits green,
// fatigue blue.
int unitcolour(int unr);
