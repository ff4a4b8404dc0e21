// Shuffled lists of units, provinces and nations in play that the host
// step, the event engine, the computer players and some rituals walk one by
// one, so that no nation or province profits from a low number.
//
// Each kind has a stack of four slots. Building and reading work on the slot
// of the current depth; pushing and popping only move the depth, and a slot
// keeps its list until it is built again. A caller that needs a second list
// of a kind while still reading one pushes before building and pops after
// reading; one that uses a single list at a time builds without pushing.
//
// The shuffle draws from the game generator, one draw per listed element in
// a fixed order, so hosting the same world from the same generator state
// visits everything in the same order.
#pragma once

constexpr int LISTSLOTS = 4;

// Raise the depth; a depth of 4 stops the program ("unitlists too deep",
// "landlists too deep", "playerlists too deep").
void pushunitlist();
void pushlandlist();
void pushplayerlist();
// Lower the depth; below 0 stops the program ("too many popunitlist",
// "too many poplandlist", "too many popplayerlist").
void popunitlist();
void poplandlist();
void popplayerlist();

// Units of the owner (-1 any) in the province (-1 any, which lets in units in
// special places too); commanders above 0 only units leading a commander,
// -1 only units without one, 0 both; dead 0 leaves out units at 0 hit points
// or less. Answers the number listed.
int makeunitlist(int owner, int lnr, int commanders, int dead);
// Provinces on a map plane (the given one, -1 any) that are not cave wall;
// with a nation (-1 any) only those it owns or whose fort it holds, with the
// fort flag only those with a fort. Answers the number listed.
int makelandlist(int nation, int fort, int planenr);
// Nations whose controller is human (1) or computer (2).
int makeplayerlist();

// The next element of the current slot's list, -1 once all were read.
int nextunit();
int nextland();
int nextplayer();

// The current depths, for checks and tests.
int unitlistdepth();
int landlistdepth();
int playerlistdepth();
