// What the battle viewer's screens build, against golden records under
// tests/fixtures/gui/: the viewer screen in each speed state, with edit
// mode and the developer texts, its menu, the unit overview and the
// editor's window.
#include "tests/screens/battleview/bvfix.h"

#include "tests/gui/golden.h"

#include "scene3d/particles/particle.h"
#include "scene3d/view/camera.h"
#include "screens/battleview/bvmenu.h"
#include "screens/battleview/editor.h"
#include "world/nations/nation.h"

using namespace bvfix;

namespace {

// One frame in each speed state, the paused one last (it waits).
void speedstates()
{
    for (int s : {50, 100, 250, 500, 25}) {
        batspeed = s;
        batviewscreen();
    }
    batpause = 1;
    batviewscreen();
}

void oneframe() { batviewscreen(); }

// The record of the screen, the mouse first in the middle wherever the test
// before left it.
std::string rec(void (*screen)(), const std::string &script)
{
    return recordscreen(screen, ("move 400 300\n" + script).c_str());
}
void menu() { batviewmenu(); }
void overview() { unitoverview(); }
void edit() { editmenu(); }

class ViewRecords : public View {
protected:
    // The sides' names, which the overview's flags carry, whatever the
    // tests before left in the nation rows.
    nationrec keptnations[2] = {nation[LEFT], nation[RIGHT]};
    void TearDown() override
    {
        nation[LEFT] = keptnations[0];
        nation[RIGHT] = keptnations[1];
    }
    void SetUp() override
    {
        View::SetUp();
        std::snprintf(nation[LEFT].name, sizeof nation[LEFT].name, "%s", "Varnmark");
        std::snprintf(nation[RIGHT].name, sizeof nation[RIGHT].name, "%s", "Oskfjord");
        fieldunit(0, mon_spear, LEFT, 1, 1).xp = 30;
        fieldunit(1, mon_archer, RIGHT, 15, 1).fatigue = 40;
        unitrec &c = baseunit(2, mon_spear, 10, -9, RIGHT);
        unlinkunit(c);
        basecom(0, 1);
        std::snprintf(com[0].name, sizeof com[0].name, "%s", "Ylva");
        batlog(-1, -1, 1, "Battle starting in Farwater");
        batlog(1, -1, 2, "Ylva prepares to cast Flare");
    }
};

TEST_F(ViewRecords, SpeedButtonsLightTheCurrentState)
{
    expectrecord("battleview_speeds.txt", rec(speedstates, "-\n-\n-\n-\n-"));
}

TEST_F(ViewRecords, EditModeAndDeveloperTexts)
{
    editmode = 1;
    debuglevel = 1;
    editchoice = editchoicerec{-1, mon_spear};
    bvview.debugcoords = 1;
    bvview.showround = 1;
    batround = 3;
    pointat(2, 3);
    const camerarec keptcam = camera;
    camera = camerarec{40, 12, 30, 45, 10, 0, 0, 0, 0};
    const int keptcount = partpool.count;
    partpool.count = 0;
    expectrecord("battleview_devtexts.txt", rec(oneframe, "-"));
    camera = keptcam;
    partpool.count = keptcount;
}

TEST_F(ViewRecords, Menu)
{
    batlogshow = 3;
    expectrecord("battleview_menu.txt", rec(menu, "-"));
}

TEST_F(ViewRecords, OverviewByHitPoints)
{
    expectrecord("battleview_overview.txt", rec(overview, "-\ntype h\n-"));
}

TEST_F(ViewRecords, EditorMenu) { expectrecord("battleview_editmenu.txt", rec(edit, "-")); }

}  // namespace
