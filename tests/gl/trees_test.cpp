// Trees, bushes and stone works of the terrain grid under a GL context: the
// block lists against immediate drawing at every level of detail, the lists
// flushed and made again, walls and a tower from their models; weather
// particles and what they leave undrawn; and a display change under each
// drawing path.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "media/gl/atlas.h"
#include "media/sprite/sprstore.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "scene3d/terrain/terrobj.h"
#include "scene3d/terrain/treeorder.h"
#include "scene3d/weather.h"
#include "screens/glflush.h"
#include "tests/gl/groundscene.h"

namespace groundgl {
namespace {

// The atlas of the objects' pictures is made at the start of the run, as at
// the program's start-up; the variation of sizes, turns and brightness comes
// from a fixed cosmetic seed for each test and goes back as it was after.
struct objectpictures {
    float kept[6][256];
    float *tables[6] = {treescale, treebright, treerot, treejit, treejitx, treejitz};
    objectpictures()
    {
        for (int t = 0; t < 6; t++) std::copy(tables[t], tables[t] + 256, kept[t]);
        if (atlastexture(0) == 0) treeatlas();
        // A loader thread of an earlier test may draw from the cosmetic
        // generator in between: the tables are drawn until two fills agree.
        float first[256];
        for (int tries = 0; tries < 20; tries++) {
            seamfix(5);
            filltreevariation();
            std::copy(treerot, treerot + 256, first);
            seamfix(5);
            filltreevariation();
            if (std::equal(first, first + 256, treerot)) break;
        }
    }
    ~objectpictures()
    {
        for (int t = 0; t < 6; t++) std::copy(kept[t], kept[t] + 256, tables[t]);
    }
};

enum class trees { lists, imm };

frame sceneframe(path ground, trees t)
{
    view3d();
    drawground(ground);
    const int cx = static_cast<int>(camera.x + camera.ox), cz = static_cast<int>(camera.z + camera.oz);
    const int cy = static_cast<int>(camera.y + camera.oy);
    const int x0 = viewrect.x0, z0 = viewrect.z0, x1 = viewrect.x1, z1 = viewrect.z1;
    if (t == trees::lists) drawtrees_dl(cx, cy, cz, x0, z0, x1, z1);
    else drawtrees_imm(cx, cy, cz, x0, z0, x1, z1);
    initglstate();
    return readframe();
}

TEST(Trees, AForestByBlockListsAndImmediatelyGivesOnePictureAtEveryLevel)
{
    const battleground g(11);
    const objectpictures pictures;
    // Looking along the forest from its edge: blocks from level 0 at the
    // feet to level 3 far off.
    const frame lists = sceneframe(path::lists, trees::lists);
    shot("scene-trees-forest");
    int perlevel[4] = {};
    for (long i = 0; i < static_cast<long>(treebw) * treebh * 4; i++)
        if (treelists[i] > 0) perlevel[i % 4]++;
    for (int l = 0; l < 4; l++) EXPECT_GT(perlevel[l], 0) << "a block list at level " << l;
    const frame imm = sceneframe(path::lists, trees::imm);
    samepicture(imm, lists, "immediate trees against their lists");
    const frame bare = groundframe(path::lists);
    EXPECT_GT(differing(lists, bare, 16), static_cast<long>(scrw) * scrh / 20) << "the forest shows";
}

TEST(Trees, FlushedListsAreMadeAgainIntoTheSamePicture)
{
    const battleground g(11);
    const objectpictures pictures;
    const frame first = sceneframe(path::lists, trees::lists);
    ASSERT_NE(treelists, nullptr);
    flushtreelists();
    EXPECT_EQ(treelists, nullptr);
    EXPECT_EQ(treebw, 0);
    const frame again = sceneframe(path::lists, trees::lists);
    EXPECT_EQ(differing(again, first, 0), 0);
}

// A small flat court with a wall piece, the same piece turned a quarter,
// a mirrored broken palisade beside its plain twin, and a tower.
struct court {
    battleground g{11};
    court()
    {
        for (int x = 0; x < FIELD; x++)
            for (int y = 0; y < FIELD; y++) {
                setheight(x, y, 0);
                setterraintile(x, y, 0);
            }
        hfdata.shadowok = 0;
        colorizerect(0, 0, FIELD, FIELD, 0, 0);
        rebuildworldchunks();
        flushtreelists();
        camera = camerarec{};
        camera.x = 256, camera.z = 268, camera.oy = 5, camera.pitch = 20;
    }
};

TEST(Trees, WallsAMirroredWallAndATowerStandFromTheirModels)
{
    court c;
    const objectpictures pictures;
    const frame empty = sceneframe(path::lists, trees::lists);
    setterraintile(250, 258, 94);   // stone wall
    setterraintile(253, 258, 95);   // turned a quarter
    setterraintile(256, 258, 122);  // broken palisade
    setterraintile(259, 258, 123);  // the same mirrored
    setterraintile(262, 258, 103);  // tower
    flushtreelists();
    const frame works = sceneframe(path::lists, trees::lists);
    shot("scene-trees-walls");
    EXPECT_GT(differing(works, empty, 16), 2000) << "the stone works stand";
    samepicture(sceneframe(path::lists, trees::imm), works, "immediate models against their lists");
    // The models were read at their first draw and are kept: with the data
    // folder gone the lists are made again from them.
    char kept[sizeof datapath];
    mystrcpy(kept, datapath, sizeof kept);
    const std::string nomodels = testing::TempDir() + "nomodels";
    mkdirs(nomodels.c_str());
    mystrcpy(datapath, nomodels.c_str(), sizeof datapath);
    flushtreelists();
    const frame kepts = sceneframe(path::lists, trees::lists);
    mystrcpy(datapath, kept, sizeof datapath);
    EXPECT_EQ(differing(kepts, works, 0), 0);
    // The mirrored palisade is not its twin: the same cell drawn with each.
    auto alone = [](int kind) {
        for (int x = 250; x <= 262; x++) setterraintile(x, 258, 0);
        setterraintile(256, 258, kind);
        flushtreelists();
        return sceneframe(path::lists, trees::imm);
    };
    const frame plain = alone(122), mirrored = alone(123);
    EXPECT_GT(differing(plain, mirrored, 16), 50);
    flushtreelists();
}

// The plants of a frame with the depth test off: the one drawn last shows.
frame lastdrawnwins()
{
    view3d();
    drawground(path::lists);
    glDisable(GL_DEPTH_TEST);
    const int cx = static_cast<int>(camera.x), cz = static_cast<int>(camera.z), cy = static_cast<int>(camera.oy);
    drawtrees_imm(cx, cy, cz, viewrect.x0, viewrect.z0, viewrect.x1, viewrect.z1);
    initglstate();
    return readframe();
}

TEST(Trees, NearPlantsCoverFarOnesForEveryHeading)
{
    court c;
    const objectpictures pictures;
    // Two tall flowers, each one picture facing the camera, on the line of
    // sight. Drawn back to front the near one lands last, so the picture
    // is the same whether the depth test sorts them or not.
    for (float yaw : {0.0f, 90.0f, 180.0f, -90.0f, 45.0f, -135.0f}) {
        const float r = yaw * 3.14159265f / 180;
        const float dx = std::sin(r), dz = -std::cos(r);  // the view's direction
        const int nearx = 256 + static_cast<int>(std::lround(dx * 8)), nearz = 256 + static_cast<int>(std::lround(dz * 8));
        const int farx = 256 + static_cast<int>(std::lround(dx * 14)), farz = 256 + static_cast<int>(std::lround(dz * 14));
        camera.yaw = yaw;
        camera.x = 256, camera.z = 256;
        for (int x = 236; x < 276; x++)
            for (int y = 236; y < 276; y++) setterraintile(x, y, 0);
        setterraintile(farx, farz, 88);
        const frame faronly = sceneframe(path::lists, trees::imm);
        setterraintile(nearx, nearz, 88);
        const frame both = sceneframe(path::lists, trees::imm);
        setterraintile(farx, farz, 0);
        const frame nearonly = sceneframe(path::lists, trees::imm);
        ASSERT_GT(differing(faronly, nearonly, 8), 0) << yaw;
        EXPECT_LT(differing(both, nearonly, 8), differing(faronly, nearonly, 8)) << "the near one covers some of the far one at " << yaw;
        setterraintile(farx, farz, 88);
        EXPECT_EQ(differing(lastdrawnwins(), both, 0), 0) << "drawn back to front at " << yaw;
    }
    camera.yaw = 0;
}

// In a process of its own: the atlas made without the pictures is not the
// one the other tests draw with.
TEST(TreesDeath, PlantsWithoutTheirPicturesAreLeftOutWithoutAStop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string empty = testing::TempDir() + "nopictures";
    mkdirs(empty.c_str());
    auto run = [&] {
        nocrashbox = 1;
        const battleground g(11);
        const objectpictures pictures;
        const frame bare = groundframe(path::lists);
        char kept[sizeof datapath];
        mystrcpy(kept, datapath, sizeof kept);
        mystrcpy(datapath, empty.c_str(), sizeof datapath);
        treeatlas();
        mystrcpy(datapath, kept, sizeof datapath);
        int bad = 0;
        if (terrpage[13] != -1 || terrrect[13][0] != -1) bad |= 1;
        // The forest's trees are pictures; they are all left out.
        for (int x = 0; x < FIELD; x++)
            for (int y = 0; y < FIELD; y++)
                setterraintile(x, y, terrkind(getterraintile(x, y)).source == src_images ? 13 : 0);
        flushtreelists();
        if (differing(sceneframe(path::lists, trees::imm), bare, 0) != 0) bad |= 2;
        if (differing(sceneframe(path::lists, trees::lists), bare, 0) != 0) bad |= 4;
        std::_Exit(bad);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST(TreesDeath, ADamagedWallModelEndsTheProgramNamingTheFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string dir = testing::TempDir() + "damagedwall";
    mkdirs(dir.c_str());
    FILE *f = std::fopen((dir + "/wall.obj").c_str(), "w");
    ASSERT_NE(f, nullptr);
    // A face naming vertices the model does not have.
    std::fputs("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 7\n", f);
    std::fclose(f);
    const std::string tmproot = testing::TempDir() + "damagedwall_tmp";
    mkdirs(tmproot.c_str());
    auto draw = [&] {
        nocrashbox = 1;
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMP", tmproot.c_str(), 1);
        maketempdir();
        debuglevel = 0;
        const battleground g(11);
        const objectpictures pictures;
        for (int x = 250; x < 262; x++) setterraintile(x, 270, 94);
        camera.x = 256, camera.z = 280;
        mystrcpy(datapath, dir.c_str(), sizeof datapath);
        sceneframe(path::lists, trees::imm);
        std::_Exit(7);
    };
    EXPECT_EXIT(draw(), testing::ExitedWithCode(1), "wall\\.obj");
    int left = 0;
    if (DIR *d = opendir(tmproot.c_str())) {
        while (const dirent *e = readdir(d))
            if (e->d_name[0] != '.') left++;
        closedir(d);
    }
    EXPECT_EQ(left, 0) << "the temporary folder is removed";
}

// A spawn from the fixed cosmetic seed, drawn again until two agree: a
// loader thread of an earlier test may draw from the generator meanwhile.
template <class Spawn>
void spawnfixed(Spawn spawn)
{
    std::vector<weatherpart> first;
    for (int tries = 0; tries < 20; tries++) {
        clearweather();
        seamfix(9);
        spawn();
        first.assign(weather, weather + hweather + 1);
        clearweather();
        seamfix(9);
        spawn();
        if (static_cast<int>(first.size()) == hweather + 1 &&
            std::memcmp(first.data(), weather, first.size() * sizeof(weatherpart)) == 0)
            return;
    }
}

TEST(Weather, RainSnowAndStillMotesShowAndNothingBehindTheEyeOrBeyondHalfTheFog)
{
    const battleground g(11);
    const float keptfog = scenefogend;
    scenefogend = 60;
    // The particles' pictures made afresh, as after a display change: an
    // earlier test may have made them under other texture settings.
    freespritetextures();
    struct kind {
        const char *name;
        int sprite;
        float dx, dy, life;
    };
    const kind kinds[] = {{"scene-weather-rain", 74, -18, -30, 0.6f},
                          {"scene-weather-snow", 73, 0, -3, 4.5f},
                          {"scene-weather-motes", 223, 0, 0, weather_forever}};
    const float cx = camera.x, cz = camera.z, cy = camera.y + camera.oy;
    for (const kind &k : kinds) {
        clearweather();
        setweathertype(27, k.sprite, k.dx, k.dy, 0, k.life);
        spawnfixed([&] { spawnweather(3000, cx - 6, cy - 8, cz - 14, 12, 10, 12); });
        view3d();
        drawground(path::lists);
        const frame ground = readframe();
        drawweather();
        initglstate();
        const frame wet = readframe();
        shot(k.name);
        EXPECT_GT(differing(wet, ground, 4), 300) << k.name;
    }
    // The same pool placed behind the camera and beyond half the fog end.
    for (float z0 : {cz + 0.01f, cz - 30.5f}) {
        clearweather();
        setweathertype(27, 73, 0, -3, 0, 4.5f);
        spawnweather(3000, cx - 6, cy - 8, z0, 12, 10, z0 > cz ? 10 : -20);
        view3d();
        drawground(path::lists);
        const frame ground = readframe();
        drawweather();
        initglstate();
        EXPECT_EQ(differing(readframe(), ground, 0), 0) << "z from " << z0;
    }
    clearweather();
    scenefogend = keptfog;
}

TEST(DisplayChange, EachPathDropsItsObjectsOnceAndDrawsTheSamePictureAfter)
{
    const battleground g(11);
    const objectpictures pictures;
    // The render paths as the frame loop pairs the ground and the trees.
    struct pathrow {
        path ground;
        trees t;
    };
    const pathrow rows[] = {{path::imm, trees::imm}, {path::lists, trees::lists}, {path::buffers, trees::imm}};
    for (const pathrow &r : rows) {
        const frame before = sceneframe(r.ground, r.t);
        const int f = glflushes, l = glreloads;
        // What the window layer runs around a display change: every GL
        // object dropped, then the ones made at start made again.
        flushopengl();
        EXPECT_EQ(tiletex, 0u);
        reloadopengl();
        EXPECT_EQ(glflushes, f + 1);
        EXPECT_EQ(glreloads, l + 1);
        for (int x = 0; x < FIELD / 16; x++)
            for (int y = 0; y < FIELD / 16; y++)
                for (int lod = 0; lod < CHUNKLODS; lod++) ASSERT_EQ(chunklist[x][y][lod], 0u);
        EXPECT_EQ(treelists, nullptr);
        EXPECT_EQ(chunkib, 0u);
        EXPECT_NE(tiletex, 0u);
        EXPECT_EQ(glIsTexture(tiletex), GL_TRUE);
        EXPECT_EQ(glIsTexture(atlastexture(0)), GL_TRUE);
        const frame after = sceneframe(r.ground, r.t);
        samepicture(after, before, "after the display change");
    }
}

}  // namespace
}  // namespace groundgl
