/*
 * Places picture points of the active plane on the screen through the shared view in mapv: point
 * (mx, my) lands on the view's centre. Positions are worked out with y downwards and turned by
 * up() just before drawing, so on a screen 600 high a box at y 100, 50 high, gets y 450.
 * drawworldmap lays the tiles through drawbigmap first, then the overlay and last the tint, each
 * over what is already there. mapinfopreview uses the same tile code after setting a view of its
 * own.
 */
#include "screens/worldmap/worldmap.h"

#include <GL/gl.h>

#include <algorithm>

#include "gui/draw/immediate.h"
#include "map/picture/bigmap.h"
#include "map/picture/maptex.h"
#include "map/picture/overlay.h"
#include "map/view/labels.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/gl/texture.h"
#include "world/magic/enchquery.h"
#include "world/provinces/plane.h"
#include "world/tables/attrkeys.h"

namespace {

constexpr int rm_overlay = 21;
constexpr int rm_maptile = 22;

// The map's screen runs y downwards; the window's upwards.
float up(float ydown, float h) { return mapv.sh - ydown - h; }

void setcolour(float r, float g, float b, float a)
{
    if (glhascontext()) glColor4f(r, g, b, a);
}

// Wrap copies drawn around the picture: enough for any zoom the view allows.
int copies(int wrapbit, int w) { return (w & wrapbit) ? 5 : 0; }

// Touching edges count as outside: in a view from 0 to 800, a box starting at 800 or ending at 0
// is dropped.
bool overlapsview(float x, float y, float w, float h)
{
    return x + w > mapv.view[0] && x < mapv.view[0] + mapv.view[2] && y + h > mapv.view[1] &&
           y < mapv.view[1] + mapv.view[3];
}

}  // namespace

void drawbigmap(int wrap, float mx, float my, float zoom, float cx, float cy, float cw, float ch, float brightness,
                float alpha)
{
    // The negated test also refuses a NaN alpha.
    if (!(alpha > 0) || activeplane < 0 || activeplane >= MAXPLANES) return;
    if (wrap == -1) wrap = plane[activeplane].wrap;
    CreateMapTextures();
    const bigmaprec &b = bigmap[activeplane];
    if (!b.texready) return;
    cx = std::max(cx, mapv.view[0]);
    cy = std::max(cy, mapv.view[1]);
    cw = std::min(cw, mapv.view[2]);
    ch = std::min(ch, mapv.view[1] + mapv.view[3] - cy);
    int k = maptexlevel(zoom, mapmipmaps);
    // If the first tile has a level 0 texture but none at the chosen level, all tiles use level 0.
    if (b.tiletex[0][0][0] && !b.tiletex[0][0][k]) k = 0;
    setcolour(brightness, brightness, brightness, alpha);
    // Without edge clamping, filtering at a tile's rim would mix in its opposite side and show
    // seams, so the texture range is pulled in.
    const float inset = glcaps.clampok ? 0 : 1.0f / 256;
    const float vcx = mapv.view[0] + mapv.view[2] / 2, vcy = mapv.view[1] + mapv.view[3] / 2;
    const int cols = (b.width + MAPTILE - 1) / MAPTILE, rows = (b.height + MAPTILE - 1) / MAPTILE;
    // The clipped quad starts at the bottom texture row with a negative height, because its y runs
    // upwards.
    const bool whole = cw >= mapv.sw && ch >= mapv.sh;
    // Bit 1 repeats sideways, bit 2 up and down; wrap 3 tries 11 by 11 places per tile, and
    // overlapsview drops those out of sight.
    const int nh = copies(1, wrap), nv = copies(2, wrap);
    for (int r = 0; r < rows && r < MAPTILES; r++)
        for (int c = 0; c < cols && c < MAPTILES; c++) {
            const unsigned tex = b.tiletex[c][r][k];
            if (!tex) continue;
            // The last column and row may be partly filled, so quad and texture range shrink
            // together: 64 used pixels of a 256 tile would give s1 0.25.
            const float tw = (c == cols - 1 ? b.lasttilew : MAPTILE) * zoom;
            const float th = (r == rows - 1 ? b.lasttileh : MAPTILE) * zoom;
            const float s1 = (c == cols - 1 ? b.lasttilew : MAPTILE) / static_cast<float>(MAPTILE);
            const float t1 = (r == rows - 1 ? b.lasttileh : MAPTILE) / static_cast<float>(MAPTILE);
            for (int j = -nv; j <= nv; j++)
                for (int i = -nh; i <= nh; i++) {
                    const float x = (c * MAPTILE - mx) * zoom + vcx + i * b.width * zoom;
                    const float y = (r * MAPTILE - my) * zoom + vcy + j * b.height * zoom;
                    if (!overlapsview(x, y, tw, th)) continue;
                    setrendermode(static_cast<int>(tex), rm_maptile);
                    // Rows were uploaded top row first: texture row 0 is the tile's top.
                    if (whole)
                        texquadflip(x, up(y, th), tw, th, inset, inset, s1 - 2 * inset, t1 - 2 * inset);
                    else
                        texquadclip(x, up(y, th), tw, th, inset, t1 - inset, s1 - 2 * inset, -(t1 - 2 * inset), cx,
                                    up(cy, ch), cw, ch);
                }
        }
}

void drawworldmap(float mx, float my, float zoom, float brightness, float alpha)
{
    if (!(alpha > 0) || activeplane < 0 || activeplane >= MAXPLANES) return;
    const planerec &pl = plane[activeplane];
    drawbigmap(pl.wrap, mx, my, zoom, mapv.view[0], mapv.view[1], mapv.view[2], mapv.view[3], brightness, alpha);
    const bigmaprec &b = bigmap[activeplane];
    if (overlaymode > 0 && b.overlay && !(pl.pflags & pf_nooverlay)) {
        const unsigned tex = createoverlaytex();
        if (!tex) return;
        setrendermode(static_cast<int>(tex), rm_overlay);
        setcolour(1, 1, 1, alpha);
        // The overlay is one quad stretched over the whole picture, so only the picture's corner
        // is needed here.
        const float x0 = mapv.view[0] + mapv.view[2] / 2 - mx * zoom;
        const float y0 = mapv.view[1] + mapv.view[3] / 2 - my * zoom;
        const float w = b.width * zoom, h = b.height * zoom;
        const int nh = copies(1, pl.wrap), nv = copies(2, pl.wrap);
        for (int j = -nv; j <= nv; j++)
            for (int i = -nh; i <= nh; i++) {
                const float x = x0 + i * w, y = y0 + j * h;
                if (overlapsview(x, y, w, h)) texquadflip(x, up(y, h), w, h, 0, 0, 1, 1);
            }
    }
    if (pl.pflags & (pf_underground | pf_caveplane)) return;
    setrendermode(0, 0);
    // A world-wide darkening or a golden haze from enchantments in force.
    const int64_t tint = sumench(-1, -1, -1, static_cast<ukey>(769), 0);
    if (tint == 1)
        drawrectcol(mapv.view[0], up(mapv.view[1], mapv.view[3]), mapv.view[2], mapv.view[3], 0, 0, 0, 0.7f);
    else if (tint == 2)
        drawrectcol(mapv.view[0], up(mapv.view[1], mapv.view[3]), mapv.view[2], mapv.view[3], 1, 1, 0.8f, 0.2f);
}

void mapinfopreview(float x, float y, float w, float h)
{
    if (activeplane < 0 || activeplane >= MAXPLANES) return;
    const bigmaprec &b = bigmap[activeplane];
    if (b.width < 1 || b.height < 1) return;
    // drawbigmap reads its centre and limits from mapv, so this comes first; the view stays
    // changed on return.
    setmapview(x, y, w, h, mapv.sw, mapv.sh);
    // The smaller ratio fits both ways: 1000 by 500 into 200 by 200 gives 0.2, not 0.4.
    const float z = std::min(h / b.height, w / b.width);
    drawbigmap(-1, b.width / 2.0f, b.height / 2.0f, z, x, y, w, h, 1, 1);
}

void drawmaplabels()
{
    if (activeplane < 0 || maplabels.highest < 0) return;
    for (int i = 0; i <= maplabels.highest; i++) {
        const maplabel &m = maplabels.l[i];
        if (!m.text[0] || m.plane != activeplane) continue;
        float sx, sy;
        M2S(m.x, m.y, &sx, &sy);
        const float o = mapv.zoom * m.size;
        // Text reaches sideways from its point, so the side margin is wide: zoom 2 and size 10
        // give 300.
        if (sx < -15 * o || sx > mapv.sw + 15 * o || sy < -o || sy > mapv.sh) continue;
        drawtext(sx, up(sy, 0), o, m.text, m.r, m.g, m.b, m.life);
    }
}
