// The information screens drawn with a real GL context (the window of
// screens_test.cpp): the statistics box of a mage commander with items and
// gems, of a unit riding a mount, and a shortcut page, compared with
// reference pictures in tests/fixtures/screens/. VRN_REMAKE_SCREENS=1
// writes the references.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/frame/shot.h"
#include "gui/layout/layout.h"
#include "media/gl/glcaps.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/ustatbox.h"
#include "tests/gl/picture.h"
#include "tests/world/fixture_common.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"

namespace {

// Draws the statistics box for three made-up units and one shortcut page, and compares each with a
// stored picture. SetUp saves the global units, commanders, monsters and land it may overwrite and
// creates two monster types; TearDown restores them and resets the GUI. A test adds its own units
// or attributes to these types, then calls picture, which builds the box and runs the frame that
// is saved to a file.
struct InfoPicture : testing::Test {
    static constexpr int MNR = 4991, MOUNT = 4992;
    int clock = 0;
    boxstylerec style{};
    std::array<unitrec, 4> keepunit;
    std::array<comrec, 2> keepcom;
    // Two copies are enough only while MOUNT is MNR + 1: the loops keep 4991 and 4992.
    std::array<monrec, 2> keepmon;
    int hu = -1, hc = -1, keepnocrash = 0;
    landrec keepland;
    void SetUp() override
    {
        clock = testclocknow();
        style = boxstyle;
        plainpicture();
        for (int i = 0; i < 4; i++) keepunit[i] = unit[i];
        for (int i = 0; i < 2; i++) keepcom[i] = com[i];
        for (int i = 0; i < 2; i++) keepmon[i] = monster[MNR + i];
        hu = highestunit;
        hc = highestcom;
        keepland = land[1];
        keepnocrash = nocrashbox;
        nocrashbox = 1;
        monstats s;
        s.hp = 14;
        fxcommon::basemon(MNR, "Fen Warden", s, 0);
        fxcommon::basemon(MOUNT, "Marsh Horse", s, 0);
        // Attribute slots 0 and 1 are taken for every test here, so a test that needs more
        // continues at slot 2.
        monster[MNR].attr[0] = {198, 5};
        monster[MNR].attr[1] = {183, 6};
        std::snprintf(land[1].name, sizeof land[1].name, "%s", "Greywater");
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; i++) unit[i] = keepunit[i];
        for (int i = 0; i < 2; i++) com[i] = keepcom[i];
        for (int i = 0; i < 2; i++) monster[MNR + i] = keepmon[i];
        highestunit = hu;
        highestcom = hc;
        land[1] = keepland;
        nocrashbox = keepnocrash;
        // The box and the step state go before the old style and clock return, so the next test
        // does not begin with this one's box.
        clearbox();
        guistep = guistepstate{};
        boxstyle = style;
        testclockstart(clock);
        FlushGUI();
    }
    static unitrec &mkunit(int unr, int mnr)
    {
        // The 14 matches the hit points SetUp gives both monster types.
        unitrec &u = fxcommon::baseunit(unr, mnr, 14, 1, 5);
        fxcommon::unlinkunit(u);
        u.homelnr = 1;
        return u;
    }
    static void picture(const std::string &name, void (*draw)())
    {
        const std::string p = testing::TempDir() + name + ".png";
        // Removed first, so that a picture from an earlier run cannot stand in for a shot that
        // failed.
        std::remove(p.c_str());
        draw();
        shotnextframe(p.c_str());
        modechange(0, 4);
        matchesreference(name, p);
    }
};

TEST_F(InfoPicture, AMageCommanderWithItemsAndGems)
{
    mkunit(0, MNR).xp = 120;
    comrec &c = fxcommon::basecom(0, 0);
    std::snprintf(c.name, sizeof c.name, "%s", "Orvane");
    // Every squad entry gets the same value, so the picture does not depend on what basecom put
    // there.
    for (int32_t &s : c.squad) s = -1;
    c.path[0] = 2;
    c.path[9] = 1;
    c.gems[0] = 3;
    c.gems[4] = 2;
    c.itemslot[0] = 1;
    // Paths, gems and items are each filled at two separate indices, here 0 and 9, so a box that
    // mixed up the positions would give a different picture.
    c.itemslot[9] = 2;
    picture("info-mage", [] { ustatboxpicture(0, nullptr, stat_inplay); });
}

TEST_F(InfoPicture, AUnitOnItsMount)
{
    mkunit(0, MNR);
    mkunit(1, MOUNT);
    // The group comes after both mkunit calls, because mkunit unlinks the unit it makes and would
    // undo a group formed earlier.
    fxcommon::mkgroup(0, {1});
    picture("info-mounted", [] { ustatboxpicture(0, nullptr, stat_inplay); });
}

// A type that brings 2d6 mounts and one more to every battle: the band
// beside the fifth row of the grid.
TEST_F(InfoPicture, AUnitWithTheBandItBringsToBattle)
{
    // Both attributes name monster 4992 as their value, so the type made in SetUp is needed
    // although no unit of it exists here.
    monster[MNR].attr[2] = {442, MOUNT};
    monster[MNR].attr[3] = {436, MOUNT};
    mkunit(0, MNR);
    picture("info-summons", [] { ustatboxpicture(0, nullptr, stat_inplay); });
}

TEST_F(InfoPicture, TheMainScreensShortcutPage)
{
    // Needs no unit or commander: the page number 2 is all the box is given.
    picture("info-shortcuts", [] { shortcutpagebox(2); });
}

}  // namespace
