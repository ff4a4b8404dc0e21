// The map of a new game: --mapfile and --randmap preselections and the
// text-only list, with maps lacking a picture passed over.
#include "../mapfx.h"

#include <cstdio>

#include "map/list/mapchoice.h"
#include "world/nations/kingdom.h"

namespace {

using mapfx::mapfolders;

// Each test starts in text-only mode with no preselection, no kingdom controlled and four maps on
// disk. choose() then runs choosegamemapio over temporary files and leaves its results in file,
// pic, folder and printed for the checks.
class MapChoice : public mapfolders {
protected:
    char file[MAPTEXTLEN], pic[MAPTEXTLEN], folder[MAPTEXTLEN];
    std::string printed;

    void SetUp() override
    {
        // The base fixture has to run first, because put() writes below the private map folder
        // that it creates.
        mapfolders::SetUp();
        settings.textonly = 1;
        settings.mapfile[0] = 0;
        settings.randmap = 0;
        for (auto &k : kingdom) k.controller = 0;
        put("alpha", "alpha.map", "#vrn2title Alpha Reach\n#imagefile alpha.tga  \n#neighbour 1 2\n");
        // The #scenario line is what puts the star before this title in the printed list.
        put("beta", "beta.map", "#vrn2title Beta Coast\n#imagefile beta.tga\n#scenario\n#neighbour 1 2\n");
        // Nation 10 is a computer seat here, so whether this map is listed depends on
        // kingdom[10].controller: 0 and 2 keep it, 1 drops it.
        put("gamma", "gamma.map",
            "#vrn2title Gamma Fells\n#imagefile gamma.tga\n#computerplayer 10 2\n#neighbour 1 2\n");
        put("nopic", "nopic.map", "#vrn2title No Picture\n#neighbour 1 2\n");
    }
    void TearDown() override
    {
        // These settings are global and the base TearDown does not reset them, so they would carry
        // over into later tests.
        settings.textonly = 0;
        settings.mapfile[0] = 0;
        settings.randmap = 0;
        for (auto &k : kingdom) k.controller = 0;
        mapfolders::TearDown();
    }
    // Runs the choice with the given answers on standard input.
    int choose(const char *answers)
    {
        FILE *in = tmpfile();
        FILE *out = tmpfile();
        std::fputs(answers, in);
        // Writing left the position at the end of the file; without the rewind the choice would
        // read end of input at once.
        std::rewind(in);
        const int r = choosegamemapio("", file, pic, folder, in, out);
        std::rewind(out);
        printed.clear();
        // The character is held in an int so that EOF stays distinct from every byte value.
        for (int c; (c = std::fgetc(out)) != EOF;) printed += char(c);
        std::fclose(in);
        std::fclose(out);
        return r;
    }
    static int index(const char *f)
    {
        // highestmapfile is the last index, not a count. It is -1 for an empty list, so the loop
        // is skipped and -1 comes back.
        for (int j = 0; j <= highestmapfile; j++)
            if (std::strcmp(maplist[j].file, f) == 0) return j;
        return -1;
    }
    // The list as it must be printed, maps in list order.
    static std::string listing(bool withgamma)
    {
        std::string s = "--------------\n5 <small random map>\n6 <medium random map>\n7 <large random map>\n";
        // Numbers follow the list index, not the printed line. A map left out still uses up its
        // number: with nopic.map at index 1 the others are 1000, 1002 and 1003.
        for (int j = 0; j <= highestmapfile; j++) {
            const std::string f = maplist[j].file;
            const std::string nr = std::to_string(1000 + j);
            if (f == "alpha.map") s += nr + " Alpha Reach\n";
            if (f == "beta.map") s += nr + " * Beta Coast\n";
            if (f == "gamma.map" && withgamma) s += nr + " Gamma Fells\n";
        }
        return s + "1 Cancel\nChoose map number: ";
    }
};

}  // namespace

TEST_F(MapChoice, TextListAndPick)
{
    kingdom[10].controller = 2;  // the map's own computer seat stays a computer
    ASSERT_EQ(choose("1\n"), 0);
    EXPECT_EQ(printed, listing(true));
    EXPECT_EQ(highestmapfile, 3);  // the map without picture is listed, never offered

    const int a = index("alpha.map");
    ASSERT_GE(a, 0);
    EXPECT_EQ(choose((std::to_string(1000 + a) + "\n").c_str()), 1);
    EXPECT_STREQ(file, "alpha.map");
    EXPECT_STREQ(pic, "alpha.tga");  // trailing blanks gone
    EXPECT_EQ(std::string(folder), mapdir("alpha"));
    EXPECT_STREQ(maptitle, "Alpha Reach");
    EXPECT_STREQ(mapdescription, "");
}

TEST_F(MapChoice, ComputerSeatOnHumanNationIsLeftOut)
{
    kingdom[10].controller = 1;
    // The list is empty after SetUp, so it must be filled before the index can be looked up and
    // put into the answer.
    const int g = [] {
        findmaps("", 0, 0);
        return index("gamma.map");
    }();
    ASSERT_GE(g, 0);
    // Answering its number anyway gets the question again.
    EXPECT_EQ(choose((std::to_string(1000 + g) + "\n1\n").c_str()), 0);
    // The refused number prints the whole list a second time, and the answer 1 then cancels.
    EXPECT_EQ(printed, listing(false) + listing(false));
    EXPECT_STREQ(file, "");
}

TEST_F(MapChoice, MapWithoutPictureIsNotOffered)
{
    findmaps("", 0, 0);
    const int n = index("nopic.map");
    ASSERT_GE(n, 0);
    // The 5 is read only if the first number was refused; had the map been accepted, the result
    // would be 1.
    EXPECT_EQ(choose((std::to_string(1000 + n) + "\n5\n").c_str()), 2);
    EXPECT_STREQ(file, "__smallrandommap");
}

TEST_F(MapChoice, TextAnswers)
{
    struct answer {
        const char *input;
        int result;
        const char *file;
    };
    // Result 0 covers cancel, zero, negative numbers and end of input. Numbers that are not
    // offered ask again: in the last case 2 and 999 are passed over and 6 picks the medium map.
    const answer cases[] = {
        {"5\n", 2, "__smallrandommap"}, {"6\n", 2, "__mediumrandommap"}, {"7\n", 2, "__largerandommap"},
        {"1\n", 0, ""},                 {"0\n", 0, ""},                  {"-3\n", 0, ""},
        {"", 0, ""},                    {"9\n3\n1\n", 0, ""},            {"2\n999\n6\n", 2, "__mediumrandommap"},
    };
    for (const answer &c : cases) {
        EXPECT_EQ(choose(c.input), c.result) << c.input;
        EXPECT_STREQ(file, c.file) << c.input;
        EXPECT_STREQ(pic, "") << c.input;
    }
}

TEST_F(MapChoice, RandmapPicksTheSize)
{
    struct size {
        int perplayer;
        const char *name;
    };
    // The values sit on both sides of each limit: 12 is small and 13 medium, 17 is medium and 18
    // large.
    const size cases[] = {
        {1, "__smallrandommap"},   {10, "__smallrandommap"},  {12, "__smallrandommap"}, {13, "__mediumrandommap"},
        {17, "__mediumrandommap"}, {18, "__largerandommap"}, {25, "__largerandommap"}, {100, "__largerandommap"},
    };
    for (const size &c : cases) {
        settings.randmap = c.perplayer;
        // Standard input is empty, so a choice that asked after all would end with 0 instead of 2.
        EXPECT_EQ(choose(""), 2) << c.perplayer;
        EXPECT_STREQ(file, c.name) << c.perplayer;
        EXPECT_EQ(printed, "") << "nothing is asked";
    }
}

TEST_F(MapChoice, MapfilePreselection)
{
    std::snprintf(settings.mapfile, sizeof settings.mapfile, "beta.map");
    settings.randmap = 12;  // the named map wins
    EXPECT_EQ(choose(""), 1);
    EXPECT_STREQ(file, "beta.map");
    EXPECT_STREQ(pic, "beta.tga");
    EXPECT_EQ(std::string(folder), mapdir("beta"));
    EXPECT_STREQ(maptitle, "Beta Coast");
    EXPECT_EQ(printed, "");
}

TEST_F(MapChoice, PlayersPassRunsOnTheChosenMap)
{
    put("delta", "delta.map",
        "#vrn2title Delta\n#imagefile delta.tga\n#neighbour 1 2\n#allowedplayer 12\n#specstart 12 2\n");
    // The map file has no #specstart for nation 7, so only a reset during the choice can bring
    // this back to 0.
    specstart[7] = 5;  // left from an earlier choice
    std::snprintf(settings.mapfile, sizeof settings.mapfile, "delta.map");
    ASSERT_EQ(choose(""), 1);
    EXPECT_EQ(specstart[7], 0);
    EXPECT_EQ(hasallowedplayers, 1);
    EXPECT_EQ(allowedplayer[12], 1);
    EXPECT_EQ(specstart[12], 2);
}

using MapChoiceDeathTest = MapChoice;

TEST_F(MapChoiceDeathTest, MapfileNotFound)
{
    // The second map exists but has no picture, and must end the game just like a missing one.
    const char *names[] = {"nowhere.map", "nopic.map"};
    for (const char *name : names) {
        std::snprintf(settings.mapfile, sizeof settings.mapfile, "%s", name);
        std::snprintf(settings.gamename, sizeof settings.gamename, "g1");
        settings.hostackfile = 1;
        mkdirs((saves + "/g1").c_str());
        // A file left by the previous name would satisfy the check below even if this run wrote
        // none.
        std::remove((saves + "/g1/nwcrash").c_str());
        // The choice runs in a child process, so its exit does not end the test, while the file it
        // writes stays on disk for the next check.
        EXPECT_EXIT(choose(""), testing::ExitedWithCode(1), "Map specified by --mapfile was not found") << name;
        // The script waiting on the game learns that no world was made.
        EXPECT_TRUE(fileexists((saves + "/g1/nwcrash").c_str())) << name;
        settings.hostackfile = 0;
    }
}
