/*
 * Edits and interprets 64-bit province masks. The functions take the mask by value and return the
 * result, so a caller has to store what comes back. terrainkindof settles combinations of bits by
 * the order of its tests, while terrainlabel looks up one bit at a time.
 */
#include "world/provinces/terrain.h"

namespace {

int has(std::uint64_t mask, int bit)
{
    return (mask & tmask(bit)) != 0;
}

// The partner a bit may never share a province with, -1 for none.
int exclusivepartner(int bit)
{
    switch (bit) {
    case tb_throne: return tb_nothrone;
    case tb_nothrone: return tb_throne;
    case tb_warmer: return tb_colder;
    case tb_colder: return tb_warmer;
    default: return -1;
    }
}

struct terrainlabelrow {
    int bit;
    const char *text;
};

constexpr terrainlabelrow terrainlabels[] = {
    {tb_small, "Small prov."},
    {tb_large, "Large prov."},
    {tb_freshwater, "& River"},
    {tb_nostart, "No start"},
    {tb_manysites, "Many sites"},
    {tb_goodstart, "Start"},
    {tb_warmer, "Warmer"},
    {tb_colder, "Colder"},
};

}  // namespace

std::uint64_t setterrainbit(std::uint64_t mask, int bit)
{
    // Checked before tmask, because shifting a 64-bit value by a negative count or by 64 and more
    // is undefined.
    if (bit < 0 || bit > 63) return mask;
    int partner = exclusivepartner(bit);
    if (partner >= 0) mask &= ~tmask(partner);
    return mask | tmask(bit);
}

std::uint64_t clearterrainbit(std::uint64_t mask, int bit)
{
    if (bit < 0 || bit > 63) return mask;
    return mask & ~tmask(bit);
}

// The first match wins, so the order of the tests is the rule: cave before sea, sea before dry
// land. A cave with both swamp and forest set is tk_dripcave, since swamp is asked first.
terrainkind terrainkindof(std::uint64_t mask)
{
    int sea = has(mask, tb_sea);
    int high = has(mask, tb_highlands);
    if (has(mask, tb_cave)) {
        if (sea && high) return tk_floodedcrystalcave;
        if (sea) return tk_floodedcave;
        if (high) return tk_crystalcave;
        if (has(mask, tb_swamp)) return tk_dripcave;
        if (has(mask, tb_forest)) return tk_caveforest;
        return tk_cave;
    }
    if (sea) {
        // Highlands outrank forest and deep sea here, so a deep sea province with highlands is
        // still a gorge.
        if (high) return tk_gorge;
        if (has(mask, tb_forest)) return tk_kelpforest;
        if (has(mask, tb_deepsea)) return tk_deepsea;
        return tk_sea;
    }
    if (has(mask, tb_mountains)) return tk_mountains;
    if (high) return tk_highlands;
    if (has(mask, tb_swamp)) return tk_swamp;
    if (has(mask, tb_waste)) return tk_waste;
    if (has(mask, tb_forest)) return tk_forest;
    if (has(mask, tb_farm)) return tk_farmland;
    return tk_plains;
}

const char *terrainlabel(int bit)
{
    for (const terrainlabelrow &r : terrainlabels)
        if (r.bit == bit) return r.text;
    return "";
}
