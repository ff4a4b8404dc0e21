/*
 * Keeps scroll state outside the boxes and brackets runs of items as sub-boxes. Box 0's knob and
 * scroll are copied into a slot, and chosenslider names the one to take up later. startsubbox adds
 * the frame item ahead of its contents, and endsubbox fills in its height once they exist.
 */
#include "gui/layout/slots.h"

#include <algorithm>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/boxrec.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/layout/plates.h"

sliderslot sliderslots[MAXSLIDERS];
int chosenslider = -1;
int saveddrag = -1;
subboxrec subbox;

namespace {

// Static zeroing alone would leave knob 0, which is not the empty mark.
[[maybe_unused]] const bool emptied = [] {
    for (sliderslot &s : sliderslots) s = {KNOB_NONE, 0};
    return true;
}();

// Numbers out of range land on an end slot: 120 becomes 99, -3 becomes 0.
int clampslot(int n) { return std::clamp(n, 0, MAXSLIDERS - 1); }

int spaceitem(float h)
{
    const int s = boxvspace(h);
    return s;
}

void settext(const float *c) { std::memcpy(boxstyle.text, c, sizeof boxstyle.text); }

const float *subtext(int style) { return style == 1 ? boxstyle.subtext1 : boxstyle.subtext2; }

// The texture of a sub-box style by its name, 0 when it cannot be had.
unsigned subtexture(int style)
{
    switch (style) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 9:
    case 10: return guiimage(boxstyle.sub[style]);
    default: return guiimage(nullptr);  // the first entry of the texture table
    }
}

}  // namespace

void clearslider(int n)
{
    sliderslots[clampslot(n)] = {KNOB_NONE, 0};
    chosenslider = -1;
}

void saveslider(int n) { sliderslots[clampslot(n)] = {boxes[0].knob, boxes[0].scroll}; }

void useslider(int n) { chosenslider = n < 0 ? -1 : std::min(n, MAXSLIDERS - 1); }

void savedrag() { saveddrag = guistep.knob; }

void restoredrag() { guistep.knob = saveddrag; }

void resetdrag()
{
    guistep.knob = -1;
    saveddrag = -1;
}

int startsubbox(int style)
{
    // A refused start leaves the level alone, so it must get no endsubbox of its own: that would
    // close the inner sub-box.
    if (subbox.level + 1 >= 2) return -1;
    const int level = ++subbox.level;
    const int a = newboxitem();
    if (a >= 0) {
        boxitems[a].type = item_alignleft;
        boxitems[a].w = 0;
        boxitems[a].nl = 0;
    }
    if (level == 1) spaceitem(7);
    const int f = newboxitem();
    subbox.frame[level] = f;
    subbox.style[level] = style;
    if (f >= 0) {
        boxitem &b = boxitems[f];
        b.type = item_subbox;
        b.step = static_cast<int16_t>(level);
        // Keeps some opacity even over a clear background: 0 gives 0.1, 0.5 gives 0.55, 1 stays 1.
        b.rgba[3] = boxstyle.bg[3] * 0.9f + 0.1f;
        const unsigned tex = subtexture(style);
        b.img = static_cast<int>(tex);
        if (!tex) {
            const float grey = 0.1f;
            if (style == 1)
                b.rgba[0] = 0.8f, b.rgba[1] = 0.7f, b.rgba[2] = 0.55f;
            else
                b.rgba[0] = b.rgba[1] = b.rgba[2] = grey;
        }
    }
    settext(subtext(style));
    return f;
}

int endsubbox()
{
    if (subbox.level < 0) return -1;
    const int level = subbox.level;
    // The inner sub-box's closing space goes in before the height is taken, the outer one's only
    // afterwards.
    if (level == 1) spaceitem(1);
    const int f = subbox.frame[level];
    if (f >= 0) boxitems[f].h = boxheight(f, itemhigh);
    subbox.frame[level] = -1;
    subbox.level--;
    if (subbox.level < 0)
        settext(boxstyle.textdefault);
    else
        settext(subtext(subbox.style[subbox.level]));
    if (subbox.level < 0) spaceitem(6);
    return f;
}
