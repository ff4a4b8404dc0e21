// Runs of small icons on a box line, and a commander's status icons.
#include <algorithm>

#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/controls/sprites.h"
#include "runtime/exit.h"
#include "screens/overview/overview.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/units/unit.h"

namespace {
constexpr int ICONFILE = 10;
constexpr int HEROICON = 22, STARICON = 18, TROOPICON = 65;
// The icons are drawn at three quarters of the line.
constexpr int SMALL = 43;
}  // namespace

// Draws count icons step apart, starting where the line now ends; with a step smaller than the
// icon they overlap.
void iconrun(int id, int file, int nr, int count, float size, float step)
{
    if (count <= 0) return;
    const float x0 = boxstate.linewidth;
    for (int k = 0; k < count; k++) {
        boxtab(x0 + step * static_cast<float>(k));
        boxspritesize(id, file, nr, 4, static_cast<int>(size));
    }
    // Leaves the line one text size past the last icon's left edge, so what follows clears the
    // run.
    boxtab(x0 + step * static_cast<float>(count - 1) + boxstate.textsize);
}

void acs(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "acs: bad cnr");
    const int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "acs: bad unr");
    acswith(cnr, xpstars(u), comunits_total(cnr));
}

void acswith(int cnr, int stars, int troops)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "acs: bad cnr");
    const float half = boxstate.textsize * 0.5f;
    if (com[cnr].heroability > 0) iconrun(0, ICONFILE, HEROICON, 1, SMALL, half);
    iconrun(0, ICONFILE, STARICON, stars, SMALL, half);
    // One icon for each 25 troops begun, at most four: 1 to 25 give one, 26 give two, and 76 or
    // more give four.
    if (troops > 0) iconrun(0, ICONFILE, TROOPICON, std::min(4, (troops + 24) / 25), SMALL, half);
}
