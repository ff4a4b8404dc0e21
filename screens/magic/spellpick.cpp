/*
 * Runs a modal list of spells from a commander's national spellbook and returns the one picked.
 * The box is built again on every turn of the loop until a spell or Cancel ends it, and the
 * caller's test decides which spells appear.
 */
#include "screens/magic/spellpick.h"

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "world/tables/spell.h"
#include "world/tables/spellnames.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int cancelid = 1;
constexpr int spellbase = 100;
constexpr int SPELLSLOT = 11;  // the list's scroll slot

}  // namespace

void resetspellscroll() { clearslider(SPELLSLOT); }

int pickspell(int cnr, const char *title, spelloffer offered, const char *none)
{
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS || !offered) return 0;
    const int n = unit[com[cnr].unr].owner;
    if (n < 0 || n >= MAXNATIONS) return 0;
    int chosen = 0;
    for (;;) {
        clearbox();
        useslider(SPELLSLOT);
        boxtitle("%s", title ? title : "");
        int shown = 0;
        // A negative entry ends the book. The id carries the place in the book, not the row shown:
        // id 103 is entry 3 even when earlier spells were left out.
        for (int i = 0; i < SPELLBOOKLEN && spellbook[n][i] >= 0; i++) {
            if (!offered(cnr, spellbook[n][i])) continue;
            boxtext(spellbase + i, "%s", spellname(spellbook[n][i]));
            shown++;
        }
        if (shown == 0 && none) boxtext(0, "%s", none);
        boxline();
        boxtext(cancelid, "Cancel");
        addshortcut(cancelid, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        saveslider(SPELLSLOT);
        if (id == cancelid) break;
        const int i = id - spellbase;
        // The test is asked again for the clicked spell. Spell 0 is refused because 0 means
        // cancelled to the caller.
        if (i >= 0 && i < SPELLBOOKLEN && spellbook[n][i] > 0 && offered(cnr, spellbook[n][i])) {
            chosen = spellbook[n][i];
            break;
        }
    }
    clearbox();
    return chosen;
}
