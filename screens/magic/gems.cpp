// The gem screens. The treasury changes here only by pooling, alchemy
// (which converts and may be undone until the screen is left) and the
// Empowerment order, which sets its gems aside through the order rules.
#include "screens/magic/gems.h"

#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "magic/spells/gemmoves.h"
#include "orders/rho.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/dialogs/textpages.h"
#include "screens/treasury/treasury.h"
#include "screens/turn/turnmoves.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/orders/reaches.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

namespace {

// Sprites for the nine paths lie in a row from gemsprite, so gemsprite + k is the icon of path k.
// The screens below rely on that order matching the name tables.
constexpr int gemfile = 27, gemsprite = 85;
// Index of the pearls in the gem arrays, the currency that alchemy converts to and from.
constexpr int pearls = 4;
// The homelnr value that marks a mercenary, whose gems PoolGems leaves alone.
constexpr int mercplace = -2;
const char *gemsingular[10] = {"fire gem",   "air gem",    "water gem",   "earth gem",  "astral pearl",
                               "death gem",  "nature gem", "glamour gem", "blood slave", "holy gem"};
const char *gemplural[10] = {"fire gems",   "air gems",    "water gems",   "earth gems", "astral pearls",
                             "death gems",  "nature gems", "glamour gems", "blood slaves", "holy gems"};
const char *gemcapital[10] = {"Fire Gems",   "Air Gems",    "Water Gems",   "Earth Gems",   "Astral Pearls",
                              "Death Gems",  "Nature Gems", "Glamour Gems", "Blood Slaves", "Holy Gems"};
// Nine names against ten in the gem tables: there is no Holy entry, so a loop over this table must
// stop at p < 9.
const char *pathname[9] = {"Fire", "Air", "Water", "Earth", "Astral", "Death", "Nature", "Glamour", "Blood"};

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

// A count of 0 takes the plural, as in "0 fire gems". A path outside 0..9 gets the plain "gem" or
// "gems" instead of reading past the tables.
const char *gemname(int path, int count)
{
    if (path < 0 || path > 9) return count == 1 ? "gem" : "gems";
    return count == 1 ? gemsingular[path] : gemplural[path];
}

const char *gemtitle(int path) { return path >= 0 && path <= 9 ? gemcapital[path] : "Gems"; }

// Walks the commander table and moves the gems one commander at a time, adding to the treasury
// before zeroing the carried amount so that the sum stays the same. With two commanders at a
// laboratory carrying 3 and 4 fire gems, the treasury gains 7 and the answer is 7. A negative lnr
// drops the province test; a nation or type outside the tables ends the program.
int PoolGems(int nation, int lnr, int type)
{
    dbg("PoolGems: %d %d %d\n", nation, lnr, type);
    fatalif(nation < 0 || type < 0 || nation >= MAXNATIONS || type >= 10, "PG: bad");
    int moved = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        // An unused commander slot may hold no valid unit number, so this test must come before
        // unit[u] is read.
        if (u < 0 || u >= MAXUNITS) continue;
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != nation || r.homelnr == mercplace) continue;
        if (r.lnr <= 0 || r.lnr >= MAXLAND || (lnr >= 0 && r.lnr != lnr)) continue;
        // The laboratory alone is not enough: the nation must also own the fort of the province,
        // even when its own commander stands there.
        if (land[r.lnr].lab <= 0 || land[r.lnr].fortowner != nation) continue;
        if (com[c].gems[type] == 0) continue;
        moved += com[c].gems[type];
        kingdom[nation].gems[type] += com[c].gems[type];
        com[c].gems[type] = 0;
    }
    return moved;
}

// Redraws after each click, so the amounts shown are those left after the last pooling. Rows
// answer 100 + path, which is turned back into the gem type for PoolGems, called with province -1
// to gather from everywhere.
void viewgems(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return;
    for (;;) {
        clearbox();
        setboxwidth(560);
        boxtitle("Magic Gems");
        boxcontrol(8);
        for (int k = 0; k < 9; k++) {
            setnewlinemode(0);
            boxspritescaled(0, gemfile, gemsprite + k, 0, 0.6f);
            boxtext(0, "  %s", gemcapital[k]);
            boxtab(180);
            boxtext(0, "Treasury: %d", kingdom[nation].gems[k]);
            boxtab(320);
            int atlab = 0;
            // The answer counts the gems on all the nation's commanders, while atlab receives the
            // part that can be pooled now. With 12 carried and 5 of them at a laboratory, the row
            // reads "5 (12)" and the tooltip speaks of the other 7.
            const int all = nationgemsoncoms(nation, k, &atlab);
            if (all == atlab) {
                boxtext(100 + k, "Pool from Commanders: %d", atlab);
                boxtooltip("Pool %d %s to treasury.", atlab, gemplural[k]);
            } else {
                boxtext(100 + k, "Pool from Commanders: %d (%d)", atlab, all);
                boxtooltip("Pool %d %s to treasury. (The other %d %s are on commanders that do not have access to a "
                           "lab)",
                           atlab, gemplural[k], all - atlab, gemplural[k]);
            }
            setnewlinemode(1);
        }
        boxvspace(6);
        boxcontrol(9);
        boxtext(1, "Exit");
        addshortcut(1, key_esc);
        addshortcut(1, key_return);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == 1) break;
        if (id >= 100 && id < 109) PoolGems(nation, -1, id - 100);
    }
    clearbox();
}

// Converts one step at a time and stops as soon as fewer than two source gems are left, so the
// treasury can't go below zero. Five pearls with code 100 and times 5 go 5, 3, 1: two fire gems
// are made and 2 is returned. A code outside 100..299 changes nothing and gives 0, which lets alch
// pass on a button id unchecked.
int alchconvert(int nation, int code, int times)
{
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    int32_t *g = kingdom[nation].gems;
    int made = 0;
    if (code >= 100 && code < 200) {
        const int k = code - 100;
        fatalif(k > 9, "va100");
        for (int i = 0; i < times; i++) {
            // Pearls as the target are refused too; otherwise two pearls would be burnt to make
            // one.
            if (g[pearls] < 2 || k == pearls) break;
            g[pearls] -= 2;
            g[k] += 1;
            made++;
        }
    } else if (code >= 200 && code < 300) {
        const int k = code - 200;
        fatalif(k > 9, "va200");
        for (int i = 0; i < times; i++) {
            // The same refusal for pearls as the source, which would again trade two pearls for
            // one.
            if (g[k] < 2 || k == pearls) break;
            g[k] -= 2;
            g[pearls] += 1;
            made++;
        }
    }
    return made;
}

// Works on the treasury of whoever owns the fort in the province, not on that of the commander's
// own nation; cnr is checked for range but not used further. Conversions take effect at once, and
// the copy made on entry is what allows them to be undone.
void alch(int lnr, int cnr)
{
    fatalif(lnr > 1989 || lnr < 0, "alch: bad lnr");
    const int nation = land[lnr].fortowner;
    fatalif(nation > 499 || nation < 0, "alch: bad player");
    fatalif(cnr > 49999 || cnr < 0 || cnr >= MAXCOMS, "alch: bad cnr");
    fatalif(com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "alch: bad unr");
    int32_t kept[10];
    // Taken once, before the loop, so that 'x' goes back to the amounts on entry however many
    // conversions were made. Moving it inside the loop would lose that.
    std::memcpy(kept, kingdom[nation].gems, sizeof kept);
    for (;;) {
        const int32_t *g = kingdom[nation].gems;
        clearbox();
        setboxwidth(420);
        boxtitle("Alchemy");
        boxcontrol(8);
        boxtextbig(0, "Convert Gems");
        boxtext(0, "Astral Pearls: %d", g[pearls]);
        for (int k = 0; k < 8; k++) {
            if (k == pearls) continue;
            setnewlinemode(0);
            boxtext(0, "%ss: %d", gemsingular[k], g[k]);
            boxtab(160);
            boxspritescaled(100 + k, gemfile, gemsprite + k, 0, 0.6f);
            boxtooltip("(%c) Convert two astral pearls to one %s", gemsingular[k][0], gemsingular[k]);
            // The first letters of the gem names shown here all differ, so each serves as a key:
            // 'f' makes a fire gem from pearls, and the capital 'F' below turns fire gems back
            // into pearls.
            addshortcut(100 + k, gemsingular[k][0]);
            boxtext(0, " <-> ");
            boxspritescaled(200 + k, gemfile, gemsprite + pearls, 0, 0.6f);
            boxtooltip("(%c) Convert two %s to one astral pearl", upper(gemsingular[k][0]), gemplural[k]);
            addshortcut(200 + k, upper(gemsingular[k][0]));
            setnewlinemode(1);
        }
        boxvspace(6);
        boxcontrol(9);
        boxtext(999, "Exit");
        addshortcut(999, key_esc);
        addshortcut(999, key_return);
        addshortcut(2, '?');
        addshortcut(3, 'x');
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == 999) break;
        // Button ids are the very codes alchconvert takes, so the id is handed over as it is. With
        // shift held up to five conversions are made, fewer if the gems run out.
        if (id == 2) textpages(22);
        else if (id == 3) std::memcpy(kingdom[nation].gems, kept, sizeof kept);
        else alchconvert(nation, id, shiftheld() ? 5 : 1);
    }
    clearbox();
}

// Shows the level and cost for each of the nine paths and gives the Empowerment order for the one
// clicked. The answer 1 also covers leaving by Exit, so it doesn't tell the caller that an order
// was given.
int train(int lnr, int cnr)
{
    fatalif(lnr > 1989, "train: bad lnr");
    fatalif(cnr > 49999 || cnr < 0 || cnr >= MAXCOMS, "train: bad cnr");
    const int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "train: bad unr");
    const int nation = unit[u].owner;
    fatalif(nation > 499 || nation < 0, "train: bad player");
    for (;;) {
        clearbox();
        setboxwidth(360);
        boxtitle("Empowerment");
        boxcontrol(8);
        drawnationgems(nation);
        setnewlinemode(0);
        boxtext(0, "path");
        boxtab(140);
        boxtext(0, "level");
        boxtab(220);
        boxtext(0, "cost");
        for (int p = 0; p < 9; p++) {
            setnewlinemode(1);
            setnewlinemode(0);
            boxspritescaled(10 + p, gemfile, gemsprite + p, 0, 0.5f);
            boxtext(10 + p, "%s", pathname[p]);
            boxtab(140);
            boxtext(10 + p, "%d -> %d", com[cnr].path[p], com[cnr].path[p] + 1);
            boxtab(220);
            boxtext(0, "%d %ss", empowercost(cnr, p), gemsingular[p]);
        }
        setnewlinemode(1);
        boxvspace(6);
        boxcontrol(9);
        boxtext(9, "Exit");
        addshortcut(9, key_esc);
        addshortcut(9, key_return);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == 9) break;
        // Path rows answer 10..18; any other id just draws the screen again.
        if (id < 10 || id >= 20) continue;
        const int p = id - 10;
        fatalif(p > 9, "vt10");
        // Tested before giveorder, so that a short treasury leaves the commander's present order
        // untouched and the player can pick another path.
        if (kingdom[nation].gems[p] < empowercost(cnr, p)) {
            boxmsg("Not enough magic gems");
            continue;
        }
        // The order rules reset the old order with its refund, then take the
        // gems the new one sets aside; a reset gives them back.
        const int r = giveorder(cnr, ho_empower, p);
        clearbox();
        // This one result is told apart because the old order still stands; every other answer of
        // giveorder closes the screen with 1.
        if (r == go_notreset) return 0;
        return 1;
    }
    clearbox();
    return 1;
}
