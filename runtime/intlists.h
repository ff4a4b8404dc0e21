// A process-wide set of numbered integer lists, each a stack of bounded
// depth. The computer players sort a commander's units into such lists by
// kind, merge some of them, then pop them into new squads. Main thread only.
#pragma once

// Room for at most this many lists in one set.
inline constexpr int MAXINTLISTS = 128;

// Frees the previous set, then makes count empty lists of capacity elements
// each; count 0 only frees. More than MAXINTLISTS lists, a negative count or
// a negative capacity stops the program ("initlists: bad list count",
// "initlists: bad capacity").
void initlists(int count, int capacity);
// The position the value took, or -1 for a list outside the set or a full
// list.
int pushlist(int list, int value);
// The top element, or -1 for a list outside the set or an empty list.
int poplist(int list);
// Element count, or -1 for a list outside the set.
int listcount(int list);
int nonemptylists();
// Pushes every element of the source, bottom first, onto the target; the
// source is unchanged. 0 when either list is outside the set or the target
// filled up before the last element (those copied so far stay), else 1.
int appendlist(int src, int dst);
void clearlist(int list);
