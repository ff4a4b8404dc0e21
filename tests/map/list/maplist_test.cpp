// The list of installed maps on fixture folders, and the two lookups.
#include "../mapfx.h"

#include "mods/core/modtext.h"
#include "world/game/settings.h"

namespace {

using mapfx::mapfolders;

std::string header(const char *title, const char *image)
{
    return std::string("#vrn2title ") + title + "\n#imagefile " + image + "\n";
}

int findentry(const char *file, int workshop)
{
    for (int j = 0; j <= highestmapfile; j++)
        if (std::strcmp(maplist[j].file, file) == 0 && maplist[j].workshop == workshop) return j;
    return -1;
}

TEST_F(mapfolders, HeaderScan)
{
    put("isles", "isles.map",
        "#computerplayer 9 2\n"  // before the title: not counted
        "#neighbour 1 40\n"
        "#vrn2title The Long Isles of a Title Too Long For The List Entry\n"
        "#imagefile isles.tga\n"
        "#scenariomap\n"
        "#computerplayer 10 3\n"
        "#computerplayer 11 5\n"  // above 4
        "#neighbour 3 7\n"
        "#neighbour 12 2\n"
        "#neighbour 2 2000\n"
        "#terrain 3 4\n"
        "#terrain 7 68719476740\n"  // the sea bit under a mask above 32 bits
        "#terrain 8 -4\n"
        "#terrain 9 1024\n"
        "#vwraparound\n"
        "#nodeepchoice\n");
    put("plain", "plain.map", "#neighbour 1 9\n#terrain 1 4\n#wraparound\n");
    EXPECT_EQ(findmaps("", 0, 0), 2);
    const int j = findentry("isles.map", 0);
    ASSERT_GE(j, 0);
    const mapfilerec &m = maplist[j];
    EXPECT_STREQ(m.title, "The Long Isles of a Title Too Long For The List");
    EXPECT_EQ(std::strlen(m.title), 47u);
    EXPECT_STREQ(m.image, "isles.tga");
    EXPECT_EQ(m.scenario, 1);
    EXPECT_EQ(m.complevel[9], 0);
    EXPECT_EQ(m.complevel[10], 3);
    EXPECT_EQ(m.complevel[11], 0);
    EXPECT_EQ(m.provs, 12);
    EXPECT_EQ(m.seaprovs, 2);
    EXPECT_EQ(m.wrap, 2);
    EXPECT_EQ(m.deepchoice, 0);
    // Without a title nothing else counts.
    const mapfilerec &p = maplist[findentry("plain.map", 0)];
    EXPECT_STREQ(p.title, "");
    EXPECT_EQ(p.wrap, 0);
    EXPECT_EQ(p.provs, 0);
    EXPECT_EQ(p.seaprovs, 0);
    EXPECT_EQ(p.deepchoice, 1);
}

TEST_F(mapfolders, WhichFilesAreListed)
{
    put("a", "alpha.map", header("Alpha", "alpha.tga"));
    put("a", "alpha_plane2.map", header("Alpha Below", "alpha_plane2.tga"));
    put("b", "BETA.MAP", header("Beta", "beta.tga"));
    put("c", "__randommap_7.map", header("Random", "r.zmp"));
    put("c", "__rmb3.map", header("Batch", "b.zmp"));
    put("c", "empty.map", "");
    put("c", "map", "");
    put("c", "notes.txt", "#vrn2title Notes\n");
    put(".hidden", "hidden.map", header("Hidden", "h.tga"));
    findmaps("", 0, 0);
    EXPECT_GE(findentry("alpha.map", 0), 0);
    EXPECT_EQ(findentry("alpha_plane2.map", 0), -1);
    EXPECT_GE(findentry("BETA.MAP", 0), 0);  // capitals too
    EXPECT_EQ(findentry("__randommap_7.map", 0), -1);
    EXPECT_EQ(findentry("__rmb3.map", 0), -1);
    EXPECT_EQ(findentry("empty.map", 0), -1);
    EXPECT_EQ(findentry("hidden.map", 0), -1);
    EXPECT_EQ(highestmapfile, 1);
    // Random maps of games on request, plane files with keepplanes (whose
    // headers are not read).
    findmaps("", 1, 1);
    EXPECT_GE(findentry("__randommap_7.map", 0), 0);
    const int pl = findentry("alpha_plane2.map", 0);
    ASSERT_GE(pl, 0);
    EXPECT_STREQ(maplist[pl].title, "");
    EXPECT_EQ(findentry("__rmb3.map", 0), -1);
    EXPECT_EQ(hasplanesuffix("x_plane2.map"), 1);
    EXPECT_EQ(hasplanesuffix("x_plane1.map"), 0);
    EXPECT_EQ(hasplanesuffix("x_plane2map"), 0);
    EXPECT_EQ(ismapfile(".map"), 0);
    EXPECT_EQ(ismapfile("a.Map"), 1);
}

TEST_F(mapfolders, LookupOrder)
{
    put("rivers", "rivers.map", header("Rivers", "rivers.tga"));
    put("rivers", "rivers_plane2.map", header("Rivers Below", "rivers_plane2.tga"));
    mkdirs((saves + "/mygame").c_str());
    d.put("saves/mygame/rivers.map", header("Rivers of the game", "rivers.tga"));
    findmaps("mygame", 0, 0);
    char out[1500];
    // The game's own copy wins, in the list and in the lookup.
    EXPECT_EQ(findmapfile("mygame", "rivers.map", out, sizeof out), 1);
    EXPECT_EQ(std::string(out), saves + "/mygame");
    EXPECT_EQ(std::string(maplist[0].folder), saves + "/mygame");
    EXPECT_STREQ(maplist[0].title, "Rivers of the game");
    EXPECT_EQ(highestmapfile, 0);  // the local copy was already included
    // A plane file answers with its main file's folder.
    EXPECT_EQ(findmapfile("", "rivers_plane2.map", out, sizeof out), 1);
    EXPECT_EQ(std::string(out), saves + "/mygame");
    findmaps("", 0, 0);
    EXPECT_EQ(findmapfile("__choosemap", "rivers_plane2.map", out, sizeof out), 1);
    EXPECT_EQ(std::string(out), mapdir("rivers"));
    EXPECT_EQ(findmapfile("", "nowhere.map", out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    // The Void's files lie in the data folder.
    EXPECT_EQ(findmapfile("", "nexus.map", out, sizeof out), 1);
    EXPECT_STREQ(out, VRN_BUILD_DATA);
    EXPECT_EQ(findmapfilefromimg("", "nexus.tga", out, sizeof out), 1);
    EXPECT_STREQ(out, VRN_BUILD_DATA);
    // A random map of a game lies in the local map folder.
    d.put("maps/__randommap_9.map", "#vrn2title R\n");
    EXPECT_EQ(findmapfile("randommap", "__randommap_9.map", out, sizeof out), 1);
    EXPECT_EQ(std::string(out), maps);
}

// The workshop's items come before the local folders (the order findmaps
// takes them in); a map of both kinds is listed twice.
TEST_F(mapfolders, WorkshopAndLocalCopies)
{
    put("peaks", "peaks.map", header("Peaks", "peaks.tga"));
    mkdirs((d / "ws/item1").c_str());
    d.put("ws/item1/peaks.map", header("Peaks", "peaks.tga"));
    d.put("ws/item1/other.map", header("Other", "other.tga"));
    highestmapfile = -1;
    ASSERT_EQ(findmapsinfolder((d / "ws/item1").c_str(), 0, 1, 0), 1);
    ASSERT_EQ(findmapsinfolder((d / "ws/item1").c_str(), 0, 1, 0), 1);  // nothing twice of one kind
    ASSERT_EQ(findmapsinfolder(mapdir("peaks").c_str(), 0, 0, 0), 1);
    EXPECT_EQ(highestmapfile, 2);
    EXPECT_EQ(findmapsinfolder((d / "nothere").c_str(), 0, 0, 0), 0);
    for (int j = 0; j <= highestmapfile; j++) {
        const std::string path = std::string(maplist[j].folder) + "/" + maplist[j].file;
        const std::string text = scratchdir::get(path) + std::string(1, '\0');
        std::string buf = text;
        preparemodtext(buf.data(), static_cast<int>(text.size() - 1));
        parsemaptxt(buf.c_str(), static_cast<int>(std::strlen(buf.c_str())), j);
    }
    char out[1500];
    EXPECT_EQ(findmapfile("", "peaks.map", out, sizeof out), 2);
    EXPECT_EQ(std::string(out), d / "ws/item1");
    // The map editor never edits the subscribed copy.
    EXPECT_EQ(findmapfile("__mapeditor", "peaks.map", out, sizeof out), 1);
    EXPECT_EQ(std::string(out), mapdir("peaks"));
    EXPECT_EQ(findmapfile("__mapeditor", "other.map", out, sizeof out), 0);
    EXPECT_EQ(findmapfilefromimg("", "peaks.tga", out, sizeof out), 2);
}

TEST_F(mapfolders, PictureVariantsLeadToTheBasePicture)
{
    put("frost", "frost.map", header("Frost", "frost.tga"));
    findmaps("", 0, 0);
    char out[1500];
    for (const char *pic : {"frost.tga", "frost_forestw.tga", "frost_winter.tga", "frost_forestw_winter.tga",
                            "frost_plane2.tga", "frost_plane3_winter.tga"}) {
        EXPECT_EQ(findmapfilefromimg("", pic, out, sizeof out), 1) << pic;
        EXPECT_EQ(std::string(out), mapdir("frost")) << pic;
    }
    EXPECT_EQ(findmapfilefromimg("", "frost.png", out, sizeof out), 0);
}

}  // namespace
