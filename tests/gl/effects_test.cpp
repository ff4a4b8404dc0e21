// The battle's effects drawn with a real GL context: effect rows, bolts and
// chains, a fireball's flight and burst, an arrow in flight, the battle's
// flash, particles facing the camera and flat, and the 2D particles on their
// layers, each against its reference picture ("scene-fx-..."). The cosmetic
// generator is seeded before every picture, the ground is flat, and the
// particles are moved by fixed frame times. A second thread that spawns
// while the main thread draws must leave every pool whole.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "gui/frame/frame.h"
#include "gui/frame/shot.h"
#include "media/gl/glcaps.h"
#include "media/gl/glstate.h"
#include "media/gl/texture.h"
#include "media/sprite/sprstore.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "scene3d/battlefx/battlespr.h"
#include "scene3d/battlefx/movingspr.h"
#include "scene3d/effects/vfx.h"
#include "scene3d/fxcalls.h"
#include "scene3d/particles/partdraw.h"
#include "scene3d/particles/particle.h"
#include "scene3d/view/bvstate.h"
#include "scene3d/view/camera.h"
#include "scene3d/view/scene.h"
#include "scene3d/view/spr3d.h"
#include "tests/gl/picture.h"
#include "world/game/settings.h"

namespace {

float flat(float, float) { return 0; }

// Sprite numbers of the blast file's own missiles and bursts.
constexpr int ARROWSPR = 24, BURSTSPR = 28;

// The effects' world: a battle on the screen, flat ground with the field at
// the origin, empty pools, a camera looking along -z at the point (8, 3, 0)
// from 14 units away, level, so that the camera-facing quads face it.
struct BattleEffects : testing::Test {
    int shown = 0, tracers = 0, clock = 0;
    camerarec cam{};
    bfplacerec place{};
    batatmosrec atmos{};
    flashrec flash{};
    gamerndstate game{};
    int keptfixed = 0;
    uint32_t keptseed = 0;
    void SetUp() override
    {
        keptfixed = seamfixed();
        keptseed = seamclock();
        shown = battleshown;
        tracers = settings.tracers;
        cam = camera;
        place = bfplace;
        atmos = batatmos;
        flash = flashstate;
        battleshown = 1;
        settings.tracers = 0;
        bfplace = {0, 0};
        fxcalls.height = flat;
        camera = {};
        resetparticles();
        resetparticles2d();
        clearms();
        clearbattlespr();
        clear3dsprites();
        resetorblightning();
        // The particles' spreads come from the cosmetic generator behind the
        // fixed door, whatever an earlier picture left open: the C library's
        // generator would scatter them otherwise.
        seamfix(85);
        // The moving sprites' offsets come from the game's generator.
        game = gamernd;
        setgamernd(85);
        // Flickering particles show by the clock: the same time for every
        // picture, whatever ran before.
        clock = testclocknow();
        testclockstart(5000);
    }
    void TearDown() override
    {
        resetparticles();
        resetparticles2d();
        clearms();
        clearbattlespr();
        clear3dsprites();
        resetorblightning();
        resetfxcalls();
        battleshown = shown;
        settings.tracers = tracers;
        camera = cam;
        bfplace = place;
        // A flash left running would colour the next scene's fog.
        batatmos = atmos;
        flashstate = flash;
        gamernd = game;
        testclockstart(clock);
        if (keptfixed)
            seamfix(keptseed);
        else
            seamunfix();
        // The blending and depth writes as a frame's start sets them: the
        // bright particles leave them additive and off.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Frames of ms milliseconds each, as the frame loop moves particles.
    static void frames(int n, int ms = 20)
    {
        for (int i = 0; i < n; i++) particleframe(static_cast<float>(ms), 100);
    }
    // The eye at (x, y, z) turned by yaw, level, as the scene places the
    // camera; the camera-facing quads read the same angles.
    static void eye(float x, float y, float z, float yaw)
    {
        camera.x = x, camera.y = y, camera.z = z;
        camera.yaw = yaw, camera.pitch = 0;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(camera.pitch, 1, 0, 0);
        glRotatef(camera.yaw, 0, 1, 0);
        glTranslatef(-x, -y, -z);
    }
    static void view3d(float x = 8, float y = 3, float z = 14, float yaw = 0)
    {
        // The scene's own default state first, as every drawn frame sets it,
        // whatever the last picture left switched.
        initglstate();
        glViewport(0, 0, scrw, scrh);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45, static_cast<double>(scrw) / scrh, 0.5, 200);
        eye(x, y, z, yaw);
        glClearColor(0.08f, 0.1f, 0.16f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        resetrenderstate();
    }
    // The particle passes as the frame loop draws them: smoke first, then
    // the bright ones; facing the camera or flat.
    static void particles(bool facing)
    {
        if (facing) {
            drawparticles3d(0, 1, -100, -100, 100, 100);
            drawparticles3d(1, 0, -100, -100, 100, 100);
        } else {
            drawparticlesflat(0, 1, -100, -100, 100, 100);
            drawparticlesflat(1, 0, -100, -100, 100, 100);
        }
    }
    static void shot(const std::string &name)
    {
        const std::string p = testing::TempDir() + name + ".png";
        std::remove(p.c_str());
        ASSERT_EQ(savescreenshot(p.c_str()), 1);
        matchesreference(name, p);
    }
    // One effect row spawned at the point, moved, and drawn facing the
    // camera, seen from (8, y, z).
    void row(int vf, const std::string &name, int moves, float y = 1, float z = 4)
    {
        drawvisfx(vf, 8, 0, 0);
        ASSERT_GT(liveparticles(), 0) << "row " << vf << " spawned nothing";
        frames(moves);
        view3d(8, y, z);
        particles(true);
        shot(name);
    }
};

TEST_F(BattleEffects, RowFallingColours) { row(1, "scene-fx-row1", 10); }
TEST_F(BattleEffects, RowColorfulMist) { row(41, "scene-fx-row41", 15); }
TEST_F(BattleEffects, RowFlyingFireball) { row(73, "scene-fx-row73", 3); }
TEST_F(BattleEffects, RowLightningBolt) { row(219, "scene-fx-row219", 2, 9, 26); }
TEST_F(BattleEffects, RowFireStorm) { row(248, "scene-fx-row248", 20, 1.5f, 6); }
TEST_F(BattleEffects, RowEarthEruption) { row(260, "scene-fx-row260", 15); }

// The orb lightning remembers where it struck: a second call 1 unit away
// bolts toward the first point; one 3 units away strikes where it stands.
TEST_F(BattleEffects, OrbLightningTwoCallsOneAndThreeUnitsApart)
{
    drawvisfx(244, 6, 0, 0);
    drawvisfx(244, 7, 0, 0);
    frames(2);
    view3d(8, 3, 12);
    particles(true);
    shot("scene-fx-row244-near");
    resetparticles();
    resetorblightning();
    setrnd(85);
    drawvisfx(244, 6, 0, 0);
    drawvisfx(244, 9, 0, 0);
    frames(2);
    view3d(8, 3, 12);
    particles(true);
    shot("scene-fx-row244-far");
}

// A fireball flies from square (2, 0) to (14, 0) in an arc, puffing the
// flying-fireball row along its way, and bursts there with its explosion
// row when it lands.
TEST_F(BattleEffects, FireballFlightAndExplosion)
{
    const int m = addms(2, 0, 14, 0, 1, 10073, 1, 10113, 1, 1);
    ASSERT_GE(m, 0);
    for (int t = 0; t < 100 && ms.tick[m] < 32 * 6; t++) {
        tickallspr(2);
        drawallms(20, 1, 1);
        frames(1);
    }
    ASSERT_LT(ms.tick[m], ms_arrived);
    view3d();
    particles(true);
    shot("scene-fx-fireball-flight");
    // The rest of the flight without its puffs, so that the burst shows alone.
    for (int t = 0; t < 400 && ms.tick[m] >= 0 && ms.tick[m] <= ms_arrived; t++) {
        tickallspr(2);
        if (ms.tick[m] < ms_arrived) drawallms(20, 1, 0);
    }
    ASSERT_GT(ms.tick[m], ms_arrived);
    resetparticles();
    drawallms(20, 1, 1);
    frames(25);
    view3d(14, 1.5f, 6);
    particles(true);
    shot("scene-fx-fireball-explosion");
}

// An arrow of the blast file flies mirrored toward the right, and a burst
// of the same file plays where a stone landed.
TEST_F(BattleEffects, ArrowInFlightAndABurst)
{
    const int arrow = addms(2, 0, 14, 0, 1, ARROWSPR, 1, -1, 0, 1);
    const int stone = addms(10, 0, 10, 0, 0, -1, 0, BURSTSPR, 8, 1);
    ASSERT_GE(arrow, 0);
    ASSERT_GE(stone, 0);
    for (int t = 0; t < 100 && ms.tick[arrow] < 32 * 5; t++) tickallspr(2);
    drawallms(20, 1, 1);
    ASSERT_EQ(hspr3d, 1);
    EXPECT_EQ(spr3dlist[0].number, ARROWSPR);
    EXPECT_LT(spr3dlist[0].width, 0) << "flying to the right: mirrored";
    view3d(8, 2, 8);
    draw3dsprites();
    shot("scene-fx-arrow");
}

// Battle sprites on their squares: a burst of the blast file looping
// through its frames, and an effect row puffing now and then.
TEST_F(BattleEffects, BattleSpritesAnimateAndPuff)
{
    const int burst = newbattlespr(6, 0, BURSTSPR, 8, 1);
    const int puff = newbattlespr(10, 0, 10000 + 41, 1, 1);
    ASSERT_GE(burst, 0);
    ASSERT_GE(puff, 0);
    for (int f = 0; f < 12; f++) {
        clear3dsprites();
        EXPECT_EQ(tickbattlespr(20), 1);
        frames(1);
    }
    EXPECT_GT(battlespr[burst].frame, 0);
    EXPECT_GT(liveparticles(), 0);
    view3d(8, 1.5f, 6);
    particles(true);
    draw3dsprites();
    shot("scene-fx-battlespr");
}

// A look past the blast file's pictures (a mod's) draws nothing and does
// not stop the game.
TEST_F(BattleEffects, ALookPastTheFileIsNotDrawn)
{
    add3dsprite(3, 9000, 4, 8, 0, 0, 1, 1);
    view3d();
    draw3dsprites();
    draw3dsprites();
    SUCCEED();
}

// The same particles facing the camera and flat: the camera turned an eighth
// round sees the facing quads whole and the flat ones narrowed.
TEST_F(BattleEffects, ParticlesFacingTheCameraAndFlat)
{
    for (int i = 0; i < 5; i++) {
        const int p = newparticle(4 + 2.0f * i, 3, 0, 0, 0, 1.2f, 0, i % 2, 1, 0.3f + 0.15f * i, 0.2f);
        ASSERT_GE(p, 0);
    }
    view3d(0.93f, 3, 7.07f, 45);
    particles(true);
    shot("scene-fx-particles-facing");
    view3d(0.93f, 3, 7.07f, 45);
    particles(false);
    shot("scene-fx-particles-flat");
    // All at once as flat quads, blended twice, whatever the area.
    view3d(0.93f, 3, 7.07f, 45);
    drawparticlesall();
    shot("scene-fx-particles-all");
}

// The battle's flash lights the fog of the 3D view with its colour; a code
// of -3 alone shows none.
TEST_F(BattleEffects, BattleFlashColoursTheFog)
{
    battleflash(-3);
    EXPECT_EQ(flashstate.active, 0);
    battleflash(-5);
    ASSERT_EQ(flashstate.active, 1);
    advanceflash(0.1f);
    EXPECT_NEAR(batatmos.fogcol[0], 0.8f, 1e-5);
    EXPECT_NEAR(batatmos.fogcol[1], 0.2f, 1e-5);
    drawvisfx(41, 8, 0, 0);
    frames(15);
    view3d(8, 1, 4);
    glFogfv(GL_FOG_COLOR, batatmos.fogcol);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 30);
    glEnable(GL_FOG);
    glClearColor(batatmos.fogcol[0], batatmos.fogcol[1], batatmos.fogcol[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    particles(true);
    glDisable(GL_FOG);
    shot("scene-fx-flash");
}

// The screen's particles: layer 0 the lower, layer 1 the upper, any other
// value both.
TEST_F(BattleEffects, ScreenParticlesOnTheirLayers)
{
    setparticle2dscale(1, 1);
    for (int i = 0; i < 12; i++) {
        const int upper = i % 2 ? 0x80 : 0;
        const int dark = i % 3 == 0 ? 0x1 : 0;
        ASSERT_GE(newparticle2d(60 + 45.0f * i, 120 + 15.0f * (i % 4), 0, 0, 0, 40, 0, upper | dark, 1,
                                upper ? 0.3f : 1, upper ? 1 : 0.3f, 1),
                  0);
    }
    for (int i = 0; i < 500 && !part2dtexready(); i++) {
        CreatePart2DTex();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(part2dtexready());
    const int layers[] = {0, 1, 2};
    for (int layer : layers) {
        glViewport(0, 0, scrw, scrh);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, scrw, 0, scrh, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.08f, 0.1f, 0.16f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        resetrenderstate();
        drawparts(0, 1, layer);
        drawparts(1, 0, layer);
        shot("scene-fx-screen-layer" + std::to_string(layer));
    }
}

// A battle thread spawns particles, battle sprites and moving sprites and
// ticks them while the main thread moves and draws 500 frames: the pools'
// locks keep every slot whole (the thread checker reports nothing).
TEST_F(BattleEffects, ASecondThreadSpawnsWhileTheMainThreadDraws)
{
    const bool shared = msshared.load();
    const int limit = partpool.limit;
    msshared = true;
    // A small pool fills and overwrites within the run, as a long battle's
    // does; the drawing stays quick under the thread checker.
    setparticlelimit(1000);
    std::atomic<bool> stop{false};
    std::atomic<int> spawned{0}, frame{0};
    std::thread battle([&] {
        for (int k = 0; !stop.load(); k++) {
            {
                mshold hold;
                addms(k % 20, 0, (k * 7) % 20, 3, 1, k % 3 ? 10073 : ARROWSPR, 1, k % 2 ? 10113 : BURSTSPR, 2, 1);
                tickallspr(2);
            }
            newhitspr(k % 20, 2, 3.0f + k % 10, 2, 1 + k % 5, 500, k & 1);
            squarevisfx(k % 20, 1, 1 + k % 60);
            if (k % 50 == 0) battleflash(-5 - k % 3);
            spawned++;
            // Two spawns a drawn frame, as a battle's ticks come.
            while (!stop.load() && spawned.load() > 2 * (frame.load() + 1)) std::this_thread::yield();
        }
    });
    for (int i = 0; i < 5000 && spawned.load() == 0; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int f = 0; f < 500; f++) {
        frames(1, 16);
        advanceflash(0.016f);
        clear3dsprites();
        drawallms(16, 1, 1);
        tickbattlespr(16);
        view3d();
        particles(f % 2 == 0);
        draw3dsprites();
        frame++;
    }
    stop = true;
    battle.join();
    msshared = shared;
    setparticlelimit(limit);
    // The hit marks' sprite textures this run loaded are dropped, to load
    // again as the next picture asks for them: a later battle scene drew its
    // units' glows otherwise.
    freespritetextures();
    EXPECT_GT(spawned.load(), 500);
    for (int i = 0; i <= partpool.highest; i++) {
        if (part[i].type >= 0) {
            ASSERT_GT(part[i].size, 0) << "slot " << i;
        }
    }
}

}  // namespace
