// Until the game-creation screens are built: the description shows the
// nation's name and epithet, and the picker is a list of check lines.
#include "screens/homes/nationboxes.h"

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/log.h"
#include "world/nations/nation.h"

namespace {
// Nation n's line has the id 1000 + n, which keeps it clear of Ok and Cancel.
constexpr int OKID = 1, CANCELID = 999, NATIONID = 1000;
}

// A number outside the nation table returns at once, with no box shown.
void nationfeatures(int n)
{
    if (n < 0 || n >= MAXNATIONS) return;
    for (;;) {
        clearbox();
        boxtitle("%s", nation[n].name);
        boxtext(0, "%s", nation[n].epithet);
        boxline();
        boxtext(CANCELID, "Exit");
        addshortcut(CANCELID, key_esc);
        addshortcut(CANCELID, key_return);
        showbox(-1, -1);
        if (modechange(1, 0) == CANCELID) break;
    }
    clearbox();
}

int selectnations(const uint8_t *offered, uint8_t *chosen)
{
    // Both arrays need MAXNATIONS entries. Whatever chosen held before is wiped, so an earlier
    // choice is not shown as marked.
    for (int n = 0; n < MAXNATIONS; n++) chosen[n] = 0;
    for (;;) {
        clearbox();
        boxtitle("Select Your Nation(s)");
        for (int n = 0; n < MAXNATIONS; n++) {
            if (!offered[n]) continue;
            boxtext(NATIONID + n, "%s %s", chosen[n] ? "[x]" : "[ ]", nation[n].name);
        }
        boxline();
        boxtext(OKID, "Ok");
        boxtext(CANCELID, "Cancel");
        addshortcut(OKID, key_return);
        addshortcut(CANCELID, key_esc);
        showbox(-1, -1);
        const int r = modechange(1, 0);
        // On cancel the marks made so far stay in chosen, so the caller must go by the result and
        // not by the array.
        if (r == CANCELID) {
            clearbox();
            return 0;
        }
        if (r == OKID) {
            int any = 0;
            for (int n = 0; n < MAXNATIONS; n++) any |= chosen[n];
            // Ok with no nation marked is ignored and the box comes up again, so a result of 1
            // means at least one is chosen.
            if (!any) continue;
            clearbox();
            return 1;
        }
        // The flags are 0 or 1, so the exclusive or switches a mark on and off. The range test
        // must come before offered is indexed.
        if (r >= NATIONID && r < NATIONID + MAXNATIONS && offered[r - NATIONID]) chosen[r - NATIONID] ^= 1;
    }
}
