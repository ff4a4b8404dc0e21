/*
 * Runs the modal lists from which a unit, commander, fort type or enchantment is picked. Each
 * chooser settles what it offers, then loops: draw the box, wait in modechange for an id, and
 * decode that id by its range. A row's id is a base plus the record's index, so subtracting the
 * base gives the answer, while small ids are buttons. The unit and commander pickers share the
 * alivein and passes tests and the paging helpers, and gather their rows once before the loop into
 * static arrays, so neither may be entered again while it is open.
 */
#include "screens/magic/pickers.h"

#include <algorithm>
#include <array>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/info/ustatbox.h"
#include "world/armies/commagic.h"
#include "world/provinces/fortnames.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/tables/spellnames.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"

namespace {

// Button ids double as answers: the pickers return them negated, so -1, -2 and -3 in the callers
// depend on these values.
constexpr int cancelid = 1, labid = 2, discardid = 3, previd = 7, nextid = 8;
// Each base must stay clear of the button ids above, as the loops tell a row from a button by
// range alone.
constexpr int unitbase = 100000, combase = 600000, fortbase = 100, enchbase = 1000;
constexpr int iconfile = 27, pathsprite = 98, itemfile = 2;
// Limits the units that are not commanders; commander rows are not counted against it.
constexpr int MAXPICKUNITS = 300;
constexpr int MAXPICKROWS = MAXUNITS;

// The range test comes first, so a commander slot with a negative unit number is turned down
// before the unit table is read.
bool alivein(int u, int nation, int lnr)
{
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].owner == nation && unit[u].lnr == lnr;
}

// One shared bit is enough for the mask; the unit need not have them all. A zero mask or an attr
// of 0 or less switches that test off, so passes(u, 0, 0) accepts every unit.
bool passes(int u, int attr, uint64_t mask)
{
    if (mask != 0 && (getunitflags(u) & mask) == 0) return false;
    if (attr > 0 && unitattr(u, static_cast<ukey>(attr), 1) < 1) return false;
    return true;
}

// Switching the mode on ends the current row, and switching it off lets the next controls share a
// new one.
void rowbreak()
{
    setnewlinemode(1);
    setnewlinemode(0);
}

// The page buttons over a list of n rows, kept in place while the page
// scrolls; turnpage answers them.
void pagebuttons(int n, int page)
{
    if (n <= PICKPAGE) return;
    boxcontrol(9);
    setnewlinemode(0);
    if (page > 0) boxtext(previd, "Previous");
    // Rounds the page count up: 250 rows give (250 + 99) / 100 = 3 pages, and 200 rows give
    // exactly 2.
    boxtext(0, "  %d / %d  ", page + 1, (n + PICKPAGE - 1) / PICKPAGE);
    if ((page + 1) * PICKPAGE < n) boxtext(nextid, "Next");
    setnewlinemode(1);
    boxmark();
    // Both keys are bound on every page, even where the button itself is not drawn, so turnpage
    // has to check the bounds again.
    addshortcut(previd, key_pageup);
    addshortcut(nextid, key_pagedown);
}

// True only when the page really changed, which tells the caller to redraw. At either end of the
// list it answers false, and the id travels on through the caller's other tests.
bool turnpage(int id, int n, int &page)
{
    if (id == previd && page > 0) page--;
    else if (id == nextid && (page + 1) * PICKPAGE < n) page++;
    else return false;
    return true;
}

}  // namespace

// Lists commanders first, then the other units. The answer is an index into the unit table even
// for a commander's row, and 0 is a valid unit, so callers must test for a negative value to
// detect a button.
int pickunit(const char *title, int nation, int lnr, int coms, int exclude, int units, int cancel, int showpaths,
             int showitems, int attr, uint64_t mask)
{
    static std::array<int, MAXPICKROWS> rows;
    int n = 0;
    // Keeps the excluded commander's own unit out of the second list as well; -1 matches no unit
    // when nobody is excluded.
    const int exunit = exclude >= 0 && exclude < MAXCOMS ? com[exclude].unr : -1;
    if (coms)
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = com[c].unr;
            if (c == exclude || !alivein(u, nation, lnr) || !passes(u, attr, mask)) continue;
            rows[n++] = u;
        }
    if (units) {
        int listed = 0;
        static std::array<int16_t, monstercap> pertype;
        // The counts are static and outlive the call, so without this reset types shown earlier
        // would be held back the next time.
        pertype.fill(0);
        for (int u = 0; u <= highestunit && u < MAXUNITS && listed < MAXPICKUNITS; u++) {
            // A unit with a commander number belongs to the first list and is skipped here, so it
            // can't appear twice.
            if (!alivein(u, nation, lnr) || unit[u].cnr >= 0 || u == exunit) continue;
            if (unit[u].master >= 0 || !passes(u, attr, mask)) continue;
            const int m = unit[u].mnr;
            if (m < 0 || m >= monstercap) continue;
            // Tougher types may show more rows: 10 hit points allow 0 + 2 = 2, 45 allow 3 + 2 = 5,
            // and from 120 on the limit stays at 10. This keeps a crowd of one type from filling
            // the list.
            if (pertype[m] >= std::min(10, monster[m].hp / 15 + 2)) continue;
            pertype[m]++;
            rows[n++] = u;
            listed++;
        }
    }
    int page = 0;
    for (;;) {
        clearbox();
        setboxwidth(showitems ? 265 : 205);
        boxtitle("%s", title ? title : "");
        pagebuttons(n, page);
        boxcontrol(8);
        setnewlinemode(0);
        for (int i = page * PICKPAGE; i < n && i < (page + 1) * PICKPAGE; i++) {
            const int u = rows[i];
            const int c = unit[u].cnr;
            if (i % 2) boxband(0, 1, 1, 1, 0.08f);
            drawmonicon(unitbase + u, unit[u].mnr, 40, 1, 1, 1, 1);
            if (c >= 0 && c < MAXCOMS) {
                boxtext(unitbase + u, "%s", com[c].name);
                if (showitems)
                    for (int k = 0; k < ITEMSLOTS; k++) {
                        const int it = com[c].itemslot[k];
                        if (it > 0 && it < MAXITEMS) boxspritecolsize(0, itemfile, item[it].spr, 0, 1, 1, 1, 1, 16, 16);
                    }
                // Draws one icon for each level, so level 3 in a path shows three, with a stop at
                // 20 icons a path.
                if (showpaths)
                    for (int p = 0; p < 9; p++)
                        for (int l = 0; l < gm(c, p) && l < 20; l++) boxspritecolsize(0, iconfile, pathsprite + p, 0, 1, 1, 1, 1, 10, 10);
            } else {
                boxtext(unitbase + u, "%s", monster[unit[u].mnr].name);
            }
            if (i % 2) boxband(0, 0, 0, 0, 0);
            rowbreak();
        }
        setnewlinemode(1);
        if (n == 0) boxtext(0, "There is no one here.");
        boxcontrol(9);
        if (cancel) {
            boxtext(cancelid, "Cancel");
            addshortcut(cancelid, key_esc);
        }
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (turnpage(id, n, page)) continue;
        if (id >= unitbase && id < unitbase + MAXUNITS) {
            clearbox();
            return id - unitbase;
        }
        // A negated row id asks about the unit instead of picking it: -100005 gives unit 5. Its
        // stat box opens and the picker goes on with the same page.
        if (id <= -unitbase && id > -unitbase - MAXUNITS) {
            ustatbox(-id - unitbase, nullptr, 0, 0);
            continue;
        }
        // The page ids are left out because a page key pressed at the end of the list gets this
        // far; without the test it would close the picker with -7 or -8.
        if (id >= 1 && id <= 9 && id != previd && id != nextid) {
            clearbox();
            return -id;
        }
    }
}

// Unlike pickunit, this answers an index into the commander table. The rows are bare icons with
// the name in a tooltip, and the laboratory and discard buttons return their own negated ids.
int choosecommander(const char *title, int nation, int lnr, int exclude, int cancel, int lab, int discard, int attr,
                    int mnr)
{
    static std::array<int, MAXCOMS> rows;
    int n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (c == exclude || !alivein(u, nation, lnr)) continue;
        if (mnr > 0 && unit[u].mnr != mnr) continue;
        if (!passes(u, attr, 0)) continue;
        rows[n++] = c;
    }
    int page = 0;
    for (;;) {
        clearbox();
        setboxwidth(460);
        boxtitle("%s", title ? title : "");
        pagebuttons(n, page);
        boxcontrol(8);
        setnewlinemode(0);
        if (lab) {
            boxsprite(labid, iconfile, 122, 0);
            boxtext(labid, "(l) Put item in lab");
            addshortcut(labid, 'l');
            rowbreak();
        }
        for (int i = page * PICKPAGE, k = 0; i < n && i < (page + 1) * PICKPAGE; i++, k++) {
            // k counts icons within the page while i runs through the whole list, so each page
            // starts a fresh row and breaks after every seventh icon.
            if (k > 0 && k % 7 == 0) rowbreak();
            const int c = rows[i];
            drawmonicon(combase + c, unit[com[c].unr].mnr, 50, 1, 1, 1, 1);
            boxtooltip("%s", com[c].name);
            // The gap follows from the box width of 460 shared by seven icons: 460 / 7 / 4.5 is
            // about 14.6. Change it together with the width and the row length.
            boxgap(460.0f / 7 / 4.5f);
        }
        setnewlinemode(1);
        if (n == 0) boxtext(0, "There is no commander here.");
        boxcontrol(9);
        setnewlinemode(0);
        if (discard) {
            boxtext(discardid, "Discard Item");
            boxtooltip("(d) Discard item (item will be gone forever).");
            addshortcut(discardid, 'd');
        }
        if (cancel) {
            boxtext(cancelid, "  Cancel");
            addshortcut(cancelid, key_esc);
        }
        setnewlinemode(1);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (turnpage(id, n, page)) continue;
        if (id >= combase && id < combase + MAXCOMS) {
            clearbox();
            return id - combase;
        }
        if (id <= -combase && id > -combase - MAXCOMS) {
            const int c = -id - combase;
            if (com[c].unr >= 0) ustatbox(com[c].unr, nullptr, 0, 0);
            continue;
        }
        // A button counts only if the caller asked for it, so a stray id can't return an answer
        // the caller doesn't expect.
        if ((id == cancelid && cancel) || (id == labid && lab) || (id == discardid && discard)) {
            clearbox();
            return -id;
        }
    }
}

// Offers the two types nationforttype gives for the nation, then six fixed ones. That makes eight
// at most, the size of the array.
int choosefort(int nation)
{
    int offered[8], n = 0;
    const auto offer = [&](int f) {
        // Drops a type already listed, so a nation whose own type is 1 sees it once, in the first
        // place. Types of 0 or below are dropped as well.
        for (int i = 0; i < n; i++)
            if (offered[i] == f) return;
        if (f > 0 && n < 8) offered[n++] = f;
    };
    offer(nationforttype(nation, -1));
    offer(nationforttype(nation, -2));
    for (int f : {1, 2, 3, 24, 25, 29}) offer(f);
    for (;;) {
        clearbox();
        boxtitle("Choose Fort Type");
        boxcontrol(9);
        for (int i = 0; i < n; i++) boxtext(fortbase + offered[i], "%s", fortname(offered[i]));
        boxline();
        boxtext(cancelid, "Cancel");
        addshortcut(cancelid, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == cancelid) break;
        // Compares with the offered types rather than subtracting the base, so an id that matches
        // no button just redraws the box.
        for (int i = 0; i < n; i++)
            if (id == fortbase + offered[i]) {
                clearbox();
                return offered[i];
            }
    }
    clearbox();
    return -1;
}

// The answer is the index of the enchantment record, not the number of its spell. The records are
// read again at each redraw.
int chooseench(const char *title)
{
    for (;;) {
        clearbox();
        boxtitle("%s", title ? title : "");
        boxcontrol(8);
        int shown = 0;
        for (int e = 0; e <= highestench && e < MAXENCH; e++) {
            // A record with enchnr 0 or below is not in use, and a target of -1 marks the
            // enchantments that are global.
            if (ench[e].enchnr <= 0 || ench[e].target != -1) continue;
            // enchval holds the spell whose name is shown; a value outside the spell table falls
            // back to entry 0 so that the lookup stays within range.
            boxtext(enchbase + e, "%s", spellname(ench[e].enchval > 0 && ench[e].enchval < MAXSPELLS ? ench[e].enchval : 0));
            shown++;
        }
        if (shown == 0) boxtext(0, "There is no global enchantment in force.");
        boxline();
        boxcontrol(9);
        boxtext(cancelid, "Cancel");
        addshortcut(cancelid, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == cancelid) break;
        const int e = id - enchbase;
        if (e >= 0 && e < MAXENCH && ench[e].enchnr > 0) {
            clearbox();
            return e;
        }
    }
    clearbox();
    return -1;
}
