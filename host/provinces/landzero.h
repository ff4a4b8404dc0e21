// Province record 0 and the special places: the scratch province filled for
// each battle fought off the map, moving a commander and his guard into such
// a place and back, the blood slaves he leaves behind meanwhile, the
// knowledge of magic sites, and a few small province rules.
#pragma once

#include "runtime/rng.h"             // rolldicecode
#include "world/magic/horrorwatch.h"  // horrorfactor

// Special places: negative province numbers of units off the map.
constexpr int PLACE_VOID = -11;
constexpr int PLACE_INFERNO = -12;
constexpr int PLACE_KOKYTOS = -13;
constexpr int PLACE_ARENA = -14;

// Set by a caller just before movetoland: added to each guard's chance to
// stay behind; used once and reset there.
extern int escortloss;

// Provinces 1..highest the nation owns.
int nbrownedlands(int nation);
// Fills province record 0 as a special place (-11..-14) or as a copy of a
// province 1..1989 ("%s (special)"); 1 when filled, 0 for any other number
// (named "Strange Land", nothing else set).
int replicateland(int place);
// Moves the commander from one province to another: mode 0 alone, mode 1
// with the guard squads (at most 5 units plus his item effect 1060, each
// staying behind now and then), mode 2 back with every squad. Modes 0 and 1
// leave most of his blood slaves in a stash; mode 2 gives them back.
void movetoland(int cnr, int from, int to, int mode);
// The stash of a commander who will not come back goes to the laboratory
// of the province he left.
void returnstash(int cnr);
// The sites of the path up to the search level that the nation finds in the
// province; their laboratory, temple and fort apply at once. Answers how
// many it found.
int revealsites(int nation, int lnr, int path, int level);
// Kills population; the number killed less a random tenth.
int slaughterpop(int lnr, int amount);
// The type's water shape in a sea province, its land shape elsewhere.
int provshape(int lnr, int mnr);

// The stash ring, for checks and tests: the slot's commander (-1 free) and
// count, and the province the last moved commander came from.
constexpr int STASHSLOTS = 4;
int stashcom(int slot);
int stashcount(int slot);
int stashland();

// Where the commander may search for sites: his own province when flag is
// set and it can still yield, else the first of tries + 1 random provinces
// within two steps, other than his own, that he can search and reach this
// month; -1 when none.
int findsearchland(int cnr, int tries, int flag);
// Spreads the knowledge of sites that need no searching or that some nation
// knows already: to the fort's holder, to his team, and to every nation that
// sees the province's sites.
void updknowsites();
// A horror type for a new doom horror: one of horror level 3 none of whose
// base type walks the map, tried 50 times, else any type of level 2 (-1
// when none).
int newdoomhorror();
// Each full hundred of the amount takes 1 from the nation's team dominion in
// a random province where it holds, a last part below a hundred by chance.
void reducedominion(int nation, int amount);
