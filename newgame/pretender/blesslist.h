// A pretender design's blessings: the list in the nation's design record,
// the bless points the design's magic gives, and the dominion and nation
// requirements of each row. The effects the blessings give units are asked
// of world/nations/bless.h.
#pragma once

// Appends the row to the nation's list; the new highest slot, or -1 for a
// negative nation or row, a nation below 5 or a list already holding 40.
int addblessing(int nation, int b);
// The first slot holding the row, else -1 (-1 for nations 0..4).
int hasb(int nation, int b);
// How many slots hold the row (0 for nations 0..4).
int cntb(int nation, int b);
// Removes the first slot holding the row, the later ones moving down; 1, or
// 0 when absent.
int removebless(int nation, int b);

// Bless points of a design in one path (0..8) or all of them (-1): each path
// at level L gives L - 1 plus the nation's bonus in that path when that is 1
// or more; all paths add the nation's general bonus once; never below 0.
// With a god commander its own levels count and a negative nation means the
// god's nation; with cnr -1 the levels the nation's design paid for.
int mblp(int nation, int cnr, int path);
// Points the nation's list needs in the path (-1: all paths).
int blesscost(int nation, int path);

// 1 when the nation's scales meet every dominion requirement of the row.
int blessscales(int nation, int b);
// 1 when every listed row passes blessscales; 0 when one fails or a slot
// holds a negative number.
int allblessscales(int nation);
// 1 for a negative row or one the nation may not take.
int blessforbidden(int nation, int b);
