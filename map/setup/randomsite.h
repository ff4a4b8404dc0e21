// Random magic sites of a new world: one site type drawn from the site table
// that fits a province's terrain, the game's era and the plane, with a wanted
// rarity and optionally a wanted path and level. Every draw is the game
// generator's, so the number of draws is part of a world's repeatability.
#pragma once

#include <cstdint>

// Placement flags of a site type (its `loc` word): the terrains it fits.
constexpr int32_t sl_plain = 0x1;
constexpr int32_t sl_forest = 0x2;
constexpr int32_t sl_highlands = 0x4;   // highlands or mountains, not sea
constexpr int32_t sl_waste = 0x8;
constexpr int32_t sl_sea = 0x20;
constexpr int32_t sl_coastal = 0x40;
constexpr int32_t sl_swamp = 0x80;
constexpr int32_t sl_deepsea = 0x100;
constexpr int32_t sl_cave = 0x200;
constexpr int32_t sl_kelp = 0x10000;
constexpr int32_t sl_shallow = 0x20000;
// Restricting flags.
constexpr int32_t sl_notearly = 0x400;
constexpr int32_t sl_notmiddle = 0x800;
constexpr int32_t sl_notlate = 0x1000;
constexpr int32_t sl_unique = 0x4000;
constexpr int32_t sl_nocave = 0x8000;
constexpr int32_t sl_underground = 0x40000;

// The province's own underground mark, beside the underground planes.
constexpr int tb_undermark = 40;

constexpr int USEDSITES = 4000;
// The last site row before the end row; counted by countsites.
extern int highestsite;
// One byte per site row: placed in this world (unique sites are not drawn
// again once placed).
extern uint8_t usedsite[USEDSITES];

// Counts highestsite from the site table and clears the used-site table.
void countsites();
// Marks a placed site used; rows outside the table are ignored.
void markusedsite(int snr);

// 1 when the site type may be placed in the province under the terrain,
// era, unique, cave and underground rules (rarity, path and level aside).
int sitefitsland(int snr, int lnr);
// A site of the rarity (0..13; 11..13 are thrones) fitting the province,
// with the path and level unless they are -1; -1 after 25000 rejected
// candidates (logged once). A province outside 0..1988, a rarity outside
// 0..13 or a site table under 50 rows ends the program.
int randomsite(int lnr, int rarity, int path, int level);
// As randomsite, but only sites whose cluster already has a site somewhere
// on the map; -1 after 10000 attempts.
int randomsite2(int lnr, int rarity, int path, int level);
