// Squads: a squad is a key in its members' `squad` fields and in one of its
// commander's five squad slots. Counts walk every unit, so the host step and
// battles switch on the caches below around their loops.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"

constexpr int SQUADKEYSPAN = 19000;  // keys of nation n: n x 19000 ...
constexpr int SQUADCACHE = 4000;
constexpr int SQUADMORALECACHE = 128;

// The slot of the last successful squad2com search, -1 after a failed one.
extern int squadslot;
// Switch of the squad morale cache; the battle set-up turns it on.
extern int squadmoraleon;
// Empties the squad morale cache.
void clearsquadmorale();
// Keeps the squad morale cache on through a stretch of questions that
// change nothing (a sum of strengths over an army or a province), so that
// each squad's morale is worked out once; where the cache is on already it
// is left as it is.
struct squadmoralehold {
    squadmoralehold();
    ~squadmoralehold();
    squadmoralehold(const squadmoralehold &) = delete;
    squadmoralehold &operator=(const squadmoralehold &) = delete;
    bool mine = false;
};
// 0: squadmoralehold keeps nothing and every morale is worked out anew (the
// plain road, for the tests that hold both roads equal).
extern int squadmoraleholds;

// The commander leading a squad key: the lowest-numbered commander up to
// highestcom holding it, squadslot its lowest slot there; -1 none.
int squad2com(int key);
// The same by a plain walk of the commanders, without the memo or index.
int squad2com2(int key);

// While a battle is fought, squad2com finds keys in an index of every
// commander's squad slots instead of walking the commanders. Whatever writes
// a commander's squad slots or body (or a whole record) says so with
// comsquadschanged(); the next question builds the index again.
void squadindexstart();
void squadindexstop();
void comsquadschanged();
// Keeps the squad index on through a stretch of questions outside a battle
// (the squad checks of the host step, which ask for the leader of squad
// after squad); where the index is on already it is left as it is.
struct squadindexhold {
    squadindexhold();
    ~squadindexhold();
    squadindexhold(const squadindexhold &) = delete;
    squadindexhold &operator=(const squadindexhold &) = delete;
    bool mine = false;
};
// 0: squadindexhold keeps nothing and every question walks the commanders
// (the plain road, for the tests that hold both roads equal).
extern int squadindexholds;
// Every key a commander holds, and every key the given units hold, looked
// up in the index as it stands and by the walk; returns how many differ
// (0 when the index is off or due to be built again anyway).
int squadindexverify(const int32_t *units, int n);
int comsquadslot(int cnr, int key);
int getunitsquad(int unr);
int getsquadcom(int unr);
int unitinarmy(int unr, int cnr);
int squadsize(int key);
int squadsizesum(int key);
int squadundisciplined(int key);
int squadmorale(int key);
char *squadmoraletext(int key, char *buf, int size);
int commoralebonus(int cnr);
void clearsquadcache();
void dropsquadcache(int key);
void dropcomsquads(int cnr);
void armysupplycache(int mode);
int armysupply(int cnr);
int squadarmedcount(int key);
int squadtypecount(int key, int mnr);
int squadundeadcount(int key);
int squadunholycount(int key);
int countsquadunits(int key, int *count);
int squadattr(int key, ukey attr, int sum);
int squadminattr(int key, ukey attr, int floor);
int squadminattrundis(int key, ukey attr, int floor);
int sqc(int lnr, int anywhere, int key, int *type1, int *count1, int *type2,
        int *count2, int *type3, int *count3);
int sqde(int lnr, int key, char *buf, int size);
