/*
 * Draws one commander's card from the background up: name, state marks, item and gem strip, path
 * squares, then map move and troop pips or the battle script, and last the portrait, click area
 * and order line. Sizes derive from the card's width and height, and y grows upward, so rows hang
 * from the top edge or stand on the bottom strip. Parameter e is the portrait's code base, and f
 * picks the variant, with -1 for battle.
 */
#include "screens/tokens/comtoken.h"

#include <algorithm>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/primitives.h"
#include "runtime/exit.h"
#include "world/armies/armyval.h"
#include "world/armies/comlinks.h"
#include "world/armies/hostorder.h"
#include "world/game/prefs.h"
#include "world/nations/names.h"
#include "world/orders/comsel.h"
#include "world/tables/attrkeys.h"
#include "orders/batorders.h"
#include "world/armies/batorder.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"

namespace {

constexpr ukey uk_insane = static_cast<ukey>(310);
// One mark is drawn for each step reached, so 120 experience gives three: 15, 50 and 100.
constexpr int xpsteps[] = {15, 50, 100, 200, 400};
// Colours of the path marks, Fire .. Holy.
constexpr float pathcol[10][3] = {{1, .3f, .1f}, {.6f, .9f, 1}, {.2f, .4f, 1}, {.6f, .4f, .2f}, {1, .9f, .4f},
                                  {.4f, .4f, .4f}, {.2f, .8f, .2f}, {.8f, .3f, .8f}, {.7f, 0, 0}, {1, 1, .8f}};

}  // namespace

void drawcomtoken(int cnr, float x, float y, float w, float h, int state, int e, int f)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "drawcomtoken: bad cnr");
    const int u = com[cnr].unr;
    // A commander without a unit gets no card; the test must come before the first read of
    // unit[u].
    if (u < 0 || u >= MAXUNITS) return;
    const unitrec &un = unit[u];
    fatalif(un.mnr < 0, "bad m");
    const comrec &c = com[cnr];

    // Selection outranks madness in the background; a lit card gets its ordinary colour here and
    // its highlight at the end.
    if (state == tok_selected)
        colorarea(0, x, y, w, h, 0.35f, 0.55f, 0.25f, 0.85f);
    else if (unitattr(u, uk_insane, 1) >= 1)
        colorarea(0, x, y, w, h, 0.45f, 0.15f, 0.12f, 0.8f);
    else
        colorarea(0, x, y, w, h, 0.12f, 0.12f, 0.14f, 0.75f);

    const float ts = std::max(8.0f, h * 0.11f);
    textbutton(0, x + 2, y + h - ts - 1, ts, 1, 1, 1, 1, "%s", cuttextsize(c.name, w - 4, ts));

    // State marks down the left edge while they fit.
    const float mark = std::max(4.0f, h * 0.08f);
    // With h = 100, ts is 11 and mark 8, so the first mark sits at y + 78 and each further one 9
    // lower.
    float my = y + h - ts - mark - 3;
    auto markarea = [&](float r, float g, float b, const char *tip) {
        // Marks that no longer fit are dropped, so the order of the calls below is their priority:
        // afflictions, curse, experience, hero.
        if (my < y + mark) return;
        colorarea(0, x + 2, my, mark, mark, r, g, b, 1);
        if (tip) areatooltip(tip);
        my -= mark + 1;
    };
    const int afflictions = nbrafflictions(u);
    for (int i = 0; i < afflictions; i++) markarea(0.5f, 0.7f, 0.2f, i == 0 && (un.affl & 1) ? "Diseased" : nullptr);
    if (un.affl & 2) markarea(0.4f, 0.1f, 0.5f, "Cursed");
    for (int s : xpsteps)
        if (un.xp >= s) markarea(1, 0.85f, 0.2f, nullptr);
    if (c.heroability) markarea(0.9f, 0.9f, 1, "Hero");

    // Items and gems along the bottom.
    int k = 0;
    // k counts the filled item slots, plus one for all gems together. It is a divisor below, so an
    // empty strip has to be skipped.
    for (int i = 0; i < ITEMSLOTS; i++)
        if (c.itemslot[i] > 0) k++;
    int gems = 0;
    for (int p = 0; p <= 8; p++) gems += c.gems[p];
    if (gems > 0) k++;
    const float strip = h * 0.16f;
    if (k > 0) {
        if (state == tok_plain) colorarea(0, x, y, w, strip, 0, 0, 0, 0.4f);
        // With w = 100, three entries take the cap of 13.33 each, while eight would get 85 / 8 =
        // 10.6.
        const float step = std::min((w - 15) / k, 0.1333f * w);
        float ix = x + 2;
        for (int i = 0; i < ITEMSLOTS; i++)
            if (c.itemslot[i] > 0) {
                colorarea(0, ix, y + 1, step * 0.8f, strip - 2, 0.75f, 0.7f, 0.5f, 1);
                ix += step;
            }
        const float gstep = std::min((w - 15) / k, 0.0667f * w);
        // Gems go on where the items ended, one half-height square each; those that would pass the
        // right edge are not drawn.
        for (int p = 0; p <= 8 && ix < x + w; p++)
            for (int g = 0; g < c.gems[p] && ix + gstep <= x + w; g++) {
                colorarea(0, ix, y + 1, gstep * 0.8f, strip * 0.5f, pathcol[p][0], pathcol[p][1], pathcol[p][2], 1);
                ix += gstep;
            }
    }

    // Magic paths above the strip.
    if (prefs.tokenpaths) {
        const float ps = std::max(3.0f, h * 0.07f);
        float px = x + 2;
        for (int p = 0; p < NPATHS; p++) {
            if (c.path[p] == 0) continue;
            for (int l = 0; l < c.path[p] && px + ps <= x + w; l++) {
                colorarea(0, px, y + strip + 1, ps, ps, pathcol[p][0], pathcol[p][1], pathcol[p][2], 1);
                px += ps + 1;
            }
        }
    }

    if (prefs.tokenmoves && f != -1) {
        int kind = 0;
        const int mm = commapmovecached(cnr, &kind);
        const int s =
            textbutton(0, x + w - ts * 2, y + h - ts - 1, ts, 0.8f, 1, 0.8f, 1, kind ? "%d*" : "%d", mm);
        if (s >= 0)
            areatooltipf(kind == 2 ? "Map Move: %d (teleporting)" : kind == 1 ? "Map Move: %d (flying)" : "Map Move: %d",
                         mm);
    }

    if (f == -1) {
        // Battle variant: the script from the bottom up, then the own order.
        char buf[200];
        float ly = y + strip;
        int shown = 0;
        for (int i = 0; i < 4; i++) {
            // The first empty slot ends the script, and the own order follows only when fewer than
            // four lines were drawn.
            if (com[cnr].squadval[i] == bs_empty) break;
            batscripttext(cnr, i, buf, sizeof buf);
            textbutton(0, x + 2, ly, ts * 0.8f, 1, 1, 0.8f, 1, "%s", cuttextsize(buf, w - 4, ts * 0.8f));
            ly += ts * 0.8f;
            shown++;
        }
        if (shown < 4) {
            batordertext(com[cnr].comorder, com[cnr].comtarget, buf, sizeof buf);
            textbutton(0, x + 2, ly, ts * 0.8f, 0.9f, 0.9f, 1, 1, "%s", cuttextsize(buf, w - 4, ts * 0.8f));
        }
    } else {
        // One pip per 25 units led, down the right edge.
        int undead = 0, magic = 0;
        const int led = comunits(cnr, &undead, &magic) + undead + magic;
        const float pip = std::max(3.0f, h * 0.06f);
        float py = y + h - ts - pip - 3;
        // Rounds up: 1 to 25 led give one pip, 26 give two. Pips that would reach into the strip
        // are left out.
        for (int i = 0; i < (led + 24) / 25 && py >= y + strip; i++) {
            colorarea(0, x + w - pip - 2, py, pip, pip, 0.9f, 0.9f, 0.9f, 1);
            py -= pip + 1;
        }
    }

    // The portrait, and the click area over the token below the name.
    char order[HOSTORDERTEXTLEN];
    hostordertext(cnr, order);
    char tip[HOSTORDERTEXTLEN + 100];
    // The order can be changed only with f above 0, so only then does the tip offer it. A negative
    // comsel[0] means an empty selection.
    if (f > 0)
        std::snprintf(tip, sizeof tip,
                      comsel[0] < 0 ? "%s. %s.  (space) Change order" : "%s. %s.  (space) Change order for selected commanders",
                      c.name, order);
    else
        std::snprintf(tip, sizeof tip, "%s", comname(cnr));
    const int shape = getshapeform(u);
    // A shape outside the monster table gives no portrait, but the click area below still answers
    // for the commander.
    const int spr = shape >= 0 && shape < monstercap ? monster[shape].spr : -1;
    const float ps = std::min(w, h) * 0.6f;
    if (spr >= 0) {
        const int s = spritebuttonmid(e + cnr, 33, spr, 4, x + w / 2, y + h * 0.5f, ps, ps);
        if (s >= 0) areatooltip(tip);
    }
    // Keeps the click area off the order line: with h = 100 and ts = 11 it spans y + 13 to y + 87,
    // while in battle it starts at y.
    const float lineh = f >= 0 ? ts + 2 : 0;
    clickarea(e + cnr, x, y + lineh, w, h - ts - 2 - lineh);
    areatooltip(tip);

    if (f >= 0) {
        const int code = f > 0 ? std::min(f + cnr, f + 1000000) : 0;
        const int s = textbutton(code, x + 2, y + 1, ts * 0.9f, 0.9f, 0.9f, 0.7f, 1, "%s",
                                 cuttextsize(order, w - 4, ts * 0.9f));
        if (s >= 0 && f > 0) {
            if (state == tok_selected)
                areatooltip("(space) Change order for selected commanders");
            else
                areatooltipf("Change order for %s", c.name);
        }
    }
    // Drawn last so that the pale veil covers the whole card.
    if (state == tok_lit) colorarea(0, x, y, w, h, 1, 1, 1, 0.2f);
}
