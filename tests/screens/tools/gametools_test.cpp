// The stored pretender designs in their browser, and the "Game Tools" menu:
// listing, deleting, picking and viewing designs, the filters, and the
// nations' own pretenders left as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gamefiles/fileheader.h"
#include "gamefiles/newlords.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "screens/tools/gametools.h"
#include "tests/builtindata.h"
#include "tests/gui/golden.h"
#include "tests/screens/turn/recsetup.h"
#include "tests/screens/turn/turnfix.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/tables/reset.h"

namespace gametoolstest {

using scen::HUMAN;

// These tests drive the browser of stored pretender designs and the Game Tools menu through
// scripted input, then check the recorded frames, the files on disk and the values handed back.
// The fixture points savepath at a sandbox and builds a small world, so store() can write the
// human nation's god as real design files. view() and pick() run the browser in its two modes and
// leave their results in answer, picked and name, which outlive a single test. Whatever SetUp
// changes is kept first and put back in TearDown.
struct Designs : testing::Test {
    builtindata data;
    scen::sandbox box;
    char keptsave[sizeof savepath];
    int keptanimback = settings.animback;
    void SetUp() override
    {
        screenrecstart();
        // Game Tools waits over the animated title view, which makes a
        // random world of its own: the plain background keeps the tables
        // as the next test expects them.
        settings.animback = 0;
        initsprites(VRN_BUILD_DATA);
        // The whole array is kept before the sandbox path overwrites it, as TearDown copies all of
        // it back.
        std::memcpy(keptsave, savepath, sizeof keptsave);
        snprintf(savepath, sizeof savepath, "%s", box.save().c_str());
        scen::buildworld();
    }
    void TearDown() override
    {
        screenrecstop();
        std::memcpy(savepath, keptsave, sizeof savepath);
        settings.animback = keptanimback;
        clearworld(1);
    }
    // Stores the nation's god as a design of the kind; its slot.
    int store(int kind, const char *pw = "")
    {
        snl("newlords", HUMAN, HUMAN, kingdom[HUMAN].god, pw, kind);
        // Searches from the top down, so the result is the highest slot in use. That is the new
        // design only while no higher slot is taken: with a file in slot 60, a design stored in
        // slot 2 would still give 60.
        for (int s = NEWLORDSLOTS - 1; s >= 0; s--)
            if (fileexists(path(s).c_str())) return s;
        return -1;
    }
    std::string path(int slot) const
    {
        char p[2600];
        gamefilepath(p, sizeof p, "newlords", 0, HUMAN, slot);
        return p;
    }
    // The gui areas of the text that hold what.
    static int count(const std::string &text, const std::string &what)
    {
        int n = 0;
        size_t from = 0;
        while (from < text.size()) {
            size_t end = text.find('\n', from);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(from, end - from);
            // rfind with position 0 tests for a prefix. A line counts once, however often it holds
            // the text.
            if (line.rfind("guiarea ", 0) == 0 && line.find(what) != std::string::npos) n++;
            from = end + 1;
        }
        return n;
    }
};

// The last frame of a record.
std::string lastframe(const std::string &rec)
{
    // With no later frame to cut at, the whole record is returned.
    const size_t at = rec.rfind("\nframe ");
    return at == std::string::npos ? rec : rec.substr(at);
}

// -99 is neither a slot nor the -1 that leaving with Escape gives, so an answer never written
// shows up.
int answer = -99, picked = -99;
char name[60];

// -1 for nation and for kind leaves both filters off; pick() below filters by nation only.
void view() { answer = browsepretenders("View Pretenders", -1, -1, nullptr, 0, &picked, 0); }
void pick() { answer = browsepretenders("Load Pretender God", HUMAN, -1, name, 1, &picked, 0); }

// Designs 0, 1 and 60: more than 50 missing numbers lie before 60, so the
// search has given up by then.
TEST_F(Designs, AGapOfMoreThanFiftyEndsTheSearch)
{
    ASSERT_EQ(store(0), 0);
    ASSERT_EQ(store(0), 1);
    ASSERT_EQ(store(0), 2);
    // Moving slot 2 to 60 leaves 2 to 59 empty, 58 numbers in a row. Three files exist, yet only
    // two may be listed.
    ASSERT_EQ(std::rename(path(2).c_str(), path(60).c_str()), 0);
    const int god = kingdom[HUMAN].god;
    const std::string got = recordscreen(view, "-\nkey esc\n");
    EXPECT_EQ(count(lastframe(got), "text'<del>'"), 2);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(kingdom[HUMAN].god, god) << "the nation's pretender is the one it had";
}

TEST_F(Designs, DeletingNeedsNoQuestion)
{
    store(0);
    store(0);
    // The script clicks once and answers no prompt, so a question would leave design 0 on disk.
    const std::string got = recordscreen(view, "-\nclickon <del>\n-\nkey esc\n");
    expectrecord("games-pretenders.txt", got);
    EXPECT_FALSE(fileexists(path(0).c_str()));
    EXPECT_TRUE(fileexists(path(1).c_str()));
    EXPECT_EQ(count(lastframe(got), "text'<del>'"), 1) << "the list is rebuilt at once";
}

// A protected design is picked without its password but viewed only with
// it.
TEST_F(Designs, APasswordGuardsViewingNotPicking)
{
    store(0, "altar");
    // Filled beforehand so that the check below proves the pick overwrote it.
    std::strcpy(name, "stale");
    const std::string got = recordscreen(pick, "-\nclickon Fixture Warden\n");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(picked, HUMAN);
    EXPECT_STREQ(name, "Fixture Warden");
    EXPECT_EQ(got.find("Enter Password"), std::string::npos);
    EXPECT_NE(got.find("This pretender uses a password"), std::string::npos);

    // The password is one letter short. The second return closes the message, and Escape then
    // leaves the browser.
    const std::string wrong =
        recordscreen(view, "-\nclickon Fixture Warden\n-\ntype altr\nkey return\n-\nkey return\n-\nkey esc\n");
    EXPECT_NE(wrong.find("Enter Password"), std::string::npos);
    EXPECT_NE(wrong.find("Wrong password"), std::string::npos);
    EXPECT_EQ(picked, 0) << "viewing picks nothing";

    // Viewing may use commander and unit slots above these marks, so both must be back at the old
    // values once the browser closes.
    const int keptcom = highestcom, keptunit = highestunit;
    const std::string right =
        recordscreen(view, "-\nclickon Fixture Warden\n-\ntype altar\nkey return\n-\nkey esc\n-\nkey esc\n");
    EXPECT_EQ(right.find("Wrong password"), std::string::npos);
    EXPECT_EQ(highestcom, keptcom) << "the scratch slots are given back";
    EXPECT_EQ(highestunit, keptunit);
}

TEST_F(Designs, EraBarsAndKindMarksFollowTheFilters)
{
    store(0);
    store(1);
    store(2);
    const std::string all = lastframe(recordscreen(view, "-\nkey esc\n"));
    // The closing quote keeps this from matching the double mark; the disciples check further down
    // drops the quote to match either.
    EXPECT_EQ(count(all, "text'*'"), 1);
    EXPECT_EQ(count(all, "text'**'"), 1);
    EXPECT_EQ(count(all, "Ages'"), 1) << "one bar for the nation's era";
    const std::string own = lastframe(recordscreen(pick, "-\nkey esc\n"));
    EXPECT_EQ(count(own, "Ages'"), 0) << "no era bars with a nation filter";
    EXPECT_EQ(count(own, "text'<del>'"), 3);
    const std::string disciples = lastframe(recordscreen(
        [] { answer = browsepretenders("Load Pretender God", -1, 2, name, 1, &picked, 0); }, "-\nkey esc\n"));
    EXPECT_EQ(count(disciples, "text'<del>'"), 1);
    EXPECT_EQ(count(disciples, "text'*"), 0) << "no kind marks with a kind filter";
    EXPECT_EQ(answer, -1);
}

TEST_F(Designs, TheSetUpScreensForm)
{
    EXPECT_EQ(hasdesign(HUMAN, 0), 0);
    store(0);
    EXPECT_EQ(hasdesign(HUMAN, 0), 1);
    char got[20] = "";
    static char *out = got;
    static int slot = -99;
    // The lambda captures nothing, so it reaches out and slot only as statics. A static's
    // initialiser runs once, so out is set again here for a repeated run, whose got may lie
    // elsewhere.
    out = got;
    // The size of 8 leaves room for seven letters and the terminator, so "Fixture Warden" comes
    // back as "Fixture".
    recordscreen([] { slot = browsepretenders(HUMAN, 0, "Select Pretender", out, 8); }, "-\nclickon Fixture\n");
    EXPECT_EQ(slot, 0);
    EXPECT_STREQ(got, "Fixture");
}

TEST_F(Designs, TheGameToolsMenu)
{
    store(0);
    const std::string got = recordscreen(gametools, "-\nclickon View Created\n-\nkey esc\n-\nkey esc\n");
    // Only the frames before frame 2 go into the golden file; the checks below search the whole
    // record.
    expectrecord("games-gametools.txt", got.substr(0, got.find("\nframe 2 ")));
    for (const char *s : {"Create a Pretender God", "Create a Disciple", "Map Editor", "Random Map Creator",
                          "Open User Data Directory", "View Pretenders"})
        EXPECT_NE(got.find(s), std::string::npos) << s;
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

}  // namespace gametoolstest
