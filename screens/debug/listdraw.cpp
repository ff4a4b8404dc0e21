/*
 * Draws list content for other screens in two ways. The flag row adds items to the box being
 * built, so each flag can carry an id and a tooltip. The unit row is a callback that paints
 * straight to the screen and finds its data in the shared monbuttons list by row number.
 */
#include "screens/debug/listdraw.h"

#include <algorithm>
#include <cstdio>

#include "gui/box/builders.h"
#include "gui/controls/sprites.h"
#include "gui/draw/immediate.h"
#include "media/sprite/sprdraw.h"
#include "media/sprite/sprstore.h"
#include "screens/dialogs/monbuttons.h"
#include "screens/turn/turnroutines.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"

namespace {
// Nations from here on exist only in mods.
constexpr int FIRSTMODNATION = 136;
// The files of the unit sprites and of the nations' flags.
constexpr int UNITSPRITES = 33;
constexpr int FLAGSPRITES = 8;
}  // namespace

void drawnationflags(const int *values, float x, float step, int firstid)
{
    int k = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        const int v = values[n];
        if (v == 0) continue;
        const int id = firstid >= 0 ? firstid + n : 0;
        // k counts only the flags drawn, so skipped nations leave no gap: if only nations 3 and 9
        // have values, they stand at x and x + step.
        boxtab(x + step * static_cast<float>(k++));
        // The -1 given to mod nations selects the plain rectangle below, as does a shipped nation
        // without a flag.
        const int nr = n < FIRSTMODNATION ? nationflag(n) : -1;
        const float a = v < 2 ? 0.5f : 1.0f;
        if (nr >= 0)
            boxspritesizecol(id, FLAGSPRITES, nr, 4, flagfit(nr, step), 1, 1, 1, a);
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

void unitrowdraw(float x, float y, float w, float h, int row)
{
    if (row < 0 || row >= monbuttons.n) return;
    const monbutton &e = monbuttons.b[row];
    if (e.mnr < 0 || e.mnr >= monstercap) return;
    // The sprite is fitted to the shorter side and centred: in a row 60 wide and 40 high it is 40
    // square and starts 10 in from the left.
    const float side = h < w ? h : w;
    dsa(UNITSPRITES, monster[e.mnr].spr, 4, x + (w - side) / 2, y + (h - side) / 2, side, side, 1, 1);
    if (e.text[0]) drawtext(x + 0.05f * w, y + 0.75f * h, h / 5, e.text, 1, 1, 1, 1);
    if (e.count != 0) {
        char n[16];
        std::snprintf(n, sizeof n, "%d", e.count);
        drawtext(x + 0.75f * w, y + h / 4, h / 3, n, 0.6f, 0.5f, 0.9f, 1);
    }
}
