// The host's world file "ftherlnd": the whole world between two host steps.
// Only the host side reads it; the nations get their turn files instead.
// The writer runs on the world being saved, the readers on a world that the
// caller has reset.
#pragma once

#include <cstdio>

// Block marks inside the world file's body.
constexpr int WF_PLANEMARK = 12784;
constexpr int WF_EVENTMARK = 4475;
constexpr int WF_OLDEVENTMARK = 4474;   // older files: 1000 counters, no count
constexpr int WF_DELAYMARK = 4480;      // older files: slots without their values
constexpr int WF_DELAYVALMARK = 4481;   // each slot also keeps the value it sets
constexpr int WF_MSGMARK = 4485;
constexpr int WF_EVENTVARCHECK = 7171;

// The event counters (how often each event of the event table happened)
// live in worldtab1 as 16-bit little-endian values, the event variables in
// scoretab (world/tables/worldrecs.h); the world file is their only store.
constexpr int EVENTKINDS = 13000;
constexpr int OLDEVENTKINDS = 1000;

// getfatherst's answers.
constexpr int WFST_OK = 1;
constexpr int WFST_NOPLANES = -1;     // the file ends before the plane list
constexpr int WFST_BADPLANE = -2;
constexpr int WFST_CUTPLANES = -3;
constexpr int WFST_BADMARK = -4;
constexpr int WFST_CUTNATIONS = -5;
constexpr int WFST_BADPASSCOUNT = -6;

// The indexed lists of the body, and where each began in the last world
// file written (stream offsets, logged at debug level 2 so that a damaged
// file can be matched against the lists).
enum wflist : int {
    WL_KINGDOMS, WL_LANDS, WL_UNITS, WL_COMS, WL_DOMINIONS, WL_RESEARCH, WL_MERCS,
    WL_ENCHS, WL_COUNT
};
extern long wflistat[WL_COUNT];

// Replaces every nation password still held in the clear (one the host
// has just changed) by its salted hash; hashes stay as they are. The host
// runs it before it writes any file that carries a password.
void hashpasswords();

// Writes the body after the header; the nations' passwords go out as salted
// hashes (a stored hash is written back unchanged).
void putfatherland(FILE *f);
// Reads the body into the reset world; a damaged file ends the program
// with a message naming what was wrong.
void getfatherland(FILE *f);
// Reads only the status part (settings, calendar, passwords, planes and the
// nations) for the game lists: 1, or a negative code (see the .cpp).
int getfatherst(FILE *f);
