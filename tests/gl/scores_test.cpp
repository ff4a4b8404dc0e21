// The score graphs drawn with a real GL context (the window of
// screens_test.cpp): thirty recorded months of three nations, one rising,
// one steady and one falling, in the Provinces graph and the Dominion graph
// with the steady nation hidden, compared with their references "scores-*"
// in tests/fixtures/screens/. VRN_REMAKE_SCREENS=1 writes the references.
#include "tests/orders/ofx.h"

#include <cmath>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/builders.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "screens/scores/scores.h"
#include "tests/gl/picture.h"
#include "world/game/endstats.h"
#include "world/game/scorelist.h"
#include "world/game/settings.h"
#include "world/tables/worldrecs.h"

namespace scorepictures {

using namespace ofx;

struct ScorePicture : OrderWorld {
    themedwindow window;
    gameinforec keptinfo{};
    void SetUp() override
    {
        OrderWorld::SetUp();
        window.start();
        keptinfo = gameinfo;
        gameinfo.victory = 0;
        gameinfo.gameflags = 0;
        const float colours[3][3] = {{0.9f, 0.3f, 0.2f}, {0.2f, 0.5f, 0.9f}, {0.05f, 0.05f, 0.05f}};
        const char *names[3] = {"Ashmark", "Brinehold", "Cindervale"};
        const int nats[3] = {nat_a, nat_b, nat_c};
        clearendstats();
        for (int i = 0; i < 3; i++) {
            std::snprintf(nation[nats[i]].name, sizeof nation[nats[i]].name, "%s", names[i]);
            for (int c = 0; c < 3; c++) nation[nats[i]].colours[c] = colours[i][c];
        }
        for (int t = 0; t < 30; t++)
            for (int c = 0; c < STATVALUES; c++) {
                endstats.natval[c][t][nat_a] = int16_t(3 + t + 2 * c);
                endstats.natval[c][t][nat_b] = int16_t(12 + 3 * std::sin(t / 3.0));
                endstats.natval[c][t][nat_c] = int16_t(30 - t + c);
            }
        endstats.turns = 29;
    }
    void TearDown() override
    {
        gameinfo = keptinfo;
        clearendstats();
        window.end();
        OrderWorld::TearDown();
    }
    static void shoot(const std::string &before, const std::string &name)
    {
        const std::string p = testing::TempDir() + name + ".png";
        std::remove(p.c_str());
        std::string script = before;
        for (int i = 0; i < 5; i++) script += "move 5 5\n";
        script += "shot " + p + "\n-\nkey esc\n-\nkey esc\n";
        std::string err;
        ASSERT_EQ(startscriptinput(script.c_str(), &err), 1) << err;
        viewscoregraphs(-1);
        stopscriptinput();
        matchesreference(name, p);
    }
};

TEST_F(ScorePicture, ThirtyMonthsOfProvinces) { shoot("key p\n", "scores-provinces"); }

TEST_F(ScorePicture, DominionWithOneNationHidden)
{
    shoot("key a\n-\nclickid " + std::to_string(1000 + nat_b) + "\n", "scores-dominion");
    // The flag shown again for the tests after.
    std::string err;
    ASSERT_EQ(startscriptinput(("clickid " + std::to_string(1000 + nat_b) + "\nkey p\nkey esc\n").c_str(), &err), 1);
    viewscoregraphs(-1);
    stopscriptinput();
}

}  // namespace scorepictures
