/*
 * Draws flags and nation rows into a box, groups and steps through commanders, and centres the
 * map. A row goes from nationlistline to boxnationflag, which asks nationflag for the sprite.
 * Grouping and stepping both pass over commanders without a live unit, and a new group becomes the
 * selection and one army together.
 */
#include "screens/turn/turnroutines.h"

#include <cstring>

#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "map/view/planeswitch.h"
#include "media/sprite/sprstore.h"
#include "media/sprreplace.h"
#include "runtime/exit.h"
#include "screens/tokens/selection.h"
#include "world/armies/comlinks.h"
#include "world/nations/names.h"
#include "world/orders/comsel.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/units/unit.h"

int nationflag(int nation)
{
    if (nation < 0 || nation >= 500 || !spritesready()) return -1;
    const int nr = nation + 1;
    // Sprite numbers run one ahead of nation numbers, so nation 0 has flag 1. A replaced sprite is
    // accepted before the FSB bound and the blank test are applied.
    if (replacedsprite(8, nr)) return nr;
    if (nr >= FSB(8, 0) || SpriteIsBlank(8, nr)) return -1;
    return nr;
}

int flagfit(int nr, float units) { return spritefit(8, nr, 4, units); }

void boxnationflag(int code, int nation, const char *tip)
{
    const int nr = nationflag(nation);
    if (nr >= 0)
        boxspritesize(code, 8, nr, 4, flagfit(nr, boxtextsize()));
    else
        boxrect(code, 20, 0.35f, 0.33f, 0.3f, 0.8f);  // a plain patch keeps the names in line
    if (tip) boxtooltipstr(tip);
    boxgap(4);
}

void nationlistline(int nation, int marked, int number)
{
    fatalif(nation < 0 || nation >= 500, "nationlistline: bad nation");
    // New lines are held off so that flag, star and name share a row. Flag and name carry the same
    // code, 1007 for nation 7.
    setnewlinemode(0);
    boxnationflag(1000 + nation, nation);
    if (marked) boxtextstr(0, "*");
    if (number >= 0)
        boxtext(1000 + nation, "%s (2h: %d)", nationname(nation, 0), number);
    else
        boxtext(1000 + nation, "%s", nationname(nation, 0));
    setnewlinemode(1);
}

int selarmynr()
{
    const int last = comsellast();
    for (int i = 0; i <= last; i++) {
        const int c = comsel[i];
        if (c >= 0 && c < MAXCOMS && com[c].armynr != 0) return com[c].armynr;
    }
    return 0;
}

namespace {

bool alike(int a, int b, int mode)
{
    const int ua = com[a].unr, ub = com[b].unr;
    if (mode == 1) return unit[ua].mnr == unit[ub].mnr;
    if (mode == 2) return std::memcmp(com[a].path, com[b].path, sizeof com[a].path) == 0;
    return true;
}

int liveunit(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return -1;
    const int u = com[cnr].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 ? u : -1;
}

}  // namespace

// The selection is cleared before the unit is looked up, so a dead commander leaves it empty and
// answers -1. Otherwise those of his nation and province who have no master and are alike under
// mode join, and the result is the last answer of selectcom.
int groupcomarmy(int cnr, int mode)
{
    clearcomsel();
    fatalif(cnr >= MAXCOMS, "groupcomarmy: bad cnr");
    const int u = liveunit(cnr);
    if (u < 0) return -1;
    const int nat = unit[u].owner;
    const int army = getfreearmynr(nat);
    int r = -1;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int k = liveunit(c);
        if (k < 0 || unit[k].owner != nat || unit[k].lnr != unit[u].lnr || unit[k].master >= 0) continue;
        if (!alike(cnr, c, mode)) continue;
        com[c].armynr = static_cast<int16_t>(army);
        r = selectcom(c);
    }
    return r;
}

void centremap(int lnr)
{
    if (lnr < 1 || lnr >= MAXLAND) return;
    const int p = land2plane(lnr);
    if (p >= 0) sap(p);
    mapv.cx = landmap[lnr].x, mapv.cy = landmap[lnr].y;
    clampmapcentre();
}

namespace {

bool fits(int c, int nation, int lnr)
{
    const int u = liveunit(c);
    return u >= 0 && unit[u].owner == nation && (lnr < 0 || unit[u].lnr == lnr);
}

// Walks the ring of commander numbers and gives back cnr when no other fits. Adding n keeps the
// remainder from staying negative: with 5 commanders, stepping back from 0 gives (-1 % 5 + 5) % 5
// = 4. A cnr out of range starts just outside the ring, so number 0 or the last one is tried
// first.
int stepcom(int nation, int lnr, int cnr, int dir)
{
    const int n = highestcom + 1;
    if (n <= 0) return cnr;
    const int start = cnr >= 0 && cnr < n ? cnr : (dir > 0 ? -1 : n);
    for (int i = 1; i <= n; i++) {
        const int c = ((start + dir * i) % n + n) % n;
        if (c == cnr) break;
        if (fits(c, nation, lnr)) return c;
    }
    return cnr;
}

}  // namespace

int nextcom(int nation, int lnr, int cnr) { return stepcom(nation, lnr, cnr, 1); }
int prevcom(int nation, int lnr, int cnr) { return stepcom(nation, lnr, cnr, -1); }
