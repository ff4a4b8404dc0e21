/*
 * Shows a titled box with one line of text and holds it until the player leaves; lobbymenu instead
 * hands straight over to connectlobby.
 */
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

namespace {
constexpr int EXITID = 999;
}

void homebox(const char *title, const char *line)
{
    dbg("home: %s\n", title);
    // Ids other than EXITID, such as 0 from the text line, go round again and rebuild the box.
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

int credits()
{
    dbg("credits: none to show\n");
    return 0;
}

void lobbymenu() { connectlobby(); }
