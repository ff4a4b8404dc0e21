// The lobby's screen and the strip drawn over a lobby turn, drawn with a
// real GL context and compared with reference pictures in
// tests/fixtures/screens/: the list with its marks and statuses, and the
// strip's flags, marks and timer. VRN_REMAKE_SCREENS=1 writes the
// references.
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
#include "net/lobbyclient/lobbyplay.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "scene3d/flags/flags.h"
#include "screens/lobby/lobbyscreens.h"
#include "tests/gl/netnations.h"
#include "tests/gl/picture.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"

namespace {

struct LobbyPicture : testing::Test {
    netnations rig;
    int keeplast = -1;
    void SetUp() override
    {
        rig.start();
        keeplast = lastlobbygame();
        const struct {
            const char *name, *message;
            int64_t creator;
            int status, flags;
        } games[] = {{"duel", "two lords", 7, LGST_SETUP, LGF_PASSWORD},
                     {"ring", "", 7, LGST_HOSTING, 0},
                     {"Marches", "", 9, LGST_PLAYING, 0},
                     {"Old_Duel", "", 9, LGST_FINISHED, 0}};
        int i = 0;
        for (const auto &x : games) {
            lobbygame &g = lobbyrec(i++);
            clearlobbygame(g);
            std::snprintf(g.name, sizeof g.name, "%s", x.name);
            std::snprintf(g.message, sizeof g.message, "%s", x.message);
            g.creator = x.creator;
            g.status = static_cast<int16_t>(x.status);
            g.flags = static_cast<int16_t>(x.flags);
        }
        setlastlobbygame(i - 1);
        // Marches in play: four human nations, one of every mark.
        lobbygame &m = lobbyrec(2);
        m.turn = 7;
        m.timeleft = 754000;  // 12:34 left
        const int ctrl[4] = {1, 1, -2, 13};
        for (int k = 0; k < 4; k++) m.nctrl[5 + k] = static_cast<int8_t>(ctrl[k]);
        m.nturn[5] = 7, m.nturn[6] = 6, m.nturn[7] = 7, m.nstate[7] = 1;
    }
    void TearDown() override
    {
        setnetplaymode(0);
        lp() = lobbyplaystate{};
        for (int i = 0; i <= lastlobbygame(); i++) clearlobbygame(lobbyrec(i)), lobbyrec(i).status = LGST_EMPTY;
        setlastlobbygame(keeplast);
        rig.end();
    }
};

TEST_F(LobbyPicture, TheLobbyWithItsGamesMarksAndStatuses)
{
    buildlobbyscreen("", 7, 1);
    modepicture("lobby-screen", 4);
}

TEST_F(LobbyPicture, TheStripOverALobbyTurnWithFlagsMarksAndTimer)
{
    settings.netinfo = 1;
    settings.timerwarn = 0;
    lp().mylg = 2;
    setnetplaymode(2);
    // Drawn by the frame's overlay hook over whatever screen is up.
    clearbox();
    modepicture("lobby-overlay", 4);
}

}  // namespace
