// How units leave the game: they die (killunit, slayunit and the group
// forms), their records are cleared outright (purge, removegroup), or they
// are taken off the map while their record stays (dropunit, run for every
// member by the host's vanishgroup). Also the freeing of commander records
// whose units are gone for good, and the breaking and re-forming of
// rider-and-mount groups.
#pragma once

// Slays the unit with an unstoppable blow; a unit that survives it is
// logged and struck once more.
void killunit(int unr);
void killgroup(int unr);
// Up to four heavy blows while the unit lives and stays where it was.
void slayunit(int unr);
void slaygroup(int unr);
// Starvation and dissolving: a blow to the whole group, then slaying.
void dissolvegroup(int unr);
// Clears the unit's record (and its commander's) at once.
void purge(int unr);
// Purges the unit and every other member of its group.
void removegroup(int unr);
// The clean-up of one unit that leaves the map.
void dropunit(int unr);
// The commander drops every item and his gems.
void loseallitems(int cnr);
// Frees the commander records of units that are dead for good.
void freedeadcommanders();
// Breaks the unit's group apart: violence -1 also clears squads, a positive
// violence lets riders fall from larger mounts. 1 when there was a group.
int separated(int unr, int violence);
// Pairs riders that lost their mounts with mounts that lost their riders.
void remount(int lnr);

// Takes a unit off the map with its whole mount group: province -1, the
// per-unit clean-up, links broken, riders and mounts marked as having lost
// each other.
void vanishgroup(int unr);
