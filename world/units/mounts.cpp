#include "world/units/mounts.h"

#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"

// A master's list is sound when every entry up to the first -1 names a unit
// that follows it, and a master has at least one member listed.
static bool listsound(int m)
{
    const unitrec &r = unit[m];
    if (r.mount[0] < 0)
        return false;
    for (int i = 0; i < MOUNTSLOTS; i++) {
        int u = r.mount[i];
        if (u < 0)
            return true;
        if (u > highestunit || u >= MAXUNITS || unit[u].master != m)
            return false;
    }
    return true;
}

void linkmounts_if(int unr)
{
    if (unr < 0 || unr > highestunit)
        return;
    fatalif(unr >= MAXUNITS, "linkmounts_if: bad unr");
    int m = unit[unr].master >= 0 ? unit[unr].master : unr;
    if (m > highestunit || m >= MAXUNITS || unit[m].master != -2)
        return;
    if (listsound(m))
        return;
    // A loader or creator left the list behind: collect the members again
    // from their links, lowest unit numbers first.
    int n = 0;
    unitrec &r = unit[m];
    for (int i = 0; i < MOUNTSLOTS; i++)
        r.mount[i] = -1;
    for (int u = 0; u <= highestunit && u < MAXUNITS && n < MOUNTSLOTS; u++)
        if (u != m && unit[u].master == m)
            r.mount[n++] = u;
}

void buildmemberlist(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "buildmemberlist: bad unr");
    unitrec &r = unit[unr];
    r.mount[0] = -2;
    if (r.master != -2)
        return;
    int n = 0;
    for (int u = 0; u <= highestunit && n < MOUNTSLOTS; u++) {
        if (unit[u].master != unr)
            continue;
        bug3(u == unr, "Unit is his own master", u);
        r.mount[n++] = u;
        if (n < MOUNTSLOTS)
            r.mount[n] = -1;
    }
}
