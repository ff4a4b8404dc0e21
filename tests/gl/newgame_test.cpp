// The screens of a new game drawn with a real GL context (the window of
// screens_test.cpp) over the plain background, at fixed seeds: "Choose
// Participants", "Game Settings", the design screen of a nation of the
// game's own data, "Choose Bless Effect", "Select Physical Form" and the
// nation's description, compared with their references "newgame-*" in
// tests/fixtures/screens/. VRN_REMAKE_SCREENS=1 writes the references.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gamefiles/passhash.h"
#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/box/builders.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "newgame/create/gameinfo.h"
#include "newgame/create/participants.h"
#include "runtime/folders.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "screens/nations/features.h"
#include "screens/newgame/newgame.h"
#include "screens/pretender/pretender.h"
#include "tests/builtindata.h"
#include "tests/gl/picture.h"
#include "tests/runtime/scratchdir.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/worldrecs.h"

namespace newgamepictures {

constexpr int NAT = 5;  // an early nation of the game's own data

struct NewGamePicture : testing::Test {
    int clock = 0;
    boxstylerec style{};
    scratchdir d;
    char keptsave[sizeof savepath], keptconf[sizeof confpath];
    progsettings keptsettings = settings;
    gameinforec keptinfo = gameinfo;
    // The screens change only the designed nation's records: the world
    // stays, for the title view's pictures stand on it.
    kingdomrec keptkingdom = kingdom[NAT];
    dominionrec keptdominion = dominion[NAT];
    void SetUp() override
    {
        clock = testclocknow();
        std::memcpy(keptsave, savepath, sizeof keptsave);
        std::memcpy(keptconf, confpath, sizeof keptconf);
        std::snprintf(savepath, sizeof savepath, "%s", d.path.c_str());
        std::snprintf(confpath, sizeof confpath, "%s", d.path.c_str());
        settings.animback = 0;
        settings.opacity = 85;
        settings.teamgame = 0;
        seamfix(4);
        style = boxstyle;
        setboxanim(0);
        boxstoptimer();
        InitGUI(datapath);
        guistep = guistepstate{};
        clearbox();
        SetMainEventMode(4);
        modechange(0, 4);
    }
    void TearDown() override
    {
        clearbox();
        guistep = guistepstate{};
        boxstyle = style;
        setboxanim(0);
        boxstoptimer();
        FlushGUI();
        std::memcpy(savepath, keptsave, sizeof savepath);
        std::memcpy(confpath, keptconf, sizeof confpath);
        settings = keptsettings;
        gameinfo = keptinfo;
        kingdom[NAT] = keptkingdom;
        dominion[NAT] = keptdominion;
        std::memset(participants, 0, sizeof participants);
        highestparticipant = -1;
        testclockstart(clock);
    }
    void shoot(void (*screen)(), const std::string &name, const std::string &before, const std::string &after)
    {
        const std::string p = testing::TempDir() + name + ".png";
        std::remove(p.c_str());
        // The mouse rests in a corner, whatever the test before left under
        // it, so no tooltip stands in the picture.
        std::string script = "move 2 2\n" + before;
        for (int i = 0; i < 30; i++) script += "-\n";
        script += "shot " + p + "\n-\n" + after;
        std::string err;
        ASSERT_EQ(startscriptinput(script.c_str(), &err), 1) << err;
        screen();
        stopscriptinput();
        matchesreference(name, p);
    }
};

char pw[PWHASHLEN];

void design()
{
    pw[0] = 0;
    int u = -1;
    designpretender(NAT, 1, pw, "", &u, 0, 1);
}

TEST_F(NewGamePicture, ChooseParticipants)
{
    builtindata data;
    setgamernd(77);
    shoot([] { newlordsscreen(1); }, "newgame-participants", "", "key esc\n");
}

TEST_F(NewGamePicture, GameSettings)
{
    builtindata data;
    gameinfo.era = 2;
    setgameinfo(GI_ONEHUMAN, 6);
    shoot([] { choosegameinfoscreen(2); }, "newgame-settings", "", "key esc\n");
}

TEST_F(NewGamePicture, DesignScreenOfAFixtureNation)
{
    builtindata data;
    setgamernd(4711);
    shoot(design, "newgame-design", "", "key esc\n");
}

TEST_F(NewGamePicture, ChooseBlessEffect)
{
    builtindata data;
    setgamernd(4711);
    shoot(design, "newgame-blesses", "-\nclickon Add Bless Effect\n", "key esc\n-\n-\nkey esc\n");
}

TEST_F(NewGamePicture, SelectPhysicalForm)
{
    builtindata data;
    setgamernd(4711);
    shoot([] { selectform(NAT, 1, 0); }, "newgame-forms", "", "key esc\n");
}

TEST_F(NewGamePicture, NationDescription)
{
    builtindata data;
    shoot([] { nationfeatures(NAT, 0, 1); }, "newgame-features", "", "key esc\n");
}

}  // namespace newgamepictures
