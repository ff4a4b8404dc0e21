// How strongly the artifacts in play yearn for a maker this month.
#pragma once

// 1 when any nation in play has Construction research above 8, plus the
// nations' yearning attribute, plus 1 while the Forge of the Ancients is in
// force; 0 for none of these.
int yearningstrength();
