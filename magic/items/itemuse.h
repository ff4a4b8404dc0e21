// Items on units and commanders: which item may go into which slot, putting
// items on and taking them off, re-checking a commander's slots after he
// changed body or shape, turning worn items off and on, and folding the
// items' flag words into their bearer. Every other part of the game gives
// or removes items only through these.
#pragma once

// Results of getitem besides the slot taken (0..22, 23 for a barding).
constexpr int gi_barding = 23;
constexpr int gi_bad = -20;            // bad call, unusable item or no slot of its class
constexpr int gi_fullbase = -10;       // -(10 + s): the class is full, s its first usable slot
constexpr int gi_shields = -21;
constexpr int gi_hasbarding = -22;
constexpr int gi_mounthasbarding = -23;
constexpr int gi_nobarding = -24;

int canuseitem(int unr, int inr);
int cancarryitem(int cnr, int inr);
int getitem(int cnr, int inr);
// As getitem, but a full class gives way: what is there is taken out and
// goes by mode (0 lost, 1 to the laboratory where the commander stands by
// one of his nation, 2 to the owner's laboratory).
int getitemf(int cnr, int inr, int mode);
int unitgetitem(int unr, int inr);
// Takes the item off the unit: mode 0 only finds, 1 and 4 hand it to the
// caller, 2 drops it as loot, 3 discards it; modes 2 and 4 take even a
// cursed item. 1 found, -1 not found, -2 cursed, -3 the unit keeps its
// items.
int takeitem(int unr, int inr, int mode);
int takeitem_c(int cnr, int inr, int mode);
// Re-checks a commander's slots; what breaks the rules is taken out and
// given back where it fits, else dropped by mode (1 loot, 2 laboratory,
// others lost). Mode 0 only turns items off and on.
void itemviolation(int unr, int mode);
void itemusability(int unr);
void getiba(int unr);
// The laboratory slot used, -1 when full; force takes the last slot.
int addlabitem(int nation, int inr, int force);
// Destroys the first copy found on a commander or in a laboratory: the
// commander it was taken from, -2 for a laboratory, -1 none.
int removeitem(int inr, int message, int fromcoms, int fromlabs);
int clearslotmark(int cnr);
