// What a nation's mages can still do with magic sites, and which of them is
// its best mage in a path. The host step, the order rules and the computer
// players share these.
#pragma once

// 1 when a search by the commander could still find a site in the province:
// some path level of his (capped at 4) is above the level his nation has
// searched the province to in that path. Never in a nation's home province,
// for a commander without a nation, a negative commander or a province below
// 1. A commander past the table stops the program ("cansearch: bad cnr").
int cansearch(int cnr, int lnr);
// The nation's living commander with magic or holy paths who has the
// highest level in the path, in the province or anywhere with lnr -1; a tie
// keeps the lower commander number, a level of 0 never counts; -1 none.
int bestmage(int nation, int lnr, int path);
