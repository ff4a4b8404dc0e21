// A played turn is the turn hosted: the turn screen selects and moves a
// commander of the fixture game, the order file is written as the turn
// loop writes it when the screen returns, and hosting the game moves him
// as ordered.
#include <gtest/gtest.h>

#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/boxes/boxstyle.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "runtime/seam.h"
#include "screens/turn/turnstate.h"
#include "screens/turn/viewland.h"
#include "tests/host/scenario.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/orders/comsel.h"
#include "world/orders/infolevel.h"

using namespace scen;

namespace {

void playhuman() { viewland(1, HUMAN, 0, GAME, TURN, GAMENR, 0, WORLDKEY); }

TEST(PlayedTurn, TheCommanderMovedOnTheTurnScreenIsMovedByTheHost)
{
    sandbox box;
    buildworld();
    writeworld();
    initsprites(VRN_BUILD_DATA);
    const int keepwarn = prefs.warnendturn, keepfps = settings.maxfps;
    const inputrec keepinput = input;
    prefs.warnendturn = 0;
    settings.maxfps = 50;
    guistep = guistepstate{};
    boxes[0] = boxrec{};
    boxhigh = -1;
    resetboxstyle();
    seamfix(5);
    clearinfocache();
    ASSERT_EQ(com[0].hostorder, 0);
    // 'n' selects the first commander awaiting orders (the warden at home),
    // Ctrl+o moves him to province 2, 'e' ends the month.
    const std::string rec =
        recordscreen(playhuman, "-\ntype n\n-\ndown ctrl\ntype o\nup ctrl\ntype 2\nkey return\n-\ntype e\n");
    stoprecording();
    clearbox();
    clearareas();
    guistep = guistepstate{};
    input = keepinput;
    seamunfix();
    prefs.warnendturn = keepwarn, settings.maxfps = keepfps;
    clearcomsel();
    ASSERT_NE(rec.find("screen returned"), std::string::npos) << rec.substr(rec.size() > 3000 ? rec.size() - 3000 : 0);
    EXPECT_EQ(com[0].hostorder, 1) << "Move";
    EXPECT_EQ(com[0].orderarg[0], 2);
    // What the turn loop does when the screen returns.
    writeorders(HUMAN, PASSWORD);

    const result r = hostgame(box);
    ASSERT_EQ(r.code, 0) << r.err << r.log;
    ASSERT_TRUE(loadhosted());
    EXPECT_EQ(unit[com[0].unr].lnr, 2) << "the warden stands where he was sent";
    EXPECT_EQ(unit[2].lnr, 3) << "the other nation's commander stayed home";
}

}  // namespace
