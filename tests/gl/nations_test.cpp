// The nation screens drawn with a real GL context (the window of
// screens_test.cpp): the Nation Overview with its commanders and details
// and the Temple, compared with their references "nations-*" in
// tests/fixtures/screens/. VRN_REMAKE_SCREENS=1 writes the references.
#include "tests/orders/ofx.h"

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/box/builders.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "screens/nations/nations.h"
#include "screens/overview/overview.h"
#include "tests/gl/picture.h"
#include "world/game/settings.h"
#include "world/provinces/recruit.h"
#include "world/tables/worldrecs.h"
#include "world/units/unitflags.h"

namespace nationpictures {

using namespace ofx;

// Draws a nation screen under scripted input and compares one captured frame with a stored
// reference. SetUp lays a small, fixed set of names, units and lands over the order tests' world
// so that the picture comes out alike on each run. A test may add to that world before it hands
// its screen to shoot, and TearDown undoes the setup in reverse order.
struct NationPicture : OrderWorld {
    themedwindow window;
    // Copied when the fixture is constructed, so it holds the view from before SetUp changes it.
    nationviewrec keptview = nationview;
    int32_t keptlist[RECLISTLEN]{};
    void SetUp() override
    {
        OrderWorld::SetUp();
        window.start();
        std::memcpy(keptlist, natreclist[nat_a], sizeof keptlist);
        const int32_t list[] = {mon_soldier, -2, mon_mage, -1};
        // The whole list becomes -1 first, so nothing of the nation's former entries remains
        // behind the four copied in next.
        for (int i = 0; i < RECLISTLEN; i++) natreclist[nat_a][i] = -1;
        std::memcpy(natreclist[nat_a], list, sizeof list);
        setmonname(mon_soldier, "Spearman");
        setmonname(mon_mage, "Hedge Mage");
        // The remainder keeps the sprite number within 1 to 7, never 0: a monster number of 10
        // would give 4.
        for (int m : {mon_soldier, mon_mage}) monster[m].spr = static_cast<int16_t>(1 + m % 7);
        const char *names[] = {"", "Ashford", "Greywater", "Saltmarch", "Thornfield", "Brackenmoor"};
        for (int l = 1; l <= 5; l++) std::snprintf(land[l].name, sizeof land[l].name, "%s", names[l]);
        land[home].population = 3000;
        land[home].searched[nat_a][0] = 3;
        land[home].searched[nat_a][6] = 2;
        for (int l : {home, field}) land[l].domnation = nat_a, land[l].domstr = 3;
        com[mage].path[0] = 2;
        com[mage].gems[0] = 4;
        std::snprintf(com[mage].name, sizeof com[mage].name, "Ilsa Brandt");
        unit[100].xp = 120;
        nationview = nationviewrec{1, 1};
    }
    void TearDown() override
    {
        std::memcpy(natreclist[nat_a], keptlist, sizeof keptlist);
        nationview = keptview;
        window.end();
        OrderWorld::TearDown();
    }
    static void shoot(void (*screen)(), const std::string &name)
    {
        const std::string p = testing::TempDir() + name + ".png";
        // A picture left by an earlier run would otherwise be compared if no new one were taken.
        std::remove(p.c_str());
        std::string script;
        for (int i = 0; i < 10; i++) script += "-\n";
        // The escapes must already be in the script, because screen() runs on this input until it
        // is left.
        script += "shot " + p + "\n-\nkey esc\n-\nkey esc\n";
        std::string err;
        ASSERT_EQ(startscriptinput(script.c_str(), &err), 1) << err;
        screen();
        stopscriptinput();
        matchesreference(name, p);
    }
};

TEST_F(NationPicture, TheNationOverviewWithCommandersAndDetails)
{
    // A lambda without captures converts to the plain function pointer shoot takes.
    shoot([] { viewnations(nat_a); }, "nations-overview");
}

TEST_F(NationPicture, TheTempleOfANationWithGodAndProphet)
{
    unit[100].flags2 |= ufbit(uf2_god);
    kingdom[nat_a].god = mage;
    kingdom[nat_a].capital = home;
    shoot([] { vt(nat_a); }, "nations-temple");
}

}  // namespace nationpictures
