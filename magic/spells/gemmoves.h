// Gems that change hands outside the host's income: between two commanders
// standing together, between a commander and his nation's treasury where a
// laboratory of the nation is, and the random theft of a ritual. A
// commander carries at most 40 gems of the nine kinds together; a
// mercenary commander keeps his gems to himself.
#pragma once

constexpr int MAXCARRIEDGEMS = 40;
constexpr int GEMKINDS = 9;  // fire .. blood slaves; holy gems are never carried

// The gems of the nine kinds the commander carries together, 0 for a free
// slot.
int carriedgemtotal(int cnr);
// 1 when the commander may give and take gems: his unit lives and is no
// mercenary.
int gemtrader(int cnr);
// Moves up to count gems from one commander to another, each a kind drawn
// at random (0..7 for kind 1, else 0..9) until count moved or 1000 draws:
// how many moved. Never past the receiver's 40.
int stealgems(int from, int to, int count, int kind);
// Moves one gem of the kind from a commander (or, for -1, the nation's
// treasury) to another commander (or, for -1, the treasury of nation):
// 1 moved, 0 refused (empty source, full receiver, mercenary, bad kind).
int movegem(int from, int to, int nation, int kind);
// The gems of the kind the nation's live commanders on the map carry: all
// of them, and (in *atlab, may be null) those standing where a laboratory
// of the nation is.
int nationgemsoncoms(int nation, int kind, int *atlab);
