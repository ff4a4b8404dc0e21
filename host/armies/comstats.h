// A commander's battle settings kept aside around the special battles of
// the host step: assassinations, seductions, lures and intercepted raids.
#pragma once

// Saves the commander's own order and target, his battle position and his
// squads' values, and clears them; restorecomstats puts them back.
void savecomstats(int cnr);
void restorecomstats();
// A commander who would retreat at once fights instead; resumeretreat
// gives him his Retreat order back.
void suspendretreat(int cnr);
void resumeretreat();
