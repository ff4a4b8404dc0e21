// Home of least behaviour until the battle counts land: nothing is counted,
// and the block a replay carries is the empty one (its marker, the end mark
// and the closing number), which readers take as "no counts".
#include "host/reports/battlecount.h"

#include "runtime/binio.h"

void battlecount(int, int, int, int, int) {}

void putbattlecounts(FILE *f)
{
    if (!f) return;
    static const unsigned char mark[6] = {66, 67, 68, 23, 25, 100};
    for (unsigned char b : mark) wrbyte(b, f);
    wrcompact(-1, f);
    wrint(556, f);
}
