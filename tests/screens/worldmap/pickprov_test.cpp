// The province picker under scripted input: the range limit, switching
// planes with the number keys and leaving through a gateway.
#include <gtest/gtest.h>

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
#include "media/sprite/sprstore.h"
#include "runtime/seam.h"
#include "scene3d/particles/particle.h"
#include "screens/worldmap/pickprov.h"
#include "screens/worldmap/provdraw.h"
#include "tests/gui/golden.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/planestart.h"
#include "world/provinces/terrain.h"

namespace {

constexpr int CHOOSER = 7;  // the choosing nation

struct pickcall {
    int from, start, range;
    int result = -1;
} call;

void picker() { call.result = pickprovince(CHOOSER, call.from, call.start, call.range, 0x200, 0, "Select target province"); }

// Two planes: provinces 1..6 in a row on the first (each 40 pixels wide),
// 21..23 on the second; province 3 is a gateway to 22.
class Pick : public viewfx::viewworld {
protected:
    int keepfps = 0;
    inputrec keepinput{};
    provdrawinput keepprov{};
    void SetUp() override
    {
        viewworld::SetUp();
        keepinput = input;
        // The turn screen leaves its travel times switched on for the map:
        // the picker is drawn without them.
        keepprov = provinput;
        provinput = provdrawinput{};
        // Every script starts with the mouse in the top left corner.
        input.mousex = input.mousey = 0;
        initsprites(VRN_BUILD_DATA);
        seamfix(5);
        keepfps = settings.maxfps;
        settings.maxfps = 50;
        guistep = guistepstate{};
        boxes[0] = boxrec{};
        boxhigh = -1;
        resetboxstyle();
        viewfx::makeplane(0, 240, 100, 0, 1, 6, [](int x, int) { return x / 40 + 1; });
        viewfx::makeplane(1, 120, 100, 0, 21, 23, [](int x, int) { return x / 40 + 21; });
        for (int i = 1; i <= 6; i++) {
            viewfx::marker(i, (i - 1) * 40 + 20, 50);
            landmap[i].nbr[0] = static_cast<int16_t>(i > 1 ? i - 1 : i + 1);
            landmap[i].nbr[1] = static_cast<int16_t>(i > 1 && i < 6 ? i + 1 : 0);
            landmap[i].nbr[2] = 0;
            land[i].knows[CHOOSER] = 1;
            std::snprintf(land[i].name, sizeof land[i].name, "Vale%d", i);
        }
        for (int i = 21; i <= 23; i++) {
            std::snprintf(land[i].name, sizeof land[i].name, "Deep%d", i);
            viewfx::marker(i, (i - 21) * 40 + 20, 50);
            land[i].knows[CHOOSER] = 1;
        }
        land[23].owner = land[23].fortowner = CHOOSER;
        landmap[3].terrain |= tmask(tb_gateway);
        landmap[3].nbr[2] = 22;
        landmap[22].nbr[0] = 3;
        landmap[22].terrain |= tmask(tb_gateway);
        mapv.cx = 120, mapv.cy = 50, mapv.zoom = 2, mapv.planezoom = 1;
        kingdom[CHOOSER].kint1 = mf_flags | mf_events | mf_names;
        clearinfocache();
        call = pickcall{};
    }
    void TearDown() override
    {
        stoprecording();
        clearbox();
        clearareas();
        resetparticles2d();
        guistep = guistepstate{};
        settings.maxfps = keepfps;
        input = keepinput;
        provinput = keepprov;
        seamunfix();
        viewworld::TearDown();
    }
};

TEST_F(Pick, BeyondTheRangeGivesNothingThoughOkWasOffered)
{
    int ok = 0, cost = 0;
    findpath(CHOOSER, 1, 5, 0x200201, &ok, &cost);
    ASSERT_GT(cost / 6 + 1, 3) << "the fixture's province 5 lies within reach";
    call.from = 1, call.start = 5, call.range = 3;
    const std::string rec = recordscreen(picker, "-\nkey return\n");
    EXPECT_EQ(call.result, 0);
    expectrecord("worldmap_pickrange.txt", rec);
    // Within range the province is the answer.
    call.start = 2;
    recordscreen(picker, "-\nkey return\n");
    EXPECT_EQ(call.result, 2);
    // Cancel gives nothing.
    recordscreen(picker, "-\nkey esc\n");
    EXPECT_EQ(call.result, 0);
}

TEST_F(Pick, ANumberKeySwitchesToTheNationsDefaultProvince)
{
    call.from = 1, call.start = 2, call.range = 100;
    recordscreen(picker, "-\nkey 50\n-\nkey return\n");
    EXPECT_EQ(call.result, planestartprov(CHOOSER, 1));
    EXPECT_EQ(call.result, 23);
    // The picker leaves the viewed plane as it found it.
    EXPECT_EQ(activeplane, 0);
}

TEST_F(Pick, ClickingAGatewayCrossesToItsPlane)
{
    call.from = 1, call.start = 1, call.range = 100;
    // Where the gateway icon of province 3 stands on the 800 x 600 screen.
    setmapview(0, 0, 800, 600, 800, 600);
    float gx, gy;
    L2S(-3, &gx, &gy);
    const float s = 0.8f * 72;
    const std::string script = "-\nclick " + std::to_string(static_cast<int>(gx)) + " " +
                               std::to_string(static_cast<int>(600 - gy - s / 2)) + "\n-\nkey return\n";
    recordscreen(picker, script.c_str());
    EXPECT_EQ(call.result, 22);
}

TEST_F(Pick, ClickingTheMapSelectsAKnownProvince)
{
    call.from = 1, call.start = 1, call.range = 100;
    // Province 4's middle: picture (140, 30) at zoom 2 around (120, 50).
    recordscreen(picker, "-\nclick 440 340\n-\nkey return\n");
    EXPECT_EQ(call.result, 4);
    land[4].knows[CHOOSER] = 0;
    clearinfocache();
    recordscreen(picker, "-\nclick 440 340\n-\nkey return\n");
    EXPECT_EQ(call.result, 1);
}

}  // namespace
