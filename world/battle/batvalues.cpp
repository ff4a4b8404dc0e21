// What the battle being fought adds to a unit's values.
#include "world/battle/batvalues.h"

#include "world/battle/battlefield.h"
#include "world/battle/sqflags.h"
#include "runtime/exit.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

int inbattle() { return batland >= 0 ? 1 : 0; }

// The battle raises the counter by 100 for every attack the unit repels or
// receives; units that cannot be surrounded ("unsurr") shrug part of it off.
int harassment(int unr)
{
    if (unr < 0 || !inbattle())
        return 0;
    fatalif(unr >= MAXUNITS, "harassment: bad unr");
    const unitrec &u = unit[unr];
    if (u.hp <= 0 || u.lnr != batland)
        return 0;
    int h = u.harassment;
    if (h <= 0)
        return 0;
    int v = (h - 100 * static_cast<int>(unitattr(unr, static_cast<ukey>(573), 1)) + 50) / 100;
    return v > 0 ? v : 0;
}

int unitsqterr(int unr)
{
    if (unr < 0 || !inbattle())
        return 0;
    fatalif(unr >= MAXUNITS, "unitsqterr: bad unr");
    const unitrec &u = unit[unr];
    if (u.lnr != batland)
        return 0;
    if (u.hp <= 0 || !onfield(u.batx, u.baty))
        return 0;
    return (getsqflags(u.batx, u.baty) & SQF_ELEVATION) != 0 ? 1 : 0;
}

int64_t battleattrtotal(int nation, ukey key, int sum)
{
    if (!inbattle())
        return 0;
    int64_t total = 0;
    bool first = true;
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        const unitrec &u = unit[i];
        if (u.hp <= 0 || u.lnr != batland)
            continue;
        if (nation != -1 && u.owner != nation)
            continue;
        int64_t v = unitattr(i, key, sum);
        if (sum)
            total += v;
        else if (first || v > total)
            total = v;
        first = false;
    }
    return total;
}
