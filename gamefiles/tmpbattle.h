// The temporary battle file "<temp>/tmp_fl": while the host step fights a
// battle, every unit and commander elsewhere is parked here so the battle's
// tables hold only what takes part, and read back afterwards. No header;
// the file version is 620.
#pragma once

#include <cstdio>

constexpr int TMPFLMARK = 5533;

// Parks every unit and commander outside the battle province (anonymous
// units, flags2 bit 52, stay in the tables).
void sf(int lnr, FILE *f);
// Reads the parked records back; answers 1.
int loadfor(FILE *f);

// 1: the host step's battles park the units and commanders in memory, as
// the records the file would give back (a large world's records cost more
// to write and read than the battle itself); 0: everything goes through
// the file (the plain road, for the tests that hold both roads equal). The
// file's lists are then empty.
extern int parkinmemory;
// sf on the road parkinmemory chooses; loadfor takes back either.
void parkfor(int lnr, FILE *f);
