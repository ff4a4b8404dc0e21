#include "screens/debug/listdraw.h"

#include "gui/box/builders.h"
#include "gui/controls/sprites.h"
#include "screens/turn/turnroutines.h"
#include "world/nations/nation.h"

namespace {
// Nations from here on exist only in mods.
constexpr int FIRSTMODNATION = 136;
}  // namespace

void drawnationflags(const int *values, float x, float step, int firstid)
{
    int k = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        const int v = values[n];
        if (v == 0) continue;
        const int id = firstid >= 0 ? firstid + n : 0;
        boxtab(x + step * static_cast<float>(k++));
        const int nr = n < FIRSTMODNATION ? nationflag(n) : -1;
        const float a = v < 2 ? 0.5f : 1.0f;
        if (nr >= 0)
            boxspritesizecol(id, 8, nr, 4, 12, 1, 1, 1, a);
        else
            boxrect(id, 12, 0.35f, 0.33f, 0.3f, 0.8f * a);
        if (n >= FIRSTMODNATION)
            boxtooltip("Mod nation");
        else if (v >= 2 && v < 100)
            boxtooltip("%s, %s (rebate)", nation[n].name, nation[n].epithet);
        else
            boxtooltip("%s, %s", nation[n].name, nation[n].epithet);
    }
}
