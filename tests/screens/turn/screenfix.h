// A small world for the turn screen: nation A's six provinces in a grid on
// the surface, a gateway from the rival's province to a second plane, a
// hidden plane and one A has never seen, and the commanders the tests put
// there. The screen runs under the recording mode with the view centred on
// A's home, where the turn screen opens.
//
//   surface (120 x 80 pixels, 40 a province):   1 2 3      2 is A's home
//                                                4 5 6      3 is B's
//   the deep: 21 22 (21 behind the gateway of 3); 31 hidden; 41 unknown
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../../map/view/viewfx.h"
#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "map/view/mapcoords.h"
#include "media/sprite/sprstore.h"
#include "runtime/folders.h"
#include "runtime/platform.h"
#include "runtime/seam.h"
#include "scene3d/particles/particle.h"
#include "screens/tokens/selection.h"
#include "screens/turn/turnstate.h"
#include "screens/turn/viewland.h"
#include "tests/gui/golden.h"
#include "tests/orders/ofx.h"
#include "screens/worldmap/provdraw.h"
#include "world/armies/hostorder.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/orders/comsel.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"

namespace turnfx {

using namespace ofx;

constexpr int homeprov = 2;
constexpr int rivalprov = 3;
constexpr int mon_scout = 334;   // sneaks
constexpr int mon_raider = 335;  // pillages and walks far

struct call {
    int turn = 5;
    int first = homeprov;
};
inline call play;

inline void screen() { viewland(play.first, nat_a, 0, "fixture", play.turn, 77, 0, 1234); }

class TurnWorld : public viewfx::viewworld {
protected:
    int keepfps = 0, keepright = 0, keepmulti = 0, keepzoom = 0, keepwarn = 0, keepauto = 0;
    inputrec keepinput{};
    void SetUp() override
    {
        viewworld::SetUp();
        keepinput = input;
        input.mousex = input.mousey = 0;
        initsprites(VRN_BUILD_DATA);
        // No data folder: the bar, the panels and the message frames are
        // the plain tiles drawn without pictures, so the records do not
        // change with the drawn art, nor with a folder a test before left.
        keepdata = datapath;
        datapath[0] = 0;
        seamfix(5);
        keepfps = settings.maxfps, keepright = settings.rightmove, keepmulti = settings.multiturnmove;
        keepauto = settings.autoorder;
        keepzoom = prefs.panelzoom, keepwarn = prefs.warnendturn;
        settings.maxfps = 50;
        settings.rightmove = 0, settings.multiturnmove = 0, settings.autoorder = 0;
        prefs.panelzoom = -1, prefs.warnendturn = 0;
        guistep = guistepstate{};
        boxes[0] = boxrec{};
        boxhigh = -1;
        resetboxstyle();
        fxcommon::clearfixturerows(MAXUNITS, MAXCOMS);
        clearrhostack();
        clearcomsel();
        turn = 5;
        play = call{};
        makemap();
        for (int n = 5; n < 16; n++) playnation(n, 0);
        playnation(nat_a, 1);
        playnation(nat_b, 1);
        kingdom[nat_a].capital = homeprov;
        kingdom[nat_a].kint1 = mf_flags | mf_names | mf_events;
        mkmon(mon_mage);
        mkmon(mon_soldier);
        mkmon(mon_scout, 0, {{ukey::stealthy, 40}});
        fxcommon::basemon(mon_raider, "Raider", monstats{.mapmove = 22}, 0);
        addmonattr(mon_raider, ukey::pillagebonus, 5);
        // The home's fort, whatever game data an earlier suite left loaded.
        keepfort = fort[fort_tower];
        keepfortname = keepfort.name ? keepfort.name : "";
        clearfort(fort_tower);
        setfortname(fort_tower, "Watchpost");
        fort[fort_tower].buildtime = 3;
        fort[fort_tower].cost = 250;
        fort[fort_tower].admin = 1;
        fort[fort_tower].walldef = 10;
        land[homeprov].walls = 10;
        clearinfocache();
    }
    fortrec keepfort{};
    std::string keepfortname, keepdata;
    void TearDown() override
    {
        stoprecording();
        clearbox();
        clearareas();
        resetparticles2d();
        guistep = guistepstate{};
        settings.maxfps = keepfps, settings.rightmove = keepright, settings.multiturnmove = keepmulti;
        settings.autoorder = keepauto;
        prefs.panelzoom = keepzoom, prefs.warnendturn = keepwarn;
        input = keepinput;
        clearcomsel();
        gotoland = gotocom = -1;
        fxcommon::clearfixturerows(MAXUNITS, MAXCOMS);
        fort[fort_tower] = keepfort;
        setfortname(fort_tower, keepfortname.c_str());
        seamunfix();
        mystrcpy(datapath, keepdata.c_str(), sizeof datapath);
        viewworld::TearDown();
    }

    static void makemap()
    {
        viewfx::makeplane(0, 120, 80, 0, 1, 6, [](int x, int y) { return y / 40 * 3 + x / 40 + 1; });
        viewfx::makeplane(1, 80, 40, 0, 21, 22, [](int x, int) { return x / 40 + 21; });
        viewfx::makeplane(2, 40, 40, 0, 31, 31, [](int, int) { return 31; });
        viewfx::makeplane(3, 40, 40, 0, 41, 41, [](int, int) { return 41; });
        std::snprintf(plane[0].name, sizeof plane[0].name, "Surface");
        std::snprintf(plane[1].name, sizeof plane[1].name, "The Deep");
        plane[2].pflags |= pf_hidden;
        const int owners[] = {0, nat_a, nat_a, nat_b, nat_a, 0, 0};
        for (int l = 1; l <= 6; l++) {
            mkland(l, owners[l]);
            std::snprintf(land[l].name, sizeof land[l].name, "Vale%d", l);
            viewfx::marker(l, (l - 1) % 3 * 40 + 20, (l - 1) / 3 * 40 + 20);
            land[l].population = 500;
        }
        for (int l : {21, 22, 31, 41}) {
            mkland(l, 0);
            std::snprintf(land[l].name, sizeof land[l].name, "Deep%d", l);
            viewfx::marker(l, (l % 10 - 1) * 40 + 20, 20);
        }
        land[41].knows[nat_a] = 0;
        land[22].knows[nat_a] = 0;
        land[homeprov].fortnr = fort_tower;
        land[homeprov].lab = 1;
        for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 5}, {5, 6}}) fxcommon::linkprovs(a, b);
        fxcommon::linkprovs(3, 21);
        landmap[3].terrain |= tmask(tb_gateway);
        landmap[21].terrain |= tmask(tb_gateway);
        mapv.cx = 60, mapv.cy = 20, mapv.zoom = 2, mapv.planezoom = 2;
    }

    // A commander of the type for nation A in the province.
    static int mkcom(int cnr, int lnr, int mnr = mon_mage, int owner = nat_a)
    {
        mkmage(cnr, lnr, owner);
        unit[100 + cnr].mnr = static_cast<int16_t>(mnr);
        com[cnr].orderarg[0] = -1;
        return cnr;
    }

    // Where the province's marker lies on the screen once the turn screen
    // has centred on its first province: "X Y" for a script (y up).
    static std::string at(int lnr)
    {
        const mapviewrec keep = mapv;
        mapv.cx = landmap[play.first].x, mapv.cy = landmap[play.first].y;
        clampmapcentre();
        float sx, sy;
        L2S(lnr, &sx, &sy);
        mapv = keep;
        char b[40];
        std::snprintf(b, sizeof b, "%d %d", static_cast<int>(sx), 600 - static_cast<int>(sy) - 8);
        return b;
    }
};

// The middle of the first area of the first frame with the id, as "X Y"; an
// empty text when the frame had none.
inline std::string areamiddle(const std::string &record, int id)
{
    const std::string key = "| id " + std::to_string(id) + " ";
    size_t p = record.find(key);
    if (p == std::string::npos) return "";
    const size_t start = record.rfind('\n', p) + 1;
    const std::string line = record.substr(start, p - start);
    float x = 0, y = 0, w = 0, h = 0;
    const size_t at = line.find(" x");
    if (at == std::string::npos || std::sscanf(line.c_str() + at, " x%f y%f w%f h%f", &x, &y, &w, &h) != 4) return "";
    char b[40];
    std::snprintf(b, sizeof b, "%d %d", static_cast<int>(x + w / 2), static_cast<int>(y + h / 2));
    return b;
}

}  // namespace turnfx
