/*
 * Draws one commander as a single screen row and sorts a nation's commanders into per-province
 * lists. The row is built in two steps: comfactsof asks the world for the order, troops, stars and
 * path levels, and comlinewith draws from that record, so a caller may keep the record and draw
 * again without asking. comline does both at once. The name, order and gem ids are a fixed base
 * plus the commander number, so a click can be traced back to the commander.
 */
#include "screens/overview/overrows.h"

#include <algorithm>
#include <cstdio>

#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "magic/spells/research.h"
#include "media/art/canvas.h"
#include "media/art/figure.h"
#include "runtime/exit.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/overview/overview.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/hostorder.h"
#include "world/provinces/landname.h"
#include "world/tables/item.h"
#include "world/tables/plural.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr int COMBASE = 100000, ORDERBASE = 200000, GEMBASE = 400000;
constexpr int ITEMFILE = 2, MISCFILE = 27, GEMSPRITE = 85;
constexpr ukey uk_itemsize = static_cast<ukey>(1434);

void wornitems(int cnr, int itembase)
{
    // Only filled slots move x on, so empty slots leave no gap and the gems start right after the
    // last item.
    float x = 460;
    for (int s = 0; s < ITEMSLOTS; s++) {
        const int i = com[cnr].itemslot[s];
        if (i <= 0 || i >= MAXITEMS) continue;
        // A larger size attribute draws the sprite smaller: 0 gives 4000 / 100 = 40, and 100 gives
        // 4000 / 200 = 20. The floor of 10 keeps the divisor positive when the attribute is -100
        // or lower.
        const int size = 4000 / std::max<int>(10, static_cast<int>(itemattr(i, uk_itemsize)) + 100);
        boxtab(x);
        boxspritesize(itembase + i, ITEMFILE, item[i].spr, 4, size);
        boxtooltip("%s", item[i].name);
        x += 8;
    }
    // One sprite per gem, 3 units apart. Both loops stop at 520, so a large hoard is cut short
    // before the path levels at 535.
    for (int g = 0; g < NPATHS && x < 520; g++)
        for (int n = 0; n < com[cnr].gems[g] && x < 520; n++) {
            boxtab(x);
            boxspritesize(GEMBASE + cnr, MISCFILE, GEMSPRITE + g, 4, 43);
            x += 3;
        }
}

void pathlevels(int cnr, const int *levels)
{
    for (int p = 0; p < NPATHS; p++) {
        const int lv = levels[p];
        if (lv <= 0) continue;
        const rgb c = pathcolour(p);
        // The column depends on the path number and not on how many levels are shown, so path 3 is
        // at 565 in every row and the rows line up.
        boxtab(535.0f + 10.0f * static_cast<float>(p));
        boxtextaligned(0, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1, "%d", lv);
        boxtooltip("%s is a level %d %s mage", com[cnr].name, lv, pathname(p));
    }
}

}  // namespace

comfacts comfactsof(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "comfactsof: bad cnr");
    comfacts f;
    // The buffer is shared by all calls; f.order is a std::string and holds its own copy, so facts
    // kept for one commander survive the next call.
    static char order[HOSTORDERTEXTLEN];
    f.order = hostordertext(cnr, order);
    f.led = comunits_total(cnr);
    const int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "comfactsof: bad unr");
    f.stars = xpstars(u);
    for (int p = 0; p < NPATHS; p++) f.levels[p] = gm(cnr, p);
    return f;
}

void comline(int cnr, int nation, int itembase, comcolumn column)
{
    comlinewith(cnr, nation, itembase, column, comfactsof(cnr));
}

// Indexes com and unit without checks of its own; cnr must be one that comfactsof accepts, and f
// must be the facts of that same commander.
void comlinewith(int cnr, int nation, int itembase, comcolumn column, const comfacts &f)
{
    const comrec &c = com[cnr];
    const unitrec &u = unit[c.unr];
    setnewlinemode(0);
    boxtab(5);
    drawmonicon(COMBASE + cnr, u.mnr, 70, 1, 1, 1, 1);
    boxtextcut(COMBASE + cnr, 110, " %s ", c.name);
    acswith(cnr, f.stars, f.led);
    boxtab(180);
    boxtextcut(ORDERBASE + cnr, 140, "%s", f.order.c_str());
    if (column == comcolumn::troops) {
        if (f.led > 0) {
            char units[PLURALLEN];
            boxtab(320);
            boxtextcut(0, 135, "commanding %d %s", f.led, pluralname(f.led, "unit", units));
        }
    } else {
        boxtab(350);
        boxtextcut(0, 105, "%s", landname(u.lnr, nation, 1));
    }
    wornitems(cnr, itembase);
    pathlevels(cnr, f.levels);
    setnewlinemode(1);
}

void gatherprovincecoms(int nation, provincecoms &out)
{
    // Each list is built by appending: last[] remembers the tail of every province's list. If
    // commanders 3, 7 and 12 stand in province 5, first[5] = 3, next[3] = 7, next[7] = 12 and
    // next[12] = -1.
    std::fill(std::begin(out.first), std::end(out.first), -1);
    int32_t last[MAXLAND];
    std::fill(std::begin(last), std::end(last), -1);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        // Set before the filters, so each commander walked ends its list until a later one is
        // hooked on. Entries above highestcom are not written; reach next[] only through first[].
        out.next[c] = -1;
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != nation || r.lnr < 0 || r.lnr >= MAXLAND || r.master >= 0) continue;
        if (last[r.lnr] < 0)
            out.first[r.lnr] = c;
        else
            out.next[last[r.lnr]] = c;
        last[r.lnr] = c;
    }
}
