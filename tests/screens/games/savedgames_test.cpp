// The saved games as the player meets them: which folders of the save
// folder are listed, deleting a game (and nothing outside it), and the
// questions asked before a game is replaced, driven through the screens in
// the recording mode.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "runtime/folders.h"
#include "runtime/gamename.h"
#include "screens/games/savedgames.h"
#include "tests/builtindata.h"
#include "tests/gui/golden.h"
#include "tests/screens/turn/recsetup.h"
#include "tests/screens/turn/turnfix.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"

namespace savedgamestest {

// Builds save folders in a sandbox on disk and checks which are listed, what a deletion removes
// and what the player is asked first. The fixture points the global savepath and localmappath into
// the sandbox, so findgames, dognow and the screens work there, and puts the old paths back
// afterwards. The file tests make folders with folder and touch, then look at gamelist or the
// disk. The dialogue tests write a game, run a screen under a script and compare the answer, the
// recorded text and the disk; their results pass through globals, as the recorded lambdas capture
// nothing.
struct SavedGames : testing::Test {
    builtindata data;
    scen::sandbox box;
    char keptsave[sizeof savepath];
    char keptmaps[sizeof localmappath];
    void SetUp() override
    {
        screenrecstart();
        initsprites(VRN_BUILD_DATA);
        std::memcpy(keptsave, savepath, sizeof keptsave);
        std::memcpy(keptmaps, localmappath, sizeof keptmaps);
        snprintf(savepath, sizeof savepath, "%s", box.save().c_str());
        // Random maps are kept here, outside the save folder; a deletion reaches into this folder
        // for the map named after the game.
        snprintf(localmappath, sizeof localmappath, "%s/home", box.root.c_str());
    }
    void TearDown() override
    {
        screenrecstop();
        std::memcpy(savepath, keptsave, sizeof savepath);
        std::memcpy(localmappath, keptmaps, sizeof localmappath);
        clearworld(1);
    }
    std::string at(const std::string &rel) const { return box.save() + "/" + rel; }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // without the folder.
    void folder(const std::string &rel) const { ASSERT_EQ(mkdir(at(rel).c_str(), 0700), 0) << rel; }
    void touch(const std::string &path, const char *text = "x") const
    {
        FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fputs(text, f);
        std::fclose(f);
    }
    static bool exists(const std::string &p)
    {
        struct stat st;
        // lstat looks at the name itself and does not follow a link, so a link counts as existing
        // even when its target is gone.
        return lstat(p.c_str(), &st) == 0;
    }
    std::set<std::string> listed() const
    {
        std::set<std::string> got;
        // hgh is the index of the last game, not a count: 249 stands for 250 games. In the set the
        // order is lost, and a game listed twice shows as a smaller size.
        for (int i = 0; i <= gamelist.hgh; i++) got.insert(gamelist.name[i]);
        return got;
    }
};

// The name rule of a game folder, shared by the list, the deletion, the
// network client and the command line.
TEST(GameFolderName, AcceptsLettersDigitsDashAndUnderscoreOnly)
{
    const std::string longname(100, 'a');
    struct row {
        const char *name;
        int ok;
    };
    // Reserved names are refused in any case, but only as whole names, so MAPS fails and maps2
    // passes. Allowed characters are not enough: underscores alone and srvgame_x are refused too.
    const row rows[] = {
        {"My_game-2", 1}, {"a", 1},      {"Z9", 1},        {"", 0},        {".", 0},         {"..", 0},
        {"a.b", 0},       {".x", 0},     {"a b", 0},       {"a/b", 0},     {"..\\x", 0},     {"MAPS", 0},
        {"Log", 0},       {"mods", 0},   {"NewLords", 0},  {"rawsound", 0}, {"Doc", 0},      {"DEBUG", 0},
        {"_", 0},         {"__", 0},     {"srvgame_x", 0}, {"~home", 0},   {"maps2", 1},
    };
    for (const row &r : rows) EXPECT_EQ(isgamefolder(r.name), r.ok) << "'" << r.name << "'";
    EXPECT_EQ(isgamefolder(nullptr), 0);
    // The limit lies between these two: 100 characters are refused, 99 still pass.
    EXPECT_EQ(isgamefolder(longname.c_str()), 0);
    EXPECT_EQ(isgamefolder(longname.substr(0, 99).c_str()), 1);
}

TEST_F(SavedGames, ThreeHundredGamesListTheFirstTwoHundredFifty)
{
    std::set<std::string> all;
    for (int i = 0; i < 300; i++) {
        char n[20];
        snprintf(n, sizeof n, "g%03d", i);
        folder(n);
        all.insert(n);
    }
    findgames(savepath);
    ASSERT_EQ(gamelist.hgh, 249);
    const std::set<std::string> got = listed();
    // Which 250 of the 300 are listed is left open, since a folder is not read in a fixed order.
    // The test asks only that they are distinct and among those made.
    EXPECT_EQ(got.size(), 250u) << "each listed once";
    for (const std::string &g : got) EXPECT_TRUE(all.count(g)) << g;
}

// Folders that are not games: reserved names in any case, dotted names, a
// name too long, a file, and a link that leads out of the save folder.
TEST_F(SavedGames, OnlyRealFoldersNamedLikeGamesAreListed)
{
    const std::string outside = box.root + "/home/elsewhere";
    ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
    // With this file inside, the folder would look like a game to a search that followed the link.
    touch(outside + "/ftherlnd");
    for (const char *d : {"kept", "MAPS", "Log", "a.b", "NEWLORDS", "Mods"}) folder(d);
    folder(std::string(200, 'q'));
    touch(at("afile"));
    ASSERT_EQ(symlink(outside.c_str(), at("linked").c_str()), 0);
    findgames(savepath);
    EXPECT_EQ(listed(), std::set<std::string>{"kept"});
}

TEST_F(SavedGames, TwentyNationsShowTheSixteenLowest)
{
    folder("many");
    int made = 0;
    int want[LISTEDFLAGS] = {};
    // Nation numbers rise through the loop, so the first LISTEDFLAGS usable rows are the lowest
    // and go into want. Rows that are empty or have no file stem are passed over, and the turn
    // files go on to twenty, four more than can be listed.
    for (int n = 5; n < MAXNATIONS && made < 20; n++) {
        if (nation[n].rowstate == NATROW_END) break;
        if (!nation[n].filestem[0] || nation[n].rowstate == NATROW_EMPTY) continue;
        if (made < LISTEDFLAGS) want[made] = n;
        touch(at("many/") + nation[n].filestem + ".trn");
        made++;
    }
    ASSERT_EQ(made, 20) << "the built-in table has twenty nations";
    findgames(savepath);
    ASSERT_EQ(gamelist.hgh, 0);
    ASSERT_EQ(gamelist.count[0], LISTEDFLAGS);
    for (int k = 0; k < LISTEDFLAGS; k++) EXPECT_EQ(gamelist.nations[0][k], want[k]) << k;
}

TEST_F(SavedGames, DeletingRefusesNamesThatAreNoGameFolder)
{
    folder("keep");
    touch(at("keep/ftherlnd"));
    struct row {
        const char *name;
        int want;
    };
    // A refused name answers -1, while a proper name with nothing behind it answers 0. Both
    // "../save" and "keep/.." would lead back to the save folder itself if they were joined to the
    // path unchecked.
    const row rows[] = {{"", -1}, {".x", -1}, {"..", -1}, {"../save", -1}, {"keep/..", -1}, {"MAPS", -1},
                        {"missing", 0}};
    for (const row &r : rows) EXPECT_EQ(dognow(r.name), r.want) << "'" << r.name << "'";
    EXPECT_EQ(dognow(nullptr), -1);
    EXPECT_TRUE(exists(at("keep/ftherlnd")));
}

// A link named like a game is never followed: what it leads to stays.
TEST_F(SavedGames, DeletingThroughALinkTouchesNothingOutside)
{
    const std::string outside = box.root + "/home/victim";
    ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
    touch(outside + "/ftherlnd");
    touch(outside + "/notes.trn");
    ASSERT_EQ(symlink(outside.c_str(), at("evil").c_str()), 0);
    // The name passes the folder rule, so it is the link that stops the deletion; the answer is 0,
    // as for a missing game.
    EXPECT_EQ(dognow("evil"), 0);
    EXPECT_TRUE(exists(outside + "/ftherlnd"));
    EXPECT_TRUE(exists(outside + "/notes.trn"));
}

// Archives 0..3 go; the search gives up 25 numbers after 3, so 30 and 31
// stay, and the folder with them.
TEST_F(SavedGames, TurnArchivesAfterAGapStayAndTheFolderWithThem)
{
    folder("arch");
    touch(at("arch/ftherlnd"));
    for (int i : {0, 1, 2, 3, 30, 31}) touch(at("arch/turnbup" + std::to_string(i) + ".txz"));
    touch(at("arch/x.trn"));
    touch(at("arch/x.2h"));
    touch(at("arch/map.tga"));
    // This map lies outside the game's folder and belongs to it by name only, yet it has to go
    // with the game.
    touch(box.root + "/home/__randommap_arch.map");
    // -2 tells that files were deleted but the folder stayed: the two archives left keep it from
    // being empty, and only an empty folder can be removed.
    EXPECT_EQ(dognow("arch"), -2);
    for (int i : {0, 1, 2, 3}) EXPECT_FALSE(exists(at("arch/turnbup" + std::to_string(i) + ".txz"))) << i;
    for (int i : {30, 31}) EXPECT_TRUE(exists(at("arch/turnbup" + std::to_string(i) + ".txz"))) << i;
    for (const char *f : {"arch/ftherlnd", "arch/x.trn", "arch/x.2h", "arch/map.tga"}) EXPECT_FALSE(exists(at(f))) << f;
    EXPECT_FALSE(exists(box.root + "/home/__randommap_arch.map"));
    EXPECT_TRUE(exists(at("arch")));
}

TEST_F(SavedGames, AWholeGameGoesWithItsFolder)
{
    turnfix::writegame(box.gamedir(), {});
    touch(box.gamedir() + "/statusdump.txt");
    touch(box.gamedir() + "/hostack");
    // Shows that the game is whole before it is deleted. The two extra files matter as well, since
    // either one left behind would keep the folder from going.
    EXPECT_TRUE(gamefilesopen(scen::GAME));
    EXPECT_EQ(dognow(scen::GAME), 0);
    EXPECT_FALSE(exists(box.gamedir()));
}

int dialoganswer = -99;

// A game whose world and turn files do not open is deleted unasked; one
// that opens is asked about, and in text-only mode deleted unasked.
TEST_F(SavedGames, TheDeletionDialogueAsksOnlyAboutAGameThatOpens)
{
    struct row {
        const char *what;
        bool realgame;
        int textonly;
        const char *script;
        int want;
        bool asked, gone;
    };
    // In each row the answer 1 goes with a deleted game and 0 with a kept one. Enter counts as
    // Delete game here, unlike in the old game question, where it keeps the game.
    const row rows[] = {
        {"unreadable files", false, 0, "-\n", 1, false, true},
        {"a game, Delete game", true, 0, "-\nclickon Delete game\n", 1, true, true},
        {"a game, Enter", true, 0, "-\nkey return\n", 1, true, true},
        {"a game, Escape", true, 0, "-\nkey esc\n", 0, true, false},
        {"a game, text-only", true, 1, "-\n", 1, false, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        if (r.realgame) {
            turnfix::writegame(box.gamedir(), {});
        } else {
            mkdir(box.gamedir().c_str(), 0700);
            // Both files are there but neither can be read as what its name promises, so the game
            // does not open and no question comes.
            touch(box.gamedir() + "/ftherlnd", "not a world");
            touch(box.gamedir() + "/someone.trn", "nor a turn");
        }
        settings.textonly = r.textonly;
        dialoganswer = -99;
        const std::string got = recordscreen(
            [] { dialoganswer = askdeletegame(scen::GAME, "A game with this name already exists"); }, r.script);
        // The fixture does not restore this setting, so it is put back at once for the rows and
        // tests that follow.
        settings.textonly = 0;
        EXPECT_EQ(dialoganswer, r.want);
        EXPECT_EQ(got.find("A game with this name already exists") != std::string::npos, r.asked);
        EXPECT_EQ(!exists(box.gamedir()), r.gone);
        // Clears what a kept game leaves, as after Escape, so the next row starts without one.
        dognow(scen::GAME);
    }
}

// "Delete old game" answered with Enter means the player plays on the
// server computer: the game stays. Delete then "Yes" removes it.
TEST_F(SavedGames, TheOldGameQuestion)
{
    struct row {
        const char *what;
        const char *script;
        int want;
        bool gone;
    };
    // The answer alone does not tell what became of the game: 1 comes both from Enter, which keeps
    // it, and from Delete with Yes, which removes it. Delete opens a second question, and Cancel
    // there answers 0 for the whole.
    const row rows[] = {
        {"Enter", "-\nkey return\n", 1, false},
        {"Escape", "-\nkey esc\n", 0, false},
        {"Delete, Cancel", "-\nkey delete\n-\nclickon Cancel\n", 0, false},
        {"Delete, Yes", "-\nkey delete\n-\nclickon Yes\n", 1, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        turnfix::writegame(box.gamedir(), {});
        dialoganswer = -99;
        const std::string got = recordscreen([] { dialoganswer = askoldgame(scen::GAME); }, r.script);
        EXPECT_EQ(dialoganswer, r.want);
        EXPECT_NE(got.find("already exists on your computer"), std::string::npos);
        EXPECT_EQ(!exists(box.gamedir()), r.gone);
        dognow(scen::GAME);
    }
    EXPECT_EQ(askoldgame("../etc"), -1);
    // Nothing is recorded around these last two calls, as both answer without opening a screen.
    EXPECT_EQ(askoldgame("nothere"), 1) << "no world file, nothing to ask";
}

char chosen[100];

TEST_F(SavedGames, ChooseGameShowsFlagsPlaysAndDeletes)
{
    turnfix::writegame(box.gamedir(), {});
    // A leftover text, so that the comparison below can only pass if choosegame writes the name
    // itself.
    std::strcpy(chosen, "stale");
    const std::string got = recordscreen([] { choosegame(chosen, sizeof chosen); },
                                         "-\nclickon fixgame\n-\nkey return\n");
    expectrecord("games-choosegame.txt", got);
    EXPECT_STREQ(chosen, scen::GAME);
    EXPECT_NE(got.find("tip'"), std::string::npos) << "the flags carry their nations' names";

    // Deleting empties the choice and lists the games again: none is left.
    const std::string gone = recordscreen([] { choosegame(chosen, sizeof chosen); },
                                          "-\nclickon fixgame\n-\nkey delete\n-\nkey return\n-\nkey esc\n");
    // chosen still held the game's name from the first run, so an empty text shows that the second
    // one cleared it. The Enter after the deletion finds no game to choose.
    EXPECT_STREQ(chosen, "");
    EXPECT_FALSE(exists(box.gamedir()));
}

// The settings page of the loaded game, as the options menu opens it.
TEST_F(SavedGames, WorldContentsListsTheRulesOfTheGame)
{
    struct row {
        int flags, victory, eventfreq, cataclysm;
        bool master;
        std::vector<const char *> shown, hidden;
    };
    // The third row sets bits 9 and 10 together and 16 and 17 together, and expects the texts of
    // the higher bits: all story events and no formal diplomacy. The second row has only the lower
    // bit of each pair and expects minor story events and unbinding diplomacy.
    const row rows[] = {
        {0, 0, 1, 0, false, {"Random events are common", "Story events are disabled", "Diplomacy is binding",
                             "Cheat prevention is enabled"},
         {"Cataclysm turn", "Master password active", "required"}},
        {(1 << 9) | (1 << 16) | (1 << 5) | (1 << 6), 3, 2, 40, true,
         {"Random events are rare", "Minor story events are enabled", "Diplomacy is unbinding",
          "Provinces required 12", "Cheat prevention is disabled", "Cataclysm turn 40", "Master password active",
          "Restricted artifact rate 1"},
         {}},
        {(1 << 10) | (1 << 9) | (1 << 17) | (1 << 16), 4, 0, 0, false,
         {"All story events are enabled", "Formal diplomacy is off", "Research points required 12"},
         {"Random events are"}},
    };
    for (const row &r : rows) {
        gameinfo = gameinforec{};
        gameinfo.gameflags = r.flags;
        gameinfo.victory = static_cast<int16_t>(r.victory);
        // Set in each row, even the first, where victory is 0 and no "required" line may appear.
        // The kinds 3 and 4 show the same 12 as provinces and as research points.
        gameinfo.victoryval = 12;
        gameinfo.eventfreq = static_cast<uint8_t>(r.eventfreq);
        gameinfo.cataclysm = static_cast<int16_t>(r.cataclysm);
        if (r.master)
            setmasterpassword("overseer");
        else
            masterhash[0] = 0;
        const std::string got = recordscreen([] { worldcontents("fixgame"); }, "-\nkey esc\n");
        // A zero first byte stands for no master password; clearing it here keeps the password of
        // the second row from later rows and tests.
        masterhash[0] = 0;
        for (const char *s : r.shown) EXPECT_NE(got.find(s), std::string::npos) << s;
        for (const char *s : r.hidden) EXPECT_EQ(got.find(s), std::string::npos) << s;
        EXPECT_NE(got.find("screen returned"), std::string::npos);
    }
    gameinfo = gameinforec{};
}

}  // namespace savedgamestest
