// A nation's order file ".2h": its orders for the coming host step. The
// turn loop writes it; the host merges it into the world it loaded, taking
// only what the player may change.
#pragma once

#include <cstdio>

#include "world/tables/worldrecs.h"

// Order-file passwords as the player typed them (the host verifies them
// against the stored hash), so they stay plain and short.
constexpr int PWCHANGELEN = 32;

// The password change a nation asked for this turn: the new password (empty:
// no change) and the old one it confirmed.
extern char pwnew[MAXNATIONS][PWCHANGELEN];
extern char pwold[MAXNATIONS][PWCHANGELEN];

// Creates the nation's order file, writes the body and appends the
// checksum; answers the checksum. hdrpass is the password as the player
// entered it (empty when the nation has none).
int save2hfile(int nation, const char *gname, int turnnbr, int gnumber, int turnkey,
               const char *hdrpass);
// Writes the body; nothing for a nation out of the game.
void p2hd(int nation, FILE *f);
// Merges the body into the world. The whole body is checked first; a file
// that breaks any rule changes nothing and answers 0 (the host then gives
// the nation its corrupt-file message and goes on). 1 when merged.
int get2hdata(int nation, FILE *f, int duringhost);

// The turn message the host gives a nation whose order file was refused.
inline constexpr const char *CORRUPT2HTEXT =
    "Corrupted 2h file\n\nYour 2h file containing all your orders was corrupted. "
    "Your orders have not been executed.";
