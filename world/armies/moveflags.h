// What an army can do on the world map this month, as one movement word
// (`moveflags`), with the capacity tests that decide whether a commander can
// take his whole army over land, under water, through the air or unseen, and
// the seasonal state of mountain passes and freezing waters.
#pragma once

#include <cstdint>

// Bits of the movement word. The low byte holds the movement points.
constexpr int32_t mv_points = 0xFF;
constexpr int32_t mv_water = 0x100;       // may enter sea provinces
constexpr int32_t mv_land = 0x200;        // may enter land provinces
constexpr int32_t mv_fly = 0x400;
constexpr int32_t mv_sail = 0x800;
constexpr int32_t mv_forest = 0x1000;     // forest survival
constexpr int32_t mv_mountain = 0x2000;   // mountain survival
constexpr int32_t mv_waste = 0x4000;      // waste survival
constexpr int32_t mv_swamp = 0x8000;      // swamp survival
constexpr int32_t mv_teleport = 0x10000;
constexpr int32_t mv_frozencoast = 0x20000;  // may cross a coast while the seas are frozen
constexpr int32_t mv_noriver = 0x40000;   // never crosses a water border
constexpr int32_t mv_nopass = 0x80000;    // never uses a mountain pass
constexpr int32_t mv_noimpass = 0x100000; // impassable borders stay shut even to teleporters
constexpr int32_t mv_flat = 0x200000;     // flat step cost, borders open, still needs land or water
constexpr int32_t mv_stealth = 0x400000;
constexpr int32_t mv_snow = 0x800000;     // no snow surcharge
constexpr int32_t mv_swim = 0x1000000;    // may cross an unfrozen water border
constexpr int32_t mv_ownlands = 0x2000000;  // only through the mover's team's provinces
constexpr int32_t mv_novoid = 0x4000000;

constexpr int32_t mv_unitmask = 0x1C3F3FF;  // every unit's computation starts here
constexpr int32_t mv_passmask = 0x212400;   // any of these may use a mountain pass
constexpr int32_t mv_flatmask = 0x210000;   // flat step cost, impassable borders open

// Global enchantments the movement rules look at.
constexpr int ench_frozenseas = 28;
constexpr int ench_seabreath = 59;  // everyone breathes water

// Movement word of one unit limited by mask. unr -1 takes commander cnr's
// unit; when there is none, mask comes back unchanged.
int32_t unitms(int cnr, int unr, int32_t mask);
// Movement word of commander cnr with everything he leads; 0 for a negative
// number or a free slot.
int32_t armymove(int cnr);

// Capacity tests: 1 the whole army fits, 0 it does not, -1 the commander
// cannot make the move himself. drop non-zero takes units that do not fit
// out of their squads one by one until the rest fits.
int landmove(int cnr, int drop);
int watermove(int cnr, int drop);
int flymove(int cnr, int drop);
// 0 cannot sneak, 1 sneaks, 2 sneaks and scales walls.
int maysneak(int cnr);
// 1 when the army must stop where it stands (its own besieged fort and too
// many units to slip out unseen).
int armyvisible(int cnr);
// 1 when the commander may sail his army from his province to province to.
int maysail(int cnr, int to);
// 1 when the link a -> b is impassable or either number is below 1.
int nbrblocked(int a, int b);

// Seasonal state of a border between neighbours a and b, as the nation
// knows it (province descriptions) or for a mover with flags.
int passsnowed(int nation, int a, int b);
int waternotfrozen(int nation, int a, int b);
int mountainpassok(int a, int b, int32_t flags);
int frozenwaterok(int a, int b, int32_t flags);
// 1 when ships can put to sea this month.
int sailweather();
// True while the world enchantment holds every sea frozen.
bool frozenseas();

// Four debug lines about a unit's movement state.
void dumpunitmove(int unr);
