// The battleground of a battle: its size at the boundaries of the rules,
// the special places, the deployment columns and the weather.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "battle/setup/bground.h"
#include "battle/view/encmap.h"
#include "runtime/binio.h"
#include "runtime/rng.h"
#include "scene3d/relief/heightfield.h"
#include "runtime/folders.h"
#include "tests/battle/bffix.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"

using namespace bffix;

namespace {

constexpr int SPECPROV = 9;

// Puts the battle province and one further province into a neutral state: no terrain, no fort, no
// scales and a name without special meaning. Each test then changes just what it asks about and
// reads what initbg, rndw or placebattlefield left in the globals.
class Ground : public ::testing::Test {
protected:
    void SetUp() override
    {
        field(1, 1);
        batmapenc[0] = 0;
        batmapencflags = 0;
        for (int l : {BFLAND, SPECPROV}) {
            landmap[l].terrain = 0;
            std::strcpy(land[l].name, "Fixture");
            land[l].fortnr = 0;
            for (int k = 0; k < 6; k++) land[l].scalecache[k] = 0;
        }
    }
    void TearDown() override
    {
        // The units are killed as well as cut off by highestunit, so raising that mark later does
        // not bring an old army back.
        for (int i = 0; i <= highestunit && i < MAXUNITS; i++) unit[i].hp = 0;
        highestunit = -1;
        landmap[BFLAND].terrain = 0;
        highestench = -1;
        ench[0].enchnr = 0;
    }
};

// Units in the battle province whose sizes add up to total (sixes count 10).
void armyof(int total)
{
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) unit[i].hp = 0;
    highestunit = -1;
    int u = 0;
    // Tens become units of the sixth size, owned by nations 7 and 8 in turn; the rest becomes
    // units of size 5 or less. A total of 199 gives nineteen sixes, then a 5 and a 4.
    for (; total >= 10; total -= 10, u++) mkunit(u, MONSIZE + 6, 7 + u % 2);
    for (; total > 0; total -= std::min(total, 5)) mkunit(u++, MONSIZE + std::min(total, 5), 7);
}

TEST_F(Ground, SizeByArmy)
{
    // Above 9000 the rows fit a width of 100 + (total - 9000) / 400 and a height of 30 + total /
    // 400 in whole numbers, each capped at 248. For 20000 that is 100 + 27 = 127 and 30 + 50 = 80.
    // At 9001 the height jumps from 50 to 52, since 9001 / 400 is 22.
    struct row {
        int total;
        int w, h;
    } rows[] = {
        {0, 100, 50},      {199, 100, 50},    {9000, 100, 50},   {9001, 100, 52},
        {9400, 101, 53},   {20000, 127, 80},  {68199, 247, 200}, {68200, 248, 200},
        {87199, 248, 247}, {87200, 248, 248}, {120000, 248, 248},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.total);
        armyof(r.total);
        initbg(0, -1);
        EXPECT_EQ(battlefield.width, r.w);
        EXPECT_EQ(battlefield.height, r.h);
        // Both columns follow from the width: 101 gives 101 / 4 - 1 = 24 on the left and 77 on the
        // right.
        EXPECT_EQ(leftdepx, r.w / 4 - 1);
        EXPECT_EQ(rightdepx, r.w - (r.w / 4 - 1));
    }
}

TEST_F(Ground, SmallProvincesFightOnSmallFields)
{
    // This terrain bit marks a small province. Its small field holds up to an army of 199; at 200
    // the ordinary size returns.
    landmap[BFLAND].terrain = uint64_t{1} << 29;
    armyof(199);
    setgamernd(4);
    // Peeking leaves the generator alone, so initbg gets the same roll. It lies between 0 and 11,
    // which makes the field 22 to 33 squares wide.
    const int roll = rndnpeek(12);
    initbg(0, -1);
    EXPECT_EQ(battlefield.width, 22 + roll);
    EXPECT_EQ(battlefield.height, 16);
    armyof(200);
    std::strcpy(batmapenc, "pub.zemp");
    batmapencflags = 6;
    initbg(0, -1);
    EXPECT_EQ(battlefield.width, 100);
    EXPECT_EQ(battlefield.height, 50);
    EXPECT_EQ(batmapenc[0], 0) << "an encounter map is dropped for a large battle";
    EXPECT_EQ(batmapencflags, 0);
}

TEST_F(Ground, SpecialPlaces)
{
    // The second argument of initbg is a special place: some negative codes, or a province whose
    // name is then looked at. In the last row it is -1, so the name Inferno in SPECPROV changes
    // nothing.
    struct row {
        int spec;
        const char *name;  // name of SPECPROV
        int w, h;
    } rows[] = {
        {-11, "Fixture", 40, 20}, {-12, "Fixture", 40, 20}, {-13, "Fixture", 40, 20},
        {-14, "Fixture", 40, 20}, {-15, "The Void", 100, 50}, {SPECPROV, "The Void", 40, 20},
        {SPECPROV, "Inferno", 40, 20}, {SPECPROV, "Kokytos", 40, 20}, {SPECPROV, "The Arena", 40, 20},
        {SPECPROV, "Nexus", 100, 50}, {-1, "Inferno", 100, 50},
    };
    armyof(50);
    for (const row &r : rows) {
        SCOPED_TRACE(r.spec);
        SCOPED_TRACE(r.name);
        std::strcpy(land[SPECPROV].name, r.name);
        initbg(0, r.spec);
        EXPECT_EQ(battlefield.width, r.w);
        EXPECT_EQ(battlefield.height, r.h);
    }
}

TEST_F(Ground, DeploymentColumnsAndEmptySquares)
{
    struct row {
        int spec, total;
        int left, right;
    } rows[] = {{-12, 0, 9, 31}, {-1, 0, 24, 76}, {-1, 9400, 24, 77}};
    for (const row &r : rows) {
        armyof(r.total);
        initbg(0, r.spec);
        EXPECT_EQ(leftdepx, r.left);
        EXPECT_EQ(rightdepx, r.right);
    }
    landmap[BFLAND].terrain = uint64_t{1} << 29;
    armyof(0);
    // The generator is moved on until the next roll of twelve is 0, which gives the narrowest
    // field of 22 squares: 22 / 4 - 1 = 4 on the left and 18 on the right.
    setgamernd(1);
    while (rndnpeek(12) != 0) rndn(5);
    initbg(0, -1);
    EXPECT_EQ(battlefield.width, 22);
    EXPECT_EQ(leftdepx, 4);
    EXPECT_EQ(rightdepx, 18);
    // Square 21, 15 is the last corner of the 22 by 16 field; its first and last slots show that
    // the square is emptied completely.
    EXPECT_EQ(battlefield.unit[21][15][0], -1);
    EXPECT_EQ(battlefield.unit[21][15][9], -1);
    EXPECT_EQ(battlefield.unit[22][15][0], 0) << "squares off the field stay zero";
    EXPECT_EQ(battlefield.light[0][21][15][2], 1.0f);
    EXPECT_EQ(battlefield.light[3][21][15][2], 0.0f);
    EXPECT_EQ(battlefield.lostitemhi, -1);
    EXPECT_EQ(armyrouted, -1);
}

// A field set up after a battle is the field set up on a wiped block, byte
// for byte, whatever the battle left: units, clouds, corpses, lights, lost
// items and checksums, on and off its squares, on a few pages or on all.
TEST_F(Ground, SetUpOverABattleIsTheSetUpOnAWipedField)
{
    armyof(300);
    // The same seed each time, so two results can differ only through what lay in the block
    // before. The whole block is copied out as bytes.
    auto setup = [] {
        setgamernd(77);
        initbg(0, -1);
        std::vector<unsigned char> b(sizeof battlefield);
        std::memcpy(b.data(), &battlefield, sizeof battlefield);
        return b;
    };
    // The reference: a set-up on a block of zeros.
    std::memset(&battlefield, 0, sizeof battlefield);
    const std::vector<unsigned char> wiped = setup();
    auto *bytes = reinterpret_cast<unsigned char *>(&battlefield);
    struct row {
        const char *left;
        size_t every;  // bytes apart over the whole block; 0 the tables only
    };
    const row rows[] = {{"the tables", 0}, {"every page", 4096}, {"every 37th byte", 37}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.left);
        setup();
        // The field is 100 by 50 here, so 0, 5 and 99 across and 0, 7 and 49 down lie on it, while
        // the larger values lie off it.
        for (int x : {0, 5, 99, 180, BFMAX - 1})
            for (int y : {0, 7, 49, 120, BFMAX - 1}) {
                battlefield.unit[x][y][3] = 1234;
                battlefield.cloud[x][y] = 0x5555;
                battlefield.corpse[x][y][1] = 90;
                battlefield.light[3][x][y][2] = 0.5f;
                battlefield.light[0][x][y][0] = 2.0f;
            }
        battlefield.lostitem[7] = 12;
        battlefield.lostitemhi = 7;
        battlefield.crctab[400] = 0xdeadbeef;
        battlefield.corpsecol[200] = 1;
        std::strcpy(battlefield.mapname, "left over");
        // Dirties the block at even distances. A step of 4096 puts one 1 into each stretch of that
        // length; a step of 37 writes changing values, such as 226 at byte 37.
        if (r.every)
            for (size_t i = 0; i < sizeof battlefield; i += r.every) bytes[i] = static_cast<unsigned char>(i * 13 + 1);
        const std::vector<unsigned char> again = setup();
        // Finds the first byte that differs, so a failure gives its offset; without a difference
        // the index ends at the size.
        size_t first = 0;
        while (first < again.size() && again[first] == wiped[first]) first++;
        EXPECT_EQ(first, again.size()) << "first differing byte";
    }
}

TEST_F(Ground, SiegeFlags)
{
    // The province has fort 2. The first argument decides whether it matters: 1 and 5 take it into
    // batcastle, 0 and 3 leave 0.
    land[BFLAND].fortnr = 2;
    initbg(0, -1);
    EXPECT_EQ(batcastle, 0);
    initbg(1, -1);
    EXPECT_EQ(batcastle, 2);
    initbg(5, -1);
    EXPECT_EQ(batcastle, 2);
    initbg(3, -1);
    EXPECT_EQ(batcastle, 0);
    EXPECT_EQ(batfortbonus, 0);
}

TEST_F(Ground, EncounterMapSizesTheField)
{
    std::snprintf(batmapenc, sizeof batmapenc, "fixturescene.zemp");
    char saved[sizeof datapath];
    // datapath is global and other tests read from it, so it is kept and put back at the end.
    std::memcpy(saved, datapath, sizeof saved);
    std::snprintf(datapath, sizeof datapath, "%s", ::testing::TempDir().c_str());
    size_t n = std::strlen(datapath);
    // A slash at the end is removed, because the folder and the name are joined with one of their
    // own.
    if (n > 1 && datapath[n - 1] == '/') datapath[n - 1] = 0;
    char path[2600];
    std::snprintf(path, sizeof path, "%s/%s", datapath, batmapenc);
    FILE *f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr) << path;
    // The smallest file the set-up accepts here: identifier, version, width and height. The order
    // has to match what the reader expects.
    wrint(ENCMAPID, f);
    wrint(ENCMAPVER, f);
    wrshort(17, f);
    wrshort(9, f);
    std::fclose(f);
    initbg(0, -1);
    EXPECT_EQ(battlefield.width, 17);
    EXPECT_EQ(battlefield.height, 9);
    EXPECT_EQ(leftdepx, 3);
    f = std::fopen(path, "wb");
    wrint(ENCMAPID, f);
    wrint(ENCMAPVER, f);
    wrshort(300, f);
    wrshort(9, f);
    std::fclose(f);
    // The width of 300 is refused: the field falls back to its ordinary size and the map's name is
    // cleared.
    initbg(0, -1);
    EXPECT_EQ(battlefield.width, 100) << "a map too wide for the field is no map";
    EXPECT_EQ(batmapenc[0], 0);
    // The path was built before initbg emptied batmapenc, so it still names the file.
    std::remove(path);
    std::memcpy(datapath, saved, sizeof saved);
}

// One kind of weather. Snow and rain hold a fixed result or -1, and then the test works the result
// out from the roll.
struct wxcase {
    const char *name;
    int cold, death;
    uint64_t terrain;
    const char *provname;
    int globalcold;
    int encflags;
    int wantunder;
    int snow, rain;  // -1: decided by the one roll
};

TEST_F(Ground, WeatherTable)
{
    const wxcase cases[] = {
        {"cold rolls for snow", 3, 0, 0, "Fixture", 0, 0, 0, -1, 0},
        {"very cold", 5, 0, 0, "Fixture", 0, 0, 0, -1, 0},
        {"mild rolls for rain", 0, 0, 0, "Fixture", 0, 0, 0, 0, -1},
        {"barren and mild", -1, 2, 0, "Fixture", 0, 0, 0, 0, 0},
        {"lush and mild", -2, -3, 0, "Fixture", 0, 0, 0, 0, -1},
        {"hot is dry", -3, -3, 0, "Fixture", 0, 0, 0, 0, 0},
        {"world cold brings snow", 1, 0, 0, "Fixture", 1, 0, 0, 1, 0},
        {"world cold brings rain where mild", -2, 2, 0, "Fixture", 1, 0, 0, 0, 1},
        {"world cold is dry where hot", -3, 2, 0, "Fixture", 1, 0, 0, 0, 0},
        {"under water", 3, 0, uint64_t{1} << 2, "Fixture", 1, 0, 1, 0, 0},
        {"waste", 3, 0, uint64_t{1} << 6, "Fixture", 1, 0, 0, 0, 0},
        {"cave", 3, 0, uint64_t{1} << 12, "Fixture", 1, 0, 0, 0, 0},
        {"The Void", 3, 0, 0, "The Void", 1, 0, 0, 0, 0},
        {"Nexus", -1, 0, 0, "Nexus", 1, 0, 0, 0, 0},
        {"a scene without weather", 3, 0, 0, "Fixture", 1, 1, 0, 0, 0},
    };
    // The province's record and scales go back as they were: a later
    // battle's weather and auras read them.
    const auto keptland = land[BFLAND];
    const auto keptmap = landmap[BFLAND];
    const auto keptench = ench[0];
    const int kepthigh = highestench, keptflags = batmapencflags;
    for (const wxcase &c : cases) {
        SCOPED_TRACE(c.name);
        landmap[BFLAND].terrain = c.terrain;
        std::strcpy(land[BFLAND].name, c.provname);
        // The scales are written straight into the cache: entry 2 holds cold and entry 3 death.
        // The names in the table use this sign, so -3 cold means hot.
        land[BFLAND].scalecache[2] = static_cast<int8_t>(c.cold);
        land[BFLAND].scalecache[3] = static_cast<int8_t>(c.death);
        // The enchantment list is emptied for each row, or the world's cold of one row would reach
        // the next.
        highestench = -1;
        ench[0].enchnr = 0;
        if (c.globalcold) {
            ench[0] = enchrec{};
            ench[0].enchnr = 110;
            ench[0].target = -1;
            ench[0].known = 1;  // in force over the whole world
            ench[0].castnation = -1;
            highestench = 0;
        }
        batmapencflags = c.encflags;
        for (int seed = 1; seed <= 40; seed++) {
            setgamernd(seed);
            // The same roll that rndw will take, read without using it up.
            const int roll = rndnpeek(100);
            rndw();
            EXPECT_EQ(battlefield.underwater, c.wantunder);
            // Cold 3 gives snow for rolls below 45, cold 5 for rolls below 75.
            int snow = c.snow < 0 ? roll < c.cold * 15 : c.snow;
            // In mild weather, death 0 gives rain for rolls below 10 and death -3 for rolls below
            // 25. Death 2 makes the limit 0, so it stays dry.
            int rain = c.rain < 0 ? roll < (2 - c.death) * 5 : c.rain;
            EXPECT_EQ(battlefield.snow, snow) << seed;
            EXPECT_EQ(battlefield.rain, rain) << seed;
        }
    }
    land[BFLAND] = keptland;
    landmap[BFLAND] = keptmap;
    ench[0] = keptench;
    highestench = kepthigh;
    batmapencflags = keptflags;
}

TEST_F(Ground, DarkScenesDarkenTheProvince)
{
    // Flag 1 is the scene without weather from the table above; here flag 2 is set with it. rndw
    // writes the darkness into the province's terrain, where it stays until TearDown clears it.
    batmapencflags = 3;
    rndw();
    EXPECT_NE(landmap[BFLAND].terrain & (uint64_t{1} << 24), 0u);
}

TEST_F(Ground, FieldSitsInTheBattleWorld)
{
    // The rows fit ox = (world - w) / 2 - 4, so 512 and 100 give 202. The row oy is three quarters
    // of the world but at most world - h - 30, and not below 0: 64 - 20 - 30 = 14, and 40 - 16 -
    // 30 becomes 0.
    struct row {
        int world, w, h;
        float ox, oy;
    } rows[] = {
        {512, 100, 50, 202, 384},
        {512, 40, 20, 232, 384},
        {64, 40, 20, 8, 14},   // lowered so that the field fits
        {40, 22, 16, 5, 0},    // never above the world's edge
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.world * 1000 + r.w);
        hfdata.w = hfdata.h = r.world;
        battlefield.width = static_cast<int16_t>(r.w);
        battlefield.height = static_cast<int16_t>(r.h);
        // Two marked cells, the last one inside the world and the first one past its edge. Placing
        // the field must clear the first and keep the second.
        orcellflags(r.world - 1, r.world - 1, SQF_BLOCKED);
        orcellflags(r.world, 0, SQF_BLOCKED);
        placebattlefield();
        EXPECT_EQ(bforiginx, r.ox);
        EXPECT_EQ(bforiginy, r.oy);
        EXPECT_EQ(getcellflags(r.world - 1, r.world - 1), 0);
        EXPECT_EQ(getcellflags(r.world, 0), SQF_BLOCKED) << "cells beyond the world are left alone";
        // The cell beyond the edge is not cleared by the call, so it is removed here before the
        // next row.
        setcellflags(r.world, 0, 0);
    }
    // Back to a world without size, so a later test does not work on these dimensions.
    hfdata.w = hfdata.h = 0;
}

using GroundDeath = Ground;

TEST_F(GroundDeath, WeatherNeedsABattle)
{
    // rndw writes into the province's record, so it has to stop when no battle province is set.
    batland = -1;
    EXPECT_EXIT(rndw(), ::testing::ExitedWithCode(1), "rndw: bad batland");
}

}  // namespace
