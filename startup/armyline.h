// Army lines: a textual description of two armies for test battles, such
// as "10 * Spearman & $Warlord vs 3 * Troll". Groups are joined by "&", the
// two sides are separated by "vs"; a name with "$" in front is a commander.
#pragma once

constexpr int ARMYGROUPS = 5;

// The two sides' lists. Monster types -1 empty, counts 0 empty, commander
// types -1 empty. Appending to a full list overwrites its last entry.
extern int pmlmon[2][ARMYGROUPS];
extern int pmlcount[2][ARMYGROUPS];
extern int pmlcom[2][ARMYGROUPS];

// Fills both sides' lists from the line. A side that names no commander
// gets type 5 (first side) or 6 (second side). An empty side is left as it
// was.
void parsemonline(const char *line);
// Parses one side into the three lists (ARMYGROUPS entries each). The rest
// of a text after its first "&" is parsed before the first group.
void pml2(const char *text, int *mons, int *counts, int *coms);
