// The Magic Item Overview: every magic item the nation owns, by the
// construction level it needs, with who carries it.
#include <algorithm>
#include <array>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "runtime/exit.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/objects/objectboxes.h"
#include "screens/info/ustatbox.h"
#include "screens/overview/overrows.h"
#include "screens/overview/overview.h"
#include "world/nations/kingdom.h"
#include "world/nations/natvalues.h"
#include "world/tables/item.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr int EXITID = 999, MI_SLOT = 21, ROWW = 635;
constexpr int ITEMFILE = 2;
// Menu ids in blocks, with the item or commander number added to the block's start. viewmagicitems
// tells the blocks apart by range alone, so they must not overlap.
enum : int {
    MI_HELP = 3, MI_CLEAR = 4, MI_ALL = 5, MI_RES = 6, MI_HAND = 7,
    MI_PATH = 10,      // 10..18
    MI_TYPE = 30,      // 31..38
    MI_ITEM = 10000, MI_CARRIED = 20000, MI_MARK = 30000, MI_COM = 100000,
};
constexpr char PATHKEYS[] = "fawesdngb";
constexpr char TYPEKEYS[] = "12rsahbm";
constexpr ukey uk_itemsize = static_cast<ukey>(1434);

// The defaults mean no filter: path -1, because 0 is a real path, and type 0. The expanded flags,
// indexed by item, are no filter and outlive a clearing of the others.
struct itemfilters {
    int path = -1;
    int type = 0;
    int resonly = 0;
    int handonly = 0;
    std::array<uint8_t, MAXITEMS> expanded{};
};
itemfilters filt;
// How many of each item the nation has, filled by cni at each build and read by build and itemrow.
int16_t owned[NATITEMS];

// One attribute of the list that is not zero is enough, even a negative one.
bool resourceitem(int i)
{
    for (int k : {10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22})
        if (itemattr(i, static_cast<ukey>(k)) != 0) return true;
    return false;
}

// The filters add up: an item must pass each one that is set. The path filter is met by either of
// the item's two paths.
bool passes(int i)
{
    const itemrec &it = item[i];
    if (filt.path >= 0 && it.mainpath != filt.path && it.path2 != filt.path) return false;
    if (filt.type > 0 && it.type != filt.type) return false;
    if (filt.handonly && it.type != it_onehand && it.type != it_twohand && it.type != it_shield) return false;
    if (filt.resonly && !resourceitem(i)) return false;
    return true;
}

// The first number past the items: the end mark, or the size of the smaller table when no mark
// comes earlier. Callers loop below it, starting from 1.
int lastitem()
{
    int last = 1;
    while (last < MAXITEMS && last < NATITEMS && !isitemend(last)) last++;
    return last;
}

int treasury(int nation, int i)
{
    int n = 0;
    for (int16_t l : kingdom[nation].labitem)
        if (l == i) n++;
    return n;
}

// Lists the nation's commanders who carry the item and whose unit lives and stands in a province.
// One who carries two of it still gets a single line, as the test asks only whether the count is
// zero.
void carriers(int nation, int i)
{
    int row = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation || unit[u].lnr <= 0) continue;
        if (!std::count(std::begin(com[c].itemslot), std::end(com[c].itemslot), i)) continue;
        if (row++ % 2) boxheadbar(2, ROWW);
        comline(c, nation, MI_CARRIED, comcolumn::province);
    }
}

void itemrow(int nation, int i, int row)
{
    const itemrec &it = item[i];
    boxheadbar(row % 2 ? 2 : 1, ROWW);
    setnewlinemode(0);
    boxtext(MI_MARK + i, "%s", filt.expanded[i] ? "-" : "+");
    boxtab(14);
    // Larger items are drawn at a smaller scale to fit the line: attribute 0 gives 4000 / 100 =
    // 40, and 100 gives 20. The floor of 10 keeps the divisor above zero when the attribute is
    // negative.
    const int size = 4000 / std::max<int>(10, static_cast<int>(itemattr(i, uk_itemsize)) + 100);
    boxspritesize(MI_ITEM + i, ITEMFILE, it.spr, 4, size);
    boxtab(32);
    boxtext(0, "%d", owned[i]);
    boxtab(52);
    boxtextcut(MI_ITEM + i, 558, "%s", it.name);
    setnewlinemode(1);
    // A closed row ends here; an open one goes on with the copies in the treasury and then the
    // carriers.
    if (!filt.expanded[i]) return;
    const int kept = treasury(nation, i);
    if (kept > 0) {
        boxheadbar(2, ROWW);
        boxtext(0, " Item Treasury (%d)", kept);
    }
    carriers(nation, i);
}

void build(int nation)
{
    clearbox();
    useslider(MI_SLOT);
    boxtitle("%s", "Magic Item Overview");
    setboxwidth(ROWW);
    boxcontrol(8);
    cni(nation, owned);
    const int last = lastitem();
    for (int sect = 0; sect < 5; sect++) {
        boxheadbar(0, ROWW);
        if (sect < 4)
            boxtext(0, "Construction lvl %d", 2 * sect + 1);
        else
            boxtext(0, "%s", "Unique Magic Artifacts");
        int row = 0;
        for (int i = 1; i < last; i++) {
            const int lv = item[i].constlevel;
            // The first four sections take exactly their own level, 0 to 3, titled 1, 3, 5 and 7.
            // The last takes everything from level 4 up.
            if ((sect < 4 ? lv != sect : lv < 4) || owned[i] <= 0 || !passes(i)) continue;
            itemrow(nation, i, row++);
        }
    }
    boxvspace(4);
    boxcontrol(9);
    boxtext(EXITID, "%s", "Exit");
    addshortcut(MI_HELP, '?');
    for (int k : {'*', ' ', 'q'}) addshortcut(MI_CLEAR, k);
    addshortcut(MI_ALL, 'h');
    addshortcut(MI_RES, 'o');
    // The letter w is also a path key, and so are a, s and b among the type keys, so these filters
    // go in through addshortcut2 and the paths through addshortcut.
    addshortcut2(MI_HAND, 'w');
    for (int p = 0; p < 9; p++) addshortcut(MI_PATH + p, PATHKEYS[p]);
    // Types count from 1, since 0 stands for no filter; the first key therefore gets id 31.
    for (int t = 0; t < 8; t++) addshortcut2(MI_TYPE + 1 + t, TYPEKEYS[t]);
    for (int k : {int{key_esc}, key_f1 + 7, int{'i'}, int{key_return}}) addshortcut(EXITID, k);
    showbox(-1, -1);
    saveslider(MI_SLOT);
}

void toggle(int i)
{
    if (i > 0 && i < MAXITEMS) filt.expanded[i] = !filt.expanded[i];
}

}  // namespace

// Returns 0 on Exit, or ~c when commander c is chosen. That is negative for every commander, so
// commander 0 comes back as -1 and is not mistaken for Exit.
int viewmagicitems(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    // Each opening starts with no filters, closed rows and the list at its top.
    filt = itemfilters{};
    clearslider(MI_SLOT);
    for (;;) {
        build(nation);
        const int r = modechange(1, 0);
        clearbox();
        if (r == EXITID) return 0;
        if (r == MI_HELP) {
            textpages(24);
        } else if (r == MI_CLEAR) {
            // Clearing the filters must not close the rows the player has opened, so those flags
            // are carried over.
            const auto keep = filt.expanded;
            filt = itemfilters{};
            filt.expanded = keep;
        } else if (r == MI_ALL) {
            // If even one row is open all are closed; only when none is open are all opened.
            const bool any = std::count(filt.expanded.begin(), filt.expanded.end(), 1) > 0;
            filt.expanded.fill(any ? 0 : 1);
        } else if (r == MI_RES) {
            filt.resonly = !filt.resonly;
        } else if (r == MI_HAND) {
            filt.handonly = !filt.handonly;
        } else if (r >= MI_PATH && r < MI_PATH + 9) {
            // Choosing the filter already set turns it off; the type filter below works alike.
            filt.path = filt.path == r - MI_PATH ? -1 : r - MI_PATH;
        } else if (r > MI_TYPE && r <= MI_TYPE + 8) {
            filt.type = filt.type == r - MI_TYPE ? 0 : r - MI_TYPE;
        } else if (r >= MI_ITEM && r < MI_ITEM + MAXITEMS) {
            toggle(r - MI_ITEM);
        } else if (r >= MI_MARK && r < MI_MARK + MAXITEMS) {
            toggle(r - MI_MARK);
        } else if (r <= -MI_ITEM && r > -MI_ITEM - MAXITEMS) {
            // A negative answer is an id with its sign turned: -10005 is item 5 and opens its box,
            // where 10005 opens or closes its row.
            mibox(nation, -r - MI_ITEM);
        } else if (r <= -MI_CARRIED && r > -MI_CARRIED - MAXITEMS) {
            mibox(nation, -r - MI_CARRIED);
        } else if (r >= MI_COM && r < 2 * MI_COM) {
            const int c = r - MI_COM;
            fatalif(c >= 50000 || c >= MAXCOMS, "visprsh100000");
            fatalif(com[c].unr < 0 || com[c].unr >= MAXUNITS, "bad unr");
            return ~c;
        } else if (r <= -MI_COM && r > -2 * MI_COM) {
            const int c = -r - MI_COM;
            // Shows the commander's unit and stays in the overview; a commander without a valid
            // unit is passed over here, while the branch above ends the program.
            if (c < MAXCOMS && com[c].unr >= 0 && com[c].unr < MAXUNITS) ustatbox(com[c].unr, nullptr, 0, stat_inplay);
        }
    }
}
