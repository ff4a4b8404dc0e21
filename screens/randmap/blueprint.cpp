/*
 * Lets the player paint land and sea straight into the caller's pixels. Each pass of editblueprint
 * builds the panel and the picture, waits for a choice and hands it to bpframe with the pointer's
 * place; bpframe changes the bptool or paints through bpstroke. Painting sets stale, which makes
 * the next pass build the texture again before the picture is shown. There is no copy of the
 * pixels to go back to, so leaving the tool keeps the strokes.
 */
#include "screens/randmap/blueprint.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "media/gl/texture.h"
#include "media/image/blit.h"
#include "runtime/log.h"
#include "screens/randmap/randmap.h"
#include "screens/randmap/rmcstate.h"
#include "world/game/prefs.h"

namespace {

enum : int { BT_OK = 1, BT_LAND = 2, BT_SEA = 3, BT_SWAP = 4, BT_BRUSH = 10, BT_IMAGE = 20 };

constexpr const char *BRUSHNAMES[4] = {"Small Brush", "Medium Brush", "Large Brush", "Larger Brush"};

// The texture shows the top row at the top: it is made from the rows
// turned over, as the texture maker wants the bottom row first.
unsigned maketex(const uint8_t *px, int w, int h)
{
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    const size_t line = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; y++) std::memcpy(&rows[(h - 1 - y) * line], px + y * line, line);
    return rgba2tex_def(w, h, rows.data(), 1, 0);
}

void buildpanel(const bptool &t)
{
    setboxwidth(100);
    boxheadbar(1, 100);
    boxcontrol(8);
    boxtext(0, "Color");
    boxvspace(2);
    const uint8_t *cols[2] = {BPLAND, BPSEA};
    const char *names[2] = {"Land", "Sea"};
    // Index c is also the value of t.sea, so BT_LAND + c, the colour and the name must stay in
    // this order.
    for (int c = 0; c < 2; c++)
        boxswatchline(BT_LAND + c, t.sea == c, cols[c][0] / 255.0f, cols[c][1] / 255.0f, cols[c][2] / 255.0f, 1,
                      "%s", names[c]);
    addshortcut(BT_LAND, 'l');
    addshortcut(BT_SEA, 's');
    addshortcut(BT_SWAP, key_tab);
    boxvspace(4);
    boxheadbar(1, 100);
    boxtext(0, "Paint Tool");
    boxvspace(2);
    for (int b = 1; b <= 4; b++) {
        const float v = t.brush == b ? 1.0f : 0.5f;
        boxtextaligned(BT_BRUSH + b, v, v, v, 1, "%s", BRUSHNAMES[b - 1]);
        addshortcut(BT_BRUSH + b, '0' + b);
    }
    boxvspace(6);
    boxcontrol(9);
    boxtext(BT_OK, "Ok");
    addshortcut(BT_OK, key_esc);
    addshortcut(BT_OK, key_return);
    showbox(20, -1);
}

}  // namespace

int bpbrushradius(int w, int h, int brush)
{
    // A 600x400 image gives about 10 for brush 1 and 40 for brush 4; a 30x20 one gives 0.5 for
    // brush 1, cut to 0 and raised to 1.
    const int r = static_cast<int>((w + h) * 0.01f * brush);
    return r < 1 ? 1 : r;
}

void bpstroke(uint8_t *px, int w, int h, float lastx, float lasty, float x, float y, int radius, const uint8_t col[4])
{
    setcanvas(px, w, h);
    canvasclip(0, 0, w - 1, h - 1);
    // The centres lie at quarters of the way, ends included: from x 100 to 140 they are 100, 110,
    // 120, 130 and 140. On the first touch both points are the same and the discs coincide.
    for (int k = 0; k <= 4; k++) {
        const float t = k * 0.25f;
        cdisc(lastx + t * (x - lastx), lasty + t * (y - lasty), static_cast<float>(radius), col[0], col[1], col[2],
              255);
    }
}

int bpframe(bptool &t, int id, int overimage, float fx, float fy, int held)
{
    if (id == BT_OK) return 0;
    bool acted = true;
    if (id == BT_LAND)
        t.sea = 0;
    else if (id == BT_SEA)
        t.sea = 1;
    else if (id == BT_SWAP)
        t.sea = !t.sea;
    else if (id > BT_BRUSH && id < BT_BRUSH + 10)
        t.brush = std::min(id - BT_BRUSH, 4);
    else
        acted = false;
    // A frame that made a choice does not paint. Without armed, the press that opened the tool
    // would already leave a mark if still held over the picture.
    if (!acted && overimage && (held & 1) && t.armed) {
        const float x = t.w * fx, y = t.h * fy;
        // A new stroke starts at the pointer itself, not at the end of the stroke before.
        if (!t.haslast) {
            t.lastx = x;
            t.lasty = y;
        }
        bpstroke(t.px, t.w, t.h, t.lastx, t.lasty, x, y, bpbrushradius(t.w, t.h, t.brush), t.sea ? BPSEA : BPLAND);
        t.stale = 1;
        t.haslast = 1;
        t.lastx = x;
        t.lasty = y;
    } else {
        // Leaving the picture ends the stroke; otherwise coming back would draw a line from the
        // old place.
        t.haslast = 0;
    }
    if (!held) {
        t.armed = 1;
        t.haslast = 0;
    }
    return 1;
}

void editblueprint(uint8_t *pixels, int w, int h)
{
    if (!pixels || w < 1 || h < 1) return;
    dbg("editblueprint %dx%d\n", w, h);
    bptool t;
    t.px = pixels;
    t.w = w;
    t.h = h;
    const int keptscroll = prefs.leftscroll;
    prefs.leftscroll = 0;
    unsigned tex = 0;
    // A very long image is shown squeezed, 4000x100 at 4 instead of 40. Painting still lands under
    // the pointer because its place is measured in fractions of the picture.
    const float aspect = std::clamp(static_cast<float>(w) / static_cast<float>(h), 0.25f, 4.0f);
    for (;;) {
        clearbox();
        buildpanel(t);
        if (t.stale) {
            if (tex) deletetex(tex);
            tex = maketex(t.px, w, h);
            t.stale = 0;
        }
        boxcontrol(9);
        SBS(20);
        boximagetexcol(BT_IMAGE, aspect, static_cast<int>(tex), 1, 1, 1, 1);
        // The picture keeps its colours under the brush.
        boxitemflags(AREA_NOHOVER);
        SBS(1);
        boxvspace(20);
        showbox(-1, -1);
        const int id = modechange(0, 0);
        float fx = 0, fy = 0;
        const int over = gethoverinfo(nullptr, &fx, &fy) == BT_IMAGE;
        // The toolkit measures from the bottom; the picture's rows run
        // from the top.
        if (!bpframe(t, id, over, std::clamp(fx, 0.0f, 1.0f), 1 - std::clamp(fy, 0.0f, 1.0f), input.held)) break;
    }
    if (tex) deletetex(tex);
    prefs.leftscroll = keptscroll;
    clearbox();
}
