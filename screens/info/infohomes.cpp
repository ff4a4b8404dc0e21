#include "screens/info/infohomes.h"

#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "newgame/pretender/blesslist.h"
#include "world/nations/bless.h"
#include "world/tables/armor.h"
#include "world/tables/item.h"
#include "world/tables/weapon.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitweapons.h"

namespace {

// The toolkit's alignment controls (its item header and the game's item
// table both name their capacity MAXITEMS, so only one can be included).
constexpr int alignleft = 8;
constexpr int aligncentre = 9;

constexpr int HOMEEXIT = 999;

// A box with its title, what it would show and "Exit".
void homebox(const char *title, const char *line)
{
    for (;;) {
        clearbox();
        boxtitle("%s", title);
        boxtext(0, "%s", line);
        boxcontrol(aligncentre);
        boxtext(HOMEEXIT, "Exit");
        showbox(-1, -1);
        addshortcut(HOMEEXIT, key_esc);
        addshortcut(HOMEEXIT, key_return);
        if (modechange(1, 0) == HOMEEXIT) return;
    }
}

}  // namespace

void giveitemhome(int, int) { homebox("Transfer item to", "Another commander here, or the laboratory."); }
void equiphome(int, int) { homebox("Laboratory", "The items of the laboratory this slot can take."); }
