// Armies moved or stopped in special ways: magic gateways, the automatic
// search, the mist that turns enemies back, raiders caught by patrols, and
// the small questions of the movement and retreat phases.
#pragma once

constexpr int ench_mist = 114;       // the Veil of Perpetual Mists, on one province
constexpr int fx_autosearched = 1126;  // set while the automatic search acts

// 1 when the mist over the target turns the commander back; on a pass the
// less brave units of his army may stay behind.
int mistcheck(int cnr, int target);
// The summed strength of the commanders in lnr marching towards target
// (Move, Move Patrol, Raid, Sneak and attack).
int armystrto(int lnr, int target);
// 1 when the unit may retreat from origin (0: from anywhere) to dest.
int retreatok(int unr, int origin, int dest);

// The phase "Move" for commanders entering a gateway (order 82).
void gatemove();
// Before the turn: auto-searching commanders search here or set out.
void preautosearch();
// After the turn: the automatic search picks up again where it acted.
void postautosearch();
// A province near the commander (two steps at most) that he can search and
// reach this month, -1 none.
int nearsearch(int cnr);
// The raider meets the patrols and defence of the target province.
void interceptraid(int cnr, int target);
