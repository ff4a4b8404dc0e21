/*
 * Turns a sub-box's frame item into its drawn background. Colour, texture and level come from the
 * item, position and height from its area, and the width from the layout context. Textured plates
 * go through the nine-slice call, clipped to the box's visible strip.
 */
#include "gui/layout/plates.h"

#include <algorithm>

#include "gui/areas/areas.h"
#include "gui/areas/plates.h"
#include "gui/areas/primitives.h"
#include "gui/box/items.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "gui/layout/convert.h"

unsigned guiimage(const char *name)
{
    if (!name) return htt >= 0 ? guitex[0].tex : 0;
    const int e = mtt(name, 1, 0, 4, 0);
    return e >= 0 ? guitex[e].tex : 0;
}

void plate(unsigned tex, float x, float y, float w, float h, float corner, float cornerw, float cornerh, float a0,
           float a1, float cx, float cy, float cw, float ch)
{
    nineslicecl(tex, x, y, w, h, corner, corner, cornerw, cornerh, a0, a1, a0, a1, cx, cy, cw, ch);
}

void subboxplate(int i, int s, const layoutctx &c)
{
    const boxitem &it = boxitems[i];
    const guiarea a = guiareas[s];
    const float gap = itemlinegap(i);
    const float alpha = it.rgba[3];
    if (it.img == 0) {
        colorarea(0, a.x, a.y, c.cw, a.h, it.rgba[0], it.rgba[1], it.rgba[2], it.rgba[3]);
        return;
    }
    const unsigned tex = static_cast<unsigned>(it.img);
    const float vw = static_cast<float>(virtw);
    // The outer level takes the full content width; the inner one is inset by 4 on each side, so a
    // cw of 200 draws 192 wide.
    if (it.step == 0)
        plate(tex, a.x, a.y + gap + 1, c.cw, a.h - 10, 0.05f, 4, 4, alpha - c.fade, alpha, 0, c.bottom, vw, c.vish);
    else
        plate(tex, a.x + 4, a.y + gap + 3, c.cw - 8, a.h - 8, 0.05f, 4, 4, alpha - c.fade, std::min(alpha + 0.5f, 1.0f),
              0, c.bottom, vw, c.vish);
}
