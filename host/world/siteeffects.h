// What a magic site or a god's dominion does to a province each month: one
// (key, value) pair of the shared attribute space applied for the acting
// nation. The magic-site effects phase applies every pair of every site of a
// province for its fort holder, the dominion-effects phase every pair of a
// dominion's nation definition; keys this does not know do nothing.
#pragma once

// A province past the map stops the program ("dofeat: bad lnr"); scale
// numbers past 5 of keys 401 and 402 too ("minscale: bad scale",
// "maxscale: bad scale").
void dofeat(int nation, int lnr, int key, int value);

// The carrion animal drawn for the province with the chance parameter p
// (key 69): Manikins and Mandragoras only where there are enough people or
// bodies to make them of.
int carriondraw(int lnr, int p);
// One body taken from the province's pools of dead: the second pool first
// one time in four when it holds any, then the first, then the second. 1
// when a body was taken.
int takebody(int lnr);
