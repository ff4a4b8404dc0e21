// A province's terrain bits (`terrainmask`: the geography's `terrain` and
// `mapterrain`) and the flags of the borders between provinces (`borderflag`:
// the geography's `nbrflag`).
#pragma once

#include <cstdint>

enum terrainbit : int {
    tb_small = 0,
    tb_large = 1,
    tb_sea = 2,          // underwater province
    tb_freshwater = 3,   // lake or river
    tb_highlands = 4,    // with sea: a gorge
    tb_swamp = 5,
    tb_waste = 6,
    tb_forest = 7,       // with sea: a kelp forest
    tb_farm = 8,
    tb_nostart = 9,
    tb_manysites = 10,
    tb_deepsea = 11,
    tb_cave = 12,
    tb_firesite = 13,    // 13..19: known fire, air, water, earth, astral, death, nature sites
    tb_airsite = 14,
    tb_watersite = 15,
    tb_earthsite = 16,
    tb_astralsite = 17,
    tb_deathsite = 18,
    tb_naturesite = 19,
    tb_bloodsite = 21,
    tb_holysite = 22,
    tb_mountains = 23,
    tb_throne = 25,      // excludes tb_nothrone
    tb_goodstart = 26,
    tb_nothrone = 27,
    tb_coastal = 28,     // read by the movement rules
    tb_warmer = 30,      // excludes tb_colder
    tb_colder = 31,
    tb_vast = 33,        // armies do not clash; cannot be owned
    tb_infernal = 34,
    tb_void = 35,
    tb_cavewall = 36,    // uninhabitable
    tb_gateway = 37,     // set with the province's gate number
    tb_flooded = 38,     // income reduced
    tb_cavelook = 59,    // drawn as an underground-plane province
};

constexpr std::uint64_t tmask(int bit)
{
    return std::uint64_t{1} << bit;
}

// Sets a bit, clearing its exclusive partner (throne / no throne, warmer /
// colder). Bits outside 0..63 leave the mask as it was.
std::uint64_t setterrainbit(std::uint64_t mask, int bit);
std::uint64_t clearterrainbit(std::uint64_t mask, int bit);

// What a province is as a whole, from the combination of its bits.
enum terrainkind : int {
    tk_plains,
    tk_sea,
    tk_deepsea,
    tk_gorge,
    tk_kelpforest,
    tk_highlands,
    tk_mountains,
    tk_swamp,
    tk_waste,
    tk_forest,
    tk_farmland,
    tk_cave,
    tk_floodedcave,
    tk_crystalcave,
    tk_dripcave,
    tk_caveforest,
    tk_floodedcrystalcave,
};

terrainkind terrainkindof(std::uint64_t mask);

// The map editor's label of a terrain bit ("Small prov.", "& River",
// "Warmer" ...); "" for bits the editor shows no label for.
const char *terrainlabel(int bit);

// Border flags, one word per neighbour link.
enum borderflagbit : int {
    bf_pass = 1,         // mountain pass: closed while snowed in
    bf_river = 2,        // crossable only when the water has frozen
    bf_impassable = 4,   // no ordinary movement across
    bf_road = 8,         // lowers the step cost of the path finder
};
