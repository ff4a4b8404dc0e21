/*
 * Turns a sprite value into a sprite number through the label bases in sprlabels, which
 * unitsprlabels zeroes once.
 */
#include "world/sprlabels.h"

#include "startup/exit.h"

sprlabelstate sprlabels;

int monsprnbr(int value)
{
    if (value < 1000) return value;
    // For example 3025 splits into label 3 and offset 25, giving first[3] + 25.
    int label = value / 1000;
    int offset = value % 1000;
    bugcheck(label >= maxsprlabels, "bad mon label %d", label);
    if (label >= maxsprlabels) return 0;
    int nr = sprlabels.first[label] + offset;
    bugcheck(nr > maxsprnbr, "bad mon spr, %d", nr);
    return nr;
}

void unitsprlabels()
{
    if (sprlabels.done) return;
    sprlabels.first.fill(0);
    sprlabels.done = 1;
}
