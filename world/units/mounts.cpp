#include "world/units/mounts.h"

#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/units/unit.h"

// Puts unr into the first free (negative) entry of the list; the entry after
// it, if any, becomes the end. A full list takes no more.
static void appendmember(int32_t *list, int unr)
{
    for (int i = 0; i < MOUNTSLOTS; i++) {
        if (list[i] >= 0)
            continue;
        list[i] = unr;
        if (i + 1 < MOUNTSLOTS)
            list[i + 1] = -1;
        return;
    }
}

void relinkmounts(int leader)
{
    if (leader < 0)
        return;
    fatalif(leader >= MAXUNITS, "relinkmounts: bad unr");
    unitrec &r = unit[leader];
    r.mount[0] = -2;
    if (r.master != -2)
        return;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        bug3(unit[u].master == u, "Unit is his own master", u);
        if (unit[u].master == leader)
            appendmember(r.mount, u);
    }
}

void relinkallmounts()
{
    const int top = highestunit < MAXUNITS ? highestunit : MAXUNITS - 1;
    for (int u = 0; u <= top; u++)
        unit[u].mount[0] = -1;
    for (int u = 0; u <= top; u++) {
        int m = unit[u].master;
        // A link outside the table or to the unit itself is the unit checks'
        // business, not the loader's; such a link is left out of every list.
        if (m < 0 || m > top || m == u)
            continue;
        appendmember(unit[m].mount, u);
    }
}

void linkmounts_if(int unr)
{
    if (unr < 0 || unr > highestunit)
        return;
    fatalif(unr >= MAXUNITS, "linkmounts_if: bad unr");
    int m = unit[unr].master >= 0 ? unit[unr].master : unr;
    if (m > highestunit || m >= MAXUNITS || unit[m].master != -2)
        return;
    if (unit[m].mount[0] == -1)
        relinkmounts(m);
}
