/*
 * Runs a modal loop in which the player clicks about the map until Ok or Cancel. Each pass builds
 * the whole frame anew, with provinces, arrows, text box, shortcuts and a click area over the full
 * screen, then waits for an id and lets it change the candidate province or the plane. Provinces
 * in range are marked in the shared provinput record, from which drawprov takes their glow. The
 * plane shown is switched through the global activeplane, so both that and the marks are put back
 * before returning.
 */
#include "screens/worldmap/pickprov.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/areas/primitives.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "magic/spells/research.h"
#include "map/border/borderimg.h"
#include "map/picture/bigmap.h"
#include "map/view/arrows.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "runtime/log.h"
#include "scene3d/particles/particle.h"
#include "screens/worldmap/maplines.h"
#include "screens/worldmap/provdraw.h"
#include "world/orders/infolevel.h"
#include "world/provinces/landname.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/planestart.h"
#include "world/provinces/plane.h"

namespace {

constexpr int id_cancel = 1;
constexpr int id_ok = 2;
constexpr int id_map = 15;
constexpr int id_plane = 20;
// An icon of drawprov's gateways carries its province number plus this, which is how a click on it
// is told from the small ids above.
constexpr int id_gate = 10000;

int pathcost(int nation, int from, int to, int flags)
{
    int ok = 0, cost = 0;
    findpath(nation, from, to, flags, &ok, &cost);
    return cost;
}

// The map shows province c in the middle of the screen.
void centreon(int c)
{
    // A number outside the land table leaves the view where it is.
    if (c < 1 || c >= MAXLAND) return;
    mapv.cx = landmap[c].x, mapv.cy = landmap[c].y;
    clampmapcentre();
}

}  // namespace

int pickprovince(int n, int from, int start, int maxrange, int moveflags, int showsearches, const char *fmt, ...)
{
    char caption[2501];
    va_list ap;
    va_start(ap, fmt);
    // Formatted once, before the loop, because the arguments can be read just once while the
    // caption is shown in each pass; a longer text is cut at 2500 characters.
    std::vsnprintf(caption, sizeof caption, fmt ? fmt : "", ap);
    va_end(ap);
    resetparticles();
    const int keepplane = activeplane;
    dirtyarrows();
    provinput.reachable.fill(0);
    const int flags = moveflags + ((moveflags & 0x100) ? 0x10001 : 0x200001);
    // Six points of path cost make one turn, and a begun turn counts in full. With maxrange 3 a
    // cost of 17 gives 17 / 6 = 2, which is below 3 and marked; a cost of 18 gives 3 and is not.
    // The range shown below, cost / 6 + 1, draws the same border: 3 turns against 4.
    if (maxrange < 50) {
        if (activeplane >= 0)
            for (int i = std::max(plane[activeplane].first, 1); i <= plane[activeplane].last && i < MAXLAND; i++)
                if ((infolevel(i, n) & il_known) && pathcost(n, from, i, flags) / 6 < maxrange)
                    provinput.reachable[i] = 1;
    } else {
        provinput.reachable.fill(1);
    }
    int c = start, lastc = -2, range = 0, id = 0;
    for (;;) {
        // Path finding is repeated just when the candidate changes, not in each frame; lastc
        // starts at -2 so that even a start of 0 or -1 is worked out in the first pass.
        if (c != lastc) {
            if (c == from) {
                range = 0;
            } else {
                const int cost = pathcost(n, from, c, flags);
                range = cost > 9998 ? 999 : cost / 6 + 1;
            }
            lastc = c;
        }
        clearbox();
        setmapview(0, 0, static_cast<float>(virtw), static_cast<float>(virth), virtw, virth);
        setlabelshadow();
        if (activeplane >= 0)
            for (int i = std::max(plane[activeplane].first, 1); i <= plane[activeplane].last && i < MAXLAND; i++)
                drawprov(n, i, provview_game, i == c);
        calcmovearrows(n, 0);
        drawmovearrows(framestate.frametime);
        setboxwidth(250);
        boxtextstr(0, caption);
        if (c > 0 && c < MAXLAND) {
            if (infolevel(c, n) & il_known)
                boxtextstr(0, (infolevel(c, n) & il_secondname) ? land[c].name2 : land[c].name);
            else
                boxtext(0, "??? (%d)", c);
            if (maxrange < 50) boxtext(0, "range: %d (max %d)", range, maxrange);
            if (showsearches && n >= 0 && n < LANDNATIONS) {
                boxtext(0, "Prior searches:");
                for (int p = 0; p < 10; p++)
                    if (land[c].searched[n][p] > 0) boxtext(0, "%s %d", pathname(p), land[c].searched[n][p]);
            }
        }
        boxvspace(4);
        // Without a candidate there is neither an Ok button nor its shortcut, so the dialog can
        // then be left by Cancel alone.
        if (c > 0) boxtext(id_ok, "Ok");
        boxtext(id_cancel, "Cancel");
        showbox(-1, -1);
        if (c > 0) addshortcut(id_ok, key_return);
        addshortcut(id_cancel, key_esc);
        // Key 1 asks for plane 0, key 2 for plane 1 and so on; numbers above highestplane are
        // dropped when the id is handled.
        for (int k = 1; k <= 9; k++) addshortcut(id_plane + k - 1, '0' + k);
        clickarealow(id_map, 0, 0, static_cast<float>(virtw), static_cast<float>(virth));
        id = modechange(0, 0);
        if (id == id_map || id == -id_map) {
            if (activeplane >= 0 && bigmap[activeplane].border) {
                // The mouse counts y from the bottom and the map from the top, hence the turn. A
                // click on a province the nation does not know keeps the old candidate.
                const int p = S2L(framestate.mousex, mapv.sh - framestate.mousey, planewrap());
                if (p > 0 && p < MAXLAND && (infolevel(p, n) & il_known)) c = p;
            } else {
                mess("*** no borders for plane %d\n", activeplane);
            }
        } else if (id >= id_plane && id <= id_plane + 9) {
            const int b = id - id_plane;
            if (b <= highestplane && b != activeplane) {
                activeplane = b;
                c = planestartprov(n, b);
                centreon(c);
                dirtyarrows();
            }
        } else if (std::abs(id) >= id_gate && std::abs(id) < 2 * id_gate) {
            const int g = std::abs(id) - id_gate;
            int d = -1;
            gatenbrs(g, &d, nullptr);
            const int p = land2plane(d);
            if (d > 0 && p >= 0 && p != land2plane(g)) {
                activeplane = p;
                c = d;
                centreon(c);
                dirtyarrows();
            }
        }
        if (id == id_cancel || id == id_ok) break;
    }
    // The caller's plane comes back even after Ok on another plane, and the marks are cleared so
    // that the ordinary map does not go on glowing.
    activeplane = keepplane;
    provinput.reachable.fill(0);
    // An id either changes c or ends the loop, so range still belongs to the c returned here.
    if (maxrange < 50 && range > maxrange) return 0;
    return id == id_ok ? c : 0;
}
