#include "screens/battleview/homes.h"

#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/boxrec.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/input/events.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/units/unit.h"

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

// A commander by its own name, any other unit by its kind.
const char *unitlabel(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return "?";
    const int c = unit[unr].cnr;
    if (c >= 0 && c < MAXCOMS && com[c].unr == unr) return com[c].name;
    const int m = unit[unr].mnr;
    return m >= 0 && m < monstercap ? monster[m].name : "?";
}

}  // namespace

void unitbatlogbox(int unr) { namebox("Battle Log", unitlabel(unr)); }

void spellcardbox(int snr) { namebox("Spell", snr > 0 && snr < MAXSPELLS ? spell[snr].name : "?"); }
