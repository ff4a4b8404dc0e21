// Deployment puts a unit into a square of the battlefield when it has room;
// placement decides where each unit of a side stands when the battle
// starts: commanders at their chosen positions, squads at their offsets and
// in their formations, castle defenders on the wall, scattered armies in a
// far-kill battle and actors on their scene squares. Every draw comes from
// the game generator, so a replay places everything the same way.
#pragma once

#include <cstdint>

#include "world/battle/bfquery.h"

// Squad formations of a commander's squads.
enum : int {
    form_block = 0,     // a growing block, every square
    form_line = 1,      // lines one square long, every row
    form_loose = 2,     // lines one square long, even rows first
    form_checker = 3,   // a growing block on every other square
    form_double = 4,    // lines two squares long, every row
};

// Battle positions that mean the castle wall and the ground before it.
constexpr int POS_WALL = -101;
constexpr int POS_WALLFRONT = -102;

// 1 placed; -1 no battleground or no free slot; -2 an enemy stands there;
// -3 no room; -4 the square is forbidden to the unit.
int deploy(int unr, int x, int y, int withcorpses);
int deploy1(int unr, int x, int y);
// As deploy, taking the sizes from what the unit's room check read of the
// same square (see sqroom) instead of reading them again.
int deploy(int unr, int x, int y, int withcorpses, const sqroom *room);
int deploy1(int unr, int x, int y, const sqroom &room);
// Near (x, y) by a random walk; 1 placed, 0 left off the field.
int deploy_nf(int unr, int x, int y);
// Near (x, y) without crossing the field's middle column; 1 placed, 0 not.
int deploy_side(int unr, int x, int y, int rightside);
// On the castle wall, or in front of it.
void depw(int unr);
void depwfront(int unr);
// Lines of the given length around (x0, y0), rows with rowmask set first
// skipped; 1 placed, -1 not.
int linedep(int unr, int x0, int y0, int rightside, int rowmask, int length);
// A growing block around (x0, y0) on squares whose (x + y) & mask equals
// mask; 1 placed, -1 not.
int blockdeploy(int unr, int x0, int y0, int rightside, int mask);
// 1 off the field, or on a blocked square the unit cannot pass.
int sqforbidden(int unr, int x, int y);
// Marks the other members of the unit's group as carried on its square.
int markgroupcarried(int unr);
// A random square of the scene role; the number of such squares, 0 none.
int randomrolesquare(int role, int *x, int *y);
// Forgets the squad block of the last blockdeploy.
void clearblockcache();

void autoplacement(int nation, int lnr, int rightside);
void mobplacement(int nation, int lnr, int incastle);
void scenedeploy(int attacker, int defender);
