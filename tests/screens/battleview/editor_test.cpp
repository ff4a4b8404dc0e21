// The encounter-map editor by its keys and clicks, as a developer drives it
// in edit mode, and its saving and loading of maps.
#include "tests/screens/battleview/bvfix.h"

#include "runtime/boxmsg.h"
#include "tests/runtime/filebytes.h"

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "battle/view/encmap.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/terrain/terrgrid.h"
#include "screens/battleview/editor.h"
#include "world/battle/sqflags.h"

using namespace bvfix;

namespace {

// Runs the editor on a small world of its own: square (x, y) of the field is world cell (7 + x, 9
// + y). The two offsets differ, so code that swaps the axes lands on another cell. What the tests
// change in the view's settings is put back by the inherited keptview when the fixture is
// destroyed, after TearDown.
class Editor : public View {
protected:
    // Carries the process id, so test processes running side by side do not share a folder.
    std::string dir;
    // A recording of another screen may have left the window's message
    // box as the door: the editor's messages are read here as printed.
    int (*keptdoor)(const char *, int) = boxmsghook;
    void SetUp() override
    {
        // Has to come first: it drops the terrain grid, puts the field's corner at (100, 100) and
        // turns edit mode off, all of which is set anew below.
        View::SetUp();
        boxmsghook = nullptr;
        dir = ::testing::TempDir() + "bvedit_" + std::to_string(getpid());
        mkdir(dir.c_str(), 0700);
        // A 64 x 64 world without ground; the field's corner at (7, 9).
        hfdata.w = hfdata.h = 64;
        newterraingrid();
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) {
                setterraintile(x, y, NOGROUND);
                setheight(x, y, 0);
                setcellflags(x, y, 0);
            }
        // The 20 x 10 field now ends at cell (26, 18), inside the 64 x 64 world; the corner (100,
        // 100) would lie outside it.
        bforiginx = 7;
        bforiginy = 9;
        editmode = 1;
        editchoice = editchoicerec{-1, -1};
        // Reads the corner, so it must follow the two lines that move it: the pointer lands at 7 +
        // 4 = 11, 9 + 4 = 13.
        pointat(4, 4);
    }
    void TearDown() override
    {
        boxmsghook = keptdoor;
        // The files go first, as rmdir removes only an empty folder. A new file name used by a
        // test here must be added to this list.
        for (const char *f : {"room.zemp", "plain.zemp"}) std::remove((dir + "/" + f).c_str());
        rmdir(dir.c_str());
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) setcellflags(x, y, 0);
    }
    static float height(int x, int y) { return getheightint(7 + x, 9 + y); }
};

TEST_F(Editor, KeysShapeTheSquareUnderTheCursor)
{
    // A role digit is stored one higher, so that role 0 differs from no role: 0 gives 1, 9 gives
    // 10. A second digit replaces the first: 3 then 1 leaves 2, not a mix of bits.
    const struct {
        const char *script;
        float height;
        int32_t flags;
    } cases[] = {
        {"type +", 0.1f, 0},
        {"type +\ntype +\ntype -", 0.1f, 0},
        {"type -", -0.1f, 0},
        {"type b", 0, SQF_BLOCKED},
        {"type b\ntype b", 0, 0},
        {"type e", 0, SQF_ESCAPE},
        {"type b\ntype 0", 0, SQF_BLOCKED | 1 << SQF_ROLESHIFT},
        {"type 9", 0, 10 << SQF_ROLESHIFT},
        {"type 3\ntype 1", 0, 2 << SQF_ROLESHIFT},
        {"type e\ntype 2\nkey delete", 0, 0},
    };
    for (const auto &c : cases) {
        // Cell (11, 13) is square (4, 4); height and flags are cleared so that no case builds on
        // the one before.
        setheight(11, 13, 0);
        setsqflags(4, 4, 0);
        recordscreen(viewframes, c.script);
        EXPECT_NEAR(height(4, 4), c.height, 1e-4) << c.script;
        EXPECT_EQ(getsqflags(4, 4), c.flags) << c.script;
        // The speed is not reset between cases, so a change made by one would also show in those
        // after it.
        EXPECT_EQ(batspeed.load(), 100) << "edit keys leave the speed: " << c.script;
    }
}

TEST_F(Editor, AClickPlacesTheChosenObjectAndDeleteKillsIt)
{
    choosemon(mon_tree);
    EXPECT_EQ(editchoice.tile, -1);
    const std::string r = recordscreen(viewframes, "press 1\n-\nrelease\n-");
    const int u = battlefield.unit[4][4][0];
    // Stops the test here when the slot is still -1, since u indexes the unit table below.
    ASSERT_GE(u, 0) << r;
    EXPECT_EQ(unit[u].mnr, mon_tree);
    EXPECT_EQ(unit[u].owner, OBJECTNATION);
    EXPECT_GT(unit[u].hp, 0);
    // One press places one object, however long it is held.
    EXPECT_LT(battlefield.unit[4][4][1], 0);
    // A flag is set first so that the delete key is seen to clear the square as well as kill the
    // object.
    setsqflags(4, 4, SQF_BLOCKED);
    recordscreen(viewframes, "key delete");
    EXPECT_LE(unit[u].hp, 0);
    EXPECT_EQ(getsqflags(4, 4), 0);
}

TEST_F(Editor, MapNamesStayInTheDataFolder)
{
    // An empty file name marks a refusal: the answer is 0 and the output an empty string. Trailing
    // blanks are dropped before the extension is looked for, so "room.zemp " does not gain a
    // second one.
    const struct {
        const char *typed, *file;
    } cases[] = {
        {"room", "room.zemp"},      {"room.zemp", "room.zemp"}, {"room  ", "room.zemp"},
        {"room.zemp ", "room.zemp"}, {"../room", ""},           {"a/room", ""},
        {"a\\room", ""},            {"", ""},                   {"   ", ""},
        {"..", ""},
    };
    for (const auto &c : cases) {
        char out[300];
        EXPECT_EQ(editmapname(c.typed, out, sizeof out), c.file[0] ? 1 : 0) << c.typed;
        EXPECT_STREQ(out, c.file) << c.typed;
    }
}

TEST_F(Editor, SavedIsTheMapOfTheFieldAndLoadsBackIntoAClearedField)
{
    // Ground on two squares, one raised, flags and an object.
    setterraintile(7 + 3, 9 + 5, 12);
    setterraintile(7 + 7, 9 + 6, 20);
    setheight(7 + 3, 9 + 5, 1.5f);
    setsqflags(3, 5, SQF_ESCAPE | 2 << SQF_ROLESHIFT);
    setsqflags(7, 6, SQF_BLOCKED);
    // The trailing blank is dropped, so the file is room.zemp.
    ASSERT_EQ(editsaveas(dir.c_str(), "room "), 1);
    ASSERT_EQ(saveencmap((dir + "/plain.zemp").c_str()), 1);
    const std::vector<uint8_t> saved = filebytes(dir + "/room.zemp");
    EXPECT_EQ(saved, filebytes(dir + "/plain.zemp"));
    // Two empty results would also have compared equal.
    ASSERT_FALSE(saved.empty());

    // Loaded over a field emptied by the editor: the same squares.
    clearground();
    flattenground();
    ASSERT_EQ(editloadfile((dir + "/room.zemp").c_str()), 1);
    EXPECT_EQ(groundhidden, 1);
    // Overwrites the first plain.zemp; equal bytes show that ground, height and flags all came
    // through the load.
    ASSERT_EQ(saveencmap((dir + "/plain.zemp").c_str()), 1);
    EXPECT_EQ(filebytes(dir + "/plain.zemp"), saved);
}

TEST_F(Editor, AFailedSaveTellsThePlayerAndKeepsTheField)
{
    setterraintile(7 + 3, 9 + 5, 12);
    setsqflags(3, 5, SQF_BLOCKED);
    testing::internal::CaptureStdout();
    // The folder does not exist, so the file cannot be opened. With no message hook set, the
    // complaint goes to standard output, where the capture finds it.
    EXPECT_EQ(editsaveas((dir + "/no/such/folder").c_str(), "room"), 0);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("sem: can't open file"), std::string::npos) << said;
    EXPECT_EQ(getterraintile(7 + 3, 9 + 5), 12);
    EXPECT_EQ(getsqflags(3, 5), SQF_BLOCKED);
}

TEST_F(Editor, ABrokenMapIsRefusedAndTheFieldKept)
{
    setterraintile(7 + 3, 9 + 5, 12);
    const std::string bad = dir + "/room.zemp";
    FILE *f = std::fopen(bad.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a map at all", f);
    std::fclose(f);
    testing::internal::CaptureStdout();
    EXPECT_EQ(editloadfile(bad.c_str()), 0);
    // Ends the capture; the wording of the refusal is not checked.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(getterraintile(7 + 3, 9 + 5), 12);
}

TEST_F(Editor, EditModeComesOnlyAtDebugLevels)
{
    // SetUp turned edit mode on; the key has to be tried from the off state.
    editmode = 0;
    recordscreen(viewframes, "down ctrl\ntype e\nup ctrl");
    EXPECT_EQ(editmode, 0);
    debuglevel = 1;
    recordscreen(viewframes, "down ctrl\ntype e\nup ctrl");
    EXPECT_EQ(editmode, 1);
    // The display of blocked squares follows edit mode, on and off again with the same key.
    EXPECT_EQ(bvsw.visblock, 1);
    recordscreen(viewframes, "down ctrl\ntype e\nup ctrl");
    EXPECT_EQ(editmode, 0);
    EXPECT_EQ(bvsw.visblock, 0);
}

}  // namespace
