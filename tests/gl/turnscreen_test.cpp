// The turn screen drawn with a real GL context against reference pictures:
// a small world of our own with the nation's provinces, its top bar, the
// panel of its home, the tokens of the commanders standing there (one of
// them selected) and the arrows of the orders given.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/frame/glstart.h"
#include "gui/frame/shot.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "map/picture/bigmap.h"
#include "media/gl/glcaps.h"
#include "map/picture/maptex.h"
#include "map/picture/overlay.h"
#include "map/view/arrows.h"
#include "map/view/labels.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "media/imgcache.h"
#include "media/sprite/sprstore.h"
#include "runtime/heap.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "scene3d/particles/particle.h"
#include "screens/orders/ordermenu.h"
#include "screens/tokens/selection.h"
#include "screens/turn/mapfilters.h"
#include "screens/turn/turnstate.h"
#include "screens/turn/viewland.h"
#include "tests/gl/picture.h"
#include "world/armies/hostorder.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/orders/comsel.h"
#include "world/orders/infolevel.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace turnshots {

constexpr int PLAYER = 6;
constexpr int RIVAL = 9;
constexpr int HOME = 6;
// A kind of commander no game data fills: the same picture whatever ran before.
constexpr int SOLDIER = 19990;

// Plane 0: 4 x 3 provinces of 100 x 80 pixels, each a ground tone of its own.
void makeworld()
{
    clearworld(1);
    FlushBigMapCache();
    for (auto &b : bigmap) std::memset(&b, 0, sizeof b);
    const int cols = 4, rows = 3, cw = 100, ch = 80, w = cols * cw, h = rows * ch;
    bigmaprec &b = bigmap[0];
    b.width = b.borderw = w, b.height = b.borderh = h;
    b.rgba = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w) * h * 4));
    b.border = static_cast<int16_t *>(mymalloc(static_cast<long long>(w) * h * 2));
    b.imagepath[0] = 'x';
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int n = 1 + y / ch * cols + x / cw;
            uint8_t *px = b.rgba + (static_cast<size_t>(y) * w + x) * 4;
            const int edge = (x % cw < 2 || y % ch < 2) ? 40 : 0;
            px[0] = static_cast<uint8_t>(70 + (n * 37) % 80 - edge);
            px[1] = static_cast<uint8_t>(100 + (n * 53) % 90 - edge);
            px[2] = static_cast<uint8_t>(50 + (n * 29) % 50 - edge);
            px[3] = 255;
            b.border[static_cast<size_t>(y) * w + x] = static_cast<int16_t>(n);
        }
    highestplane = 0, activeplane = 0;
    plane[0].first = 1, plane[0].last = 12;
    highestland = 12;
    for (int n = 1; n <= 12; n++) {
        const int c = (n - 1) % cols, r = (n - 1) / cols;
        landmap[n].x = static_cast<int16_t>(c * cw + cw / 2);
        landmap[n].y = static_cast<int16_t>(r * ch + ch / 2);
        std::snprintf(land[n].name, sizeof land[n].name, "Holm %d", n);
        land[n].knows[PLAYER] = 1;
        land[n].population = static_cast<int16_t>(300 + 70 * n);
        int k = 0;
        auto link = [&](int m) { landmap[n].nbr[k++] = static_cast<int16_t>(m); };
        if (c > 0) link(n - 1);
        if (c < cols - 1) link(n + 1);
        if (r > 0) link(n - cols);
        if (r < rows - 1) link(n + cols);
    }
    for (int n : {2, 3, 5, 6, 7, 10}) land[n].owner = land[n].fortowner = PLAYER;
    for (int n : {4, 8, 12}) land[n].owner = land[n].fortowner = RIVAL;
    land[HOME].fortnr = 1, land[HOME].walls = 10, land[HOME].lab = 1, land[HOME].temple = 1;
    kingdom[PLAYER].nationnr = PLAYER, kingdom[RIVAL].nationnr = RIVAL;
    kingdom[PLAYER].controller = 1, kingdom[RIVAL].controller = 2;
    kingdom[PLAYER].capital = HOME, kingdom[PLAYER].god = -1;
    kingdom[PLAYER].gold = 420;
    kingdom[PLAYER].gems[0] = 5, kingdom[PLAYER].gems[4] = 12;
    kingdom[PLAYER].kint1 = 0x4 | 0x8 | 0x10 | 0x100 | 0x400;  // flags, armies, arrows, forts, names
    nation[PLAYER].colours[0] = 0.9f, nation[PLAYER].colours[1] = 0.2f, nation[PLAYER].colours[2] = 0.2f;
    nation[RIVAL].colours[0] = 0.2f, nation[RIVAL].colours[1] = 0.3f, nation[RIVAL].colours[2] = 0.9f;
    // Four commanders at home: one ordered east, one selected.
    const char *names[] = {"Orla Vey", "Tamsin Holt", "Brannoc", "Ysolde Mar"};
    for (int c = 0; c < 4; c++) {
        const int u = 40 + c;
        clearunit(u);
        unit[u].mnr = SOLDIER, unit[u].hp = 10, unit[u].lnr = HOME, unit[u].owner = PLAYER, unit[u].master = -1;
        unit[u].squad = -1, unit[u].xp = static_cast<int16_t>(60 * c);
        clearcom(c);
        com[c].unr = u, unit[u].cnr = c;
        std::snprintf(com[c].name, sizeof com[c].name, "%s", names[c]);
        for (int s = 0; s < COMSQUADS; s++) com[c].squad[s] = -1;
        com[c].path[c % 3] = static_cast<uint8_t>(1 + c);
        highestcom = c, highestunit = u;
    }
    com[1].hostorder = ho_move, com[1].orderarg[0] = 7;
    com[1].movearrow = 1;
    clearinfocache();
    freegatepoints();
}

class TurnScreenShots : public testing::Test {
protected:
    mapviewrec keepview{};
    inputrec keepinput{};
    int keeppopups = 0, keepzoom = 0;
    std::unique_ptr<monrec> keepmon;
    std::unique_ptr<boxstylerec> keepstyle;
    int keepanimstart = 0;
    framestaterec keepframe{};
    gamerndstate keepgame{};
    fortrec keepfort{};
    std::string keepfortname;
    std::unique_ptr<std::array<landrec, MAXLAND>> keepland;
    std::unique_ptr<std::array<landmaprec, MAXLAND>> keeplandmap;
    int keptfixed = 0;
    uint32_t keptseed = 0;
    int fadestart = 0, clock = 0, clockon = 0;
    void SetUp() override
    {
        keptfixed = seamfixed();
        keptseed = seamclock();
        // The boxes over the map stand whole: an appear animation a menu
        // started before would catch them half faded in at this clock.
        clock = testclocknow(), clockon = testclockon();
        fadestart = boxfadestart();
        setboxanim(0);
        boxstoptimer();
        keepland = std::make_unique<std::array<landrec, MAXLAND>>(land);
        keeplandmap = std::make_unique<std::array<landmaprec, MAXLAND>>(landmap);
        keepview = mapv;
        keepinput = input, keeppopups = popupson, keepzoom = prefs.panelzoom;
        // The same picture whatever game data an earlier test left loaded:
        // the commanders' kind and the home's fort are our own.
        keepmon = std::make_unique<monrec>(monster[SOLDIER]);
        keepfort = fort[1];
        keepfortname = keepfort.name ? keepfort.name : "";
        clearmon(SOLDIER);
        setmonname(SOLDIER, "Fixture Soldier");
        setmonstats(SOLDIER, monstats{});
        // No picture: which picture a sprite number shows depends on the game
        // data loaded before, and the tokens are what this shows.
        monster[SOLDIER].spr = -1;
        clearfort(1);
        setfortname(1, "Watchpost");
        fort[1].spr = 14, fort[1].admin = 1, fort[1].walldef = 10;
        input.mousex = input.mousey = 0;
        popupson = 0;
        prefs.panelzoom = -1;
        seamfix(4);
        // The frame loop's timing goes back as it was: the pictures drawn
        // after take their animation steps from it.
        keepframe = framestate;
        testclockstart(5000);
        keepgame = gamernd;
        setgamernd(11);
        makeworld();
        resetparticles2d();
        clearmaplabels();
        arrows.highest = -1;
        mapv.zoom = 3, mapv.planezoom = 3;
        // The sky behind a map that does not fill the window is loaded by the
        // background loader; the pictures here keep the map over it all.
        bgload_init(1);
        // The frames the turn screen puts on again after every screen it
        // opens, whatever frames a screen drawn before left on.
        keepstyle = std::make_unique<boxstylerec>(boxstyle);
        loadguiborder();
        // The boxes stand as at start-up, before any prompt drawn earlier
        // started their appear animation (which draws them with depth).
        keepanimstart = boxfadestart();
        setboxanim(0);
    }
    void TearDown() override
    {
        freebigmaptex();
        freeoverlay(-1);
        clearareas();
        clearbox();
        clearmaplabels();
        clearcomsel();
        arrows.highest = -1;
        resetparticles2d();
        monster[SOLDIER] = *keepmon;
        fort[1] = keepfort;
        setfortname(1, keepfortname.c_str());
        input = keepinput, popupson = keeppopups, prefs.panelzoom = keepzoom;
        // The animation as it was found, started at the tick it started.
        if (fadestart) {
            testclockstart(fadestart);
            boxstarttimer();
        }
        testclockstart(clock);
        if (!clockon) testclockstop();
        clearworld(1);
        FlushBigMapCache();
        for (auto &b : bigmap) std::memset(&b, 0, sizeof b);
        // The panel's and boxes' textures are dropped, to load again as the
        // next picture asks for them (a frame loaded with mipmaps would
        // otherwise serve a picture that asks for none).
        FlushGUI();
        mapv = keepview;
        land = *keepland;
        landmap = *keeplandmap;
        boxstyle = *keepstyle;
        if (keepanimstart > 0) setboxanim(1);
        framestate = keepframe;
        gamernd = keepgame;
        // The door as it was found: the pictures after this one draw their
        // particles from the fixed generator the window's start left.
        if (keptfixed)
            seamfix(keptseed);
        else
            seamunfix();
    }
    // The view over the middle of the plane, close enough that the map
    // covers the window, once the screen has taken its first request.
    static void overmiddle()
    {
        mapv.cx = 200, mapv.cy = 120, mapv.zoom = 3;
    }
    static void shot(const std::string &name)
    {
        mapv.loaded = 1, mapv.request = 1;
        modepicture(name, 6);
        mapv.loaded = 0;
    }
};

TEST_F(TurnScreenShots, MapBarPanelTokensAndArrows)
{
    turnscreenopen(HOME, PLAYER, 7);
    turnscreenframe();  // takes the request to show the home province
    overmiddle();
    selectcom(2);
    turnscreenframe();
    shot("turn-screen");
}

TEST_F(TurnScreenShots, TheRivalsProvinceWithoutCommanders)
{
    turnscreenopen(8, PLAYER, 7);
    turnscreenframe();
    overmiddle();
    turnscreenframe();
    shot("turn-rivalprovince");
}

TEST_F(TurnScreenShots, TheOrderMenuOverTheTurnScreen)
{
    turnscreenopen(HOME, PLAYER, 7);
    turnscreenframe();
    overmiddle();
    selectcom(2);
    turnscreenframe();
    ordermenubox(2);
    shot("orders-menu");
}

TEST_F(TurnScreenShots, TheMapFiltersOverTheTurnScreen)
{
    turnscreenopen(HOME, PLAYER, 7);
    turnscreenframe();
    overmiddle();
    turnscreenframe();
    int on[MAPFILTERROWS];
    mapfilterstates(kingdom[PLAYER].kint1, on);
    mapfiltersbox(on);
    shot("orders-mapfilters");
}

}  // namespace turnshots
