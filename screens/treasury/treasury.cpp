// The item treasury, forging and the chronicle. What they change goes
// through the order rules (a forging order sets its gems aside and a reset
// gives them back) and the item rules (giving an item to a commander).
#include "screens/treasury/treasury.h"

#include <algorithm>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "magic/items/itemuse.h"
#include "orders/orderquery.h"
#include "orders/rho.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/objects/objectboxes.h"
#include "screens/province/terrain.h"
#include "screens/turn/turnmoves.h"
#include "world/armies/armyval.h"
#include "world/armies/hostorder.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/xpitem.h"

namespace {

constexpr int itemfile = 2;
constexpr int markfile = 10, cursemark = 282;  // the unit boxes' condition marks
constexpr int gemfile = 27, gemsprite = 85;
constexpr int exitid = 999;
// Bases added to a slot, commander or item number to make a result code, and taken off again after
// the click. A right click comes back negated, so -1012 asks about item 12.
constexpr int slotbase = 100;
constexpr int itembase = 1000;
constexpr ukey uk_drawsize = static_cast<ukey>(1434);
constexpr ukey uk_restricted = static_cast<ukey>(278);
constexpr ukey uk_rebate = static_cast<ukey>(574);
constexpr int32_t gf_oneartifact = 0x40;

// Turning the mode on ends the row, and turning it off again lets the next pictures stand side by
// side.
void rowbreak()
{
    setnewlinemode(1);
    setnewlinemode(0);
}

// A larger draw size gives a smaller picture: 0 gives 4000 / 100 / 100 = 0.4, and 100 gives 0.2.
float itemscale(int inr) { return 4000.0f / (static_cast<float>(itemattr(inr, uk_drawsize)) + 100.0f) / 100.0f; }

// The range is tested before the table is read, so an empty slot's number simply answers false.
bool cursed(int inr) { return inr > 0 && inr < MAXITEMS && (item[inr].affl & (uint64_t{1} << 15)) != 0; }

constexpr const char *cursednote = "(This item is cursed, once equipped it cannot be removed)";

// The curse mark of the unit boxes laid over the top left corner of the
// item just drawn, so a cursed item is told apart before anyone reads its
// tooltip.
void cursedmark()
{
    boxoverlay();
    boxspritesize(0, markfile, cursemark, 4, spritefit(markfile, cursemark, 4, 10));
    boxtooltipstr(cursednote);
    boxoverlayend();
}

// Province -1, meaning none, fails the first test and land is not read. A laboratory counts only
// while the nation also owns the fort there.
bool haslab(int nation, int lnr)
{
    return lnr > 0 && lnr < MAXLAND && land[lnr].lab > 0 && land[lnr].fortowner == nation;
}

// Gives the laboratory's item of the slot to the unit: 1 given.
int labgive(int nation, int slot, int unr)
{
    const int inr = kingdom[nation].labitem[slot];
    const int cnr = unit[unr].cnr;
    // This call and reapplyorders below enclose the change of equipment. Both are skipped for a
    // unit without a commander number, and both run even when the item is refused.
    if (cnr >= 0) rho(cnr);
    const int r = unitgetitem(unr, inr);
    // The slot is emptied only after the unit has taken the item, so a refusal leaves it in the
    // laboratory.
    if (r < 0) {
        dbg("getitem failed (%d)\n", r);
    } else {
        kingdom[nation].labitem[slot] = -1;
        itemviolation(unr, 0);
    }
    getiba(unr);
    if (cnr >= 0) reapplyorders(cnr);
    return r < 0 ? 0 : 1;
}

// Indexed by item kind, which starts at 1, so entry 0 is a blank. The yearning kind, 10, lies past
// the end, and the forging screen must choose its own text for it before indexing here.
const char *kindname[10] = {"",      "Single handed weapons", "Double handed weapons", "Ranged Weapons",
                            "Shields", "Armors",               "Helms",                 "Boots",
                            "Miscellaneous items", "Bardings"};
const char *kindbutton[10] = {"",      "Single handed weapons", "Double handed weapons", "Ranged Weapons",
                              "Shields", "Armors",               "Helms",                 "Boots",
                              "Miscellaneous", "Saddles & Bardings"};
// The buttons in the order the keys 1..9 choose them: the helmets before
// the armours.
constexpr int buttonkind[9] = {1, 2, 3, 4, 6, 5, 7, 8, 9};
// Indexed by an item's construction class. The last two entries are reached only when the forging
// screen is opened with flag 2.
const char *classname[7] = {"Trinkets", "Lesser Magic Items", "Greater Magic Items", "Very Powerful Magic Items",
                            "Unique Magic Artifacts", "5", "6"};
constexpr char pathkeys[9] = {'f', 'a', 'w', 'e', 's', 'd', 'n', 'g', 'b'};
// Switches the tint of national and rebated items; "t" is free of the path,
// kind and filter keys.
constexpr int natmarkid = 7;
constexpr int natmarkkey = 't';
// One past the nine real kinds, so its button code, 30, follows straight on from 21 to 29 and is
// decoded by the same subtraction.
constexpr int yearningkind = 10;
int forgekind = 1;  // remembered between calls

}  // namespace

int swaplabslots(int nation, int a, int b)
{
    // Equal slots are accepted and change nothing, which lets viewmit put a picked item back down
    // by a second click on it.
    if (nation < 0 || nation >= MAXNATIONS || a < 0 || b < 0 || a >= LABITEMS || b >= LABITEMS) return 0;
    std::swap(kingdom[nation].labitem[a], kingdom[nation].labitem[b]);
    return 1;
}

void drawnationgems(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return;
    // The nine counts share one line, and the mode is switched back on at the end for whatever the
    // caller draws next.
    setnewlinemode(0);
    for (int k = 0; k < 9; k++) {
        boxspritescaled(0, gemfile, gemsprite + k, 0, 0.5f);
        boxtext(0, "%d ", kingdom[nation].gems[k]);
    }
    setnewlinemode(1);
}

// Redraws until a listed commander or Exit is chosen. Other codes, such as the negative ones of
// right clicks, just bring the list up again.
int pickcommander(const char *title, int nation, int lnr, int exclude)
{
    for (;;) {
        clearbox();
        boxtitle("%s", title ? title : "Select Commander");
        boxcontrol(8);
        int shown = 0;
        setnewlinemode(0);
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = com[c].unr;
            if (c == exclude || u < 0 || u >= MAXUNITS) continue;
            // The dead stay out, as do units of other nations and other provinces.
            if (unit[u].hp <= 0 || unit[u].owner != nation || unit[u].lnr != lnr) continue;
            drawmonicon(slotbase + c, unit[u].mnr, 50, 1, 1, 1, 1);
            boxtext(slotbase + c, "%s", com[c].name);
            rowbreak();
            shown++;
        }
        setnewlinemode(1);
        if (shown == 0) boxtext(0, "There is no other commander here.");
        boxcontrol(9);
        boxtext(exitid, "Exit");
        addshortcut(exitid, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == exitid) break;
        // Code 112 is commander 12.
        const int c = id - slotbase;
        if (c >= 0 && c < MAXCOMS && c != exclude && com[c].unr >= 0) {
            clearbox();
            return c;
        }
    }
    clearbox();
    return -1;
}

// Works in three ways. With province -1 a click on an item returns its slot; with a province and
// no unit it asks which commander gets the item; with both it gives the item to that unit at once.
// In the last two the box stays open, and the answer is -1 on leaving.
int viewmit(int nation, int lnr, int unr)
{
    fatalif(lnr > 1989, "viewmit: bad lnr");
    // The cast turns a negative nation into a huge number, so one comparison catches both ends of
    // the range.
    fatalif(static_cast<unsigned>(nation) > 499, "viewmit: bad player");
    int picked = -1;
    for (;;) {
        kingdomrec &k = kingdom[nation];
        // Decides only the wording of the tooltips. The click below tests the laboratory for
        // itself.
        const bool give = lnr >= 0 && haslab(nation, lnr);
        clearbox();
        setboxwidth(760);
        boxtitle("Magic Item Treasury");
        boxcontrol(8);
        setnewlinemode(0);
        for (int j = 0; j < LABITEMS; j++) {
            if (j > 0 && j % 18 == 0) rowbreak();
            const int inr = k.labitem[j];
            if (inr <= 0 || inr >= MAXITEMS) {
                // Empty slots are drawn and carry a code too, so that an item can be moved into
                // them. A picked empty slot would show more solid, while a picked item turns half
                // transparent.
                boxrect(slotbase + j, 36, 0.2f, 0.2f, 0.2f, j == picked ? 0.8f : 0.4f);
                continue;
            }
            const float a = j == picked ? 0.5f : 1.0f;
            boxspritescaledcol(slotbase + j, itemfile, item[inr].spr, 0, 1, 1, 1, a, itemscale(inr));
            const char *note = cursed(inr) ? cursednote : "";
            if (!give) boxtooltip("%s, (right click) info", item[inr].name);
            else if (unr < 0)
                boxtooltip("Give %s to a commander, (right click) info, (shift click) move item. %s", item[inr].name,
                           note);
            else
                boxtooltip("Give %s to %s, (right click) info, (shift click) move item. %s", item[inr].name,
                           unit[unr].cnr >= 0 ? com[unit[unr].cnr].name : monster[unit[unr].mnr].name, note);
            if (cursed(inr)) cursedmark();
        }
        setnewlinemode(1);
        boxvspace(6);
        boxcontrol(9);
        boxtext(exitid, "Exit");
        addshortcut(exitid, key_esc);
        addshortcut(exitid, key_return);
        addshortcut(2, '?');
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == exitid) break;
        if (id == 2) {
            textpages(25);
            continue;
        }
        // Right clicks: -107 is slot 7. They show the item's box and leave a move in progress
        // untouched.
        if (id <= -slotbase && id > -slotbase - LABITEMS) {
            const int inr = k.labitem[-id - slotbase];
            if (inr > 0) mibox(nation, inr);
            continue;
        }
        const int j = id - slotbase;
        if (j < 0 || j >= LABITEMS) continue;
        const bool filled = k.labitem[j] > 0;
        // A move in progress comes before everything else: the next left click on a slot, filled
        // or empty, ends it and gives nothing away, whatever Shift or the province say.
        if (picked >= 0) {
            swaplabslots(nation, j, picked);
            picked = -1;
        } else if (filled && shiftheld()) {
            picked = j;
        } else if (lnr >= 0) {
            if (!haslab(nation, lnr)) {
                boxmsg("You must be in a province with a lab in order to retrieve a magic item");
            } else if (filled && unr < 0) {
                char title[100];
                std::snprintf(title, sizeof title, "Give %s to", item[k.labitem[j]].name);
                // The -1 leaves nobody out of the list. If the player backs out, c is below 0 and
                // the item stays where it is.
                const int c = pickcommander(title, nation, lnr, -1);
                if (c >= 0) labgive(nation, j, com[c].unr);
            } else if (filled && unr >= 0 && unr < MAXUNITS) {
                labgive(nation, j, unr);
            }
        } else if (filled) {
            // The answer is the slot, not the item's number, and the item is still in it. The
            // caller decides what becomes of it.
            clearbox();
            return j;
        }
    }
    clearbox();
    return -1;
}

void viewchronicle(int nation, int lnr)
{
    if (nation < 0 || nation >= MAXNATIONS || lnr < 1 || lnr >= MAXLAND) return;
    // Without the watch level of information on the province the box does not open at all.
    if (!(infolevel(lnr, nation) & il_watch)) return;
    // Static, so the 4000 characters stay off the stack. The description is written once per call,
    // before the loop, and each call overwrites the last one's text.
    static char desc[4000];
    provdesc(lnr, desc, sizeof desc);
    for (;;) {
        clearbox();
        setboxwidth(520);
        boxtitle("%s", landname(lnr, nation, 0));
        boxcontrol(8);
        boxtextstr(0, desc);
        // The heading appears only when there are recorded events to put under it.
        if (land[lnr].eventtext[0]) {
            boxvspace(6);
            boxtextbig(0, "The Chronicle of %s", landname(lnr, nation, 0));
            boxtextstr(0, land[lnr].eventtext);
        }
        boxvspace(6);
        boxcontrol(9);
        boxtext(9, "Exit");
        addshortcut(9, key_return);
        addshortcut(9, 'i');
        addshortcut(9, key_esc);
        showbox(-1, -1);
        if (modechange(1, 0) == 9) break;
    }
    clearbox();
}

// Answers -5 and -6 are hidden until the player asks to see everything; -4 and 0 stay hidden even
// then. The other refusals (-1, -2, -3) are listed, so the player sees the item and learns the
// reason. Yearning artifacts skip these rules.
int forgeshown(int g, int showall, int yearning)
{
    if (yearning) return 1;
    if (g == -5 || g == -6) return showall ? 1 : 0;
    return g == -4 || g == 0 ? 0 : 1;
}

void forge(int nation, int lnr, int cnr, int flags, int cls)
{
    // Either browsing flag, 2 or 4, is enough: flags 9 (1 + 8) still forges, flags 10 (2 + 8)
    // browses.
    const bool browse = (flags & 6) != 0;
    // Without a commander the province is dropped, so the nation passed in stands. With a province
    // the fort's owner replaces it, except for -2, which keeps the screen free of any nation.
    if (cnr == -1) lnr = -1;
    fatalif(lnr < -1 || lnr > 1989, "forge: bad lnr");
    if (lnr >= 0 && nation != -2) nation = land[lnr].fortowner;
    fatalif(nation < -2 || nation > 499, "forge: bad player");
    fatalif(!browse && (cnr > 49999 || cnr >= MAXCOMS || cnr < 0), "forge: bad cnr");
    const bool offeryearning = cls == -1 && gameinfo.yearning > 0;
    // The kind is remembered between calls, so it may still be the yearning one from a call that
    // offered it. It falls back to 1 here, or the screen would open on a list that has no button.
    if (forgekind == yearningkind && !offeryearning) forgekind = 1;
    int monthly = flags & 1;
    int path = -1, booster = 0, showall = 0;
    int natmark = (flags & 8) ? 1 : 0;
    const bool hasnation = nation >= 0;
    for (;;) {
        clearbox();
        setboxwidth(760);
        if (cnr < 0 || browse) boxtitle("Browse Magic Items");
        else boxtitle("Forge Magic Item (%s)", com[cnr].name);
        boxcontrol(8);
        if (hasnation && !browse) {
            drawnationgems(nation);
            boxtoggle(5, &monthly, "Monthly forging");
            addshortcut(5, 'm');
        }
        setnewlinemode(0);
        for (int b = 0; b < 9; b++) {
            if (b == 5) rowbreak();
            // Keys follow the button order, codes the item kind: the fifth button has key 5 but
            // kind 6, so its code is 26.
            boxtext(20 + buttonkind[b], "%s", kindbutton[buttonkind[b]]);
            addshortcut(20 + buttonkind[b], '1' + b);
            boxgap(8);
        }
        if (offeryearning) {
            boxtext(20 + yearningkind, "Yearning Artifacts");
            addshortcut(20 + yearningkind, 'y');
        }
        setnewlinemode(1);
        const bool yearning = forgekind == yearningkind;
        boxtextbig(0, "%s", yearning ? "Yearning Artifacts" : kindname[forgekind]);
        // Without a nation there is no research to look up, and 99 opens every class.
        const int construction = hasnation ? spellstuff[nation].reslevel[3] : 99;
        const int maxclass = (flags & 2) ? 6 : 4;
        int listed = 0;
        for (int k = 0; k <= maxclass; k++) {
            if (yearning && k != 4) continue;
            if (cls != -1 && k != cls) continue;
            // Class k opens at construction level 2k + 1: class 0 at 1, class 2 at 5, class 4 at
            // 9. Browsing, the yearning list and the show-all switch pass over this.
            const bool open = browse || !hasnation || yearning || showall || construction >= 2 * k + 1;
            if (!open) continue;
            int inclass = 0;
            for (int i = 1; i < MAXITEMS && !isitemend(i); i++) {
                const itemrec &it = item[i];
                if (it.constlevel != k) continue;
                // The yearning list goes by an item's state in play instead of its type, so it
                // mixes weapons, armour and the rest.
                if (yearning ? itemsinplay[i] != yearningitem : it.type != forgekind) continue;
                if (it.mainlevel < 1) continue;
                // An item passes the path filter by its main path or its second one.
                if (path >= 0 && it.mainpath != path && it.path2 != path) continue;
                if (booster) {
                    bool boosts = false;
                    // One value above 0 among the attribute keys 10 to 22 is enough to pass the
                    // booster filter.
                    for (int a = 10; a <= 22; a++) boosts = boosts || itemattr(i, static_cast<ukey>(a)) > 0;
                    if (!boosts) continue;
                }
                bool national = false;
                // A restricted item is listed only for a nation named in its restriction, so
                // without a nation it is left out.
                if (itemattr(i, uk_restricted) > 0) {
                    if (!hasnation || !itemhasattr(i, uk_restricted, nation)) continue;
                    national = true;
                }
                const bool rebated = hasnation && itemhasattr(i, uk_rebate, nation);
                // Browsing asks no forging rules: 1 counts as forgeable, so the item is listed and
                // drawn at full brightness.
                const int g = browse || cnr < 0 ? 1 : canforge(cnr, i);
                if (!forgeshown(g, showall, yearning)) continue;
                // The heading waits for the first item that passes the filters, so a class with
                // nothing to show gets none.
                if (inclass == 0) {
                    setnewlinemode(1);
                    boxtextbig(0, "%s", classname[k]);
                    setnewlinemode(0);
                }
                // Tested before the count goes up, so the 16th item is the first of the second
                // row.
                if (inclass > 0 && inclass % 15 == 0) rowbreak();
                inclass++;
                listed++;
                const float sc = itemscale(i);
                if (g == -2) {
                    boxspritescaledcol(itembase + i, itemfile, it.spr, 0, 1, 1, 1, 0.5f, sc);
                    boxtooltip("%s  (this unique item already exists)", it.name);
                } else if (g == -1) {
                    boxspritescaledcol(itembase + i, itemfile, it.spr, 0, 0.5f, 0.5f, 0.5f, 1, sc);
                    boxtooltip("%s  (too low level to forge this item)", it.name);
                } else if (g > 0) {
                    // National items red, items the nation forges cheaper gold.
                    const bool red = natmark && national, gold = natmark && !national && rebated;
                    // Red lowers green and blue to 0.6, gold lowers blue alone. An item that is
                    // both national and rebated shows red.
                    boxspritescaledcol(itembase + i, itemfile, it.spr, 0, 1, red ? 0.6f : 1, red || gold ? 0.6f : 1, 1,
                                       sc);
                    boxtooltip("%s  (right click for info)", it.name);
                } else {
                    boxspritescaledcol(itembase + i, itemfile, it.spr, 0, 0.5f, 0.5f, 0.5f, 1, sc);
                    boxtooltip("%s  (cannot forge this item)", it.name);
                }
            }
            setnewlinemode(1);
        }
        if (listed == 0) {
            // The yearning case must come first, as kindname has no entry for that kind.
            if (yearning) boxtext(0, "There are no yearning artifacts left unforged");
            else boxtext(0, "%s cannot forge any %s", cnr >= 0 ? com[cnr].name : "", kindname[forgekind]);
        }
        boxvspace(6);
        boxcontrol(9);
        boxtext(exitid, "Exit");
        addshortcut(exitid, key_esc);
        addshortcut(2, '?');
        addshortcut(3, '*');
        addshortcut(3, 'q');
        addshortcut(3, ' ');
        for (int p = 0; p < 9; p++) addshortcut(40 + p, pathkeys[p]);
        addshortcut(4, 'o');
        // The loop above has already given plain a to path 1, so the show-all switch is bound
        // through addshortcut2 instead.
        addshortcut2(6, 'a');
        addshortcut(natmarkid, natmarkkey);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == exitid) break;
        // Choosing the same path twice clears it. The booster switch drops the path, but a path
        // chosen afterwards keeps the booster filter, so both can apply together. Code 3 clears
        // the two of them and leaves show-all and the tint alone.
        if (id == 2) textpages(19);
        else if (id == natmarkid) natmark = !natmark;
        else if (id == 3) path = -1, booster = 0;
        else if (id == 4) booster = !booster, path = -1;
        else if (id == 6) showall = !showall;
        else if (id >= 40 && id < 49) path = path == id - 40 ? -1 : id - 40;
        else if (id >= 21 && id <= 20 + yearningkind) forgekind = id - 20;
        else if (id <= -itembase && id > -itembase - MAXITEMS) {
            mibox(nation, -id - itembase);
        } else if (id >= itembase && id < itembase + MAXITEMS && cnr >= 0 && hasnation && !browse) {
            const int i = id - itembase;
            fatalif(item[i].mainpath < 0, "rho: bad mt0");
            // Asked again at the click, because refused items are listed as well. Each answer with
            // its own message is told apart here, and the rest share the general one at the end;
            // after a message the screen comes round again.
            const int g = canforge(cnr, i);
            if (g == -2)
                boxmsg("This unique artifact is already in play and a new one cannot be made until the existing one "
                       "is destroyed.");
            else if (g == -3) boxmsg("You do not have enough magic gems to forge that item.");
            else if (g == -1) boxmsg("You are too low level to forge that item.");
            else if (g == -6) boxmsg("Your construction research level is too low to forge that item.");
            else if (g > 0) {
                bool another = false;
                // Looks for another commander of the nation already set to forge an item of class
                // 4. The class test in the loop's condition skips the search when the clicked item
                // is of class 3 or lower.
                for (int c = 0; c <= highestcom && c < MAXCOMS && item[i].constlevel > 3; c++) {
                    if (c == cnr || com[c].unr < 0 || com[c].hostorder != ho_forge) continue;
                    const int other = com[c].orderarg[0];
                    another = another || (comnation(c) == nation && other > 0 && other < MAXITEMS &&
                                          item[other].constlevel == 4);
                }
                // The limit of one artifact holds only in games that have this flag set.
                if (another && (gameinfo.gameflags & gf_oneartifact)) {
                    boxmsg("You can only forge one artifact per month.");
                } else if (giveorder(cnr, monthly ? ho_monthlyforge : ho_forge, i) == go_given) {
                    // An accepted order closes the screen. A refused one shows a message and
                    // leaves it open for another choice.
                    break;
                } else {
                    boxmsg("You cannot forge that item.");
                }
            } else {
                boxmsg("You cannot forge that item.");
            }
        }
    }
    clearbox();
}
