// Fixtures of the world set-up tests: a small hand-made world (planes,
// provinces in a grid with markers, neighbours and terrain) and a site
// table of our own with rows of every kind the placement rules tell apart.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "map/graph/graph.h"
#include "map/graph/planes.h"
#include "map/reader/mapfile.h"
#include "map/picture/bigmap.h"
#include "map/setup/randomsite.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace setupfx {

// Site rows of the fixture table. Commons first, then rarity 1, rarity 2,
// then the thrones, as the game's own table orders them.
enum : int {
    s_field = 1,       // plain land
    s_grove,           // forest
    s_reef,            // sea only
    s_trench,          // deep sea only
    s_grotto,          // cave, allowed underground
    s_hill,            // highlands, not in caves
    s_oldfield,        // plain, not in the early era
    s_oneoak,          // forest, unique
    s_marsh,           // swamp
    s_dune,            // waste
    s_kelp,            // kelp forest
    s_shoal,           // shallow sea
    s_cove,            // coastal
    s_deepfield,       // plain and allowed underground
    s_firepit = 20,    // rarity 0, level 0 on paths 0..9 (20..29)
    s_r1 = 30,         // rarity 1 rows 30..35
    s_r2 = 36,         // rarity 2 rows 36..41
    s_seat1 = 50,      // throne level 1 of cluster 7
    s_seat1b,          // throne level 1, no cluster
    s_seat2,           // throne level 2 of cluster 7
    s_seat2b,          // throne level 2, no cluster
    s_seat3,           // throne level 3, no cluster
    s_end = 60,
};
constexpr nkey k_cluster = static_cast<nkey>(278);

inline void mksite(int s, const char *name, int rarity, int32_t loc, int path = -1, int level = 0)
{
    clearsite(s);
    setsitename(s, name);
    site[s].rarity = int16_t(rarity);
    site[s].loc = loc;
    site[s].path = int16_t(path);
    site[s].level = int16_t(level);
}

inline void fixturesites()
{
    for (int s = 1; s < s_end; s++) mksite(s, "Empty Row", 0, 0);
    mksite(s_field, "Windy Field", 0, sl_plain);
    mksite(s_grove, "Birch Grove", 0, sl_forest);
    mksite(s_reef, "Coral Bank", 0, sl_sea);
    mksite(s_trench, "Black Trench", 0, sl_deepsea);
    mksite(s_grotto, "Glow Grotto", 0, sl_cave | sl_underground);
    mksite(s_hill, "Cairn Hill", 0, sl_highlands | sl_nocave);
    mksite(s_oldfield, "Old Barrow Field", 0, sl_plain | sl_notearly);
    mksite(s_oneoak, "The Lone Oak", 0, sl_forest | sl_unique);
    mksite(s_marsh, "Reed Marsh", 0, sl_swamp);
    mksite(s_dune, "Glass Dune", 0, sl_waste);
    mksite(s_kelp, "Swaying Kelp", 0, sl_kelp);
    mksite(s_shoal, "Sunlit Shoal", 0, sl_shallow);
    mksite(s_cove, "Smugglers' Cove", 0, sl_coastal);
    mksite(s_deepfield, "Lantern Field", 0, sl_plain | sl_cave | sl_underground);
    static const char *pathnames[10] = {"Ember Pit", "Wind Cliff", "Clear Spring", "Iron Seam", "Star Stone",
                                        "Bone Pit", "Old Wood", "Seventh Stone", "Red Altar", "White Shrine"};
    for (int p = 0; p < 10; p++)
        mksite(s_firepit + p, pathnames[p], 0, sl_plain | sl_forest | sl_sea | sl_cave | sl_underground, p, 0);
    for (int i = 0; i < 6; i++) mksite(s_r1 + i, "Quiet Well", 1, sl_plain | sl_forest | sl_sea, i % 3);
    for (int i = 0; i < 6; i++) mksite(s_r2 + i, "Deep Well", 2, sl_plain | sl_forest | sl_sea, i % 3);
    constexpr int32_t anywhere = 0x303ff | sl_underground;
    mksite(s_seat1, "Reed Throne", 11, anywhere);
    setsiteattr(s_seat1, k_cluster, 7, 0);
    mksite(s_seat1b, "Stone Throne", 11, anywhere);
    mksite(s_seat2, "Ash Throne", 12, anywhere);
    setsiteattr(s_seat2, k_cluster, 7, 0);
    mksite(s_seat2b, "Salt Throne", 12, anywhere);
    mksite(s_seat3, "Storm Throne", 13, anywhere);
    for (int s = s_seat3 + 1; s < s_end; s++) mksite(s, "Empty Row", 5, 0);
    setsiteend(s_end);
}

// A world of one plane holding w x h provinces in a grid (province 1 top
// left), 100 pixels apart in a picture of w*100 x h*100, each linked to its
// four neighbours; all plain land, named "Field <number>"; no fixed starts;
// the middle era.
inline void gridworld(int w, int h)
{
    // The garrisons of stocked provinces come from the game's own data.
    static const bool loaded = (loadbuiltindata(), true);
    (void)loaded;
    clearworld(1);
    gameinfo.era = 2;
    clearlands(1);
    clearplanes();
    std::memset(&bigmap[0], 0, sizeof bigmap[0]);
    bigmap[0].width = w * 100;
    bigmap[0].height = h * 100;
    highestland = w * h;
    for (int &s : specstart) s = 0;
    mapindependents = -1;
    mapfeatures = -1;
    plane[0].first = 1;
    plane[0].last = highestland;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int l = 1 + y * w + x;
            landmap[l].x = int16_t(50 + x * 100);
            landmap[l].y = int16_t(50 + y * 100);
            landmap[l].terrain = landmap[l].mapterrain = 0;
            land[l].fortowner = 0;
            land[l].owner = 0;
            std::snprintf(land[l].name, sizeof land[l].name, "Field %d", l);
        }
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int l = 1 + y * w + x;
            if (x + 1 < w) addnborpair(l, l + 1);
            if (y + 1 < h) addnborpair(l, l + w);
        }
}

// Planes of w x h provinces each, one above the other: the same picture
// size and marker positions on every plane, each plane a grid of its own.
// Plane p holds provinces p*w*h + 1 .. (p+1)*w*h.
inline void planesworld(int w, int h, int planes)
{
    gridworld(w, h * planes);
    const int per = w * h;
    for (int p = 0; p < planes; p++) {
        plane[p].first = p * per + 1;
        plane[p].last = (p + 1) * per;
        std::memset(&bigmap[p], 0, sizeof bigmap[p]);
        bigmap[p].width = w * 100;
        bigmap[p].height = h * 100;
        for (int i = 0; i < per; i++) {
            const int l = p * per + 1 + i;
            landmap[l].x = int16_t(50 + (i % w) * 100);
            landmap[l].y = int16_t(50 + (i / w) * 100);
        }
        // The grid's links between the last row of one plane and the first
        // of the next are not links between planes.
        if (p + 1 < planes)
            for (int x = 0; x < w; x++) {
                const int a = (p + 1) * per - w + 1 + x, b = (p + 1) * per + 1 + x;
                removenbor(a, b);
                removenbor(b, a);
            }
    }
    highestplane = planes - 1;
}

inline void setterrain(int l, std::initializer_list<int> bits)
{
    uint64_t t = 0;
    for (int b : bits) t |= tmask(b);
    landmap[l].terrain = landmap[l].mapterrain = t;
}

// The generator's state after n draws of rndn(m) from the current state,
// leaving the generator where it was.
inline gamerndstate after(int n, int m)
{
    const gamerndstate was = gamernd;
    for (int i = 0; i < n; i++) rndn(m);
    const gamerndstate r = gamernd;
    gamernd = was;
    return r;
}

inline bool samestate(const gamerndstate &a, const gamerndstate &b)
{
    return a.i == b.i && a.s == b.s && a.x == b.x;
}

}  // namespace setupfx
