// The game server's status screen drawn with a real GL context (the window
// of screens_test.cpp): its lines, the nations' rows with their marks and
// the computer nation dimmed, compared with a reference picture in
// tests/fixtures/screens/. VRN_REMAKE_SCREENS=1 writes the reference.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gui/areas/guistep.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/shot.h"
#include "gui/layout/layout.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "screens/server/serverscreens.h"
#include "tests/gl/picture.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace {

struct ServerScreenPicture : testing::Test {
    int clock = 0;
    boxstylerec style{};
    nationrec keepnation[4];
    kingdomrec keepking[4];
    void SetUp() override
    {
        clock = testclocknow();
        style = boxstyle;
        plainpicture(false);
        const char *names[4] = {"Haldemar", "Thornmere", "Ashvale", "Kharduun"};
        const int ctrl[4] = {1, 1, 1, 2};
        for (int i = 0; i < 4; i++) {
            keepnation[i] = nation[5 + i];
            keepking[i] = kingdom[5 + i];
            std::snprintf(nation[5 + i].name, sizeof nation[5 + i].name, "%s", names[i]);
            kingdom[5 + i].controller = static_cast<int16_t>(ctrl[i]);
        }
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; i++) {
            nation[5 + i] = keepnation[i];
            kingdom[5 + i] = keepking[i];
        }
        clearbox();
        guistep = guistepstate{};
        boxstyle = style;
        testclockstart(clock);
        FlushGUI();
    }
};

TEST_F(ServerScreenPicture, StatusWithMarksAndADimmedComputerNation)
{
    // Only the fixture's nations are in play on this picture.
    kingdomrec saved[500];
    for (int n = 0; n < 500; n++) saved[n] = kingdom[n];
    for (int n = 9; n < 500; n++) kingdom[n].controller = 0;
    int16_t states[500] = {};
    int playedby[500];
    for (int &p : playedby) p = -1;
    states[5] = 2;
    states[6] = 1;
    playedby[6] = 0;
    const serverview v{"g1", "127.0.0.1", 3200, 2, 4, 5400000, states, playedby};
    const std::string p = testing::TempDir() + "server-status.png";
    std::remove(p.c_str());
    shotnextframe(p.c_str());
    serverstatusframe(v);
    matchesreference("server-status", p);
    for (int n = 0; n < 500; n++) kingdom[n] = saved[n];
}

}  // namespace
