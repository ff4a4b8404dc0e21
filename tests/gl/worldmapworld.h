// The small world of the world map's window tests: three planes of our own
// (one wrapping both ways, one a cave plane) with owners, forts, a siege,
// dominion and a gateway, the view and the pictures' helpers, and a fixture
// that gives back everything a test changes.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/primitives.h"
#include "gui/box/boxrec.h"
#include "gui/frame/frame.h"
#include "gui/frame/shot.h"
#include "media/gl/glcaps.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "map/border/borderimg.h"
#include "map/picture/bigmap.h"
#include "map/picture/maptex.h"
#include "map/picture/overlay.h"
#include "map/view/arrows.h"
#include "map/view/labels.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "media/gl/texture.h"
#include "runtime/heap.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "scene3d/particles/particle.h"
#include "screens/worldmap/maplines.h"
#include "screens/worldmap/provdraw.h"
#include "screens/worldmap/worldmap.h"
#include "tests/gl/picture.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/orders/infolevel.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

namespace worldmapshots {

constexpr int VIEWER = 6;
constexpr int RIVAL = 9;

// A plane of cols x rows provinces of cw x ch pixels, numbered from first,
// each a colour of its own with its marker dot in the middle.
inline void makeplane(int p, int cols, int rows, int cw, int ch, int first, int wrap, int flags)
{
    bigmaprec &b = bigmap[p];
    FlushBigMap(p);
    freeplanetex(p);
    const int w = cols * cw, h = rows * ch;
    b.width = b.borderw = w, b.height = b.borderh = h;
    b.rgba = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w) * h * 4));
    b.border = static_cast<int16_t *>(mymalloc(static_cast<long long>(w) * h * 2));
    b.imagepath[0] = 'x';
    b.outdated = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int c = x / cw, r = y / ch, n = first + r * cols + c;
            uint8_t *px = b.rgba + (static_cast<size_t>(y) * w + x) * 4;
            // Ground tones that differ by province, darker near borders.
            const int edge = (x % cw < 2 || y % ch < 2) ? 40 : 0;
            px[0] = static_cast<uint8_t>(60 + (n * 37) % 90 - edge);
            px[1] = static_cast<uint8_t>(90 + (n * 53) % 100 - edge);
            px[2] = static_cast<uint8_t>(40 + (n * 29) % 60 - edge);
            px[3] = 255;
            b.border[static_cast<size_t>(y) * w + x] = static_cast<int16_t>(n);
        }
    plane[p].first = first, plane[p].last = first + cols * rows - 1;
    plane[p].wrap = static_cast<uint8_t>(wrap);
    plane[p].pflags = flags;
    highestplane = std::max(highestplane, p);
    highestland = std::max(highestland, plane[p].last);
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
            const int n = first + r * cols + c;
            landmap[n].x = static_cast<int16_t>(c * cw + cw / 2);
            landmap[n].y = static_cast<int16_t>(r * ch + ch / 2);
            std::snprintf(land[n].name, sizeof land[n].name, "Holm %d", n);
        }
}

inline void world()
{
    clearworld(1);
    FlushBigMapCache();
    for (auto &b : bigmap) std::memset(&b, 0, sizeof b);
    highestplane = 0;
    makeplane(0, 4, 3, 100, 80, 1, 3, 0);          // wraps both ways
    makeplane(1, 3, 2, 100, 80, 13, 0, pf_caveplane | pf_underground);
    makeplane(2, 2, 2, 120, 90, 19, 0, 0);
    activeplane = 0;
    const uint8_t col[4] = {255, 242, 160, 25};
    for (int p = 0; p < 3; p++) std::memcpy(gameinfo.planedomcol[p], col, 4);
    for (int n = 1; n <= 6; n++) land[n].owner = land[n].fortowner = VIEWER;
    for (int n = 7; n <= 9; n++) land[n].owner = land[n].fortowner = RIVAL;
    land[2].fortnr = 2;
    land[3].fortnr = 1;
    land[3].owner = RIVAL;  // besieged by the rival
    for (int n = 1; n <= 8; n++) land[n].domnation = VIEWER, land[n].domstr = static_cast<int8_t>(n % 4 + 1);
    for (int n = 9; n <= 12; n++) land[n].domnation = RIVAL, land[n].domstr = 2;
    for (int n = 1; n <= 24; n++) land[n].knows[VIEWER] = 1;
    // Province 5 is a gateway to the cave plane.
    landmap[5].terrain |= tmask(tb_gateway);
    landmap[5].nbr[0] = 14, landmap[5].nbr[1] = 0;
    landmap[14].nbr[0] = 5;
    kingdom[VIEWER].nationnr = VIEWER, kingdom[RIVAL].nationnr = RIVAL;
    nation[VIEWER].colours[0] = 0.9f, nation[VIEWER].colours[1] = 0.2f, nation[VIEWER].colours[2] = 0.2f;
    nation[RIVAL].colours[0] = 0.2f, nation[RIVAL].colours[1] = 0.3f, nation[RIVAL].colours[2] = 0.9f;
    clearinfocache();
    freegatepoints();
}

// The map of the active plane in display mode 6 with the areas built so
// far, as one picture.
inline void mapshot(const std::string &name)
{
    mapv.loaded = 1, mapv.request = 1;
    modepicture(name, 6);
    mapv.loaded = 0;
}

// Every province of the active plane for the viewer, as the turn screen
// draws them.
inline void provinces()
{
    clearbox();
    setmapview(0, 0, static_cast<float>(virtw), static_cast<float>(virth), virtw, virth);
    setlabelshadow();
    for (int i = plane[activeplane].first; i <= plane[activeplane].last; i++) drawprov(VIEWER, i, provview_game, 0);
}

class WorldMapShots : public testing::Test {
protected:
    mapviewrec keepview{};
    int keepfilters = 0, keepfort1 = 0, keepfort2 = 0, keepspr = 0, keeppopups = 0;
    inputrec keepinput{};
    // The provinces as the test found them: the world cleared at the end
    // marks every province without a fog colour of its own, and a later
    // scene on province 0 would show another sky.
    std::unique_ptr<std::array<landrec, MAXLAND>> keepland;
    std::unique_ptr<std::array<landmaprec, MAXLAND>> keeplandmap;
    void SetUp() override
    {
        keepland = std::make_unique<std::array<landrec, MAXLAND>>(land);
        keeplandmap = std::make_unique<std::array<landmaprec, MAXLAND>>(landmap);
        keepview = mapv;
        // The same pictures whatever ran before: fort and army sprites of
        // our own choosing, the mouse away and no help popping up.
        keepfort1 = fort[1].spr, keepfort2 = fort[2].spr, keepspr = monster[1].spr;
        fort[1].spr = 14, fort[2].spr = 15, monster[1].spr = 20;
        keepinput = input, keeppopups = popupson;
        input.mousex = input.mousey = 0;
        popupson = 0;
        seamfix(4);
        testclockstart(5000);
        setgamernd(11);
        world();
        resetparticles2d();
        clearmaplabels();
        arrows.highest = -1;
        keepfilters = kingdom[VIEWER].kint1;
    }
    void TearDown() override
    {
        overlaymode = overlay_none;
        freebigmaptex();
        freeoverlay(-1);
        clearareas();
        clearbox();
        clearmaplabels();
        arrows.highest = -1;
        resetparticles2d();
        kingdom[VIEWER].kint1 = keepfilters;
        fort[1].spr = static_cast<int16_t>(keepfort1), fort[2].spr = static_cast<int16_t>(keepfort2);
        monster[1].spr = keepspr;
        input = keepinput, popupson = keeppopups;
        clearworld(1);
        FlushBigMapCache();
        for (auto &b : bigmap) std::memset(&b, 0, sizeof b);
        mapv = keepview;
        land = *keepland;
        landmap = *keeplandmap;
    }
};

}  // namespace worldmapshots
