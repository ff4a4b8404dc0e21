// The army screens drawn with a real GL context (the window of
// screens_test.cpp): the battle-orders dialog of a mage with a script, the
// Army Setup of a small army with a garrison, and its Position Army field.
// Each first frame is compared with its reference in tests/fixtures/screens/
// ("army-..."); then a key pressed from outside closes the screen.
// VRN_REMAKE_SCREENS=1 writes the references.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <memory>
#include <cstdio>
#include <string>
#include <thread>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/dialogs/boxmsg.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/frame/shot.h"
#include "gui/layout/layout.h"
#include "runtime/folders.h"
#include "runtime/seam.h"
#include "screens/armysetup/armysetup.h"
#include "screens/armysetup/batdialog.h"
#include "screens/armysetup/posarmy.h"
#include "tests/gl/picture.h"
#include "tests/orders/batfix.h"

using namespace batfix;

namespace {

struct pressaftershot {
    std::thread t;
    pressaftershot(const std::string &shot, SDL_Keycode key)
        : t([shot, key] {
              struct stat st {};
              for (int i = 0; i < 6000 && !(stat(shot.c_str(), &st) == 0 && st.st_size > 0); i++)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              SDL_Event e{};
              e.type = SDL_KEYDOWN;
              e.key.keysym.sym = key;
              SDL_PushEvent(&e);
          })
    {
    }
    ~pressaftershot() { t.join(); }
};

std::string shotpath(const std::string &name)
{
    const std::string p = testing::TempDir() + name + ".png";
    std::remove(p.c_str());
    return p;
}

class ArmyPictures : public BatFix {
protected:
    int clock = 0;
    boxstylerec style{};
    // The pictures after these draw provinces of the world as it was.
    std::unique_ptr<std::array<landrec, MAXLAND>> keepland;
    std::unique_ptr<std::array<landmaprec, MAXLAND>> keeplandmap;
    int keephighland = 0;
    void SetUp() override
    {
        keepland = std::make_unique<std::array<landrec, MAXLAND>>(land);
        keeplandmap = std::make_unique<std::array<landmaprec, MAXLAND>>(landmap);
        keephighland = highestland;
        BatFix::SetUp();
        clock = testclocknow();
        style = boxstyle;
        InitGUI(datapath);
        guistep = guistepstate{};
        dialogsstart();
        clearbox();
        modechange(0, 4);
        // Captain 0, a Fire mage, leads two squads; a third squad guards
        // him; two soldiers wait in the garrison.
        comat(0, 0, FOOT, HOME);
        std::snprintf(land[HOME].name, sizeof land[HOME].name, "Greymarch");
        com[0].path[0] = 3;
        com[0].gems[0] = 4;
        com[0].comorder = 5;
        com[0].squadval[0] = SPELL_A;
        com[0].squadval[1] = -3;
        com[0].squadval[2] = SPELL_B;
        for (int s = 0; s < 3; s++) com[0].squad[s] = keyof(0, s);
        com[0].batorder[0] = 1;
        com[0].battarget[0] = 9;
        com[0].squadx[0] = 5;
        com[0].squady[0] = -4;
        com[0].batorder[1] = 2;
        com[0].squadx[1] = -6;
        com[0].squady[1] = 2;
        com[0].batorder[2] = 4;
        for (int u = 0; u < 12; u++) insquad(unitat(10 + u, FOOT), keyof(0, 0));
        for (int u = 0; u < 6; u++) insquad(unitat(30 + u, FOOT), keyof(0, 1));
        for (int u = 0; u < 3; u++) insquad(unitat(40 + u, FOOT), keyof(0, 2));
        unitat(50, FOOT);
        unitat(51, STATUE);
    }
    void TearDown() override
    {
        clearbox();
        guistep = guistepstate{};
        boxstyle = style;
        testclockstart(clock);
        FlushGUI();
        BatFix::TearDown();
        land = *keepland;
        landmap = *keeplandmap;
        highestland = keephighland;
    }
};

TEST_F(ArmyPictures, TheBattleOrdersDialog)
{
    const std::string p = shotpath("army-batdialog");
    shotnextframe(p.c_str());
    {
        pressaftershot press(p, SDLK_ESCAPE);
        setbatorders(0, -1);
    }
    matchesreference("army-batdialog", p);
}

TEST_F(ArmyPictures, TheArmySetup)
{
    const std::string p = shotpath("army-setup");
    shotnextframe(p.c_str());
    {
        pressaftershot press(p, SDLK_ESCAPE);
        pkn(NAT, HOME, 0, -1, 0);
    }
    matchesreference("army-setup", p);
}

// Tab held: the wounded and cursed footmen carry their marks; the garrison
// panel shows the province's fort.
TEST_F(ArmyPictures, TheArmySetupWithMarks)
{
    unit[10].affl |= 1;
    unit[11].affl |= 2;
    unit[50].affl |= 1u << 18;
    land[HOME].fortnr = 1;
    land[HOME].fortowner = NAT;
    const std::string p = shotpath("army-marks");
    shotnextframe(p.c_str());
    input.keystate[key_tab] = 1;
    {
        pressaftershot press(p, SDLK_ESCAPE);
        pkn(NAT, HOME, 0, -1, 0);
    }
    input.keystate[key_tab] = 0;
    matchesreference("army-marks", p);
}

TEST_F(ArmyPictures, ThePositionArmyField)
{
    const std::string p = shotpath("army-position");
    shotnextframe(p.c_str());
    {
        pressaftershot press(p, SDLK_ESCAPE);
        positionarmy(NAT, 0, 0, HOME, -1, 0);
    }
    matchesreference("army-position", p);
}

}  // namespace
