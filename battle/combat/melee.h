// Melee: blows between units on neighbouring squares, and trampling.
#pragma once

// An armed strike of the unit (or each member of its mount group) at the
// square (x, y), or (-1, -1) for a free choice.
int groupmelee(int unr, int x, int y);
// The readiness step of melee: 1 when busy or just trampled, else the
// number of weapons that found an enemy in reach.
int batmelee(int unr);
bool cantrample(int unr, int x, int y);
int trample(int unr, int x, int y);
