// Research: the cost of each school level, adding points and raising
// levels, a new nation's start research, the level-9 spells researched one
// at a time, and the names of the magic paths.
#pragma once

#include "world/nations/rescost.h"

// Adds points to a school and raises its level while they pay for the next
// one; the rest stays toward the next level, and a school at 9 keeps none.
void addresearchpts(int nation, int school, int points);
// The research a new nation starts with, by its god's magic scale.
void givestartresearch(int nation);

// Records a level-9 spell researched on its own; its index in the nation's
// list (the old one when present), -1 when the list is full or the
// arguments are bad.
int addepicspell(int nation, int spell);
// Index of the spell in the nation's list of level-9 spells, -1 when absent.
int epicspellindex(int nation, int spell);
// The level-9 spells of the school open to the nation; *researched, when
// given, gets how many of them the nation has already researched.
int countlevel9spells(int nation, int school, int *researched);
// A random open level-9 spell of the school (only those not yet researched
// when onlynew is 1), 0 when none.
int randomlevel9spell(int nation, int school, int onlynew);

// "Fire" .. "Holy" for 0..9, "Unknown path" otherwise.
const char *pathname(int path);
// The name of a path or path-group code as the event rules write it.
const char *pathcodename(int code);
// 1 when the two commanders have the same level in every path.
int samepaths(int cnr1, int cnr2);
