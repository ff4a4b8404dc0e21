// The game client's game screen and the strip it draws over a turn, drawn
// with a real GL context (the window of screens_test.cpp) and compared with
// reference pictures in tests/fixtures/screens/: the nations' flag pictures,
// both marks (not played, played unfinished), the seat a connection plays,
// the computer nation dimmed, and the strip's timer.
// VRN_REMAKE_SCREENS=1 writes the references.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gui/areas/guistep.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/frame/shot.h"
#include "gui/layout/layout.h"
#include "media/sprite/sprstore.h"
#include "media/sprreplace.h"
#include "net/client/client.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "scene3d/flags/flags.h"
#include "screens/network/clientscreens.h"
#include "screens/turn/turnloop.h"
#include "tests/gl/netnations.h"
#include "tests/gl/picture.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"

namespace {

struct ClientScreenPicture : testing::Test {
    netnations rig;
    void SetUp() override
    {
        // The flags as start-up composes them from the nations' colours.
        rig.start();
        clientreset();
        clientstate &c = cl();
        std::snprintf(c.gname, sizeof c.gname, "%s", "g1");
        c.turn = 7;
        c.timeleft = 754000;  // 12:34 left
        for (int n = 0; n < 500; n++) c.ctrl[n] = 0;
        const int ctrl[4] = {1, 1, -2, 2};
        const int state[4] = {0, 1, 2, 0};
        for (int i = 0; i < 4; i++) {
            c.ctrl[5 + i] = static_cast<int8_t>(ctrl[i]);
            c.tablea[5 + i] = static_cast<uint8_t>(state[i]);
        }
        c.tableb[6] = 1;  // another connection plays Thornmere
        c.mine[5] = 1;
    }
    void TearDown() override
    {
        clientreset();
        rig.end();
    }
};

TEST_F(ClientScreenPicture, GameScreenWithFlagsMarksAndTheTimeLeft)
{
    // The box alone: the screen's moving sky behind it is not pictured.
    buildgamescreen();
    modepicture("client-game", 4);
}

TEST_F(ClientScreenPicture, StripOverATurnWithFlagsMarksAndTimer)
{
    settings.netinfo = 1;
    settings.timerwarn = 0;
    setnetplaymode(1);
    // The strip is drawn by the frame's overlay hook over whatever screen
    // is up; an empty box leaves it alone on the picture.
    clearbox();
    modepicture("client-strip", 4);
    setnetplaymode(0);
}

}  // namespace
