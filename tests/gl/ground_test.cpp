// The ground of the 3D world under a GL context: the three drawing paths
// against one another and a reference picture, the crack filling between
// levels of detail, the tile picture, tinted cells and their restore, the
// cells of a rectangle, picking and a field at the height field's capacity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/frame/glstart.h"
#include "media/gl/glcaps.h"
#include "runtime/exit.h"
#include "scene3d/view/bvstate.h"
#include "runtime/fileops.h"
#include "tests/gl/groundscene.h"

namespace groundgl {
namespace {

TEST(Ground, ListsAndImmediateGiveOnePictureAndBuffersAClosePicture)
{
    const battleground g(11);
    const frame lists = groundframe(path::lists);
    EXPECT_EQ(chunkkind, 0);
    shot("scene-ground-battle");
    const frame imm = groundframe(path::imm);
    samepicture(imm, lists, "immediate against lists");
    ASSERT_TRUE(glcaps.vbo) << "the software renderer has buffer objects";
    const frame bufs = groundframe(path::buffers);
    EXPECT_EQ(chunkkind, 1);
    // The buffers split every quad along the other diagonal: the relief's
    // edges move by a pixel here and there, the picture stays.
    EXPECT_LE(differing(bufs, lists, 24), static_cast<long>(scrw) * scrh / 25);
    const frame back = groundframe(path::lists);
    EXPECT_EQ(differing(back, lists, 0), 0) << "the lists made again after the buffers give the same picture";
}

TEST(Ground, ALevelThreeChunkBesideALevelOneChunkDrawsItsLevelTwoPass)
{
    const battleground g(11);
    // The focus at the middle of chunk (10, 10): that chunk at distance 0
    // gets level 3, its neighbours at 16 level 1.
    camera.x = 168, camera.z = 168, camera.ox = camera.oz = 0;
    setterraindist(-1, 5, 10, 100, 600);
    view3d();
    drawground(path::lists);
    EXPECT_EQ(chunklod[10][10], 3);
    EXPECT_EQ(chunklod[11][10], 1);
    EXPECT_NE(chunklist[10][10][3], 0u);
    EXPECT_NE(chunklist[10][10][2], 0u) << "the crack filling pass one level coarser";
    EXPECT_EQ(chunklist[10][10][1], 0u);
    // A level-1 chunk has no finer neighbour... and no coarser one: one pass.
    EXPECT_NE(chunklist[11][10][1], 0u);
    EXPECT_EQ(chunklist[11][10][0], 0u);
    // Chunks at 32 and more are level 1 as well and are drawn once each.
    EXPECT_EQ(chunklod[12][10], 1);
    EXPECT_EQ(chunklist[12][10][0], 0u);
}

TEST(Ground, WithoutTheTilePictureTheColoursAloneAreDrawn)
{
    const battleground g(11);
    const frame textured = groundframe(path::lists);
    const uint32_t kept = tiletex;
    tiletex = 0;
    const frame plain = groundframe(path::lists);
    shot("scene-ground-untextured");
    tiletex = kept;
    EXPECT_GT(differing(plain, textured, 8), static_cast<long>(scrw) * scrh / 10) << "the tile picture shows";
}

TEST(Ground, AMissingTilePictureLeavesTheGroundUntexturedWithoutAStop)
{
    const uint32_t kept = tiletex;
    tiletex = 0;
    const std::string empty = testing::TempDir() + "notiles";
    mkdirs(empty.c_str());
    loadtiletex(empty.c_str(), 0);
    EXPECT_EQ(tiletex, 0u);
    {
        const battleground g(11);
        const frame plain = groundframe(path::buffers);
        EXPECT_GT(differing(plain, frame(plain.size(), 0), 8), static_cast<long>(scrw) * scrh / 2)
            << "the ground is drawn in its colours";
    }
    tiletex = kept;
}

TEST(Ground, ATintedCellShowsAndItsRestoreTakesItAway)
{
    const battleground g(11);
    const frame before = groundframe(path::lists);
    // Cells ahead of the camera under the middle of the window.
    float px = -1, pz = -1;
    view3d();
    ASSERT_EQ(pickground(camera.x, camera.z, 0.5f, 0.5f, 0.2f, &px, &pz), 1);
    const int cx = static_cast<int>(px), cz = static_cast<int>(pz);
    for (int y = cz - 2; y <= cz + 2; y++)
        for (int x = cx - 2; x <= cx + 2; x++) tintcell(x, y, 1, 0.1f, 0.1f);
    tintcell(cx, cz, 0.1f, 0.1f, 1);  // twice: the restore goes back past both
    const frame tinted = groundframe(path::lists);
    shot("scene-ground-tinted");
    EXPECT_GT(differing(tinted, before, 40), 50) << "the spot light shows";
    restoretints();
    const frame after = groundframe(path::lists);
    EXPECT_EQ(differing(after, before, 0), 0) << "the tint is gone";
}

TEST(Ground, CellsOverARectangleDrawAsTheImmediatePathAtFullDetail)
{
    const battleground g(11);
    setterraindist(9999, 9999, 9999, 9999, 600);
    const frame imm = groundframe(path::imm);
    const frame cells = groundframe(path::cells);
    // One quad per cell as a batch of quads, split along the other diagonal.
    EXPECT_LE(differing(cells, imm, 24), static_cast<long>(scrw) * scrh / 25);
    // A rectangle draws its cells and nothing else.
    view3d();
    const frame sky = readframe();
    drawcells(250, 270, 262, 280);
    initglstate();
    const frame patch = readframe();
    const long drawn = differing(patch, sky, 0);
    EXPECT_GT(drawn, 100);
    EXPECT_LT(drawn, differing(cells, sky, 0) / 4);
    EXPECT_EQ(differing(patch, sky, 0), drawn);
}

TEST(Ground, WithoutBufferObjectsTheAutomaticPathDrawsByLists)
{
    const battleground g(11);
    const int keptvbo = glcaps.vbo, keptpath = glstart.renderpath, keptscenery = bvsw.scenery;
    glcaps.vbo = 0;
    glstart.renderpath = -1;
    bvsw.scenery = 1;
    freeworldchunks();
    chunkkind = 1;
    SetMainEventMode(-1);
    modechange(0, 1);  // the battle view's frame
    EXPECT_EQ(chunkkind, 0);
    int lists = 0;
    for (int x = 0; x < FIELD / 16; x++)
        for (int y = 0; y < FIELD / 16; y++)
            for (int l = 0; l < CHUNKLODS; l++) lists += chunklist[x][y][l] != 0;
    EXPECT_GT(lists, 100);
    freeworldchunks();
    glcaps.vbo = keptvbo;
    glstart.renderpath = keptpath;
    bvsw.scenery = keptscenery;
    SetMainEventMode(-1);
}

TEST(GroundDeath, AskingForBuffersWithoutThemStopsWithItsMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto draw = [] {
        nocrashbox = 1;
        const battleground g(11);
        glcaps.vbo = 0;
        groundframe(path::buffers);
        std::_Exit(7);
    };
    EXPECT_EXIT(draw(), testing::ExitedWithCode(1), "VBO not supported");
}

// The window point of a ray that meets the flat ground at y = 0, worked out
// from the camera without GL: the expected cell.
void expectedcell(float fx, float fy, float *ex, float *ez)
{
    const double t30 = std::tan(30 * M_PI / 180), aspect = static_cast<double>(scrw) / scrh;
    // The direction in the eye's frame, then turned by the pitch (x axis).
    const double vx = (2 * fx - 1) * t30 * aspect, vy = (2 * fy - 1) * t30, vz = -1;
    const double p = camera.pitch * M_PI / 180;
    const double dy = vy * std::cos(p) + vz * std::sin(p);
    const double dz = -vy * std::sin(p) + vz * std::cos(p);
    const double eye = camera.y + camera.oy;
    const double t = -eye / dy;
    *ex = static_cast<float>(camera.x + t * vx);
    *ez = static_cast<float>(camera.z + t * dz);
}

TEST(Ground, PickingFindsTheCellsUnderFivePointsAndNothingAboveTheHorizon)
{
    const battleground g(11);
    // A flat field: where each ray meets it is known exactly.
    for (int x = 0; x < FIELD; x++)
        for (int y = 0; y < FIELD; y++) setheight(x, y, 0);
    camera = camerarec{};
    camera.x = 256, camera.z = 300, camera.oy = 20, camera.pitch = 20;
    view3d();
    const float points[5][2] = {{0.5f, 0.5f}, {0.1f, 0.1f}, {0.9f, 0.1f}, {0.2f, 0.6f}, {0.75f, 0.4f}};
    for (const auto &pt : points) {
        float ex, ez, px, pz;
        expectedcell(pt[0], pt[1], &ex, &ez);
        ASSERT_EQ(pickground(camera.x, camera.z, pt[0], pt[1], 0.2f, &px, &pz), 1) << pt[0] << "," << pt[1];
        EXPECT_NEAR(px, ex, 0.35f) << pt[0] << "," << pt[1];
        EXPECT_NEAR(pz, ez, 0.35f) << pt[0] << "," << pt[1];
        int ix, iz;
        ASSERT_EQ(pickgroundint(camera.x, camera.z, pt[0], pt[1], &ix, &iz), 1);
        EXPECT_NEAR(ix, ex, 1.01f);
        EXPECT_NEAR(iz, ez, 1.01f);
    }
    // Above the horizon: the window's top looks up at 30 - 20 = 10 degrees.
    float px = 0, pz = 0;
    EXPECT_EQ(pickground(camera.x, camera.z, 0.5f, 0.98f, 0.2f, &px, &pz), 0);
    EXPECT_EQ(px, -1);
    EXPECT_EQ(pz, -1);
    // Looking steeply up the rays meet the ground's height behind the eye,
    // inside the field: still nothing is under the pointer.
    camera.pitch = -60;
    view3d();
    EXPECT_EQ(pickground(camera.x, camera.z, 0.5f, 0.5f, 0.2f, &px, &pz), 0);
    EXPECT_EQ(px, -1);
}

TEST(Ground, AFieldAtTheCapacityKeepsItsDrawingInsideTheChunkTables)
{
    const int keptw = hfdata.w;
    {
        const battleground g(11);
        freeworldcolors();
        hfdata.w = hfdata.h = HFCAP;
        allocworldcolors();
        for (long i = 0; i < static_cast<long>(HFCAP) * HFCAP * 4; i++) hfdata.rgba[i] = 90;
        for (int x = HFCAP - 700; x < HFCAP; x++)
            for (int y = HFCAP - 700; y < HFCAP; y++) setheight(x, y, 0);
        camera = camerarec{};
        camera.x = camera.z = HFCAP - 6, camera.oy = 12, camera.pitch = 30;
        viewrect = {0, 0, 9999, 9999};
        setterraindist(-1, -1, -1, -1, 600);  // every chunk one quad
        for (path p : {path::lists, path::imm, path::buffers}) {
            groundframe(p);
            for (int c = 0; c < CHUNKCAP; c++)
                for (int l = 0; l < CHUNKLODS; l++) {
                    ASSERT_EQ(chunklist[CHUNKCAP - 1][c][l], 0u) << "the last chunk column is never drawn";
                    ASSERT_EQ(chunklist[c][CHUNKCAP - 1][l], 0u);
                }
            if (p != path::imm) {
                EXPECT_NE(chunklist[CHUNKCAP - 2][CHUNKCAP - 2][0], 0u);
            }
        }
        freeworldcolors();
        hfdata.w = hfdata.h = FIELD;
        allocworldcolors();
    }
    hfdata.w = hfdata.h = keptw;
}

}  // namespace
}  // namespace groundgl
