// The Random Map Creator drawn with a real GL context: its box over a map
// it has just made, and the blueprint paint tool over a painted blueprint,
// compared with their references "randmap-*" in tests/fixtures/screens/.
// VRN_REMAKE_SCREENS=1 writes the references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gui/areas/guistep.h"
#include "gui/box/builders.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "map/gen/islands.h"
#include "map/gen/rmstate.h"
#include "map/graph/planes.h"
#include "map/picture/bigmap.h"
#include "map/view/mapview.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "screens/randmap/blueprint.h"
#include "screens/randmap/randmap.h"
#include "screens/randmap/rmcstate.h"
#include "tests/gl/picture.h"
#include "tests/runtime/scratchdir.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"

namespace randmappictures {

struct RandMapPicture : testing::Test {
    themedwindow window;
    scratchdir d;
    char keptmaps[sizeof localmappath];
    progsettings keptsettings = settings;
    uiprefs keptprefs = prefs;
    mapviewrec keptview = mapv;
    int keptwrap[2] = {rm.hwrap, rm.vwrap};
    // The generator's record and noise, which the title view's ground
    // draws from too.
    rmstaterec keptrm = rm;
    std::vector<float> keptnoise{rmnoise, rmnoise + RMNOISELEN};
    std::vector<int64_t> keptcursors{rmnoisecur, rmnoisecur + RMNOISECURSORS};
    void SetUp() override
    {
        std::memcpy(keptmaps, localmappath, sizeof keptmaps);
        mkdirs((d / "maps").c_str());
        std::snprintf(localmappath, sizeof localmappath, "%s", (d / "maps").c_str());
        settings.nothread = 1;
        settings.quiet = 1;
        settings.mapwidth = 800;
        settings.mapheight = 600;
        settings.mapprov = 25;
        rmextraislands = 0;
        window.start();
        seamfix(11);
        setgamernd(11);
    }
    void TearDown() override
    {
        window.end();
        freermbuffers();
        std::memcpy(localmappath, keptmaps, sizeof localmappath);
        settings = keptsettings;
        prefs = keptprefs;
        mapv = keptview;
        rm = keptrm;
        // Its buffers went above: no size without them.
        rm.w = rm.h = 0;
        rm.loadedrecipe[0] = 0;
        rm.hwrap = keptwrap[0];
        rm.vwrap = keptwrap[1];
        std::copy(keptnoise.begin(), keptnoise.end(), rmnoise);
        std::copy(keptcursors.begin(), keptcursors.end(), rmnoisecur);
    }
};

TEST_F(RandMapPicture, TheCreatorOverAMadeMap)
{
    std::string making;
    for (int i = 0; i < 600; i++) making += "-\n";
    scriptedpicture(RMC, "randmap-creator", "-\nkey c\n" + making, 30, "key esc\n");
    EXPECT_TRUE(fileexists((d / "maps/tmp_randommap.zmp").c_str()));
}

std::vector<uint8_t> blueprint;

TEST_F(RandMapPicture, TheBlueprintTool)
{
    blueprint.assign(600 * 400 * 4, 0);
    for (size_t i = 0; i < blueprint.size(); i += 4) std::memcpy(&blueprint[i], BPLAND, 4);
    // A bay from the west, an inland lake and a strait in the north-east.
    bpstroke(blueprint.data(), 600, 400, 0, 200, 200, 220, 40, BPSEA);
    bpstroke(blueprint.data(), 600, 400, 380, 260, 420, 280, 30, BPSEA);
    bpstroke(blueprint.data(), 600, 400, 450, 0, 600, 120, 20, BPSEA);
    scriptedpicture([] { editblueprint(blueprint.data(), 600, 400); }, "randmap-blueprint", "key s\nkey 52\n", 30,
                    "key esc\n");
}

}  // namespace randmappictures
