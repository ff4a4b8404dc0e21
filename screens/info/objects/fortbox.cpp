/*
 * Lays out and runs the box that describes one fort. castlebox loops over castleboxbuild and
 * modechange until Exit comes back, so the box is made afresh from the land and fort tables after
 * any other event. The viewer's nation decides how much is told: the nation that holds the fort
 * sees the garrison and the present state of the walls, another sees gfdef alone. The helpers only
 * add lines to the box being built, so they must run between clearbox and showbox.
 */
#include <algorithm>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "battle/setup/provdef.h"
#include "orders/orderquery.h"
#include "runtime/exit.h"
#include "screens/dialogs/headings.h"
#include "screens/info/objects/objectboxes.h"
#include "world/magic/enchquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/land.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/dscr.h"
#include "world/tables/monster.h"

namespace {

constexpr int alignleft = 8;
constexpr int aligncentre = 9;
// The id the Exit line and its shortcuts carry. It equals aligncentre, but the two never meet: one
// goes to boxtext and addshortcut, the other to boxcontrol.
constexpr int FORTEXIT = 9;
constexpr int ench_coastfreeze = 28;  // no coast income while it holds

// Call it straight after the line it explains. The key goes through "%s" so that it is never read
// as a format, and a key with no description leaves the line without a tip.
void tipdscr(const char *key)
{
    const int d = getdscrf("%s", key);
    if (d > 0) boxtooltipstr(dscrtext(d));
}

// A nation out of range, such as -1 for no holder or no viewer, gives 0, and the lines that test
// the attribute then drop out.
int nattr(int nat, int key) { return nat >= 0 && nat < MAXNATIONS ? kingdomattr(nat, static_cast<nkey>(key)) : 0; }

// Splits the wall value into its own part and the enchanted part: gfdef 500 with a bonus of 150
// gives 350 and 150. The early return comes before the scale is changed, so the caller's scale of
// 1 holds on both ways out.
void wallbreakdown(int lnr, float scale, const char *indent)
{
    const int ench = walldefbonus(lnr);
    const int resist = enchwallbonus(lnr);
    if (ench == 0 && resist == 0) return;
    SBS(scale);
    boxtext(0, "%s  Basic integrity: %d", indent, gfdef(lnr) - ench);
    boxtext(0, "%s  Enchantments: %d", indent, ench);
    if (resist > 0) boxtext(0, "  Break down resistance: %d%%", resist);
    SBS(1);
}

using garrisonfn = int (*)(int lnr, int step, int *com, int *unit, int *mult);

// The fort's gate guards or wall defenders, group by group, as many as the
// battle puts there when the fort is stormed.
void garrisonlines(int lnr, const fortrec &f, garrisonfn step, bool wall, int points)
{
    // Without this test the minimum of one below would still list a defender for a fort that has
    // no guard factor.
    if (f.guardfactor < 1) return;
    // At most four groups, fewer when step returns 0. The three results are reset on each round so
    // that nothing carries over from the group before.
    for (int i = 0; i < 4; i++) {
        int c = -1, u = -1, m = 0;
        if (!step(lnr, i, &c, &u, &m)) break;
        if (c > 0 && c < monstercap) {
            boxtext(0, wall ? "Wall Commander: %s" : "Guard Commander: %s", monnamecount(c, 1));
            boxtooltipstr(wall ? "The wall commander leads the fort defenders that patrols the castle walls."
                               : "The guard commander leads the defenders that hold the castle gates.");
        }
        // A group can name a commander and no units; his line is already out by now, and the next
        // group is still looked at.
        if (u <= 0 || u >= monstercap || m <= 0) continue;
        // The multiplier counts in tenths, rounded to the nearest: factor 15 with 10 gives 155 /
        // 10 = 15, factor 3 with 5 gives 20 / 10 = 2. Factor 1 with 1 gives 0, which is raised to
        // 1.
        const int n = std::max(1, (f.guardfactor * m + 5) / 10);
        if (wall) {
            boxtext(0, "Wall Defenders: %d %s", n, monnamecount(u, n));
            boxtooltip("The wall defenders will man the walls and defend when the enemy storms the fort. The castle "
                       "guards and wall defenders in this castle also provides %d points of Fort Siege Defence.",
                       points);
        } else {
            boxtext(0, "Castle Guards: %d %s", n, monnamecount(u, n));
            tipdscr("castleguards");
        }
    }
}

}  // namespace

// Name, picture and bonuses come from forttype, while walls, stores and holder come from the
// province, so the caller must pass a type that fits lnr.
void castleboxbuild(int nation, int lnr, int forttype)
{
    fatalif(forttype < 0 || forttype >= MAXFORTS, "castlebox: bad type");
    fatalif(lnr < 0 || lnr >= MAXLAND, "castlebox: bad lnr");
    const landrec &l = land[lnr];
    const fortrec &f = fort[forttype];
    clearbox();
    setboxwidthwrap(300);
    boxtitle("%s", f.name ? f.name : "");
    boxcontrol(aligncentre);
    boxspritescaled(0, 27, f.spr, 0, 3.5f);
    boxcontrol(alignleft);
    guiheading("Administration");
    boxcontrol(alignleft);
    boxtext(0, "Administration: %d", fortadmin(lnr));
    tipdscr("fortadmin");
    boxtext(0, "Commander Point Bonus: %d", f.compoints - 1);
    tipdscr("fortcompoints");
    boxtext(0, "Recruitment Point Bonus: %d%%", f.recbonus);
    tipdscr("fortrecpoints");
    // The range tests come first: they keep fort[] in bounds and keep canbuildbuilding from being
    // asked for no nation.
    if (f.upgrade > 0 && f.upgrade < MAXFORTS && nation >= 0 && canbuildbuilding(nation, f.upgrade, lnr, -1) > 0)
        boxtext(0, "Fort can be upgraded to: %s", fort[f.upgrade].name ? fort[f.upgrade].name : "");
    const int holder = l.fortowner;
    if (nattr(holder, 267) > 0 && iscoastal(lnr)) {
        // While frozen the line stays in the box and shows 0%.
        const bool frozen = findench(ench_coastfreeze, -1, -1) >= 0 || isglobalcold();
        boxtext(0, "Coast income bonus: %d%%", frozen ? 0 : nattr(holder, 267));
        tipdscr("coastinc");
    }
    // Only bit 12 counts: terrain 0x1000 is a cave here, 0x2000 is not.
    const bool cave = (landmap[lnr].terrain >> 12) & 1;
    if (cave && nattr(nation, 311) > 0) {
        boxtext(0, "Cave income bonus: %d%%", nattr(nation, 311));
        tipdscr("caveinc");
    }
    if (cave && nattr(nation, 312) > 0) {
        boxtext(0, "Cave resource bonus: %d%%", nattr(nation, 312));
        tipdscr("caveres");
    }
    if (nattr(nation, 136) != 0) {
        boxtext(0, "Fort resource bonus: %d%%", nattr(nation, 136));
        tipdscr("castleprod");
    }
    endsubbox();
    // Asking for nation >= 0 keeps a viewer of -1 from matching a fort whose holder is also -1.
    const bool holds = nation >= 0 && holder == nation;
    if (holds) {
        const int d = getdscrf("%s", "fortdef");
        guiheadingtip("Defence", "%s", d > 0 ? dscrtext(d) : "");
        boxcontrol(alignleft);
        boxtext(0, "Supply Storage: %d", fortstores(lnr));
        tipdscr("fortsupply");
        int castle = 0;
        // Must come before the garrison lines: the wall defenders' tip quotes this total, and the
        // siege defence line shows it again.
        countdefenders(lnr, &castle);
        garrisonlines(lnr, f, guardpd, false, castle);
        garrisonlines(lnr, f, wallpd, true, castle);
        boxtext(0, "Current Fort Siege Defence: %d", castle);
        tipdscr("fortsiegedef");
        boxtext(0, "Wall Integrity: %d/%d", l.walls, gfdef(lnr));
        wallbreakdown(lnr, 0.8f, "  ");
        if (f.fortflags & fortf_climate) {
            boxtext(0, "Made of ice");
            boxtooltipstr("This fort is built of ice and its walls thaw in a warm climate.");
        }
        if (enchwallbonus(lnr) > 0) {
            boxtext(0, "Magic walls");
            boxtooltipstr("The walls are enchanted so that ethereal units cannot simply pass through.");
        }
    } else {
        guiheading("Defence");
        boxcontrol(alignleft);
        boxtext(0, "Supply Storage: %d", fortstores(lnr));
        tipdscr("fortsupply");
        boxtext(0, "Wall Integrity: %d", gfdef(lnr));
        wallbreakdown(lnr, 0.75f, "");
        tipdscr("fortdef");
    }
    endsubbox();
    if (lnr > 0) {
        const bool owns = nation >= 0 && l.owner == nation;
        if (holds || owns) {
            guiheading("Status");
            boxcontrol(alignleft);
            // Holding both fort and province means no siege. Holding just one of them means a
            // siege, and the walls left decide whether they are breached.
            if (holds && owns)
                boxtext(0, "Fort is not under siege");
            else if (l.walls > 0)
                boxtext(0, "Fort is under siege");
            else
                boxtextaligned(0, 0.5f, 0.05f, 0.05f, 1, "Fort is under siege and the walls have been breached");
            endsubbox();
        }
    }
    boxcontrol(aligncentre);
    boxtext(FORTEXIT, "Exit");
    showbox(-1, -1);
    addshortcut(FORTEXIT, key_esc);
    addshortcut(FORTEXIT, key_return);
    addshortcut(FORTEXIT, 'f');
}

void castlebox(int nation, int lnr, int forttype)
{
    fatalif(forttype < 0, "castlebox: bad type");
    // Leaves quietly when there is no such province or no fort in it; castleboxbuild would stop
    // the program on a bad lnr.
    if (lnr < 0 || lnr >= MAXLAND || land[lnr].fortowner < 0) return;
    for (;;) {
        castleboxbuild(nation, lnr, forttype);
        if (modechange(1, 0) == FORTEXIT) return;
    }
}
