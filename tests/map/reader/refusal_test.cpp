// Map files from outside: what cannot be used is refused with a reason and
// leaves the map list as it was; the batch roads end with the reason and
// exit code 1. Names that become paths are plain names.
#include "../mapfx.h"

#include <sys/stat.h>
#include <unistd.h>

#include "gamefiles/filebounds.h"
#include "map/border/borderimg.h"

namespace {

using mapfx::mapfolders;

const std::string head = "#vrn2title Broken\n#imagefile b.tga\n";

struct refusal {
    const char *name;
    std::string body;
    int mode;
    const char *message;
};

const refusal refusals[] = {
    {"a run of length 0", "#mapsize 10 10\n#pb 0 0 0 1\n", mp_terrain, "bad #pb run"},
    {"a run too long", "#mapsize 10 10\n#pb 0 0 100001 1\n", mp_borders, "bad #pb run"},
    {"a map size of 0", "#mapsize 0 10\n", mp_terrain, "bad #mapsize"},
    {"a map wider than its tiles", "#mapsize 65537 10\n", mp_borders, "bad #mapsize"},
    {"a map higher than its tiles", "#mapsize 10 65537\n", mp_terrain, "bad #mapsize"},
    {"a run before the size", "#pb 0 0 4 1\n", mp_terrain, "missing #mapsize command"},
    {"a newer version", "#vrnversion 606\n", mp_terrain, "Varnholde version is too old"},
    {"a picture outside the folder", "#imagefile ../../secret.tga\n", mp_image, "is not a plain file name"},
};

TEST_F(mapfolders, UnusableMapsAreRefusedAndTheListStaysUsable)
{
    put("good", "good.map", "#vrn2title Good\n#imagefile good.tga\n#mapsize 4 4\n#neighbour 1 2\n");
    auto name = [](const refusal &r) { return "bad" + std::to_string(&r - refusals); };
    for (const refusal &r : refusals) put(name(r), name(r) + ".map", head + r.body);
    findmaps("", 0, 0);
    const int listed = highestmapfile;
    ASSERT_EQ(listed, static_cast<int>(std::size(refusals)));
    for (const refusal &r : refusals) {
        const std::string path = mapdir(name(r)) + "/" + name(r) + ".map";
        mapfx::emptyworld();  // a fresh plane without a size
        EXPECT_EQ(ParseMapFile("__", path.c_str(), r.mode, 0), MAPREFUSED) << r.name;
        EXPECT_NE(std::string(maperror).find(r.message), std::string::npos) << r.name << ": " << maperror;
    }
    // The list is as it was and the good map reads.
    EXPECT_EQ(highestmapfile, listed);
    EXPECT_EQ(ParseMapFile("__choosemap", "good.map", mp_terrain, 0), 1);
    EXPECT_STREQ(maperror, "");
}

TEST_F(mapfolders, MissingFilesAndPicturesAreRefused)
{
    EXPECT_EQ(ParseMapFile("__choosemap", "nowhere.map", mp_terrain, 0), MAPREFUSED);
    EXPECT_NE(std::string(maperror).find("failed to load map 'nowhere.map'"), std::string::npos) << maperror;
    EXPECT_EQ(ParseMapFile("__", (maps + "/none.map").c_str(), mp_image, 0), MAPREFUSED);
    EXPECT_NE(std::string(maperror).find("ParseMapFile: failed to load map"), std::string::npos) << maperror;
    // A plane whose picture is in no installed map.
    highestplane = 0;
    mystrcpy(plane[0].text2, "lost.tga", sizeof plane[0].text2);
    EXPECT_EQ(maybeloadmapborder(), 0);
    EXPECT_NE(std::string(maperror).find("imagefile not found 'lost.tga'"), std::string::npos) << maperror;
}

// A run for a province that cannot exist is passed over with a log line;
// the rest of the map reads.
TEST_F(mapfolders, RunsOfImpossibleProvincesAreSkipped)
{
    const std::string path = put("far", "far.map",
                                 head + "#mapsize 8 2\n#pb 0 0 8 1989\n#pb 0 1 2 0\n#pb 2 1 2 5\n#neighbour 1 2\n");
    const int saved = debuglevel;
    debuglevel = 1;
    testing::internal::CaptureStdout();
    const int got = ParseMapFile("__", path.c_str(), mp_terrain, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    debuglevel = saved;
    EXPECT_EQ(got, 1);
    EXPECT_NE(log.find("#pb run of province 1989 skipped"), std::string::npos) << log;
    EXPECT_NE(log.find("#pb run of province 0 skipped"), std::string::npos) << log;
    EXPECT_EQ(getborderpix(0, 0, 0), 0);
    EXPECT_EQ(getborderpix(0, 0, 1), 0);
    EXPECT_EQ(getborderpix(0, 3, 1), 5);
    EXPECT_EQ(landmap[1].nbr[0], 2);
}

// The whole file is read: a last line without its line end keeps its last
// character, and one with it reads the same.
TEST_F(mapfolders, TheLastLineIsReadWhole)
{
    for (const char *end : {"", "\n", "\r\n"}) {
        const std::string path = put("last", "last.map", "#vrn2title Ends\n#neighbour 1 12" + std::string(end));
        mapfx::emptyworld();
        ASSERT_EQ(ParseMapFile("__", path.c_str(), mp_terrain, 0), 1);
        EXPECT_EQ(landmap[1].nbr[0], 12) << "ending '" << end << "'";
    }
}

// A link to a province above the map's last one would survive the new game
// on one side only: once the map is read it is dropped from both sides with
// a log line naming it, and the links the map does have stay.
TEST_F(mapfolders, LinksToProvincesTheMapLacksAreDropped)
{
    const std::string path =
        put("links", "links.map", head + "#neighbour 1 2\n#neighbour 1 7\n#neighbour 9 2\n#neighbour 3 1989\n");
    const int saved = debuglevel;
    debuglevel = 1;
    testing::internal::CaptureStdout();
    const int got = ParseMapFile("__", path.c_str(), mp_terrain, 0);
    std::string log = testing::internal::GetCapturedStdout();
    // The dropped links are told whatever the debug level: on standard error.
    debuglevel = 0;
    testing::internal::CaptureStderr();
    const int dropped = droplinksbeyond(6);
    log += testing::internal::GetCapturedStderr();
    debuglevel = saved;
    EXPECT_EQ(got, 1);
    EXPECT_EQ(dropped, 4) << "two links, each on both sides";
    EXPECT_NE(log.find("#neighbour 3 1989 names a province no map can have"), std::string::npos) << log;
    EXPECT_NE(log.find("#neighbour 1 7 names a province the map does not have (it ends at 6)"), std::string::npos)
        << log;
    EXPECT_NE(log.find("#neighbour 2 9 names a province the map does not have"), std::string::npos) << log;
    EXPECT_EQ(landmap[1].nbr[0], 2);
    EXPECT_EQ(landmap[1].nbr[1], 0);
    EXPECT_EQ(landmap[2].nbr[0], 1);
    EXPECT_EQ(landmap[2].nbr[1], 0);
    EXPECT_EQ(landmap[7].nbr[0], 0);
    EXPECT_EQ(landmap[9].nbr[0], 0);
    mapfx::expectsymmetric();
}

// A FIFO or a huge sparse file in place of a map is refused from its name and
// size, at once.
TEST_F(mapfolders, AMapThatIsNoFileOrTooLargeIsRefused)
{
    const std::string fifo = mapdir("odd") + "/fifo.map", big = put("odd", "big.map", head);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ParseMapFile("__", fifo.c_str(), mp_terrain, 0), MAPREFUSED);
    EXPECT_NE(std::string(maperror).find("is no regular file"), std::string::npos) << maperror;
    ASSERT_EQ(truncate(big.c_str(), filebound(filekind::map) + 1), 0);
    EXPECT_EQ(ParseMapFile("__", big.c_str(), mp_terrain, 0), MAPREFUSED);
    EXPECT_NE(std::string(maperror).find("larger than any map file"), std::string::npos) << maperror;
}

class MapRefusalDeath : public mapfolders {};

// On a batch road the refusal ends the program with its reason.
TEST_F(MapRefusalDeath, BatchRoadsEndWithTheReason)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (const refusal &r : refusals) {
        const std::string path = put("batch", "batch.map", head + r.body);
        EXPECT_EXIT(mapmust(ParseMapFile("__", path.c_str(), r.mode, 0)), testing::ExitedWithCode(1), r.message) << r.name;
    }
    // A map that reads goes on.
    const std::string path = put("batch", "fine.map", "#vrn2title Fine\n");
    EXPECT_EQ(mapmust(ParseMapFile("__", path.c_str(), mp_terrain, 0)), 1);
}

// Names that become paths: no separators, no "..".
TEST_F(mapfolders, LookupsTakePlainNamesOnly)
{
    mkdirs((saves + "/game").c_str());
    d.put("saves/game/m.map", "#vrn2title M\n");
    d.put("m.map", "#vrn2title Outside\n");
    char out[1500];
    struct row {
        const char *dir, *name;
        int want;
    };
    const row rows[] = {
        {"game", "m.map", 1},
        {"game/..", "m.map", 0},
        {"..", "m.map", 0},
        {"game", "../m.map", 0},
        {"game", "sub/m.map", 0},
        {"game", "..\\m.map", 0},
        {"", "", 0},
    };
    for (const row &r : rows) EXPECT_EQ(findmapfile(r.dir, r.name, out, sizeof out), r.want) << r.dir << " " << r.name;
    EXPECT_EQ(findmapfilefromimg("game", "../x.tga", out, sizeof out), 0);
    EXPECT_EQ(findmapfilefromimg("../saves", "x.tga", out, sizeof out), 0);
}

}  // namespace
