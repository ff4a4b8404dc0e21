#include "screens/homes/homes.h"

#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/lobby/lobbyscreens.h"
#include "world/messages/msglist.h"

namespace {
constexpr int EXITID = 999;
}

void homebox(const char *title, const char *line)
{
    dbg("home: %s\n", title);
    for (;;) {
        clearbox();
        boxtitle("%s", title);
        boxtext(0, "%s", line);
        boxline();
        boxtext(EXITID, "Exit");
        addshortcut(EXITID, key_esc);
        addshortcut(EXITID, key_return);
        showbox(-1, -1);
        if (modechange(1, 0) == EXITID) break;
    }
    clearbox();
}

int viewmsgs(int nation, const char *gamename)
{
    fatalif(nation < 0 || nation > 499, "viewmsgs: bad pl");
    dbg("Viewmessages player %d game '%s'\n", nation, gamename ? gamename : "");
    char line[120];
    snprintf(line, sizeof line, "The %d messages of the month will be listed here.", nbrofmsg(nation));
    homebox("Messages", line);
    return -1;
}

int credits()
{
    dbg("credits: none to show\n");
    return 0;
}

void newgamescreens() { homebox("Create World", "The new-game screens will be opened here."); }
void mapeditor() { homebox("Map Editor", "Maps will be edited and checked here."); }
void randommapcreator() { homebox("Random Map", "Random maps will be made here."); }
void lobbymenu() { connectlobby(); }
void dg(int era, int kind, const char *name)
{
    dbg("dg: era %d kind %d '%s'\n", era, kind, name ? name : "");
    homebox("Pretender Creation", "The pretender design screen will be opened here.");
}
