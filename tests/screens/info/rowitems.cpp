/*
 * Lists the items of the box being built up to itemhigh, leaving out tabs but giving each item the
 * last tab's position; an unusable tooltip number reads as empty text.
 */
#include "tests/screens/info/rowitems.h"

#include "gui/areas/areas.h"
#include "gui/box/items.h"

std::vector<boxicon> boxicons()
{
    std::vector<boxicon> out;
    float x = 0;
    for (int i = 0; i <= itemhigh; i++) {
        const boxitem &b = boxitems[i];
        if (b.type == item_tab) {
            x = b.w;
            continue;
        }
        const char *t = b.tip >= 0 && b.tip < MAXTOOLTIPS && tooltiptable[b.tip] ? tooltiptable[b.tip] : "";
        out.push_back({b.id, b.file, b.nr, t, x});
    }
    return out;
}
