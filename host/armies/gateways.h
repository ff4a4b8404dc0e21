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
