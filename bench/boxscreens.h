// Box-heavy screens for the layout benchmarks, with and without a window.
#pragma once

#include <cstring>

#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "media/gl/glcaps.h"
#include "media/text/print.h"

namespace boxbench {

inline int toggles[100];
inline int numbers[100];

// No window: an 800 x 600 virtual screen and the fixed text metric.
inline void windowless()
{
    InitPrint();
    settextmetric(textmetric::fixed);
    virtw = 800, virth = 600;
    scrw = scrh = 0;
    setbasetextsize(15);
}

inline int raw(int type, float w, float h)
{
    const int s = newboxitem();
    if (s < 0) return -1;
    boxitems[s].type = static_cast<int16_t>(type);
    boxitems[s].w = w;
    boxitems[s].h = h;
    lineacct();
    return s;
}

// A head, a scrolled list of 2000 lines with a sprite before every sixth
// one (300 sprites at 28/0..), 100 controls (toggles and number items made
// as their builders make them), bands behind every tenth row, and two nested
// sub-boxes at the end.
inline void heavyscreen()
{
    clearbox();
    setboxwidth(600);
    boxtitle("%s", "Armies of the realm");
    boxtext(0, "%s", "Commander, location, men and orders");
    boxline();
    boxmark();
    boxcontrol(item_alignleft);
    for (int i = 0; i < 2000; i++) {
        if (i % 10 == 0) boxband(0, 0.2f, 0.2f, 0.4f, 0.3f);
        if (i % 20 == 0 && i / 20 < 100) {
            const int c = i / 20;
            setnewlinemode(0);
            const int t = raw(item_toggle, 120, boxtextsize());
            boxitems[t].ptr = &toggles[c];
            boxitems[t].id = 1000 + c;
            setitemtext(t, "March at dawn");
            setnewlinemode(1);
            const int n = raw(item_intnum, 200, boxtextsize());
            boxitems[n].ptr = &numbers[c];
            boxitems[n].lo = 0, boxitems[n].hi = 100, boxitems[n].step = 5;
            boxitems[n].id = 2000 + c;
        }
        if (i % 20 == 0) {
            setnewlinemode(0);
            const int s = raw(item_sprite, 20, 20);
            boxitems[s].file = 28, boxitems[s].nr = static_cast<int16_t>(i % 40);
            setnewlinemode(1);
        }
        if (i % 20 == 10) {
            setnewlinemode(0);
            const int s = raw(item_sprite, 20, 20);
            boxitems[s].file = 28, boxitems[s].nr = static_cast<int16_t>(i % 40);
            setnewlinemode(1);
        }
        if (i % 20 == 5) {
            setnewlinemode(0);
            const int s = raw(item_sprite, 20, 20);
            boxitems[s].file = 28, boxitems[s].nr = 3;
            setnewlinemode(1);
        }
        boxtext(i + 1, "Captain %d of the river keep, %d men, holding the ford", i, 10 + i % 90);
        if (i % 10 == 9) boxband(0, 0, 0, 0, 0);
    }
    startsubbox(2);
    boxtext(0, "%s", "Stores and levies");
    startsubbox(1);
    for (int i = 0; i < 10; i++) boxtext(0, "Levy %d", i);
    endsubbox();
    endsubbox();
    showbox(-1, -1);
}

inline int items() { return itemhigh + 1; }

// Five boxes of 40 lines each, every one a dialog over the one before.
inline void fivestacked()
{
    clearbox();
    for (int b = 0; b < 5; b++) {
        boxtitle("Dialog %d", b);
        for (int i = 0; i < 40; i++) boxtext(i + 1, "Choice %d of dialog %d", i, b);
        showbox(-1, -1);
    }
}

}  // namespace boxbench
