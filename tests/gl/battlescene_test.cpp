// The battle scene drawn with a real GL context, against its reference
// pictures ("battleview-scene-..."): units in each tint and mode (a flash,
// an ethereal one fading, an invisible one, a rider, auras, sleep and
// confusion marks, bubbles under water), and the square overlays (team
// squares with damage dots, the square under the mouse, square flags with
// role labels) with floating texts. The field stands still, as a battle
// paused in its third round; the seeds are fixed.
#include <gtest/gtest.h>

#include "battle/batfont.h"
#include "battle/view/batscene.h"
#include "battle/view/floattext.h"
#include "media/sprite/sprstore.h"
#include "scene3d/particles/partdraw.h"
#include "scene3d/particles/particle.h"
#include "scene3d/view/bvstate.h"
#include "scene3d/view/spr3d.h"
#include "tests/battle/bffix.h"
#include "tests/gl/groundscene.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/units/unitflags.h"

namespace {

constexpr int W = 12, H = 6;
constexpr float OX = 250, OZ = 282;

struct BattleScene : testing::Test {
    groundgl::battleground ground{31};
    int keptshown = battleshown, keptopen = batview_open;
    bfplacerec keptplace = bfplace;
    uint64_t keptterrain = 0;
    progsettings keptsettings = settings;
    int landnr = bffix::BFLAND;
    float keptcolours[2][6] = {};

    void SetUp() override
    {
        bffix::field(W, H);
        keptterrain = landmap[landnr].terrain;
        // The two sides in colours of their own.
        for (int i = 0; i < 6; i++) keptcolours[0][i] = nation[7].colours[i], keptcolours[1][i] = nation[8].colours[i];
        const float left[3] = {0.9f, 0.2f, 0.1f}, right[3] = {0.1f, 0.3f, 0.9f};
        for (int i = 0; i < 3; i++) nation[7].colours[i] = left[i], nation[8].colours[i] = right[i];
        leftplayer = 7;
        rightplayer = 8;
        landmap[landnr].terrain = 0;
        batround = 3;
        for (int m = 1; m <= 6; m++) monster[m].spr = 1 + 2 * m;
        bforiginx = OX;
        bforiginy = OZ;
        initsprites(VRN_BUILD_DATA);
        setbatfontpath();
        settings.arcade = 1;
        settings.battextsize = 100;
        batview_open = 1;
        batspeed = 100;
        batpause = 1;
        resetparticles();
        clear3dsprites();
        clearfloattexts();
        resetscene();
        setanimclock(600);
        bvscene = {1, 0, -1, -1};
        camera.x = OX + W / 2.0f;
        camera.z = OZ + H + 1.5f;
        camera.y = getheight(camera.x, camera.z);
        camera.oy = 3;
        camera.pitch = 30;
        camera.yaw = 0;
        setrnd(31);
    }
    void TearDown() override
    {
        landmap[landnr].terrain = keptterrain;
        for (int i = 0; i < 6; i++) nation[7].colours[i] = keptcolours[0][i], nation[8].colours[i] = keptcolours[1][i];
        settings = keptsettings;
        battleshown = keptshown;
        batview_open = keptopen;
        bfplace = keptplace;
        batpause = 0;
        bvsw = bvswitchrec{0, 0, 0, 0, 0, 0, 1, 1, 0};
        bvscene = {1, 0, -1, -1};
        setfloattextsopen(0);
        clearfloattexts();
        clear3dsprites();
        resetparticles();
        resetscene();
        bforiginx = bforiginy = -1;
        bffix::field(W, H);
    }

    int next = 100;
    int unitat(int x, int y, int mnr, int nation)
    {
        const int u = bffix::mkunit(next++, mnr, nation);
        bffix::put(u, x, y);
        unit[u].facing = static_cast<uint8_t>(nation & 1);
        return u;
    }
    // Rebuilds as the viewer does, then lets the particles move a little.
    void scene(int rebuilds)
    {
        int now = 2000;
        for (int i = 0; i < rebuilds; i++) {
            clear3dsprites();
            batsceneat(now += 4);
            particleframe(20, 100);
        }
    }
    void draw()
    {
        groundgl::view3d();
        groundgl::drawground(groundgl::path::lists);
        if (bvsw.marks || bvsw.markkey) drawsquaremarks(bvsw.markkey ? 2 : 1);
        drawsquareoutline();
        if (bvsw.visblock) drawblocks();
        initglstate();
        draw3dsprites();
        initglstate();
        drawparticles3d(0, 1, 0, 0, 9999, 9999);
        drawparticles3d(1, 0, 0, 0, 9999, 9999);
        drawbattletexts();
        initglstate();
    }
};

TEST_F(BattleScene, UnitsInEachTintAndMode)
{
    // A row of plain units of both sides for reference.
    for (int x = 0; x < W; x++) unitat(x, 4, 2 + (x % 3), 7 + (x & 1));
    const int red = unitat(1, 2, 3, 7);
    unit[red].anim = 1;
    unit[red].animtime = 1000;
    const int special = unitat(2, 2, 3, 7);
    unit[special].anim = 8;
    unit[special].animtime = 1000;
    const int ghost = unitat(3, 2, 4, 7);
    unit[ghost].actionstate = -5;
    unit[ghost].delay = 150;
    const int unseen = unitat(4, 2, 4, 8);
    unit[unseen].flags |= ufbit(30);  // unseen by the enemy
    const int flyer = unitat(5, 2, 2, 8);
    unit[flyer].actionstate = -2;
    unit[flyer].delay = 3420;
    const int fiery = unitat(6, 2, 5, 7);
    unit[fiery].flags2 |= ufbit(15);
    const int pale = unitat(7, 2, 5, 8);
    unit[pale].flags2 |= ufbit(28);
    const int sleeper = unitat(8, 2, 3, 7);
    unit[sleeper].affl |= ufbit(10);
    const int confused = unitat(9, 2, 3, 8);
    unit[confused].affl |= ufbit(53);
    // The marks rise on the rebuild whose aura phase meets the unit's number.
    for (int i = 0; i < 8; i++) {
        const int u = unitat(10, 1, 2, 7);
        unit[u].affl |= ufbit(10);
    }
    const int rider = unitat(10, 2, 6, 7);
    const int mount = bffix::mkunit(next++, 4, 7);
    unit[rider].master = -2;
    unit[rider].mount[0] = mount;
    unit[mount].master = rider;
    unit[mount].batx = -3;
    scene(40);
    draw();
    groundgl::shot("battleview-scene-units");
}

TEST_F(BattleScene, BubblesUnderWater)
{
    landmap[landnr].terrain = 4;
    for (int x = 0; x < W; x++)
        for (int y = 1; y < 5; y++) unitat(x, y, 2 + (x + y) % 3, 7 + (x & 1));
    scene(120);
    EXPECT_GT(liveparticles(), 0) << "no bubble rose";
    draw();
    groundgl::shot("battleview-scene-water");
}

TEST_F(BattleScene, SquaresDotsFlagsAndTexts)
{
    for (int x = 0; x < W; x++) {
        const int a = unitat(x, 1, 2, 7), b = unitat(x, 4, 3, 8);
        unit[a].hp = static_cast<int16_t>(1 + x % 10);
        unit[b].fatigue = static_cast<int16_t>(20 * (x % 6));
        unit[b].poison = static_cast<uint8_t>(5 * (x % 4));
    }
    setsqflags(2, 3, SQF_BLOCKED);
    setsqflags(3, 3, SQF_ESCAPE);
    setsqflags(4, 3, 1);
    setsqflags(6, 3, 1 << SQF_ROLESHIFT);
    setsqflags(8, 3, 2 << SQF_ROLESHIFT);
    setsqflags(10, 3, 12 << SQF_ROLESHIFT);
    bvsw.marks = 1;
    bvsw.visblock = 1;
    bvscene.hoverx = 5;
    bvscene.hovery = 2;
    scene(1);
    floattext_points(100, 17);
    floattext_unit(103, 0, 0.8f, 0, 1.5f, 4, "poison");
    floattext_points(110, 250);
    scene(3);
    draw();
    for (int x = 0; x < W; x++)
        for (int y = 0; y < H; y++) setsqflags(x, y, 0);
    groundgl::shot("battleview-scene-squares");
}

}  // namespace
