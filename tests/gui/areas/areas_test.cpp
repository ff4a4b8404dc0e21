// The gui-area table, the help texts and the shortcut table as screens and
// builders use them.
#include <gtest/gtest.h>

#include <string>

#include "gui/areas/areas.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "runtime/heap.h"

namespace {

// Drives the area, help text and shortcut tables through their global state and checks the slot
// numbers and fields that come back. The fixture calls clearbox before and after each test, which
// empties these tables, so a test can write slot numbers as literals counted from 0. NGA hands out
// an area slot, the test fills its fields directly, and the help functions then act on the area
// taken last. The hover test writes guistep by hand instead of running a gui step.
struct Areas : testing::Test {
    void SetUp() override { clearbox(); }
    void TearDown() override { clearbox(); }
};

// The search resumes one character after the last hit, so overlapping matches count too: "aa"
// occurs twice in "aaa".
size_t occurrences(const std::string &s, const std::string &what)
{
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
    return n;
}

TEST_F(Areas, AfterAClearSlotsAreHandedOutFromZeroThoughOldOnesKeepTheirHeights)
{
    // Slots 0 to 4 get a height of 20 and ids 100 to 104, marks that tell a reset slot from one
    // still holding its old values.
    for (int i = 0; i < 5; i++) {
        const int a = NGA();
        guiareas[a].h = 20;
        guiareas[a].id = 100 + i;
    }
    clearbox();
    EXPECT_EQ(NGA(), 0);
    EXPECT_EQ(NGA(), 1);
    EXPECT_EQ(NGA(), 2);
    EXPECT_EQ(areahigh, 2);
    const guiarea &a = guiareas[1];
    EXPECT_EQ(a.id, 0) << "reset";
    EXPECT_EQ(a.h, 1);
    EXPECT_EQ(a.variant, 4);
    EXPECT_EQ(a.file, -1);
    EXPECT_EQ(a.tip, -1);
    EXPECT_EQ(a.rgba[3], 1);
    // Id 103 went to slot 3, but only slots 0 to 2 have been taken since the clear.
    EXPECT_EQ(findarea(103), -1) << "slots beyond the highest are not looked at";
}

TEST_F(Areas, AFreedSlotIsReusedBeforeANewOne)
{
    for (int i = 0; i < 6; i++) NGA();
    // The second argument is a count: slots 2 and 3 become free and are handed out again, lowest
    // first, before the table grows to slot 6.
    freeareas(2, 2);
    EXPECT_EQ(NGA(), 2);
    EXPECT_EQ(NGA(), 3);
    EXPECT_EQ(NGA(), 6);
    freeareas(-5, 3);  // outside the table: nothing
    EXPECT_EQ(NGA(), 7);
}

TEST_F(Areas, TheTableEndsAtSixtyThousandWithOneLogLine)
{
    for (int i = 0; i < MAXAREAS; i++) ASSERT_EQ(NGA(), i);
    // Capturing starts after the table is full, so the output holds only what the one refused
    // request logs.
    testing::internal::CaptureStdout();
    EXPECT_EQ(NGA(), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(occurrences(out, "Warning: out of guiareas"), 1u) << out;
    EXPECT_EQ(areahigh, MAXAREAS - 1);
    // The search position rests one past the last index, while areahigh stays on the last valid
    // slot.
    EXPECT_EQ(areasearch, MAXAREAS);
}

TEST_F(Areas, TextsAreOwnedAndFreedWhenTheSlotIsTakenAgain)
{
    const int a = NGA();
    guiareas[a].text = static_cast<char *>(mymalloc(8));
    clearbox();
    EXPECT_EQ(guiareas[a].text, nullptr);
}

TEST_F(Areas, FindingAndGrabbingAnArea)
{
    for (int i = 0; i < 3; i++) {
        const int a = NGA();
        guiareas[a].id = 7;
        guiareas[a].x = 10.0f * i;
        guiareas[a].y = 5;
    }
    // All three areas carry id 7 and the lowest slot is the answer.
    EXPECT_EQ(findarea(7), 0);
    framestate.mousex = 14, framestate.mousey = 9;
    EXPECT_EQ(grabarea(7), 0);
    // The grab offset is the mouse minus the area's corner: 14 - 0 across and 9 - 5 up.
    EXPECT_EQ(guistep.dragdx, 14);
    EXPECT_EQ(guistep.dragdy, 4);
    EXPECT_EQ(grabarea(8), -1);
}

TEST_F(Areas, EscapeAndReturnAlsoBindTheirKeypadKeys)
{
    // One call fills two slots, the key and its keypad twin, and returns the slot of the key
    // itself. That is why the next binding starts at 2.
    EXPECT_EQ(addshortcut(5, 27), 0);
    EXPECT_EQ(shortcuts[1].key, 270);
    EXPECT_EQ(addshortcut(6, 13), 2);
    EXPECT_EQ(shortcuts[3].key, 271);
    EXPECT_EQ(shortcuthigh, 3);
    clearbox();
    // Filling slots 0 to 148 leaves room for exactly one more binding, so Return fits in 149 and
    // its keypad twin does not.
    for (int i = 0; i < 149; i++) ASSERT_EQ(addshortcut(1000 + i, 'a'), i);
    testing::internal::CaptureStdout();
    EXPECT_EQ(addshortcut(9, 13), 149);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shortcuts[149].key, 13);
    EXPECT_EQ(occurrences(out, "Warning: out of shortcuts"), 1u) << "the keypad's binding";
    EXPECT_EQ(findshortcut(271), -1);
    EXPECT_EQ(addaltshortcut(3, 'x'), -1);
}

TEST_F(Areas, BindingsByModifier)
{
    // A plain binding needs an id above zero; a refused one must not raise shortcuthigh.
    EXPECT_EQ(addshortcut(0, 'q'), -1);
    EXPECT_EQ(addshortcut(-5, 'q'), -1);
    EXPECT_EQ(shortcuthigh, -1) << "nothing bound";
    EXPECT_EQ(addshortcut2(0, 's'), 0) << "the Ctrl binding takes any id";
    EXPECT_EQ(shortcuts[0].key, 's' + 100000);
    // Modifiers are offsets added to the key: 100000 for Ctrl, 200000 for Alt, 300000 for Ctrl
    // with Shift. A capital is stored as its small letter with the Shift offset, so 'A' becomes 97
    // + 300000. A release binding is the negated key.
    addshortcut2(11, 'A');
    addshortcut2(12, 'a');
    EXPECT_EQ(shortcuts[findshortcut('a' + 300000)].id, 11) << "Ctrl+Shift+a";
    EXPECT_EQ(shortcuts[findshortcut('a' + 100000)].id, 12) << "Ctrl+a";
    addaltshortcut(13, 'b');
    EXPECT_EQ(shortcuts[findshortcut('b' + 200000)].id, 13);
    addreleaseshortcut(14, 32);
    EXPECT_EQ(shortcuts[findshortcut(-32)].id, 14);
    // Two bindings of one key: the lower slot wins.
    addshortcut(20, 'k');
    addshortcut(21, 'k');
    EXPECT_EQ(shortcuts[findshortcut('k')].id, 20);
}

TEST_F(Areas, HelpTextsOfAreasAndOfTheScreen)
{
    NGA();
    EXPECT_EQ(areatooltip("inert"), 0);
    EXPECT_EQ(guiareas[0].id, ID_TIPONLY) << "an inert area lets clicks through";
    EXPECT_EQ(guiareas[0].tip, 0);
    const int b = NGA();
    guiareas[b].id = 5;
    // The name itself contains format characters. It must go in as an argument and not be
    // formatted a second time, or its %n and %s would be acted on.
    EXPECT_EQ(areatooltipf("%s and %d", "%n%s", 3), 1);
    EXPECT_EQ(guiareas[b].id, 5);
    EXPECT_STREQ(tooltiptable[1], "%n%s and 3") << "a name is shown as text";
    // Cleared first, so that the 1 seen below can only come from setpagetooltip.
    tooltiprefresh = 0;
    EXPECT_EQ(setpagetooltip("page %d", 1), 2);
    EXPECT_EQ(tooltiprefresh, 1);
    EXPECT_EQ(setpagetooltip("page %d", 2), 2) << "the same index again";
    EXPECT_STREQ(tooltiptable[2], "page 2");
    clearpagetooltip();
    EXPECT_EQ(pagetooltip, -1);
    // tooltipcount is the highest index in use: areas hold 0 and 1, the page text held 2.
    EXPECT_EQ(tooltipcount, 1) << "the last index taken is given back";
    clearbox();
    EXPECT_EQ(tooltipcount, -1);
    EXPECT_EQ(areatooltip("no area"), -1);
}

TEST_F(Areas, AFullHelpTableStoresNothing)
{
    NGA();
    for (int i = 0; i < MAXTOOLTIPS; i++) ASSERT_EQ(areatooltip("t"), i);
    EXPECT_EQ(areatooltip("one more"), -1);
    // Each call moved the area's tip to the newest index; the refused one leaves it on the last
    // valid index.
    EXPECT_EQ(guiareas[0].tip, MAXTOOLTIPS - 1);
    // The page text takes its index from the same table, so it is refused as well.
    EXPECT_EQ(setpagetooltip("page"), -1);
}

TEST_F(Areas, HoverAndHeldButtonAsTheStepLeftThem)
{
    guistep.hoverid = 12, guistep.hoverslot = 4, guistep.hoverfx = 0.25f, guistep.hoverfy = 0.5f;
    int slot = 0;
    float fx = 0, fy = 0;
    EXPECT_EQ(gethoverinfo(&slot, &fx, nullptr), 12);
    EXPECT_EQ(slot, 4);
    EXPECT_EQ(fx, 0.25f);
    EXPECT_EQ(gethoverinfo(nullptr, nullptr, &fy), 12);
    EXPECT_EQ(fy, 0.5f);
    EXPECT_EQ(gethoverid(), 12);
    setbuttonheld(1);
    EXPECT_EQ(guistep.buttonheld, 1);
    setcursorsprite(27, 0);
    EXPECT_EQ(guistep.cursorfile, 27);
    // TearDown only calls clearbox, so the values written by hand are put back to their defaults
    // here.
    guistep = guistepstate{};
}

}  // namespace
