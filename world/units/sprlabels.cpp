/*
 * Resolves labelled sprite numbers by adding an offset to the label's entry in the shared
 * sprlabels table, which must be filled before either function runs.
 */
#include "world/units/sprlabels.h"

#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/tables/monster.h"

sprlabelstate sprlabels;

int monsprnbr(int value)
{
    if (value < 1000) return value;
    // 12034 splits into label 12 and offset 34.
    int label = value / 1000;
    int offset = value % 1000;
    bugcheck(label >= maxsprlabels, "bad mon label %d", label);
    if (label >= maxsprlabels) return 0;
    int nr = sprlabels.first[label] + offset;
    bugcheck(nr > maxsprnbr, "bad mon spr, %d", nr);
    return nr;
}

void convertmonsprs()
{
    // Bounded by the table as well as by the end row: a mod may have
    // overwritten the end row.
    for (int k = 0; k < monstercap; k++) {
        monrec &m = monster[k];
        if (m.spr == -1) break;
        // A converted number can itself be 1000 or more and would then read as a label, so the
        // table must go through this loop only once.
        if (m.spr < 1000) continue;
        int label = m.spr / 1000;
        int offset = m.spr % 1000;
        bugcheck(label >= maxsprlabels, "bad label, mon %s (%d)", m.name, k);
        if (label >= maxsprlabels) continue;
        int nr = sprlabels.first[label] + offset;
        bugcheck(nr > maxsprnbr, "bad sprnbr, mon %s (%d) %d,%d,%d", m.name, k, nr, label, offset);
        m.spr = nr;
    }
}
