/*
 * Holds the globals of the battle being fought, puts them back to their start values, and keeps a
 * list of the units noted as standing on the field. noteonfield adds one unit and
 * rebuildfieldroster makes the list anew from the unit positions; fieldrostersize and
 * fieldrosterunit let a caller walk it.
 */
#include "battle/engine/battlefield.h"

#include <cstring>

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

namespace {

// The first rostern entries are valid, and onroster is 1 for exactly those units. As no unit is
// listed twice, the list cannot outgrow MAXUNITS.
int32_t roster[MAXUNITS];
int rostern = 0;
uint8_t onroster[MAXUNITS];

void clearroster()
{
    // Only listed units have their flag set, so walking the list is enough to clear them.
    for (int i = 0; i < rostern; i++) onroster[roster[i]] = 0;
    rostern = 0;
}

}  // namespace

// Repeats the start values given at the definitions above, so a changed default has to be changed
// in both places. highestbatunit, highestbatspell, nvcr and batrunning are not touched.
void clearbattleglobals()
{
    std::memset(&battlefield, 0, sizeof battlefield);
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
    clearroster();
}

// Noting 7, 3, 7 leaves 7, 3: the order is that of the calls, and repeats are ignored.
void noteonfield(int unr)
{
    if (unr < 0 || unr >= MAXUNITS || onroster[unr]) return;
    onroster[unr] = 1;
    roster[rostern++] = unr;
}

void rebuildfieldroster()
{
    // Units that left the field drop out only here, as noteonfield never removes any; the new
    // order is by rising unit number.
    clearroster();
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (onfield(unit[u].batx, unit[u].baty)) noteonfield(u);
}

int fieldrostersize() { return rostern; }

int fieldrosterunit(int i) { return i >= 0 && i < rostern ? roster[i] : -1; }
