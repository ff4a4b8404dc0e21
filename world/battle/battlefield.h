// The state of the battle being fought: the field with the units standing on
// each square, clouds, corpses, dropped items, weather and the checksums a
// replay is compared with, and the battle globals (place, sides, time,
// speed, winner). There is one battle at a time in a process; all of it is
// reset before each battle and nothing but the checksums is ever saved.
#pragma once

#include <atomic>
#include <cstdint>

#include "world/units/unit.h"

constexpr int BFMAX = 250;          // the field is at most 250 x 250 squares
constexpr int BFSQUNITS = 10;       // units on one square
constexpr int BFCORPSES = 3;        // corpses on one square
constexpr int BFOBJSLOTS = 3;       // terrain-object layouts per square
constexpr int BATCHECKSUMS = 1000;
constexpr int LOSTITEMS = 50;
constexpr int SQUAREROOM = 10;      // size points one square holds
constexpr int CORPSEROOM = 3;       // size points one corpse takes
constexpr int OBJECTNATION = 135;   // owner of battlefield objects
constexpr int BATMAPNAMELEN = 100;

struct battlefieldrec {
    char mapname[BATMAPNAMELEN];    // battle map file of this battle, "" none
    int32_t unit[BFMAX][BFMAX][BFSQUNITS];  // [x][y] unit numbers, -1 ends the list
    int32_t cloud[BFMAX][BFMAX];    // ten 3-bit cloud levels per square
    int16_t width;                  // squares in use, x 0..width-1
    int16_t height;
    int16_t corpse[BFMAX][BFMAX][BFCORPSES];  // ticks left, positive first
    int16_t lostitem[LOSTITEMS];    // items dropped by fallen commanders
    int16_t lostitemnation[LOSTITEMS];  // who may find it, -1 any
    int16_t lostitemhi;             // highest used lostitem, -1 none
    int16_t underwater;
    int16_t snow;
    int16_t rain;
    int16_t cave;
    int16_t noweather;              // the encounter map forbids weather
    int16_t lightmode;              // lighting preset of the battle view
    uint32_t crctab[BATCHECKSUMS];  // 0 the set-up, k at tick k*1000; 0 unused
    // Layout of the terrain objects of a square per object slot: scale,
    // brightness, x and y offset within the square.
    float light[4][BFMAX][BFMAX][BFOBJSLOTS];
    // The hour and light of a long battle (dusk from 100, night from 150) and
    // a battle map that forbids flying.
    int32_t battletime;
    int32_t battlelight;
    int16_t nofly;
    // 1 for a column where a corpse was laid since the corpses' ageing last
    // found it empty; a column at 0 holds no corpse.
    uint8_t corpsecol[BFMAX];
};

extern battlefieldrec battlefield;

// ---- Battle globals ----
extern int batland;        // province of the battle, -1 none (0 the scratch province)
extern float bforiginx;     // world cell of square (0, 0)
extern float bforiginy;
extern int speclnr;        // special place: -1 ordinary, a province, -11..-14
extern int leftplayer;     // attacking nation
extern int rightplayer;    // defending nation
extern int batcastle;      // fort of the battle province when fought at its fort, else 0
extern int batfortbonus;   // 1 when the siege's walls give their defence
extern int leftdepx;       // deployment column of the attackers
extern int rightdepx;      // deployment column of the defenders
extern int laststand_att;
extern int laststand_def;
extern int batticks;
extern int batround;
// The viewer's settings: written by the main thread while the battle thread
// reads them once per pass.
extern std::atomic<int> batspeed;       // percent of standard
extern int batview_open;
extern int batwinner;      // -1 undecided
extern int batover;
extern int afterbatticks;  // -9999 while fighting
extern int afterbatslow;
extern int armyrouted;     // nation whose whole army routed, -1 none
extern int leftdead;
extern int rightdead;
extern int leftavenger;
extern int rightavenger;
extern int teamhpmax[2];
extern int farkillbattle;
extern int farkillidx;
extern int farkilldelay;
extern int batinter;
extern std::atomic<int> batquit;
extern std::atomic<int> batskipround;
extern std::atomic<int> batskipspeed;
extern std::atomic<int> batpause;
extern int timeslowcaster;
extern int batphase;
extern int batviewrnd;     // 0..99 drawn for the view's atmosphere
extern int enchstep;
extern int spawnsa;
extern int spawnsb;
extern int checkround;
extern int lastround;
extern int mages[500];
extern int fieldcount[500];
extern int fieldcounttotal;
extern int clearingobjects;  // 1 while objects are cleared out of a square

// Counters of the battle code that every world reset empties.
extern int highestbatunit;   // highest battle-only unit slot, -1 none
extern int highestbatspell;  // highest lingering battle spell, -1 none
extern int nvcr;             // battle replays written since the reset
extern uint8_t batrunning;   // a battle is being resolved

// Puts every battle global back to "no battle" and clears the block; the
// world reset calls it.
void clearbattleglobals();
// Sets the block to zeros, writing only the pages written since it was
// last zeroed: a battle writes its own width and height of each table, a
// small part of the block.
void zerofield();

// The squares that may hold units, in row order (y, then x): every square
// a unit was put on since the list was last rebuilt, less those found
// without a living unit since. The battle tick goes through these rather than every square of the
// field. Whatever puts a unit on a square notes the square; a rebuild takes
// every square that holds any entry.
void noteonfield(int x, int y);
// The same for the unit r put on the square; only its order's mark of the
// row is set, unless the square was not listed (then what stayed on it
// comes back into both orders).
void noteonfield(int x, int y, const unitrec &r);
void rebuildfieldsquares();
// True from a rebuild of the list until the field is zeroed (a new battle,
// or the battle globals cleared): while it holds, every square a living unit
// stands on is listed (a unit set on a square by hand, as a test may, is not).
extern bool fieldsquareslisted;
// Counts every change of what stands on the squares: a unit put on or taken
// off a square, a square cleared, the list of squares rebuilt or thinned.
// The battle tick keeps its order of the units from pass to pass while this
// stays the same. Whatever writes a square's unit list bumps it.
extern uint32_t fieldgen;
// The rows whose units changed since the battle tick last took them, one
// bit a row, kept apart for the tick's two orders: [1] the defenders'
// units, [0] every other unit; and the count of changes of the whole field
// that no one row holds. An order's units on a row are as they were while
// neither its bit of the row is set nor the whole field's count moved.
constexpr int FIELDROWWORDS = (BFMAX + 63) / 64;
extern uint64_t fieldrowsdirty[2][FIELDROWWORDS];
extern uint32_t fieldallgen;
inline void fieldchanged()
{
    fieldgen++;
    fieldallgen++;
}
// A change of what stands on the squares of row y only.
inline void fieldchanged(int y)
{
    fieldgen++;
    if (y >= 0 && y < BFMAX) {
        const uint64_t bit = uint64_t{1} << (y & 63);
        fieldrowsdirty[0][y >> 6] |= bit;
        fieldrowsdirty[1][y >> 6] |= bit;
    } else {
        fieldallgen++;
    }
}
// The order of the tick a unit stands in: 1 the defenders', 0 every other
// unit's, -1 none (a member of a mount group goes with its leader). The
// slots of the other units of a square keep their order when one unit is
// put on or taken off it, so such a change is the unit's order's alone.
inline int fieldorderof(const unitrec &r)
{
    if (r.master >= 0) return -1;
    return r.owner == rightplayer ? 1 : 0;
}
// A change of row y that puts the unit on or takes it off a square and
// moves no other unit of the square out of its turn.
inline void fieldchanged(int y, const unitrec &r)
{
    const int o = fieldorderof(r);
    if (y < 0 || y >= BFMAX) {
        fieldchanged(y);
        return;
    }
    fieldgen++;
    if (o >= 0) fieldrowsdirty[o][y >> 6] |= uint64_t{1} << (y & 63);
}
// The columns of the squares in use per row, ascending, and how many there
// are; kept by the functions above and below, read through fieldsquares.
extern uint8_t fieldrowcols[BFMAX][BFMAX];
extern int16_t fieldrowsize[BFMAX];
// The columns of the squares in use on row y, ascending, and through n how
// many there are.
inline const uint8_t *fieldsquares(int y, int *n)
{
    if (y < 0 || y >= BFMAX) {
        *n = 0;
        return fieldrowcols[0];
    }
    *n = fieldrowsize[y];
    return fieldrowcols[y];
}
// The same cut to the columns xa..xb.
inline const uint8_t *fieldsquares(int y, int xa, int xb, int *n)
{
    int k = 0;
    const uint8_t *cols = fieldsquares(y, &k);
    int j = 0;
    while (j < k && cols[j] < xa) j++;
    int e = j;
    while (e < k && cols[e] <= xb) e++;
    *n = e - j;
    return cols + j;
}
// Drops the squares whose slot list holds no living unit any more.
void dropemptysquares();

// 1 when (x, y) lies inside the field in use.
inline bool onfield(int x, int y)
{
    return x >= 0 && y >= 0 && x < battlefield.width && y < battlefield.height &&
           x < BFMAX && y < BFMAX;
}
