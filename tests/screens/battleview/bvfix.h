// What the battle viewer's tests stand on: a watched battle in province 5
// between nations 7 (left) and 8 (right) on a field of 20 x 10 squares
// whose corner is world cell (100, 100), a few creature types, and every
// setting of the view put back as the test found it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "battle/setup/atmosphere.h"
#include "battle/view/editfield.h"
#include "battle/view/batscene.h"
#include "battle/view/viewtoggles.h"
#include "gui/frame/frame.h"
#include "gui/frame/scenes.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/view/bvstate.h"
#include "scene3d/view/scene.h"
#include "screens/battleview/bvkeys.h"
#include "screens/battleview/bvscreen.h"
#include "tests/gui/recstart.h"
#include "tests/world/fixture_common.h"
#include "world/battle/batlog.h"
#include "world/battle/battlefield.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"

namespace bvfix {

using namespace fxcommon;

constexpr int LAND = 5;
constexpr int LEFT = 7;
constexpr int RIGHT = 8;
constexpr float OX = 100, OY = 100;

constexpr int mon_spear = 201;
constexpr int mon_archer = 202;
constexpr int mon_tree = 203;

// The viewer's settings and the battle globals it writes.
struct keptview {
    int speed = batspeed.load(), pause = batpause.load(), skipround = batskipround.load(),
        skipspeed = batskipspeed.load(), quit = batquit.load(), open = batview_open, round = batround,
        show = batlogshow.load(), scroll = batlogscroll.load(), edit = editmode, debug = debuglevel,
        hidden = groundhidden, shown = battleshown;
    bvswitchrec sw = bvsw;
    bvviewrec view = bvview;
    bvscenerec scene = bvscene;
    editchoicerec choice = editchoice;
    float px = framestate.pickx, pz = framestate.pickz, ox = bforiginx, oy = bforiginy;
    // The viewer's frames enter display mode 1; the screens after them
    // find the frame loop in the mode they left it.
    modestaterec mode = modestate;
    ~keptview()
    {
        modestate = mode;
        // No key of the viewer stays bound for the screens after it.
        clearbox();
        batspeed = speed;
        batpause = pause;
        batskipround = skipround;
        batskipspeed = skipspeed;
        batquit = quit;
        batview_open = open;
        batround = round;
        batlogshow = show;
        batlogscroll = scroll;
        editmode = edit;
        debuglevel = debug;
        groundhidden = hidden;
        battleshown = shown;
        bvsw = sw;
        bvview = view;
        bvscene = scene;
        editchoice = choice;
        framestate.pickx = px;
        framestate.pickz = pz;
        bforiginx = ox;
        bforiginy = oy;
        batview_pausereset();
    }
};

inline void mkmon(int mnr, const char *name, int hp)
{
    monstats s;
    s.hp = hp;
    basemon(mnr, name, s, 0);
    monster[mnr].spr = 2;
}

// A unit standing on square (x, y) of the field.
inline unitrec &fieldunit(int unr, int mnr, int owner, int x, int y)
{
    unitrec &u = baseunit(unr, mnr, monster[mnr].hp, LAND, owner);
    unlinkunit(u);
    u.batx = x;
    u.baty = y;
    int i = 0;
    while (i < BFSQUNITS - 1 && battlefield.unit[x][y][i] >= 0) i++;
    battlefield.unit[x][y][i] = unr;
    return u;
}

// The mouse's ground point over square (x, y).
inline void pointat(int x, int y)
{
    framestate.pickx = bforiginx + x;
    framestate.pickz = bforiginy + y;
}

class View : public ::testing::Test {
protected:
    keptview kept;
    void SetUp() override
    {
        recordstart();
        clearfixturerows(2000, 200);
        clearbattleglobals();
        resetbvview();
        batland = LAND;
        leftplayer = LEFT;
        rightplayer = RIGHT;
        battlefield.width = 20;
        battlefield.height = 10;
        for (int x = 0; x < 20; x++)
            for (int y = 0; y < 10; y++)
                for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][y][i] = -1;
        bforiginx = OX;
        bforiginy = OY;
        mkmon(mon_spear, "Spearman", 10);
        mkmon(mon_archer, "Archer", 8);
        mkmon(mon_tree, "Oak", 30);
        batview_open = 1;
        batspeed = 100;
        batpause = 0;
        batskipround = 0;
        batskipspeed = -1;
        batquit = 0;
        batround = 0;
        batlogshow = 0;
        batlogscroll = 0;
        editmode = 0;
        debuglevel = 0;
        bvsw = bvswitchrec{0, 0, 0, 0, 0, 0, 1, 1, 0};
        batlog_reset();
        framestate.pickx = framestate.pickz = -1;
        // No ground grid of a battle or an editor before: the developer
        // texts read the terrain under the pointer from it.
        if (terr.tile) myfree(terr.tile);
        terr.tile = nullptr;
        terr.tw = terr.th = 0;
    }
};

// Frames of the viewer as the battle run calls them, until it closes.
inline void viewframes()
{
    for (int i = 0; i < 200 && batview_open; i++) batviewscreen();
}

// How often the text occurs in the record.
inline int count(const std::string &record, const std::string &text)
{
    int n = 0;
    for (size_t at = record.find(text); at != std::string::npos; at = record.find(text, at + 1)) n++;
    return n;
}

}  // namespace bvfix

namespace bvfix {

// "click X Y" on the middle of the first text area of the record whose
// text begins with the words; a comment line when there is none.
inline std::string clickontext(const std::string &record, const std::string &text)
{
    const std::string key = "text'" + text;
    std::string last;
    size_t from = 0;
    while (from < record.size()) {
        size_t end = record.find('\n', from);
        if (end == std::string::npos) end = record.size();
        const std::string l = record.substr(from, end - from);
        if (l.rfind("guiarea", 0) == 0 && l.find(key) != std::string::npos) last = l;
        from = end + 1;
    }
    float x = 0, y = 0, w = 0, h = 0;
    const size_t px = last.find(" x");
    if (px == std::string::npos || std::sscanf(last.c_str() + px, " x%f y%f w%f h%f", &x, &y, &w, &h) != 4)
        return "# no " + text;
    char out[64];
    std::snprintf(out, sizeof out, "click %d %d", static_cast<int>(x + w / 2), static_cast<int>(y + h / 2));
    return out;
}

}  // namespace bvfix
