/*
 * Runs the viewer's menu and a sortable table of units, each as a loop that builds its box from
 * the current state, waits in modechange for an id and acts on it, so a changed switch, filter or
 * sort column shows on the next pass. The table takes its rows from overviewrows, which filters
 * with inbattle and orders with before, and its last column from overviewstatus. These helpers
 * take no lock themselves: unitoverview holds batmutex while it calls them and lets go before it
 * waits.
 */
#include "screens/battleview/bvmenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <mutex>

#include "battle/engine/batrun.h"
#include "battle/view/batscene.h"
#include "battle/view/viewtoggles.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "scene3d/flags/flags.h"
#include "scene3d/view/bvstate.h"
#include "screens/battleview/bvkeys.h"
#include "screens/info/battlelog.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/ustatbox.h"
#include "screens/province/provdominfo.h"
#include "world/battle/batlog.h"
#include "world/battle/battlefield.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitstrat.h"

namespace {

// Menu ids.
constexpr int MN_EXIT = 1, MN_QUIT = 4, MN_OVERVIEW = 5, MN_LOG1 = 10, MN_LOG2 = 11, MN_LOG3 = 12, MN_LOG4 = 13,
              MN_WEATHER = 14;
// Overview ids.
constexpr int OV_CLOSE = 1, OV_HELP = 2, OV_COMONLY = 3, OV_COMOFF = 4, OV_ALLPLACES = 5, OV_SORT = 10,
              OV_UNIT = 1000000;

// Commanders stand out among their troops by their names' colour.
constexpr float COMMANDERCOLOUR[4] = {1, 0.85f, 0.4f, 1};

// Places of units that left this battle: dead, fled, banished.
constexpr int EXITPLACES[] = {-21, -18, -16, -13, -12, -11, -9, -7, -6};

bool exitplace(int lnr)
{
    for (int p : EXITPLACES)
        if (lnr == p) return true;
    return false;
}

// Decides whether a unit gets a row. With allplaces set, any unit with a monster type and an owner
// counts unless its lnr is -1, battlefield objects included. Otherwise objects are dropped and the
// unit must stand in the battle's land or in one of EXITPLACES; a negative batland leaves only the
// latter.
bool inbattle(int u, int allplaces)
{
    const unitrec &r = unit[u];
    // Also keeps mnr above 0 for the monster table lookups that rowname and before make later.
    if (r.mnr <= 0 || r.owner < 0) return false;
    if (allplaces) return r.lnr != -1;
    if (r.owner == OBJECTNATION) return false;
    return (batland >= 0 && r.lnr == batland) || exitplace(r.lnr);
}

// The HP cell and the HP sort both use this value, so the order agrees with what is shown. With hp
// 12 and a getundying of 5 the row reads 7.
int hpshown(int u) { return unit[u].hp - getundying(u); }

const char *rowname(int u)
{
    const int c = unit[u].cnr;
    // The link must hold both ways: the commander has to point back at this unit, or the monster's
    // name is used.
    if (c >= 0 && c < MAXCOMS && com[c].unr == u) return com[c].name;
    return monster[unit[u].mnr].name;
}

// Larger first for the numbers, alphabetical for the names; ties keep the
// order of the units, as bubble passes would.
bool before(int a, int b, int column)
{
    // Each case must answer false for equal values, as std::stable_sort needs a strict order.
    switch (column) {
    // Compares monster names even for commanders, so a commander sorts among its own kind and not
    // by the personal name its row shows.
    case 1: return std::strcmp(monster[unit[a].mnr].name, monster[unit[b].mnr].name) < 0;
    case 2: return unit[a].owner > unit[b].owner;
    case 3: return hpshown(a) > hpshown(b);
    case 4: return unit[a].fatigue > unit[b].fatigue;
    case 5: return unit[a].xp > unit[b].xp;
    // An unknown column makes all rows equal, which leaves them in unit order.
    default: return false;
    }
}

}  // namespace

// Fills out with unit numbers and returns how many; out needs room for cap entries. Rows are
// collected in unit order and sorted afterwards, so when more units qualify than fit, the highest
// numbered ones are missing whichever column is chosen.
int overviewrows(int *out, int cap, int column, int comonly, int allplaces)
{
    if (cap > OVERVIEWMAX) cap = OVERVIEWMAX;
    int n = 0;
    // highestunit is itself a valid unit, hence the inclusive bound.
    for (int u = 0; u <= highestunit && u < MAXUNITS && n < cap; u++) {
        if (!inbattle(u, allplaces)) continue;
        if (comonly && unit[u].cnr < 0) continue;
        out[n++] = u;
    }
    std::stable_sort(out, out + n, [column](int a, int b) { return before(a, b, column); });
    return n;
}

// Returns a fixed word for the status column and writes the matching sentence into tip, or an
// empty string to both when there is nothing to report. The place is tested before the hit points,
// so a unit with 0 hp at place -9 reads as retreated, not dead.
const char *overviewstatus(int u, char *tip, int tipsize)
{
    const int p = unit[u].lnr;
    const char *name = rowname(u);
    if (p == -21 || p == -18 || p == -6) {
        std::snprintf(tip, tipsize, "%s is dead (at least temporarily)", name);
        return "dead";
    }
    if (p == -9) {
        std::snprintf(tip, tipsize, "%s has retreated off the battlefield", name);
        return "retreated";
    }
    if (p == -11 || p == -12 || p == -13) {
        std::snprintf(tip, tipsize, "%s is no longer on this plane of existence", name);
        return p == -11 ? "lost in the void" : p == -12 ? "lost in Inferno" : "lost in Kokytos";
    }
    // Tests the raw hp, not hpshown, so a row may show 0 or less without being called dead.
    if (unit[u].hp <= 0 || p == -7) {
        std::snprintf(tip, tipsize, "%s is dead", name);
        return "dead";
    }
    if (tipsize > 0) tip[0] = 0;
    return "";
}

// Returns 1 to go back to the view and 2 when the player wants to quit; the battle is not stopped
// here, so acting on the 2 is left to the caller.
int batviewmenu()
{
    for (;;) {
        clearbox();
        setboxwidth(300);
        boxtitle("Battle View");
        boxtoggle(0, &bvsw.marks, "Team colored squares");
        boxtooltip("(c) Color all square with units in them in their team's color");
        boxtoggle(0, &bvscene.damagedots, "Show damage dots on square");
        boxtooltip("(d) Damaged units will get red dots under them. Only enabled when team colored squares are on.");
        boxtoggle(0, &bvsw.grid, "Show grid");
        boxtooltip("(g) Show movement grid in battle");
        boxtoggle(0, &bvview.showround, "Show combat round");
        boxtooltip("(r) Display the current combat round during battle");
        boxline();
        boxtext(0, "Battle Logs");
        const int show = batlogshow.load();
        // The four checks compare with 0, 2, 3 and 4, the same values bvaction stores for its log
        // keys; a 1 would tick none of them.
        boxcheck(MN_LOG1, show == 0, "Basic battle log");
        boxtooltip("(1) Basic battle log (cast spells only)");
        boxcheck(MN_LOG2, show == 2, "Standard battle log");
        boxtooltip("(2) Standard battle log (cast and prepared spells)");
        boxcheck(MN_LOG3, show == 3, "Detailed battle log");
        boxtooltip("(3) Detailed battle log (includes damage taken and dealt by units)");
        boxcheck(MN_LOG4, show == 4, "Very detailed battle log (includes individual rolls)");
        boxtooltip("(4) Very detailed battle log");
        boxtext(MN_OVERVIEW, "Unit overview");
        boxtooltip("(F1) Open unit overview");
        boxline();
        boxtext(0, "Misc");
        boxtext(MN_WEATHER, "Weather & scales");
        boxtooltip("(F2) Show weather and scale effects for the current battle");
        boxtext(MN_QUIT, "Quit battle replay");
        boxtooltip("(q) Quit battle replay");
        boxtext(MN_EXIT, "Exit");
        boxtooltip("(esc) Return to battle replay");
        addshortcut(MN_EXIT, key_esc);
        addshortcut(MN_EXIT, key_return);
        // In the menu q and m only close it, while in the view q is bound to bv_quit.
        addshortcut(MN_EXIT, 'q');
        addshortcut(MN_EXIT, 'm');
        addshortcut(MN_OVERVIEW, key_f1);
        showbox(-1, -1);
        const int id = modechange(0, 1);
        switch (id) {
        case MN_EXIT: return 1;
        case MN_QUIT: return 2;
        case MN_OVERVIEW: unitoverview(); break;
        case MN_WEATHER:
            // Without a land there is nothing to show, and the menu is simply built again.
            if (batland >= 0) provdominfo(rightplayer, batland, 1);
            break;
        case MN_LOG1: batlogshow.store(0); break;
        case MN_LOG2: batlogshow.store(2); break;
        case MN_LOG3: batlogshow.store(3); break;
        case MN_LOG4: batlogshow.store(4); break;
        default: break;
        }
    }
}

namespace {

// The owner's flag in the overview's Owner column, its name as the tooltip.
void ownerflag(int owner)
{
    if (owner >= 0 && owner < MAXNATIONS) {
        boxspritesize(0, FLAGFILE, owner + 1, 4, FLAGSIZE);
        const char *name = nationname(owner, 0);
        if (name[0]) boxtooltipstr(name);
        boxgap(44);
    } else {
        // Without a flag the gap alone fills the 60 of the Owner heading, so the numbers stay in
        // their columns.
        boxgap(60);
    }
}

}  // namespace

void unitoverview()
{
    // One buffer serves all calls and is refilled on each pass, so two overviews must not run at
    // the same time.
    static int rows[OVERVIEWMAX];
    // Sorting and filters are local: each opening starts sorted by type, with troops shown and
    // other places left out.
    int column = 1, comonly = 0, allplaces = 0;
    for (;;) {
        // The battle stands still under the overview, but its thread may
        // be finishing a tick: the units are read between two.
        std::unique_lock<std::mutex> hold(batmutex);
        const int n = overviewrows(rows, OVERVIEWMAX, column, comonly, allplaces);
        clearbox();
        setboxwidth(400);
        boxtitle("Unit Overview");
        boxcontrol(item_alignleft);
        setnewlinemode(0);
        // Matches the start of each row, where a sprite of size 20 and a gap of 4 come before the
        // name.
        boxgap(24);
        // The heading ids are OV_SORT plus the column number that before expects: HP gives 13,
        // hence column 3.
        boxtextitem(OV_SORT + 1, 140, 0, "Type");
        boxtextitem(OV_SORT + 2, 60, 0, "Owner");
        boxtextitem(OV_SORT + 3, 40, 0, "HP");
        boxtextitem(OV_SORT + 4, 40, 0, "FP");
        boxtextitem(OV_SORT + 5, 40, 0, "XP");
        boxtextitem(0, 60, 0, "Status");
        setnewlinemode(1);
        boxmark();
        char tip[200];
        for (int i = 0; i < n; i++) {
            const int u = rows[i];
            setnewlinemode(0);
            boxspritesize(0, 33, monster[unit[u].mnr].spr, 4, 20);
            boxgap(4);
            // The row's id carries the unit: unit 57 becomes 1000057, far above the small ids of
            // the headings and keys.
            const int s = boxtextitem(OV_UNIT + u, 140, 0, rowname(u));
            // The slot may be negative, and must then not be used as an index into boxitems.
            if (s >= 0 && unit[u].cnr >= 0) std::memcpy(boxitems[s].rgba, COMMANDERCOLOUR, sizeof boxitems[s].rgba);
            char num[3][16];
            std::snprintf(num[0], sizeof num[0], "%d", hpshown(u));
            std::snprintf(num[1], sizeof num[1], "%d", unit[u].fatigue);
            std::snprintf(num[2], sizeof num[2], "%d", unit[u].xp);
            ownerflag(unit[u].owner);
            boxtextitem(0, 40, 0, num[0]);
            boxtextitem(0, 40, 0, num[1]);
            boxtextitem(0, 40, 0, num[2]);
            const char *st = overviewstatus(u, tip, sizeof tip);
            if (st[0]) {
                boxtextitem(0, 60, 0, st);
                boxtooltipstr(tip);
            }
            setnewlinemode(1);
        }
        addshortcut(OV_CLOSE, key_esc);
        addshortcut(OV_CLOSE, key_return);
        addshortcut(OV_CLOSE, key_f1);
        addshortcut(OV_HELP, '?');
        addshortcut(OV_COMONLY, 'c');
        addshortcut(OV_COMOFF, '*');
        addshortcut(OV_COMOFF, ' ');
        addshortcut(OV_COMOFF, 'q');
        addshortcut2(OV_ALLPLACES, 'a');
        addshortcut(OV_SORT + 1, 't');
        addshortcut(OV_SORT + 2, 'o');
        addshortcut(OV_SORT + 3, 'h');
        addshortcut(OV_SORT + 4, 'f');
        addshortcut(OV_SORT + 5, 'x');
        showbox(-1, -1);
        // Released before the wait, since a battle thread needing batmutex would otherwise stand
        // blocked until the player reacts. The next pass locks again and reads the units afresh.
        hold.unlock();
        const int id = modechange(0, 1);
        if (id == OV_CLOSE) return;
        if (id == OV_HELP) textpages(21);
        if (id == OV_COMONLY) comonly = !comonly;
        if (id == OV_COMOFF) comonly = 0;
        if (id == OV_ALLPLACES) allplaces = !allplaces;
        if (id > OV_SORT && id <= OV_SORT + 5) column = id - OV_SORT;
        if (id >= OV_UNIT && id < OV_UNIT + MAXUNITS) viewbattlelog(id - OV_UNIT);
        // A negated row id opens the unit's stats instead of its log: -1000057 gives unit 57. The
        // bounds mirror the positive range, so u stays within 0 and MAXUNITS - 1.
        if (id <= -OV_UNIT && id > -OV_UNIT - MAXUNITS) {
            const int u = -id - OV_UNIT;
            const int sel[2] = {u, -1};
            ustatbox(u, sel, 0, stat_inplay);
        }
    }
}
