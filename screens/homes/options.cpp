/*
 * Runs the options box of a turn until the player goes back to the turn or leaves it. Leaving
 * empties the world and sets optionsresult, which is how the decision reaches the turn loop;
 * saving also writes the order file.
 */
#include "screens/homes/options.h"

#include "gamefiles/orderfile.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/turn/turnloop.h"
#include "world/tables/reset.h"

int optionsresult = 0;

namespace {
constexpr int OM_SAVE = 5;
constexpr int OM_DROP = 4;
constexpr int OM_CONTINUE = 999;
}  // namespace

void optionsmenu(int nation, const char *gamename, int turnnbr, int gamenbr, unsigned turnkey)
{
    // Checked before nation is used as an index into enteredpw.
    fatalif(nation < 0 || nation > 499, "optionsmenu: bad player");
    for (;;) {
        clearbox();
        boxtitle("Options");
        boxtext(OM_SAVE, "Save orders and leave");
        boxtooltip("Save the orders given so far and return to the main menu. You can go on with this turn later.");
        boxtext(OM_DROP, "Leave without saving");
        boxtooltip("Return to the main menu. Every order given this turn is lost.");
        boxline();
        boxtext(OM_CONTINUE, "Continue");
        boxtooltip("Return to the game");
        addshortcut(OM_CONTINUE, key_esc);
        addshortcut(OM_CONTINUE, key_return);
        showbox(-1, -1);
        const int id = modechange(1, 11);
        if (id == OM_CONTINUE) break;
        if (id == OM_SAVE) {
            // The orders must be written before clearworld, which empties the world they belong
            // to.
            save2hfile(nation, gamename, turnnbr, gamenbr, static_cast<int>(turnkey), enteredpw[nation]);
            dbg("optionsmenu: orders of %d saved\n", nation);
            clearworld(1);
            optionsresult = 2;
        } else if (id == OM_DROP) {
            dbg("optionsmenu: orders of %d dropped\n", nation);
            clearworld(1);
            optionsresult = 2;
        }
        // Tests the shared result, not the id: a value left from before would close the menu after
        // the first event, so it must be 0 on entry.
        if (optionsresult != 0) break;
    }
    clearbox();
}
