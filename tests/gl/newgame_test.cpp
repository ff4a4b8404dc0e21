// The screens of a new game drawn with a real GL context (the window of
// screens_test.cpp) over the plain background, at fixed seeds: "Choose
// Participants", "Game Settings", the design screen of a nation of the
// game's own data, "Choose Bless Effect", "Select Physical Form", the
// nation's description, "Choose Map" and a map's information box with its
// picture, compared with their references "newgame-*" in
// tests/fixtures/screens/. VRN_REMAKE_SCREENS=1 writes the references.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gamefiles/passhash.h"
#include "map/list/maplist.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "media/image/imgfile.h"
#include "runtime/fileops.h"
#include "runtime/strutil.h"
#include "screens/newgame/mapscreens.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/box/builders.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "newgame/create/gameinfo.h"
#include "newgame/create/participants.h"
#include "runtime/folders.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "screens/nations/features.h"
#include "screens/newgame/newgame.h"
#include "screens/pretender/pretender.h"
#include "tests/builtindata.h"
#include "tests/gl/picture.h"
#include "tests/runtime/scratchdir.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/worldrecs.h"

namespace newgamepictures {

constexpr int NAT = 5;  // an early nation of the game's own data

struct NewGamePicture : testing::Test {
    themedwindow window;
    scratchdir d;
    char keptsave[sizeof savepath], keptconf[sizeof confpath];
    progsettings keptsettings = settings;
    gameinforec keptinfo = gameinfo;
    // The screens change only the designed nation's records: the world
    // stays, for the title view's pictures stand on it.
    kingdomrec keptkingdom = kingdom[NAT];
    dominionrec keptdominion = dominion[NAT];
    void SetUp() override
    {
        std::memcpy(keptsave, savepath, sizeof keptsave);
        std::memcpy(keptconf, confpath, sizeof keptconf);
        std::snprintf(savepath, sizeof savepath, "%s", d.path.c_str());
        std::snprintf(confpath, sizeof confpath, "%s", d.path.c_str());
        settings.teamgame = 0;
        window.start();
    }
    void TearDown() override
    {
        window.end();
        std::memcpy(savepath, keptsave, sizeof savepath);
        std::memcpy(confpath, keptconf, sizeof confpath);
        settings = keptsettings;
        gameinfo = keptinfo;
        kingdom[NAT] = keptkingdom;
        dominion[NAT] = keptdominion;
        std::memset(participants, 0, sizeof participants);
        highestparticipant = -1;
    }
    // The mouse rests in a corner, whatever the test before left under it,
    // so no tooltip stands in the picture.
    static void shoot(void (*screen)(), const std::string &name, const std::string &before, const std::string &after)
    {
        scriptedpicture(screen, name, "move 2 2\n" + before, 30, after);
    }
};

char pw[PWHASHLEN];

void design()
{
    pw[0] = 0;
    int u = -1;
    designpretender(NAT, 1, pw, "", &u, 0, 1);
}

TEST_F(NewGamePicture, ChooseParticipants)
{
    builtindata data;
    setgamernd(77);
    shoot([] { newlordsscreen(1); }, "newgame-participants", "", "key esc\n");
}

TEST_F(NewGamePicture, GameSettings)
{
    builtindata data;
    gameinfo.era = 2;
    setgameinfo(GI_ONEHUMAN, 6);
    shoot([] { choosegameinfoscreen(2); }, "newgame-settings", "", "key esc\n");
}

TEST_F(NewGamePicture, DesignScreenOfAFixtureNation)
{
    builtindata data;
    setgamernd(4711);
    shoot(design, "newgame-design", "", "key esc\n");
}

TEST_F(NewGamePicture, ChooseBlessEffect)
{
    builtindata data;
    setgamernd(4711);
    shoot(design, "newgame-blesses", "-\nclickon Add Bless Effect\n", "key esc\n-\n-\nkey esc\n");
}

TEST_F(NewGamePicture, SelectPhysicalForm)
{
    builtindata data;
    setgamernd(4711);
    shoot([] { selectform(NAT, 1, 0); }, "newgame-forms", "", "key esc\n");
}

TEST_F(NewGamePicture, NationDescription)
{
    builtindata data;
    shoot([] { nationfeatures(NAT, 0, 1); }, "newgame-features", "", "key esc\n");
}

// Two maps of our own in a private map folder: a coast of hills and sea
// with its description, and an island ring without one.
struct MapPicture : NewGamePicture {
    char keptmaps[sizeof localmappath];
    void SetUp() override
    {
        NewGamePicture::SetUp();
        std::memcpy(keptmaps, localmappath, sizeof keptmaps);
        std::snprintf(localmappath, sizeof localmappath, "%s", (d / "maps").c_str());
        map("coast", "Saltmarsh Coast", "A long coast of salt marshes and low hills, with an inland sea in the east.",
            0);
        map("ring", "Ring of Isles", "", 1);
        findmaps("", 0, 0);
    }
    void TearDown() override
    {
        bigmap[0].outdated = 1;
        clearlands(1);
        bigmap[0].imagepath[0] = 0;
        std::memcpy(localmappath, keptmaps, sizeof localmappath);
        highestmapfile = -1;
        NewGamePicture::TearDown();
    }
    // A picture of land and water by a few waves: shore, hills and a sea;
    // the kind 1 an island ring in open water.
    void map(const std::string &stem, const std::string &title, const std::string &about, int kind)
    {
        const std::string dir = d / ("maps/" + stem);
        mkdirs(dir.c_str());
        std::string t = "#vrn2title " + title + "\n#imagefile " + stem + ".tga\n";
        if (!about.empty()) t += "#description \"" + about + "\"\n";
        for (int p = 1; p < 8; p++) t += "#neighbour " + std::to_string(p) + " " + std::to_string(p + 1) + "\n";
        d.put("maps/" + stem + "/" + stem + ".map", t);
        constexpr int W = 480, H = 300;
        std::vector<uint8_t> px(size_t(W) * H * 4);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                uint8_t *q = &px[(size_t(y) * W + x) * 4];
                const float fx = float(x) / W, fy = float(y) / H;
                float land;
                if (kind == 0) {
                    land = 0.62f - fx + 0.08f * std::sin(fy * 19) + 0.05f * std::cos(fx * 23 + fy * 7);
                } else {
                    const float dx = fx - 0.5f, dy = (fy - 0.5f) * 0.62f;
                    const float r = std::sqrt(dx * dx + dy * dy);
                    land = 0.06f - std::fabs(r - 0.28f) + 0.02f * std::sin(std::atan2(dy, dx) * 9);
                }
                if (land < 0) {
                    q[0] = 40, q[1] = uint8_t(70 + 60 * (1 + land)), q[2] = 150;
                } else {
                    const int hill = int(std::fabs(std::sin(fx * 31) * std::cos(fy * 27)) * 70);
                    q[0] = uint8_t(70 + hill), q[1] = uint8_t(120 + hill / 2), q[2] = 50;
                }
                q[3] = 255;
            }
        ASSERT_EQ(savetga(px.data(), W, H, (dir + "/" + stem + ".tga").c_str()), 1);
    }
};

char mapfile[MAPTEXTLEN], mappicture[MAPTEXTLEN], mapfolder[MAPTEXTLEN];

void infobox()
{
    mystrcpy(maptitle, "Saltmarsh Coast", MAPTEXTLEN);
    std::snprintf(mapdescription, MAPDESCRLEN, "%s",
                  "A long coast of salt marshes and low hills, with an inland sea in the east.");
    mapinfo(1, "coast.map", "coast.tga");
}

TEST_F(MapPicture, ChooseMap)
{
    shoot([] { choosemap(mapfile, mappicture, mapfolder); }, "newgame-choosemap", "", "key esc\n");
}

TEST_F(MapPicture, MapInformationBoxWithItsPicture)
{
    shoot(infobox, "newgame-mapinfo", "", "key esc\n");
}

// The same box opened by a right click on the list, for a map without
// words of its own.
TEST_F(MapPicture, MapInformationBoxFromTheList)
{
    int ring = -1;
    for (int k = 0; k <= highestmapfile; k++)
        if (std::strcmp(maplist[k].file, "ring.map") == 0) ring = k;
    ASSERT_GE(ring, 0);
    const std::string rc = "rclickid " + std::to_string(1000 + ring) + "\n";
    shoot([] { choosemap(mapfile, mappicture, mapfolder); }, "newgame-mapinfo-ring", "-\n" + rc,
          "key return\n-\n-\nkey esc\n");
}

// Map Settings with the layouts' own pictures from the program's data
// folder: Circle World and One Cave chosen, the others faded.
TEST_F(MapPicture, MapSettingsWithTheLayoutPictures)
{
    char keptdata[sizeof datapath];
    std::memcpy(keptdata, datapath, sizeof keptdata);
    std::snprintf(datapath, sizeof datapath, "%s", VRN_BUILD_DATA);
    shoot([] { mapsettingsscreen(mapfile, mappicture, mapfolder); }, "newgame-mapsettings",
          "-\nclickid 1001\n-\nclickid 2003\n-\nmove 2 2\n", "key esc\n");
    std::memcpy(datapath, keptdata, sizeof datapath);
}

// The Geography tab of a server's Game Settings with the loaded map's
// picture under its line.
TEST_F(MapPicture, GameSettingsWithTheLoadedMapsPicture)
{
    builtindata data;
    gameinfo.era = 2;
    setgameinfo(GI_ONEHUMAN, 6);
    mystrcpy(settings.mapfile, "coast.map", sizeof settings.mapfile);
    shoot([] { choosegameinfoscreen(3); }, "newgame-settings-loadedmap", "-\nclickon Geography\n", "key return\n");
}

}  // namespace newgamepictures
