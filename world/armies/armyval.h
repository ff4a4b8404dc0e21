// Questions about a commander's army: whose it is, where it heads, how far
// and how it moves, whether it can sail, how hard it pillages, sieges and
// patrols, what the commander is worth and which gems he carries.
#pragma once

#include "world/tables/attrkeys.h"

int comnation(int cnr);
int cominprovince(int cnr, int lnr);
int comdestination(int cnr);
// The smallest mount-group map move of the army; 0 for a dead commander.
int commapmove(int cnr);
// commapmove through the screens' cache; *kind (may be null) 0 walks or
// sails, 1 flies, 2 teleports.
int commapmovecached(int cnr, int *kind);
void clearmapmovecache();
uint64_t armycommonflags(int cnr);
int comsquadvalue(int cnr, ukey key, int summode, int attrsum);
int armyminattr(int cnr, ukey key, int attrsum);
int comgemtotal(int cnr);
// path 0..8, or a group code (56 all but Blood, any other all paths).
int comgems(int cnr, int path, int withbattle);
int cansail(int cnr);
// Non-zero when the army has ships enough to sail with all its units.
int sailcapacity(int cnr);
int armyfitsships(int cnr);
int armysailsize(int cnr);
int armytotalsize(int cnr);
int getpillagebonus(int cnr);
int comvalue(int cnr);
int comsiegevalue(int cnr);
int compatrolvalue(int cnr);
