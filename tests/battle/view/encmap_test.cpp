// Encounter map files: their size, what a save keeps, where a load puts the
// map, names that may be opened, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "battle/view/encmap.h"
#include "gamefiles/vcrfiles.h"
#include "runtime/folders.h"
#include "runtime/binio.h"
#include "runtime/platform.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/terrain/terrgrid.h"
#include "tests/battle/bffix.h"
#include "tests/runtime/filebytes.h"
#include "tests/runtime/scratchdir.h"

using namespace bffix;

namespace {

// Fixture for the map file tests. It starts from a 20 x 20 field at (7, 9) in a world without
// ground, so a test lays just the squares it needs. The battle's map name and flags are globals,
// copied when the fixture is built and put back in TearDown.
class EncMap : public ::testing::Test {
protected:
    std::string file;
    std::string keptmap = batmapenc;  // the battle's encounter map, as found
    int keptflags = batmapencflags;
    void SetUp() override
    {
        // ctest runs every test in its own process at once: one file each.
        file = ::testing::TempDir() + "encmap_fixture_" + std::to_string(getpid()) + ".zemp";
        world(20, 20, 7, 9);
    }
    void TearDown() override
    {
        // The result is ignored, since a test may end without having written the file.
        std::remove(file.c_str());
        // A map name set here would send the next battle to that map.
        mystrcpy(batmapenc, keptmap.c_str(), sizeof batmapenc);
        batmapencflags = keptflags;
    }

    // A w x h field at (ox, oy) of a 64 x 64 world with no ground anywhere.
    void world(int w, int h, int ox, int oy)
    {
        field(w, h);
        hfdata.w = hfdata.h = 64;
        newterraingrid();
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) {
                setterraintile(x, y, NOGROUND);
                setheight(x, y, 0);
            }
        bforiginx = static_cast<float>(ox);
        bforiginy = static_cast<float>(oy);
    }

    // Ground on square (x, y): a tile, a height and a flag word.
    void ground(int x, int y, int tile, float height, int32_t flags)
    {
        // Tile and height are set by world cell, flags by field square. The 7 and 9 are the origin
        // SetUp gives to world(), so call this before a test moves the field elsewhere: square (2,
        // 2) is cell (9, 11).
        setterraintile(7 + x, 9 + y, tile);
        setheight(7 + x, 9 + y, height);
        setsqflags(x, y, flags);
    }

    std::vector<uint8_t> bytes() const { return filebytes(file); }
};

// Reads two bytes, low one first, as a signed number, so that FF FF gives -1. The caller must make
// sure that at + 1 lies inside b.
int16_t le16(const std::vector<uint8_t> &b, size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }

TEST_F(EncMap, OneSquareMapIsTwentyEightBytes)
{
    ground(4, 4, 12, 1.5f, 0x2000);
    ASSERT_EQ(saveencmap(file.c_str()), 1);
    std::vector<uint8_t> b = bytes();
    ASSERT_EQ(b.size(), 28u);
    // The first four bytes are 0x000F30F3, or 995571, written low byte first. The version follows
    // as four bytes, then width and height as two bytes each, which makes a head of 12.
    const uint8_t head[] = {0xF3, 0x30, 0x0F, 0x00, 1, 0, 0, 0, 1, 0, 1, 0};
    for (size_t i = 0; i < sizeof head; i++) EXPECT_EQ(b[i], head[i]) << i;
    // A square takes 12 bytes, from 12 to 23. Its height is fixed point with 16 bits of fraction:
    // 1.5 becomes 0x00018000, so the low half at 14 is 0x8000 and the high half at 16 is 1.
    EXPECT_EQ(le16(b, 12), 12);
    EXPECT_EQ(le16(b, 14), static_cast<int16_t>(0x8000)) << "half a height unit";
    EXPECT_EQ(le16(b, 16), 1);
    EXPECT_EQ(le16(b, 20), 0x2000);
    // 881 closes the squares and -1 the list of objects, here an empty one: 12 + 12 + 2 + 2 = 28
    // bytes.
    EXPECT_EQ(le16(b, 24), 881);
    EXPECT_EQ(le16(b, 26), -1);
    int w = 0, h = 0;
    EXPECT_EQ(encmapinfo(file.c_str(), &w, &h), 1);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

TEST_F(EncMap, SaveKeepsTheBoundingBoxOfTheGround)
{
    // Ground at (3, 5) and (7, 6) spans columns 3 to 7 and rows 5 to 6, a box of 5 x 2. The eight
    // squares between them without ground are written as well.
    ground(3, 5, 20, 0, 0);
    ground(7, 6, 21, 2, 1 << SQF_ROLESHIFT);
    sizemon(60, 2);
    // Of these three units just the first may be saved: the second belongs to a nation, and the
    // third is an object but has no hit points left.
    put(mkunit(3, 60, OBJECTNATION), 7, 6);
    put(mkunit(4, 60, 7), 7, 6);
    put(mkunit(5, MONSIZE + 1, OBJECTNATION), 3, 5);
    unit[5].hp = 0;
    ASSERT_EQ(saveencmap(file.c_str()), 1);
    std::vector<uint8_t> b = bytes();
    EXPECT_EQ(le16(b, 8), 5);
    EXPECT_EQ(le16(b, 10), 2);
    // Head, ten squares and the 881 come to 134 bytes. The one object adds x, y and type, two
    // bytes each, and the closing -1 makes 142. Its place is relative to the box: (7, 6) less (3,
    // 5) is (4, 1).
    const size_t objs = 12 + 12 * 10 + 2;
    ASSERT_EQ(b.size(), objs + 6 + 2) << "one living object, the unit of a nation is no furniture";
    EXPECT_EQ(le16(b, objs), 4);
    EXPECT_EQ(le16(b, objs + 2), 1);
    EXPECT_EQ(le16(b, objs + 4), 60);
    EXPECT_EQ(le16(b, 12), 20) << "the box starts at square (3, 5)";
    EXPECT_EQ(le16(b, 12 + 12 * 9), 21) << "and ends at (7, 6)";
}

TEST_F(EncMap, NothingToSave)
{
    // With no ground anywhere there is no box to save, so the call answers 0 and leaves no bytes
    // behind.
    EXPECT_EQ(saveencmap(file.c_str()), 0);
    EXPECT_TRUE(bytes().empty());
}

TEST_F(EncMap, UnwritableFileKeepsTheField)
{
    ground(2, 2, 30, 1, SQF_BLOCKED);
    // The folder does not exist, so the file cannot be created. The save must then answer 0 and
    // leave tile and flags as they were.
    const std::string bad = ::testing::TempDir() + "no/such/folder/x.zemp";
    EXPECT_EQ(saveencmap(bad.c_str()), 0);
    EXPECT_EQ(getterraintile(9, 11), 30);
    EXPECT_EQ(getsqflags(2, 2), SQF_BLOCKED);
}

TEST_F(EncMap, RoundTripCentredOnALargerField)
{
    // Tile, height and flags vary from square to square, so a shifted or swapped copy shows up.
    // The heights are quarters, which the file's fixed point holds exactly; that is why they can
    // be compared without a tolerance.
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 20; x++)
            ground(x, y, 1 + (x * 7 + y) % 60, (x + y) * 0.25f, (x == y ? SQF_ESCAPE : 0) | ((x % 4) << SQF_ROLESHIFT));
    ASSERT_EQ(saveencmap(file.c_str()), 1);
    world(30, 30, 3, 4);
    ASSERT_EQ(loadencmap(file.c_str(), 0), 1);
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 30; x++) {
            // A 20 x 10 map on a 30 x 30 field starts at ((30 - 20) / 2, (30 - 10) / 2) = (5, 10)
            // and ends at (24, 19). Squares outside must be as world() left them.
            const bool in = x >= 5 && x <= 24 && y >= 10 && y <= 19;
            const int mx = x - 5, my = y - 10;
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            ASSERT_EQ(getterraintile(3 + x, 4 + y), in ? 1 + (mx * 7 + my) % 60 : NOGROUND);
            ASSERT_EQ(getheightint(3 + x, 4 + y), in ? (mx + my) * 0.25f : 0.0f);
            ASSERT_EQ(getsqflags(x, y), in ? (mx == my ? SQF_ESCAPE : 0) | ((mx % 4) << SQF_ROLESHIFT) : 0);
        }
}

TEST_F(EncMap, LargerMapOverhangsTheField)
{
    // A 12 x 4 map on an 8 x 8 field starts at (-2, 2). With the origin at (20, 20) it covers
    // world columns 18 to 29 and rows 22 to 25, so column 30 is the first without ground.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 12; x++) ground(x, y, 40, 0, 0);
    ASSERT_EQ(saveencmap(file.c_str()), 1);
    world(8, 8, 20, 20);
    ASSERT_EQ(loadencmap(file.c_str(), 0), 1);
    EXPECT_EQ(getterraintile(20 - 2, 20 + 2), 40) << "x0 is -2: world cells left of the field get ground too";
    EXPECT_EQ(getterraintile(20 + 9, 20 + 5), 40);
    EXPECT_EQ(getterraintile(20 + 10, 20 + 5), NOGROUND);
}

TEST_F(EncMap, FurnitureComesBackWithTheMap)
{
    // The two ground squares give a 3 x 1 box whose middle has no ground. The object at (4, 3) is
    // saved as (2, 0).
    ground(2, 3, 20, 0, 0);
    ground(4, 3, 20, 0, 0);
    sizemon(60, 2);
    put(mkunit(3, 60, OBJECTNATION), 4, 3);
    ASSERT_EQ(saveencmap(file.c_str()), 1);
    // One more record whose type no table holds.
    std::vector<uint8_t> b = bytes();
    // Takes off the closing -1, so that a record at (1, 0) of type 30000 can follow the real one,
    // and then closes the list again.
    b.resize(b.size() - 2);
    for (int v : {1, 0, 30000, -1}) {
        b.push_back(static_cast<uint8_t>(v & 0xff));
        b.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
    }
    FILE *f = std::fopen(file.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
    world(9, 5, 7, 9);
    sizemon(60, 2);
    ASSERT_EQ(loadencmap(file.c_str(), 1), 1);
    // A 3 x 1 map centred on 9 x 5 starts at square (3, 2).
    const int u = battlefield.unit[5][2][0];
    // This must stop the test on -1, because u is used as an index on the next lines.
    ASSERT_GE(u, 0);
    EXPECT_EQ(unit[u].owner, OBJECTNATION);
    EXPECT_EQ(unit[u].mnr, 60);
    EXPECT_EQ(battlefield.unit[4][2][0], -1) << "the row of an unknown type was skipped";
    // The light table takes the row first, while the unit table takes the column first; both lines
    // look at square (5, 2).
    EXPECT_LE(std::fabs(battlefield.light[2][5][2][0]), 0.3f);
}

TEST_F(EncMap, BlockingFurnitureBlocksItsSquare)
{
    // The square is saved with flags 0, so a blocked flag after the load cannot come from the
    // file. It has to come from the object standing at (9, 9), where the 1 x 1 map lands: (20 - 1)
    // / 2 is 9 in whole numbers.
    ground(1, 1, 20, 0, 0);
    ASSERT_EQ(saveencmap(file.c_str()), 1);
    world(20, 20, 7, 9);
    sizemon(61, 1);
    setmonattr(61, static_cast<ukey>(1119), 1);
    put(mkunit(2, 61, OBJECTNATION), 9, 9);
    ASSERT_EQ(loadencmap(file.c_str(), 0), 1);
    EXPECT_NE(getsqflags(9, 9) & SQF_BLOCKED, 0) << "the map's one square lands on (9, 9)";
}

TEST_F(EncMap, NamesThatMayBeOpened)
{
    // A good name has something before ".zemp", ends with it, and holds no slash of either kind
    // and no "..".
    struct row {
        const char *name;
        int ok;
    } rows[] = {
        {"pub.zemp", 1}, {"ritchamber.zemp", 1}, {"", 0}, {".zemp", 0}, {"pub.zem", 0},
        {"../pub.zemp", 0}, {"maps/pub.zemp", 0}, {"maps\\pub.zemp", 0}, {"/etc/pub.zemp", 0},
        {"a..b.zemp", 0}, {"pub.zemp.txt", 0},
    };
    for (const row &r : rows) EXPECT_EQ(encmapnameok(r.name), r.ok) << r.name;
    // With its ending this name is 101 characters long, and it is refused for that alone.
    std::string longname(96, 'x');
    EXPECT_EQ(encmapnameok((longname + ".zemp").c_str()), 0);
    // A refused name leaves the battle without a map instead of keeping the one before.
    setbatmapenc("../../secret.zemp");
    EXPECT_EQ(batmapenc[0], 0);
    setbatmapenc("house.zemp");
    EXPECT_STREQ(batmapenc, "house.zemp");
}

// The scene a battle is fought on goes into its replay with its flags and
// comes back when the replay is read, over whatever scene the game had;
// without a scene the flags mean nothing, and a name no writer of ours
// makes gives the open field.
TEST_F(EncMap, TheReplayCarriesTheScene)
{
    scratchdir tmp;
    // The replays go to a folder of this test's own; the game's set-up and
    // folder come back however the test ends.
    struct keep {
        // The constructor copies the folder's name, and the initializer below copies the set-up.
        // Being declared after tmp, kept is destroyed first, so temppath is restored before the
        // scratch folder's holder goes.
        char path[sizeof temppath];
        vcrsetuprec setup = vcrsetup;
        keep() { std::snprintf(path, sizeof path, "%s", temppath); }
        ~keep()
        {
            vcrsetup = setup;
            std::snprintf(temppath, sizeof temppath, "%s", path);
        }
    } const kept;
    std::snprintf(temppath, sizeof temppath, "%s", tmp.path.c_str());
    struct row {
        const char *name;
        int flags;
        const char *back;
        int backflags;
    } rows[] = {
        {"pub.zemp", 5, "pub.zemp", 5},
        {"bedroom.zemp", 0, "bedroom.zemp", 0},
        {"", 5, "", 0},
    };
    for (const row &r : rows) {
        setbatmapenc(r.name);
        batmapencflags = r.flags;
        // The scene has to be in the replay set-up before crvcr writes the replay.
        encmaptovcr();
        FILE *w = crvcr(5, BFLAND, 6, 7, 0, 4711, 0, 0, 0);
        ASSERT_NE(w, nullptr) << r.name;
        std::fclose(w);
        // Set-up and scene are overwritten with other values, so what encmapfromvcr finds
        // afterwards can have come from the file alone.
        vcrsetup = vcrsetuprec{};
        setbatmapenc("house.zemp");
        batmapencflags = 2;
        const std::string path = tmp / "5_0.vcr";
        FILE *f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // readvcr is handed the file just behind its four-byte mark, so the mark is read here
        // first.
        char mark[4];
        ASSERT_EQ(std::fread(mark, 1, 4, f), 4u);
        int lnr, def, att, v1, seed, v2, v3, v4;
        EXPECT_EQ(readvcr(&lnr, &def, &att, &v1, &seed, &v2, &v3, &v4, 0, f), 1) << r.name;
        std::fclose(f);
        std::remove(path.c_str());
        encmapfromvcr();
        EXPECT_STREQ(batmapenc, r.back) << r.name;
        EXPECT_EQ(batmapencflags, r.backflags) << r.name;
    }
    // The name is put straight into the set-up, since setbatmapenc would turn it down before
    // encmapfromvcr ever saw it.
    std::snprintf(vcrsetup.mapname, sizeof vcrsetup.mapname, "%s", "../../secret.zemp");
    vcrsetup.setting = 5;
    encmapfromvcr();
    EXPECT_EQ(batmapenc[0], 0);
    EXPECT_EQ(batmapencflags, 0);
}

TEST_F(EncMap, OversizedHeaderIsNoMap)
{
    FILE *f = std::fopen(file.c_str(), "wb");
    wrint(ENCMAPID, f);
    wrint(ENCMAPVER, f);
    wrshort(249, f);
    wrshort(1, f);
    std::fclose(f);
    // Starting from 5 shows that the call itself writes the zeros. A size over the limit is
    // answered with 0, where a wrong id ends the program.
    int w = 5, h = 5;
    EXPECT_EQ(encmapinfo(file.c_str(), &w, &h), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

using EncMapDeath = EncMap;

TEST_F(EncMapDeath, BrokenFilesStop)
{
    // EXPECT_EXIT runs its statement in a child process, so one test can check several endings.
    // The first two calls find no file, because nothing has written it yet.
    int w, h;
    EXPECT_EXIT(encmapinfo(file.c_str(), &w, &h), ::testing::ExitedWithCode(1), "emi: can't open file");
    EXPECT_EXIT(loadencmap(file.c_str(), 0), ::testing::ExitedWithCode(1), "lem: can't open file");
    FILE *f = std::fopen(file.c_str(), "wb");
    // One more than the right id, 995571.
    wrint(995572, f);
    std::fclose(f);
    EXPECT_EXIT(encmapinfo(file.c_str(), &w, &h), ::testing::ExitedWithCode(1), "emi: bad id");
    EXPECT_EXIT(loadencmap(file.c_str(), 0), ::testing::ExitedWithCode(1), "lem: bad id");
    f = std::fopen(file.c_str(), "wb");
    wrint(ENCMAPID, f);
    wrint(2, f);
    std::fclose(f);
    EXPECT_EXIT(loadencmap(file.c_str(), 0), ::testing::ExitedWithCode(1), "lem: bad ver");
    f = std::fopen(file.c_str(), "wb");
    wrint(ENCMAPID, f);
    wrint(ENCMAPVER, f);
    wrshort(1, f);
    wrshort(1, f);
    // One square of zeros makes the file whole up to its closing mark, where 882 stands instead of
    // 881.
    for (int i = 0; i < 12; i++) std::fputc(0, f);
    wrshort(882, f);
    std::fclose(f);
    EXPECT_EXIT(loadencmap(file.c_str(), 0), ::testing::ExitedWithCode(1), "lem: bad 881");
}

}  // namespace
