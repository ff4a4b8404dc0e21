/*
 * Runs the statistics menu as a loop: the box is built, one code is read, the chosen screen runs
 * until it returns, and the menu is built afresh. Buttons and shortcuts share one set of codes, so
 * a click and a key press reach the same switch case. The nation overview is the one screen whose
 * result can end the loop; the others come back to the menu.
 */
#include "screens/nations/nations.h"

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "newgame/create/gameinfo.h"
#include "screens/info/info.h"
#include "screens/overview/overview.h"
#include "world/magic/enchquery.h"
#include "world/tables/worldrecs.h"

namespace {

enum : int { ST_NATIONS = 1, ST_GRAPHS = 2, ST_FAME = 3, ST_GODS = 4, ST_THRONES = 5, ST_EXIT = 9 };

// The menu's buttons in the order they stand, with their function keys.
struct statbutton {
    int code;
    const char *label, *tip;
    int key;
};
// The offsets rely on function keys having consecutive codes, so key_f1 + 8 is F9, as its tip
// says.
constexpr statbutton BUTTONS[] = {
    {ST_NATIONS, "Nation overview", "(F1) Your nation at a glance", key_f1},
    {ST_GRAPHS, "Score graphs", "(F2) A comparison of nations", key_f1 + 1},
    {ST_FAME, "Hall of Fame", "(F3) The most famous heroes of this era", key_f1 + 2},
    {ST_GODS, "Pretenders of the world", "(F4) The competing Pretender Gods", key_f1 + 3},
    {ST_THRONES, "Thrones of Ascension", "(F9) Which thrones are still available", key_f1 + 8},
};

void buildmenu()
{
    clearbox();
    boxtitle("%s", "Statistics");
    setboxwidth(300);
    boxcontrol(9);
    boxtextbig(0, "%s", "Statistics");
    boxvspace(4);
    for (const statbutton &b : BUTTONS) {
        // The thrones matter only in a game won by them; their key works
        // in every game.
        if (b.code != ST_THRONES || gameinfo.victory == vc_thrones) {
            boxtext(b.code, "%s", b.label);
            boxtooltip("%s", b.tip);
        }
        addshortcut(b.code, b.key);
    }
    boxvspace(6);
    boxtext(ST_EXIT, "%s", "Exit");
    addshortcut(ST_EXIT, key_esc);
    addshortcut(ST_EXIT, key_return);
    showbox(-1, -1);
}

}  // namespace

int viewstatistics(int nation)
{
    for (;;) {
        buildmenu();
        const int r = modechange(1, 0);
        clearbox();
        switch (r) {
        case ST_NATIONS: {
            const int go = viewnations(nation);
            // A nonzero result leaves the menu at once and becomes this function's own result,
            // while Exit gives 0, so callers must tell the two apart by value.
            if (go != 0) return go;
            break;
        }
        case ST_GRAPHS: viewscoregraphs(nation); break;
        case ST_FAME: hof(nation); break;
        case ST_GODS: viewpretenders(nation); break;
        case ST_THRONES: viewthrones(nation); break;
        case ST_EXIT: return 0;
        default: break;
        }
    }
}

int countallench() { return countworldench(); }
