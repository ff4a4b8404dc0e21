/*
 * Shows a box with a title, one name and an exit line, rebuilt on each turn of a loop until the
 * exit is chosen. The spell card looks up its name and hands it to that loop.
 */
#include "screens/battleview/homes.h"

#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/boxrec.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/input/events.h"
#include "world/tables/spell.h"

namespace {

constexpr int EXITID = 999;

// Shows the box until "Exit" (Escape and Return too).
void namebox(const char *title, const char *name)
{
    for (;;) {
        clearbox();
        boxtitle("%s", title);
        boxtext(0, "%s", name);
        boxline();
        boxtext(EXITID, "Exit");
        addshortcut(EXITID, key_esc);
        addshortcut(EXITID, key_return);
        showbox(-1, -1);
        if (modechange(0, 1) == EXITID) return;
    }
}

}  // namespace

// Only numbers from 1 to MAXSPELLS - 1 index the table; 0 and the rest show "?".
void spellcardbox(int snr) { namebox("Spell", snr > 0 && snr < MAXSPELLS ? spell[snr].name : "?"); }
