/*
 * Moves magic gems between two commanders and a nation's treasury, and runs the box that shows
 * them side by side. The box is rebuilt from the live gem counts on each pass, waits for a result
 * code and hands what it does not handle itself to tgemsclick, which repeats onemove as often as
 * wanted. The hundreds of a code name the column clicked, the rest the gem kind, and the sign
 * tells a left click from a right one. A lab of -1 keeps the treasury out, and gems then pass
 * between the two commanders.
 */
#include "screens/treasury/tgems.h"

#include <cstdlib>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "magic/spells/gemmoves.h"
#include "runtime/exit.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/ustatbox.h"
#include "screens/treasury/treasury.h"
#include "screens/turn/turnmoves.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

namespace {

constexpr int exitid = 9;
constexpr int gemfile = 27, gemsprite = 85, labsprite = 97;
constexpr char gemkeys[GEMKINDS] = {'f', 'a', 'w', 'e', 's', 'd', 'n', 'g', 'b'};
const char *gemplural[GEMKINDS] = {"fire gems",   "air gems",    "water gems",    "earth gems", "astral pearls",
                                   "death gems",  "nature gems", "glamour gems",  "blood slaves"};

// The first move of a click that the limits allow: 1 moved.
int onemove(int code, int c1, int c2, int lab)
{
    // -203 splits into a = 203, kind 3 and column 2: a right click on the second commander's gems
    // of kind 3.
    const int a = std::abs(code);
    const int kind = a % 100;
    const bool right = code < 0;
    fatalif(kind >= GEMKINDS && a >= 100 && a < 200, right ? "tg-100" : "tg100");
    fatalif(kind >= GEMKINDS && a >= 200 && a < 300, right ? "tg-200" : "tg200");
    fatalif(kind >= GEMKINDS && a >= 300, "tg300");
    const int nat = lab;
    // The treasury column takes gems in for either mouse button. The first commander gives while
    // he has the kind, then the second: with 2 and 4 gems, five repeats take 2 and 3.
    if (a / 100 == 3) {
        if (lab < 0) return 0;
        if (c1 >= 0 && com[c1].gems[kind] > 0) return movegem(c1, -1, nat, kind);
        return c2 >= 0 ? movegem(c2, -1, nat, kind) : 0;
    }
    const int me = a / 100 == 1 ? c1 : c2;
    const int other = a / 100 == 1 ? c2 : c1;
    if (me < 0) return 0;
    // A left click fills the clicked commander from the treasury while it has the kind, and
    // otherwise from the other commander.
    if (!right) {
        if (lab >= 0 && kingdom[lab].gems[kind] > 0) return movegem(-1, me, nat, kind);
        return other >= 0 ? movegem(other, me, nat, kind) : 0;
    }
    // With a treasury the gem goes there, and a refused move is not tried on the other commander.
    if (lab >= 0) return movegem(me, -1, nat, kind);
    return other >= 0 ? movegem(me, other, nat, kind) : 0;
}

}  // namespace

int tgemsclick(int code, int c1, int c2, int lab, int times)
{
    // Pooling ignores times: each kind is moved until movegem answers 0, which is what ends the
    // inner loop.
    if (code == 3) {
        if (lab < 0 || c1 < 0) return 0;
        int moved = 0;
        for (int k = 0; k < GEMKINDS; k++)
            while (movegem(c1, -1, lab, k)) moved++;
        return moved;
    }
    const int a = std::abs(code);
    // Codes outside 100 to 399 move nothing, so the box can pass on leftover codes unchecked.
    if (a < 100 || a >= 400) return 0;
    int moved = 0;
    for (int i = 0; i < times; i++) moved += onemove(code, c1, c2, lab);
    return moved;
}

void tgems(int c1, int c2)
{
    // These checks run in the order of use: each index is proved in range before it reads the next
    // record.
    fatalif(c1 < 0 || c1 >= MAXCOMS || com[c1].unr < 0 || com[c1].unr >= MAXUNITS, "tgems: bad cnr1");
    const int u1 = com[c1].unr;
    const int nation = unit[u1].owner;
    fatalif(nation < 0 || nation >= MAXNATIONS, "tgems: bad player");
    const int lnr = unit[u1].lnr;
    fatalif(lnr < 0 || lnr >= MAXLAND, "tgems: bad lnr");
    // Holds the nation's number, not a flag, because it later indexes kingdom.
    const int lab = land[lnr].lab > 0 && land[lnr].fortowner == nation ? nation : -1;
    // When nobody fits, c2 stays -1 and the second column is left out below.
    if (c2 == -1) {
        for (int c = highestcom; c >= 0; c--) {
            if (c == c1 || c >= MAXCOMS || com[c].unr < 0 || com[c].unr >= MAXUNITS) continue;
            const unitrec &r = unit[com[c].unr];
            if (r.hp > 0 && r.owner == nation && r.lnr == lnr) {
                c2 = c;
                break;
            }
        }
    }
    boxstarttimer();
    for (;;) {
        clearbox();
        setboxwidth(260);
        boxtitle("Transfer Magic Resources");
        boxcontrol(8);
        setnewlinemode(0);
        boxtab(45);
        drawmonicon(1, unit[com[c1].unr].mnr, 50, 1, 1, 1, 1);
        boxtooltip("%s, (left click) select another commander", com[c1].name);
        if (c2 >= 0) {
            boxtab(105);
            drawmonicon(2, unit[com[c2].unr].mnr, 50, 1, 1, 1, 1);
            boxtooltip("%s, (left click) select another commander", com[c2].name);
        }
        boxtab(170);
        boxspritecol(0, gemfile, labsprite, 0, 1, 1, 1, lab >= 0 ? 1.0f : 0.5f);
        for (int i = 0; i < GEMKINDS; i++) {
            setnewlinemode(1);
            setnewlinemode(0);
            boxtab(10);
            boxspritescaled(0, gemfile, gemsprite + i, 0, 0.75f);
            boxtab(60);
            boxtext(100 + i, "%d", com[c1].gems[i]);
            boxtooltip("%d %s, (left click) increase, (right click) decrease", com[c1].gems[i], gemplural[i]);
            if (c2 >= 0) {
                boxtab(120);
                boxtext(200 + i, "%d", com[c2].gems[i]);
                boxtooltip("%d %s, (left click) increase, (right click) decrease", com[c2].gems[i], gemplural[i]);
            }
            boxtab(180);
            if (lab >= 0) {
                boxtext(300 + i, "%d", kingdom[lab].gems[i]);
                boxtooltip("%d %s, (left click) increase", kingdom[lab].gems[i], gemplural[i]);
            } else {
                boxtextdimif(0, "%d", kingdom[nation].gems[i]);
            }
        }
        setnewlinemode(1);
        boxvspace(6);
        boxcontrol(9);
        boxtext(exitid, "Exit");
        for (int i = 0; i < GEMKINDS; i++) {
            // A letter acts as a left click on the first commander. The capital gives the same
            // code, so with Shift held it moves up to five.
            addshortcut(100 + i, gemkeys[i]);
            addshortcut(100 + i, gemkeys[i] - 'a' + 'A');
        }
        addshortcut(3, 'z');
        addshortcut(4, '?');
        addshortcut(exitid, key_esc);
        addshortcut(exitid, key_return);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        const int times = shiftheld() ? 5 : 1;
        if (id == exitid) break;
        if (id == 1 || id == 2) {
            // The other column's commander is left out of the list, so one commander cannot fill
            // both columns.
            const int c = pickcommander("Select Commander", nation, lnr, id == 1 ? c2 : c1);
            if (c >= 0 && c != (id == 1 ? c2 : c1)) (id == 1 ? c1 : c2) = c;
        } else if (id == -1 || id == -2) {
            const int c = id == -1 ? c1 : c2;
            if (c >= 0) ustatbox(com[c].unr, nullptr, 0, 0);
        } else if (id == 4) {
            textpages(20);
        } else {
            tgemsclick(id, c1, c2, lab, times);
        }
    }
    boxstoptimer();
    clearbox();
}
