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
