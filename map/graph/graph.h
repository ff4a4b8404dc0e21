// The province graph: each province's list of up to 20 neighbours, packed
// from the front and ended by the first 0, with a border-flag word beside
// each entry. No duplicates, no province in its own list, the order of
// addition kept; links come in pairs in every world the game plays.
// The two-sided border-flag changes are setborderflag and clearborderflag,
// the flags of one side nbrflags.
#pragma once

#include <cstdint>

// Appends b to a's list (one side). Nothing for a = b or when b is listed;
// a full list or a number outside 1..1988 is logged and changes nothing.
void addnbor(int a, int b);
// Links a and b on both sides, or, when either list is full, on neither
// (logged as addnbor logs it). Nothing for a = b.
void addnborpair(int a, int b);
// Removes b from a's list (one side), moving the later entries and their
// flags down; logged when b is not listed or a number is outside 1..1988.
void removenbor(int a, int b);
// A random neighbour of a (game generator; no draw for a single choice),
// sea neighbours only with allowsea, neighbours behind impassable borders
// only with allowimpassable; -1 when none passes.
int randnbor(int a, int allowsea, int allowimpassable);
// Neighbours that pass the filters: impassable borders, river borders, and
// land next to sea (or sea next to land) each only when allowed.
int countnbrs(int a, int allowimpassable, int allowriver, int allowmixed);
// Border crossings from a to b found by a bounded depth-first search, 1..6,
// 999 beyond. A province's distance to itself is 2: out and back. Not
// reentrant (the search shares its limit).
int landdist(int a, int b);
// The smallest landdist from the province to another one with a victory
// point level; 999 when none lies within 6.
int vpdist(int lnr);
// The map editor's warning of two markers on one plane no more than 6
// pixels apart (Manhattan distance): shows the first such pair and answers
// 1, else 0.
int landdistwarn();
// The province of the plane whose marker lies nearest the picture point,
// with the plane's wraparound; -1 for a plane without provinces.
int nearestland(float x, float y, int p);
// The first province whose links are not symmetric (a link missing on the
// other side, or different flags on the two sides), 0 when every link is.
int asymmetriclink();
