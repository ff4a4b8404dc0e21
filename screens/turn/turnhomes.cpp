// Homes of the screens the turn screen opens that are built beside it.
#include "screens/turn/turnhomes.h"

#include <cstdio>

#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/areas/areas.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/log.h"
#include "world/messages/msgstore.h"

namespace {

// Rebuilds the box until the Exit code 9 comes back, from a click, Escape or Return; any other
// result just shows it again.
void homebox(const char *title, const char *line)
{
    dbg("home screen: %s\n", title);
    for (;;) {
        clearbox();
        boxtitle("%s", title);
        boxtext(0, "%s", line);
        boxvspace(8);
        boxtext(9, "Exit");
        showbox(-1, -1);
        addshortcut(9, key_esc);
        addshortcut(9, key_return);
        if (modechange(0, 8) == 9) return;
    }
}

}  // namespace

int turnoptionsmenu(int nation, const char *gamename, int turnnbr, int gamenbr, unsigned turnkey)
{
    (void)nation, (void)gamename, (void)turnnbr, (void)gamenbr, (void)turnkey;
    homebox("Options", "The game's options and the way out of the turn.");
    // 0 tells the caller to stay in the turn, so closing this box never reloads or leaves it.
    return 0;
}

void turnviewmsgs(int nation, const char *gamename)
{
    (void)nation, (void)gamename;
    homebox("Messages", "The messages of this month.");
}

int turnmsgs(int nation)
{
    (void)nation;
    return 0;
}

const char *turndatestr(int turnnbr)
{
    // The text lives in one static buffer, so the next call overwrites it and a caller that keeps
    // it must copy it. Turn 0 reads "Month 1".
    static char buf[40];
    std::snprintf(buf, sizeof buf, "Month %d", turnnbr + 1);
    return buf;
}
