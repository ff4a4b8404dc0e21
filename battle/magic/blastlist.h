// The blast list (the squares and units an area effect covers) and the
// bouncing bolts that jump from unit to unit at intervals.
#pragma once

#include <cstdint>

constexpr int MAXBLASTS = 15000;
constexpr int MAXBOUNCES = 50;
constexpr int BOUNCEHITS = 15;

struct blastlistrec {
    int16_t x[MAXBLASTS];
    int16_t y[MAXBLASTS];
    int32_t unr[MAXBLASTS];  // the named victim, -1 the whole square
};
extern blastlistrec blasts;
// Highest entry in use, -1 empty; the battle view reads it.
extern int hblast;

// Empties the list.
void clearblasts();
// Adds one square (with a unit or -1); the new index or -1. A square without
// a unit that is already listed is not added again.
int addblast(int x, int y, int unr);
// Adds a square for a unit, or for every member of its mount group.
void addblastgroup(int x, int y, int unr, int wholegroup);
// Adds the squares of a straight line: the start square, not the end one.
void addblastbeam(int x0, int y0, int x1, int y1);
// Empties the list and fills it with count squares around (x, y) by random
// walks (at most 100); beams add their lines. The entries in the list.
int addblasts(int unr, int x, int y, int count, int weapon, int spell);

struct bouncerec {
    int64_t damage;
    uint64_t spec;
    int32_t caster;  // -2 free slot, -1 no caster
    int32_t struck[BOUNCEHITS];
    int16_t nstruck;
    int16_t x, y;
    int16_t range;
    float px, py;    // screen position of the bolt
    int16_t effect;
    int16_t bounces;
    int16_t sprite;
    int16_t sound;
    int16_t countdown;
    int16_t interval;
};
extern bouncerec bounce[MAXBOUNCES];
// Highest slot in use, -1 none.
extern int hbounce;

// Frees every bounce slot.
void clearbounces();
// A free slot, cleared, with caster and first struck unit -1; -1 when all
// are used.
int newbounce();
// Moves the bolt of the slot on by the elapsed ticks.
void bounceblast(int slot, int elapsed);
// Lowers the highest slot in use past the freed slots at the end.
void lowerhbounce();
