/*
 * Plants the scenery of a battlefield as units of the object nation. plan turns the terrain and
 * scales of the battle province into a density for each kind of object and into mark bits on a
 * scratch field; deploybfterrain then visits the squares, picks at most one type for each, creates
 * the units and gives them their look. What grows where is drawn with rndn, and colours and light
 * with rnd and frand. The number and order of the rndn draws must stay as they are, or a replay
 * would plant a different field.
 */
#include "battle/engine/bfobjects.h"

#include <algorithm>
#include <cstring>

#include "world/battle/battlefield.h"
#include "battle/orders/sqlevels.h"
#include "battle/setup/deploy.h"
#include "units/create.h"
#include "units/remove.h"
#include "battle/view/batterrain.h"
#include "world/battle/sqflags.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/relief/shading.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/units/montype.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

// The kinds of battlefield objects, in the order the density chain tries
// them.
enum objkind : int {
    ok_bush,
    ok_stone,
    ok_fungus,
    ok_swampflower,
    ok_desert,
    ok_seaweed,
    ok_crystal,
    ok_stalagmite,
    ok_darkflower,
    ok_tree,
    ok_kinds,
};

constexpr int BUSH = 3695, SHRUB = 3696, SMALLSHRUB = 3697;
constexpr int STONE = 3698;         // 3698..3700
constexpr int PUFFSHROOM = 3701;
constexpr int FUNGUS = 3702;        // 3702..3706
constexpr int SWAMPFLOWER = 3707;
constexpr int DESERTFLOWER = 3708;  // 3708, 3709 Cactus
constexpr int SEAWEED = 3768;       // 3768..3773
constexpr int CRYSTAL = 3774;       // 3774..3777
constexpr int STALAGMITE = 3778;    // 3778, 3779
constexpr int DARKFLOWER = 3780;    // 3780..3782
constexpr int TREE = 4004;          // 4004, 4005; 4006 in the cold

bool terrbit(int bit) { return (landmap[batland].terrain & (uint64_t{1} << bit)) != 0; }

bool named(const char *n) { return std::strcmp(land[batland].name, n) == 0; }

// Densities are chances in a thousand for each square, so 50 means one square in twenty.
struct plantrec {
    int density[ok_kinds];
    bool puff;  // the puff shroom grows among the fungi
    int cold;
    bool cave;
};

// The type of an object of the kind (fungi resolved by where they grow).
int kindtype(int kind, const plantrec &p)
{
    switch (kind) {
    case ok_bush: return BUSH + rndn(3);
    case ok_stone: return STONE + rndn(3);
    // The puff flag widens the range from 3702..3706 to 3701..3706.
    case ok_fungus: return p.puff ? PUFFSHROOM + rndn(6) : FUNGUS + rndn(5);
    case ok_swampflower: return SWAMPFLOWER;
    case ok_desert: return DESERTFLOWER + rndn(2);
    case ok_seaweed: return SEAWEED + rndn(6);
    case ok_crystal: return CRYSTAL + rndn(4);
    case ok_stalagmite: return STALAGMITE + rndn(2);
    case ok_darkflower: return DARKFLOWER + rndn(3);
    case ok_tree: return p.cold < 0 ? TREE + 2 : TREE + rndn(2);
    default: return -1;
    }
}

// The ground around fungi, flowers and crystals takes their colour.
void shadeground(int x, int y, int type, const plantrec &p)
{
    // A red value of -1 means no colour was chosen, as for bushes and stones, or dark flowers
    // outside a cave; the ground is then left alone.
    int r = -1, g = 0, b = 0;
    if ((type >= PUFFSHROOM && type <= FUNGUS + 4) || type == SWAMPFLOWER) {
        dbg2("shade veggie %d\n", type);
        if (p.cave)
            r = 110, g = 90, b = 90;
        else
            r = 100, g = 100, b = 45;
    } else if ((type >= CRYSTAL && type <= CRYSTAL + 3) || type == STALAGMITE || type == STALAGMITE + 1) {
        dbg2("shade veggie %d\n", type);
        r = 155 + rnd(30), g = 145 + rnd(30), b = 125 + rnd(30);
    } else if (type >= DARKFLOWER && type <= DARKFLOWER + 2) {
        dbg2("shade veggie %d\n", type);
        if (p.cave) r = 90, g = 110, b = 90;
    }
    if (r < 0) return;
    int wx = static_cast<int>(bforiginx) + x, wy = static_cast<int>(bforiginy) + y;
    const int n = rnd(3);
    // Colours the object's own cell first, then lets the colour wander from cell to neighbouring
    // cell for the remaining steps.
    for (int i = 0; i <= n; i++) {
        if (i > 0) {
            wx += rnd(3) - 1;
            wy += rnd(3) - 1;
        }
        setcellcolor(wx, wy, r, g, b);
    }
}

// Sets the densities and plants the marks of the scratch field for the
// battle province.
plantrec plan(int t)
{
    // Densities not set below stay 0. t is the death scale: most plants thin out as it rises, so a
    // bush density of 50 - 10 * t is 30 at t = 2 and 70 at t = -2. A density below zero simply
    // never hits.
    plantrec p{};
    p.density[ok_stone] = 50;
    p.cold = getscale(batland, sc_cold);
    p.cave = terrbit(12);
    int *d = p.density;
    // These named places return before any marks are planted, so only the stone density can put
    // objects there.
    if ((batland == 0 && (named("The Void") || named("The Arena"))) || named("Nexus")) {
        d[ok_stone] = 0;
        return p;
    }
    if (batland == 0 && (named("Inferno") || named("Kokytos"))) {
        d[ok_stone] = 100;
        return p;
    }
    if (terrbit(2)) {
        if (terrbit(11)) {
            d[ok_crystal] = 5;
            d[ok_stalagmite] = 20;
            if (rndn(100) < 10) d[ok_darkflower] = 25 - 5 * t;
            // The first argument is the mark bit that deploybfterrain tests later, here 128 for
            // crystals.
            plantmapfield(128, 50, rndn(40) + 10, 0);
        } else {
            d[ok_seaweed] = 25 - 5 * t;
            plantmapfield(64, 50, rndn(30) + 50, t);
        }
        d[ok_stone] = 10;
        return p;
    }
    if (p.cave) {
        d[ok_stone] = 50;
        d[ok_fungus] = 8 - t;
        d[ok_crystal] = 1;
        // The base value for dark flowers, replaced when one of the terrain bits below applies.
        int k = 10 - 2 * t;
        if (terrbit(7)) {
            k = 20 - 4 * t;
            plantmapfield(16, 100, rndn(50) + 75, t);
        } else if (terrbit(4)) {
            d[ok_stone] = 25;
            d[ok_crystal] = 2;
            k = 5 - t;
            plantmapfield(128, 50, rndn(50) + 150, 0);
        } else if (terrbit(5)) {
            d[ok_crystal] = 2;
            k = 20 - 4 * t;
        }
        d[ok_darkflower] = k;
    } else if (terrbit(7)) {
        d[ok_stone] = 5;
        d[ok_bush] = 50 - 10 * t;
        d[ok_tree] = 25 - 5 * t;
        plantmapfield(1, 50, rndn(25) + 50, t);
        plantmapfield(2, 25, rndn(25) + 50, t);
        plantmapfield(4, 150, rndn(25) + 25, t);
        plantmapfield(8, 25, rndn(10), 0);
    } else if (terrbit(6)) {
        if (p.cold > 0) {
            d[ok_stone] = 20;
        } else {
            d[ok_stone] = 5;
            d[ok_desert] = 10 - 2 * t;
            plantmapfield(32, 50, rndn(25) + 25, t);
            plantmapfield(8, 100, rndn(10), 0);
        }
    } else if (terrbit(5)) {
        d[ok_stone] = 0;
        d[ok_fungus] = 50 - 5 * t;
        d[ok_swampflower] = 10;
        plantmapfield(16, 50, rndn(25), t);
    } else {
        d[ok_stone] = 5;
        d[ok_bush] = 17 - 5 * t;
        d[ok_tree] = 5 - 2 * t;
        plantmapfield(1, 20, rndn(30), t);
        plantmapfield(2, 20, rndn(30), t);
        plantmapfield(4, 40, rndn(25) + 25, t);
        plantmapfield(8, 25, rndn(10), 0);
    }
    p.puff = t >= 2 || (p.cave && terrbit(7)) || terrbit(5);
    return p;
}

}  // namespace

void deploybfterrain()
{
    // Drawn before the province check and used only in the log line, yet it advances the game
    // generator, so removing it would shift every later draw.
    const int r = rndn(10000);
    if (batland < 0) return;
    const int w = battlefield.width, h = battlefield.height;
    // The scratch field has to exist before plan marks it, and it is freed once all squares are
    // done.
    newmapfield(w, h);
    const int c = getscale(batland, sc_cold);
    const int t = getscale(batland, sc_death);
    dbg("deploybfterrain: lnr %d (%s), rand %d, cold %d, death %d\n", batland, land[batland].name, r, c, t);
    const plantrec p = plan(t);
    dbg2("start planting of veggies (%dx%d)\n", w, h);
    int made = 0;
    // At a siege the castle half of the field stays clear.
    const int xend = batcastle > 0 ? w / 2 : w;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < xend; x++) {
            const int m = getmapfield(x, y);
            int type = -1, kind = -1;
            float dark = 0.4f;
            // Draws only on squares that carry the bit. Later marks override earlier ones, so a
            // square with bits 1 and 4 that passes both rolls gets the small shrub.
            auto mark = [&](int bit, int chance, int k, int tp, float dk) {
                if (!(m & bit) || rndn(100) >= chance) return;
                kind = k;
                type = tp;
                dark = dk;
            };
            mark(1, 30, ok_bush, BUSH, 0.4f);
            mark(2, 25, ok_bush, SHRUB, 0.4f);
            mark(4, 35, ok_bush, SMALLSHRUB, 0.4f);
            // Written out instead of going through mark, because the type is itself drawn: as an
            // argument, rndn(3) would be called even when the roll fails.
            if ((m & 8) && rndn(100) < 20) kind = ok_stone, type = STONE + rndn(3), dark = 0.4f;
            // The type stays -1 until the choice is final, so a fungus draws its type once,
            // whether it came from a mark or from the density chain.
            if ((m & 16) && rndn(100) < 30) kind = ok_fungus, type = -1, dark = 0.4f;
            if ((m & 32) && rndn(100) < 10) kind = ok_desert, type = DESERTFLOWER + rndn(2), dark = 0.2f;
            if ((m & 64) && rndn(100) < 30) kind = ok_seaweed, type = SEAWEED + rndn(6), dark = 0.4f;
            if ((m & 128) && rndn(100) < 30) kind = ok_crystal, type = CRYSTAL + rndn(4), dark = 0.1f;
            // A hit here replaces whatever the marks chose. The first kind to hit ends the chain,
            // so earlier kinds go before later ones, and a kind with density 0 still uses up one
            // draw.
            for (int k = 0; k < ok_kinds; k++) {
                int dens = p.density[k];
                // Trees gather along the top and bottom edges. With a density of 25 and a height
                // of 60, row 0 keeps 25, row 10 has 15, and rows 25 to 35 have none.
                if (k == ok_tree) dens -= std::min(y, h - y);
                if (rndn(1000) < dens) {
                    kind = k;
                    type = k == ok_fungus ? -1 : kindtype(k, p);
                    dark = 0.4f;
                    break;
                }
            }
            if (kind == ok_fungus && type < 0) type = kindtype(ok_fungus, p);
            if (type < 0) continue;
            // Objects larger than size 2 stand alone and skip the roll; smaller ones come as a
            // pair one time in ten.
            const int n = monsize(type) > 2 ? 1 : (rndn(100) < 10 ? 2 : 1);
            int placed = 0;
            for (int i = 0; i < n; i++) {
                const int u = newunitd(type, OBJECTNATION, batland);
                if (u < 0) continue;
                if (deploy(u, x, y, 0) != 1) {
                    // No room left in the square: the object is not kept.
                    purge(u);
                    continue;
                }
                made++;
                placed++;
                if (monattr(type, static_cast<ukey>(1119)) > 0) orsqflags(x, y, SQF_BLOCKED);
            }
            // With nothing placed there is no object to light, and the ground keeps its colour.
            if (placed == 0) continue;
            // Where in the square each stands by its type's placement
            // style; each its own size and shade.
            randterrlocsquare(x, y);
            // The index s matches the object's place in the square only because objects are
            // planted before the armies deploy, while the squares are still empty.
            for (int s = 0; s < placed; s++) {
                battlefield.light[0][x][y][s] = 0.875f + 0.25f * frand();
                // A larger dark allows deeper shade: with frand between 0 and 1, 0.4 gives 0.6 to
                // 1.0, and the 0.1 of marked crystals gives 0.9 to 1.0.
                battlefield.light[1][x][y][s] = 1.0f - dark * frand();
            }
            shadeground(x, y, type, p);
        }
    dbg("deploybfterrain: %d bushes created\n", made);
    freemapfield();
}
