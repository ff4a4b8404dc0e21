// The map editor drawn with a real GL context over a fixture map of our own
// (six provinces in a row on a picture of soft stripes): the Neighbors mode
// with the current province's links, the Province Areas mode with the
// current province highlighted, the map with the names and flags filtered
// off, the help pages over the map dimmed, and the advanced commands over
// the map;
// compared with their references "mapedit-*" in tests/fixtures/screens/.
// VRN_REMAKE_SCREENS=1 writes the references.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "gui/areas/guistep.h"
#include "gui/box/builders.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "map/edit/editpic.h"
#include "map/edit/mapcheck.h"
#include "map/graph/graph.h"
#include "map/graph/planes.h"
#include "map/list/maplist.h"
#include "map/picture/bigmap.h"
#include "map/picture/maptex.h"
#include "map/reader/mapfile.h"
#include "map/view/mapview.h"
#include "media/image/imgfile.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "screens/mapedit/mapeditor.h"
#include "tests/gl/picture.h"
#include "tests/runtime/scratchdir.h"
#include "world/game/settings.h"
#include "world/provinces/border.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "tests/map/edit/editfx.h"

namespace mapeditpictures {

void stripes(const std::string &path, int w, int h)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t *p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(60 + (x / 20 % 2) * 40);
            p[1] = static_cast<uint8_t>(110 + (y / 25 % 2) * 30);
            p[2] = 70;
            p[3] = 255;
        }
    for (int k = 0; k < 6; k++) {
        uint8_t *p = &px[(static_cast<size_t>(100) * w + 100 + 100 * k) * 4];
        p[0] = p[1] = p[2] = 255;
    }
    ASSERT_EQ(savetga(px.data(), w, h, path.c_str()), 1);
}

struct MapEditPicture : testing::Test {
    int clock = 0;
    boxstylerec style{};
    scratchdir d;
    char keptmaps[sizeof localmappath];
    progsettings keptsettings = settings;
    // The tables the editor changes, given back whole so that the pictures
    // after these (the title view's world among them) find them as before.
    std::unique_ptr<std::array<landrec, MAXLAND>> keptland;
    std::unique_ptr<std::array<landmaprec, MAXLAND>> keptlandmap;
    std::array<planerec, MAXPLANES> keptplanes{};
    int keptlands = 0, keptplane = 0, keptactive = 0;
    mapviewrec keptview{};
    inputrec keptinput{};
    void SetUp() override
    {
        keptland = std::make_unique<std::array<landrec, MAXLAND>>(land);
        keptlandmap = std::make_unique<std::array<landmaprec, MAXLAND>>(landmap);
        keptplanes = plane;
        keptlands = highestland, keptplane = highestplane, keptactive = activeplane;
        keptview = mapv;
        keptinput = input;
        clock = testclocknow();
        std::memcpy(keptmaps, localmappath, sizeof keptmaps);
        mystrcpy(localmappath, (d / "maps").c_str(), sizeof localmappath);
        mkdirs((d / "maps/islands").c_str());
        stripes(d / "maps/islands/islands.tga", 700, 200);
        d.put("maps/islands/islands.map",
              "#vrn2title Six Isles\n#imagefile islands.tga\n#mapsize 700 200\n#landname 1 \"Harrowmere\"\n"
              "#neighbour 1 2\n#neighbourspec 1 2 36\n#neighbour 1 3\n#neighbourspec 1 3 2\n#terrain 4 4\n");
        settings.animback = 0;
        settings.opacity = 85;
        mystrcpy(settings.gamename, "__mapeditor", sizeof settings.gamename);
        seamfix(4);
        setgamernd(3);
        style = boxstyle;
        setboxanim(0);
        boxstoptimer();
        InitGUI(datapath);
        guistep = guistepstate{};
        clearbox();
        ASSERT_GT(loadeditmap((d / "maps/islands/islands.map").c_str()), 0) << maperror;
        CreateMapTextures();
    }
    void TearDown() override
    {
        clearbox();
        guistep = guistepstate{};
        boxstyle = style;
        setboxanim(0);
        boxstoptimer();
        FlushGUI();
        freebigmaptex();
        editfx::forgeteditedmap();
        std::memcpy(localmappath, keptmaps, sizeof localmappath);
        settings = keptsettings;
        testclockstart(clock);
        land = *keptland;
        landmap = *keptlandmap;
        plane = keptplanes;
        highestland = keptlands, highestplane = keptplane, activeplane = keptactive;
        mapv = keptview;
        input = keptinput;
    }
    void shoot(void (*screen)(), const std::string &name, const std::string &before, const std::string &after)
    {
        const std::string p = testing::TempDir() + name + ".png";
        std::remove(p.c_str());
        std::string script = "move 780 20\n" + before;
        for (int i = 0; i < 20; i++) script += "-\n";
        script += "shot " + p + "\n-\n" + after;
        std::string err;
        ASSERT_EQ(startscriptinput(script.c_str(), &err), 1) << err;
        screen();
        stopscriptinput();
        matchesreference(name, p);
    }
};

TEST_F(MapEditPicture, NeighborsMode)
{
    shoot(mapeditor, "mapedit-neighbors", "", "clickon Exit\n");
}

TEST_F(MapEditPicture, ProvinceAreasMode)
{
    shoot(mapeditor, "mapedit-areas", "-\nkey tab\n", "clickon Exit\n");
}

TEST_F(MapEditPicture, FiltersOffShowNeitherNamesNorFlags)
{
    // 9 takes the province names off the map, Alt+3 the flags.
    shoot(mapeditor, "mapedit-filtersoff", "-\ntype 9\n-\ndown alt\ntype 3\nup alt\n", "clickon Exit\n");
}

TEST_F(MapEditPicture, HelpOverTheDimmedMap)
{
    shoot(mapeditor, "mapedit-help", "-\ntype ?\n", "key esc\n-\n-\nclickon Exit\n");
}

TEST_F(MapEditPicture, AdvancedCommands)
{
    // Over the map as the editor shows it.
    const mapviewrec kept = mapv;
    setmapview(0, 0, static_cast<float>(virtw), static_cast<float>(virth), virtw, virth);
    mapv.loaded = 1;
    mapv.zoom = bigmap[0].autozoom;
    mapv.cx = 350, mapv.cy = 100;
    shoot([] { advancedmapcommands(1); }, "mapedit-advanced", "", "key esc\n");
    mapv = kept;
}

}  // namespace mapeditpictures
