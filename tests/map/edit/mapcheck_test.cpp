// The editor's door: which maps open for editing and why others do not,
// the further planes loaded with the first, the folders offered to the
// workshop, and a map saved from the editor read back as edited.
#include "editfx.h"

#include <sys/stat.h>
#include <unistd.h>

#include "map/edit/mapcheck.h"
#include "map/edit/provedit.h"
#include "map/gen/mapwrite.h"
#include "map/graph/graph.h"
#include "runtime/heap.h"
#include "world/provinces/border.h"
#include "world/provinces/terrain.h"

namespace {

// Text of a map whose three provinces form the chain 1-2-3, with 2 at sea (terrain 4) and the
// others plain land. The size must stay 40 by 20, since islands() draws its picture at that size.
std::string mapof(const std::string &image)
{
    return "#vrn2title Test Isles\n#imagefile " + image +
           "\n#mapsize 40 20\n#neighbour 1 2\n#neighbour 2 3\n#terrain 1 0\n#terrain 2 4\n#terrain 3 0\n"
           "#description \"Three isles\"\n";
}

const std::vector<std::pair<int, int>> marks = {{5, 5}, {20, 10}, {34, 15}};

// Fixture that runs each test under the game name "__mapeditor". The three names islands() takes
// can be set apart, so a test can break one naming rule and leave the others kept.
class EditEntry : public mapfx::mapfolders {
protected:
    char keptgame[sizeof settings.gamename];
    void SetUp() override
    {
        // The base sets up first, so the name saved below is the one it leaves behind. TearDown
        // goes backwards: the name is put back before the base cleans up.
        mapfx::mapfolders::SetUp();
        std::memcpy(keptgame, settings.gamename, sizeof keptgame);
        mystrcpy(settings.gamename, "__mapeditor", sizeof settings.gamename);
        // Emptied so that a name left by an earlier test can't pass for one set by loadeditmap.
        editmapname[0] = 0;
    }
    void TearDown() override
    {
        std::memcpy(settings.gamename, keptgame, sizeof keptgame);
        freekeptpictures();
        mapfx::mapfolders::TearDown();
    }
    // Writes a picture with one marker per entry of m and a map that names it, and returns the
    // path of the map, ready for loadeditmap. An empty m gives a picture without provinces.
    std::string islands(const std::string &folder, const std::string &name = "islands",
                        const std::string &image = "islands", const std::vector<std::pair<int, int>> &m = marks)
    {
        mkdirs(mapdir(folder).c_str());
        mapfx::writepicture(mapdir(folder) + "/" + image + ".tga", 40, 20, m);
        return put(folder, name + ".map", mapof(image + ".tga"));
    }
};

// The two checks are independent: "islands_plane2.map" is a good name (bad 0) and still reports
// plane 2 as a single plane file, while a space or a tilde makes a name bad.
TEST_F(EditEntry, FileNamesCheckedBeforeReading)
{
    struct row {
        const char *file;
        int bad, single;
    };
    const row rows[] = {
        {"islands.map", 0, 0},       {"my map.map", 1, 0},         {"old~islands.map", 1, 0},
        {"islands_plane2.map", 0, 2}, {"islands_plane3.map", 0, 3}, {"islands_plane4.map", 0, 0},
    };
    for (const row &r : rows) {
        EXPECT_EQ(badmapfilename(r.file), r.bad) << r.file;
        EXPECT_EQ(singleplanefile(r.file), r.single) << r.file;
    }
}

TEST_F(EditEntry, MapInItsOwnFolderOpens)
{
    const std::string path = islands("islands");
    const int r = loadeditmap(path.c_str());
    ASSERT_GT(r, 0) << maperror;
    EXPECT_STREQ(editmapname, "islands");
    EXPECT_EQ(highestland, 3);
    // Province 2 is the middle of the chain, so it must have both 1 and 3.
    EXPECT_EQ(editfx::nbrsof(2).size(), 2u);
    EXPECT_TRUE(plane[0].pflags & pf_nohide);
    EXPECT_NE(bigmap[0].border, nullptr);
    EXPECT_GT(bigmap[0].autozoom, 0);
}

// Each row builds a map with its own fault and checks both the code and the text editmapmessage
// makes from it, so a refusal with the right code but the wrong words also fails.
TEST_F(EditEntry, RefusalsInTheirOrder)
{
    struct row {
        const char *name;
        int want;
        const char *message;
    };
    const row rows[] = {
        {"archipelago", EM_FOLDER, "Bad map. Map file is not inside folder with same name 'islands'."},
        {"nomarks", EM_NOMARKS, "Bad map. No capitals (white #FFFFFF pixels) on map."},
        {"othername", EM_NAMES, "Bad map. Map file and imagefile have different names."},
        {"notitle", EM_NOTITLE, "Bad map file (-4)"},
    };
    std::string path;
    for (const row &r : rows) {
        const std::string n = r.name;
        if (n == "archipelago") path = islands("archipelago");
        // No marker: refused for it even though the folder is wrong too.
        if (n == "nomarks") path = islands("elsewhere", "islands", "islands", {});
        // Folder and map agree here and only the picture is called isles, so the folder rule can't
        // be what refuses it.
        if (n == "othername") path = islands("othername", "othername", "isles");
        if (n == "notitle") {
            // Called for its folder and picture; the map it writes is replaced on the next line by
            // one without the title line.
            islands("notitle", "notitle", "notitle");
            path = put("notitle", "notitle.map", "#imagefile notitle.tga\n#mapsize 40 20\n");
        }
        const int got = loadeditmap(path.c_str());
        EXPECT_EQ(got, r.want) << r.name;
        char text[600];
        editmapmessage(got, text, sizeof text);
        EXPECT_STREQ(text, r.message) << r.name;
    }
}

// Pictures no editor can take: a header of 40000 x 40000 pixels with a
// few bytes behind it, refused by its size before any block of that size
// is asked for; a picture cut in the middle. Each is one refusal, naming
// the picture, and nothing is opened.
TEST_F(EditEntry, HugeAndCutPicturesRefused)
{
    const std::string path = islands("islands");
    const std::string tga = mapdir("islands") + "/islands.tga";
    const std::string whole = scratchdir::get(tga);
    std::string head(18, '\0');
    head[2] = 2;  // uncompressed true colour
    // Width and height are stored low byte first: 40000 is 0x9C40, so bytes 12 and 14 get 0x40 and
    // bytes 13 and 15 get 0x9C. At 24 bits a pixel that would be 4.8 billion bytes, more than 32
    // bits can count.
    head[12] = head[14] = static_cast<char>(40000 & 0xff);
    head[13] = head[15] = static_cast<char>(40000 >> 8);
    head[16] = 24;
    const struct {
        const char *what;
        std::string bytes;
    } rows[] = {{"40000 x 40000", head + std::string(64, '\x10')}, {"cut in the middle", whole.substr(0, whole.size() / 2)}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // Only the picture is replaced, so the map text stays valid and the refusal can come from
        // the picture alone. The cut row was taken from the whole picture before the loop, not
        // from the huge one.
        put("islands", "islands.tga", r.bytes);
        const long long before = heapinuse();
        const int got = loadeditmap(path.c_str());
        EXPECT_EQ(got, MAPREFUSED);
        char text[600];
        editmapmessage(got, text, sizeof text);
        EXPECT_EQ(std::string(text), "Bad map file (Failed to render map tga '" + tga + "')");
        EXPECT_EQ(bigmap[0].rgba, nullptr);
        // One megabyte is left for small allocations; a block for the huge picture would exceed it
        // thousands of times over.
        EXPECT_LE(heapinuse(), before + (1 << 20)) << "nothing of the picture's size is kept";
    }
}

// A picture of 2000 white markers opens with the 1988 provinces a map
// holds; the markers beyond them are left out.
TEST_F(EditEntry, TwoThousandMarkersOpenWithTheFirst1988)
{
    std::vector<std::pair<int, int>> m;
    // Fifty markers a row (x = 1, 5, ... 197) reach 2000 after forty rows, at y = 79. The steps of
    // 4 and 2 leave empty pixels between markers, so no two touch.
    for (int y = 1; y < 100 && m.size() < 2000; y += 2)
        for (int x = 1; x < 200 && m.size() < 2000; x += 4) m.push_back({x, y});
    ASSERT_EQ(m.size(), 2000u);
    mkdirs(mapdir("many").c_str());
    mapfx::writepicture(mapdir("many") + "/many.tga", 200, 100, m);
    const std::string path = put("many", "many.map", "#vrn2title Many Isles\n#imagefile many.tga\n#mapsize 200 100\n");
    ASSERT_GT(loadeditmap(path.c_str()), 0) << maperror;
    EXPECT_EQ(highestland, 1988);
    EXPECT_EQ(plane[0].last, 1988);
    EXPECT_NE(bigmap[0].border, nullptr);
}

// Provinces of a further plane are numbered on from the first: its two markers become 4 and 5, and
// "#neighbour 1 2" in its own file links 4 with 5. The file called _plane2 is plane index 1.
TEST_F(EditEntry, FurtherPlanesLoadWithTheFirst)
{
    const std::string path = islands("islands");
    mapfx::writepicture(mapdir("islands") + "/islands_plane2.tga", 40, 20, {{10, 10}, {30, 10}});
    put("islands", "islands_plane2.map", "#imagefile islands_plane2.tga\n#mapsize 40 20\n#neighbour 1 2\n");
    ASSERT_GT(loadeditmap(path.c_str()), 0) << maperror;
    EXPECT_EQ(highestplane, 1);
    EXPECT_EQ(planelands(1), 2);
    EXPECT_EQ(editfx::nbrsof(4).size(), 1u);
    EXPECT_TRUE(plane[1].pflags & pf_nohide);
    EXPECT_NE(bigmap[1].border, nullptr);
}

// The map edited and saved: every province, link, border kind, start team
// and plane reads back through the map reader as it was left.
TEST_F(EditEntry, SavedMapReadsBackAsEdited)
{
    const std::string path = islands("islands");
    mapfx::writepicture(mapdir("islands") + "/islands_plane2.tga", 40, 20, {{10, 10}, {30, 10}});
    put("islands", "islands_plane2.map", "#imagefile islands_plane2.tga\n#mapsize 40 20\n");
    ASSERT_GT(loadeditmap(path.c_str()), 0) << maperror;
    addnborpair(1, 3);
    // Starts from the plain link just made, so one step gives the first kind of the cycle.
    cycleborder(1, 3);  // 36: mountain pass
    setstartteam(2, 3);
    // Province 1 was plain land, and switching deep sea on also sets sea, which is why both bits
    // are expected after reading back.
    edittoggle(1, tb_deepsea);
    addnborpair(4, 5);
    landmap[1].terrain |= tmask(40);  // above 32 bits, written whole
    // One call writes one plane, so a plane left out of this loop would lose its edits.
    for (int p = 0; p <= highestplane; p++) ASSERT_EQ(savemapfile(editmapname, p), 1);
    EXPECT_EQ(mapfx::loadmap("__mapeditor", "islands"), 1) << maperror;
    EXPECT_EQ(highestland, 5);
    EXPECT_EQ(nbrflags(1, 3), 36);
    EXPECT_EQ(nbrflags(3, 1), 36);
    EXPECT_EQ(landmap[2].teamstart, 2);
    EXPECT_EQ(landmap[1].terrain, tmask(tb_sea) | tmask(tb_deepsea) | tmask(40));
    EXPECT_EQ(highestplane, 1);
    // A plain link has flags 0, but so has no link at all; the neighbour count below tells them
    // apart.
    EXPECT_EQ(nbrflags(4, 5), 0);
    EXPECT_EQ(editfx::nbrsof(4).size(), 1u);
}

// The folder is filled one file at a time, so each refusal shows the next check: banner, then
// vrn6ws.txt, then the number of files. From four files on it is accepted.
TEST_F(EditEntry, WorkshopFolderCounts)
{
    const std::string dir = mapdir("isles");
    mkdirs(dir.c_str());
    char out[300];
    EXPECT_EQ(publishfolderok(dir.c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "banner.png missing");
    put("isles", "banner.png", "x");
    EXPECT_EQ(publishfolderok(dir.c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "vrn6ws.txt missing");
    put("isles", "vrn6ws.txt", "Visibility=Friends\n");
    EXPECT_EQ(publishfolderok(dir.c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "Wrong number of files in directory. Should be 4-999, is 2");
    put("isles", "isles.map", "#vrn2title I\n");
    put("isles", "isles.tga", "x");
    EXPECT_EQ(publishfolderok(dir.c_str(), out, sizeof out), 1) << out;
    EXPECT_EQ(countpublishfiles(dir.c_str()), 4);
    put("isles", "vrn6ws_pfid", "77");
    EXPECT_EQ(countpublishfiles(dir.c_str()), 4) << "the item number is not counted";
    EXPECT_EQ(publishfolderok(dir.c_str(), out, sizeof out), 1) << out;
    // The local map folder itself, and names ending in "..".
    EXPECT_EQ(publishfolderok(maps.c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "Bad folder name. All files belong to the map must be in its own subfolder.");
    EXPECT_EQ(publishfolderok((dir + "/..").c_str(), out, sizeof out), 0);
    EXPECT_EQ(publishfolderok("/a", out, sizeof out), 0);
    // A link and a program are not sent out.
    ASSERT_EQ(symlink("/etc/hostname", (dir + "/notes.txt").c_str()), 0);
    EXPECT_EQ(publishfolderok(dir.c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "'notes.txt' is a link; a map folder to publish may hold only its own files");
    // Removed so that the next refusal can only be about the program.
    std::remove((dir + "/notes.txt").c_str());
    put("isles", "run.sh", "#!/bin/sh\n");
    chmod((dir + "/run.sh").c_str(), 0755);
    EXPECT_EQ(publishfolderok(dir.c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "'run.sh' is a program; a map folder to publish may hold only map files");
}

// The counts come from mapof's terrain lines. The wrap value picks the line: 0 adds none, 1 is
// horizontal, 2 vertical and 3 full, and an empty line comes before the map's own description.
TEST_F(EditEntry, PublishDescription)
{
    const std::string path = islands("islands");
    ASSERT_GT(loadeditmap(path.c_str()), 0) << maperror;
    char out[10000];
    const char *wraps[] = {"", "wraparound: horizontal\n", "wraparound: vertical\n", "wraparound: full\n"};
    for (int w = 0; w < 4; w++) {
        plane[0].wrap = static_cast<uint8_t>(w);
        publishdescription(0, out, sizeof out);
        EXPECT_EQ(std::string(out), std::string("provinces: 2 land and 1 sea\n") + wraps[w] + "\nThree isles") << w;
    }
}

}  // namespace
