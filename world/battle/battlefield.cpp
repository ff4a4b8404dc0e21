#include "world/battle/battlefield.h"
#include "world/battle/batdelay.h"
#include "world/battle/sqgen.h"

#include <cstring>

#include "runtime/platform.h"
#include "runtime/rowfill.h"
#include "world/units/unit.h"

battlefieldrec battlefield;

int batland = -1;
float bforiginx = 0;
float bforiginy = 0;
int speclnr = -1;
int leftplayer = -1;
int rightplayer = -1;
int batcastle = 0;
int batfortbonus = 0;
int leftdepx = 0;
int rightdepx = 0;
int laststand_att = 0;
int laststand_def = 0;
int batticks = 0;
int batround = 0;
std::atomic<int> batspeed = 100;
int batview_open = 0;
int batwinner = -1;
int batover = 0;
int afterbatticks = -9999;
int afterbatslow = 0;
int armyrouted = -1;
int leftdead = 0;
int rightdead = 0;
int leftavenger = 0;
int rightavenger = 0;
int teamhpmax[2] = {0, 0};
int farkillbattle = 0;
int farkillidx = 0;
int farkilldelay = 0;
int batinter = 0;
std::atomic<int> batquit = 0;
std::atomic<int> batskipround = 0;
std::atomic<int> batskipspeed = -1;
std::atomic<int> batpause = 0;
int timeslowcaster = -1;
int batphase = 0;
int batviewrnd = 0;
int enchstep = 0;
int spawnsa = 0;
int spawnsb = 0;
int checkround = -1;
int lastround = -1;
int mages[500];
int fieldcount[500];
int fieldcounttotal = 0;
int clearingobjects = 0;

int highestbatunit = -1;
int highestbatspell = -1;
int nvcr = 0;
uint8_t batrunning = 0;

uint8_t fieldrowcols[BFMAX][BFMAX];
int16_t fieldrowsize[BFMAX];
// The rows above this one hold no square in use: the field is seldom as
// tall as the table.
static int fieldrowsend = 0;
uint32_t fieldgen = 0;
uint32_t objectwaitgen = 0;
uint64_t fieldrowsdirty[2][FIELDROWWORDS];
uint32_t fieldallgen = 0;
fieldsqrec fieldsq[BFMAX][BFMAX];
bool fieldsquareslisted = false;

namespace {

uint8_t listed[BFMAX][BFMAX];

void clearsquares()
{
    fieldchanged();
    for (int y = 0; y < BFMAX; y++) {
        for (int j = 0; j < fieldrowsize[y]; j++) listed[fieldrowcols[y][j]][y] = 0;
        fieldrowsize[y] = 0;
    }
    fieldrowsend = 0;
}

// A square whose slots hold no living unit: a fallen unit leaves its
// square as it dies, so what stays is a battlefield object planted from a
// type without hit points. Such a record never comes alive and never
// acts; a unit that comes to stand there notes the square again.
bool holdsliving(const int32_t *sq)
{
    for (int i = 0; i < BFSQUNITS && sq[i] != -1; i++)
        if (sq[i] >= 0 && (sq[i] >= MAXUNITS || unit[sq[i]].hp > 0)) return true;
    return false;
}

}  // namespace

void zerofield()
{
    // The first zeroing of a run finds the field as the program image holds
    // it and hands its pages back, as small pages: start-up touches none of
    // it. Later ones write over the pages battles wrote, which stay with the
    // process; the pages nothing wrote still read zero. Huge pages would
    // make every zeroing write the whole block.
    static bool first = true;
    if (first) {
        zerorows(&battlefield, sizeof battlefield);
        usesmallpages(&battlefield, sizeof battlefield);
        first = false;
    } else {
        zerowritten(&battlefield, sizeof battlefield);
    }
    // The list of squares in use no longer tells what stands on the field
    // until it is rebuilt.
    fieldsquareslisted = false;
}

void clearbattleglobals()
{
    zerofield();
    fieldchanged();
    batland = -1;
    bforiginx = bforiginy = 0;
    speclnr = -1;
    leftplayer = rightplayer = -1;
    batcastle = batfortbonus = 0;
    leftdepx = rightdepx = 0;
    laststand_att = laststand_def = 0;
    batticks = batround = 0;
    batspeed = 100;
    batview_open = 0;
    batwinner = -1;
    batover = 0;
    afterbatticks = -9999;
    afterbatslow = 0;
    armyrouted = -1;
    leftdead = rightdead = 0;
    leftavenger = rightavenger = 0;
    teamhpmax[0] = teamhpmax[1] = 0;
    farkillbattle = farkillidx = farkilldelay = 0;
    batinter = batquit = 0;
    batskipround = 0;
    batskipspeed = -1;
    batpause = 0;
    timeslowcaster = -1;
    batphase = enchstep = 0;
    batviewrnd = 0;
    spawnsa = spawnsb = 0;
    checkround = lastround = -1;
    std::memset(mages, 0, sizeof mages);
    std::memset(fieldcount, 0, sizeof fieldcount);
    fieldcounttotal = 0;
    clearingobjects = 0;
    clearsquares();
}

namespace {

// Lists the square; false when it was listed already (or lies off the
// field).
bool listsquare(int x, int y)
{
    if (x < 0 || y < 0 || x >= BFMAX || y >= BFMAX || listed[x][y]) return false;
    listed[x][y] = 1;
    uint8_t *cols = fieldrowcols[y];
    if (y >= fieldrowsend) fieldrowsend = y + 1;
    int i = fieldrowsize[y]++;
    for (; i > 0 && cols[i - 1] > x; i--) cols[i] = cols[i - 1];
    cols[i] = static_cast<uint8_t>(x);
    return true;
}

}  // namespace

void noteonfield(int x, int y)
{
    // Called for every unit put on a square, listed or not.
    squarechanged(x, y);
    fieldchanged(y);
    listsquare(x, y);
}

void noteonfield(int x, int y, const unitrec &r)
{
    // A square listed again brings back whatever stayed on it without
    // life when it was dropped, of either side.
    squarechanged(x, y);
    if (listsquare(x, y))
        fieldchanged(y);
    else
        fieldchanged(y, r);
}

void rebuildfieldsquares()
{
    fieldchanged();
    clearsquares();
    for (int y = 0; y < battlefield.height && y < BFMAX; y++)
        for (int x = 0; x < battlefield.width && x < BFMAX; x++)
            if (battlefield.unit[x][y][0] != -1) noteonfield(x, y);
    fieldsquareslisted = true;
}

void dropemptysquares()
{
    for (int y = 0; y < fieldrowsend; y++) {
        uint8_t *cols = fieldrowcols[y];
        int k = 0;
        // Kept in a local: a store into the columns could otherwise be
        // taken for one into the count.
        const int size = fieldrowsize[y];
        for (int j = 0; j < size; j++) {
            const int x = cols[j];
            if (holdsliving(battlefield.unit[x][y])) {
                cols[k++] = static_cast<uint8_t>(x);
            } else {
                listed[x][y] = 0;
                fieldchanged(y);
            }
        }
        fieldrowsize[y] = static_cast<int16_t>(k);
    }
}
