/*
 * Turns one placed layout item into one or more gui areas. convertitem copies the values shared by
 * all item types into the given area and then lets the item's type adjust them; types that need
 * several areas go to helpers, which claim further slots with NGA. The caller has already set x, y
 * and w, and y is a bottom edge that grows upward, so lower rows get smaller values. Some types
 * also touch shared state: input fields take the focus, clip items can change the clip rectangle,
 * and a width item changes the content width for the items after it.
 */
#include "gui/layout/convert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/keys.h"
#include "gui/areas/primitives.h"
#include "gui/box/items.h"
#include "gui/frame/frame.h"
#include "gui/layout/plates.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "runtime/exit.h"
#include "runtime/platform.h"

namespace {

// Wrapped lines beyond this count get no area, so a longer text is cut off at the bottom of its
// field.
constexpr int MULTILINES = 12;

// A further row of a Rows item, k rows under the first one (slot f).
void extrarow(const boxitem &it, int f, int id, int k, uint8_t flags, const char *text)
{
    // A negative slot means no area could be had; the row is then left out and the item keeps the
    // rows it already has.
    const int s = NGA();
    if (s < 0) return;
    guiarea &a = guiareas[s];
    const guiarea &top = guiareas[f];
    a.type = area_text;
    a.flags = flags;
    a.x = top.x, a.w = top.w, a.h = top.h;
    // The area f already has the height of a single row, because rows() cuts it down before it
    // calls this.
    a.y = top.y - static_cast<float>(k) * top.h;
    a.id = id;
    a.ptr = it.ptr, a.tip = it.tip, a.file = it.file, a.nr = it.nr, a.img = it.img, a.hi = it.hi;
    std::memcpy(a.rgba, it.rgba, sizeof a.rgba);
    setareatext(s, text);
}

// Area s becomes the top row and extrarow hangs the others below it. With three rows, y 100 and
// height 30, each row is 10 high: the first lies at 120, the others at 110 and 100.
void rows(int i, int s)
{
    const boxitem &it = boxitems[i];
    guiarea &a = guiareas[s];
    const bool three = it.type == item_rows3;
    a.type = area_text;
    a.flags = AREA_HIGHHIT;
    a.h = three ? a.h / 3 : a.h * 0.5f;
    a.y += three ? 2 * a.h : a.h;
    // Text without a break stays whole in the top row, where convertitem has already put it, and
    // the rows below get no area.
    if (!it.text) return;
    const char *nl = std::strchr(it.text, '\n');
    if (!nl) return;
    // The first row keeps the text before the break.
    char first[1000];
    // The size counts the terminator: for "abc" before the break it is 3 + 1, capped at the size
    // of the buffer.
    mystrcpy(first, it.text, std::min<int>(static_cast<int>(nl - it.text) + 1, sizeof first));
    setareatext(s, first);
    char second[1000];
    mystrcpy(second, nl + 1, sizeof second);
    char *nl2 = std::strchr(second, '\n');
    if (nl2) *nl2 = 0;
    if (!three) {
        extrarow(it, s, it.id2, 1, AREA_HIGHHIT, second);
        return;
    }
    // With three rows only the first carries AREA_HIGHHIT, and each row answers with its own id.
    extrarow(it, s, it.id2, 1, 0, second);
    if (!nl2) return;
    char third[1000];
    // second was copied from nl + 1, so an offset in it also holds in the item's text. For
    // "a\nbc\nd" the third row starts at 2 + 2 + 1 = 5, the 'd'.
    mystrcpy(third, nl + 1 + (nl2 - second) + 1, sizeof third);
    char *nl3 = std::strchr(third, '\n');
    if (nl3) *nl3 = 0;
    extrarow(it, s, it.id3, 2, 0, third);
}

// Sizes the sprite as its share of a square of param1 sprite pixels that would fill the item, and
// centres it across. With param1 100, a sprite 50 wide and an item 40 wide, the area is 20 wide
// and moves right by 10.
void fitted(int i, int s)
{
    const boxitem &it = boxitems[i];
    guiarea &a = guiareas[s];
    // Never below 1, because it is the divisor for the sizes and offsets below.
    const float sp = std::max(it.param1, 1.0f);
    fetchspr(it.file, it.nr, it.variant);
    const float sw = static_cast<float>(spritewidth(it.file, it.nr));
    const float sh = static_cast<float>(spriteheight(it.file, it.nr));
    a.type = area_sprite;
    a.w = sw / sp * it.w;
    a.h = sh / sp * it.h;
    a.x += (sp - sw) * it.w * 0.5f / sp;
    if (it.type == item_spritesizeoffs) {
        a.x += it.param3;
        a.y += it.param4;
    }
    // Only this type is centred upward as well; the other two stand on the item's bottom edge.
    if (it.type == item_spritesizecent) {
        a.y += (sp - sh) * it.h * 0.5f / sp;
        if (it.param2 != 0) {
            a.type = area_timedsprite;
            a.param1 = it.param2;
            // The starting phase follows the clock and wraps every 1024 ticks: at tick 256 it is a
            // quarter of param2.
            a.param2 = static_cast<float>(ticks() % 1024) / 1024.0f * it.param2;
        }
    }
}

// param1 of the area becomes the value's place in the range: 15 between 10 and 30 gives 0.25. A
// null pointer counts as the value 0.
void number(int i, int s)
{
    const boxitem &it = boxitems[i];
    guiarea &a = guiareas[s];
    a.lo = it.lo;
    a.hi = it.hi;
    a.step = it.step;
    float v = 0;
    if (it.ptr) v = it.type == item_intnum ? static_cast<float>(*static_cast<const int *>(it.ptr))
                                           : *static_cast<const float *>(it.ptr);
    // A range of nothing has no fraction: the knob stays at the start.
    a.param1 = it.hi != it.lo ? (v - static_cast<float>(it.lo)) / static_cast<float>(it.hi - it.lo) : 0;
    setareatext(s, "|");
}

// Area s stays the input field itself; each wrapped line becomes a text area of its own with id 0,
// stacked from the field's top down.
void multiline(int i, int s)
{
    const boxitem &it = boxitems[i];
    const guiarea a = guiareas[s];
    char copy[3002];
    // The limit is one byte less than the buffer, which leaves room for the cursor mark.
    mystrcpy(copy, it.ptr ? static_cast<const char *>(it.ptr) : "", 3001);
    if ((inputarea == s || inputarea == -1) && inputcursor >= 0) {
        // The cursor mark goes in at the cursor's byte.
        const size_t n = std::strlen(copy);
        // The text may have become shorter than the cursor position, so the position is held
        // within it.
        const size_t at = std::min<size_t>(static_cast<size_t>(inputcursor), n);
        if (n + 1 < sizeof copy) {
            // The moved part includes the terminator: "abc" with the cursor at 1 becomes "a|bc".
            std::memmove(copy + at + 1, copy + at, n - at + 1);
            copy[at] = '|';
        }
    }
    const float lh = it.param2;
    // Wrapping works in pixels while areas use virtual units, so both the line height and the
    // width are scaled here.
    const int n = wraptext(fontfile(0), lh * boxstate.textscale * pixelsy(), guitextstyle, copy, a.w * pixelsx());
    const float fieldtop = a.y + it.h;
    for (int k = 0; k < n && k < MULTILINES; k++) {
        const int t = NGA();
        if (t < 0) break;
        guiarea &l = guiareas[t];
        l.type = area_text;
        l.x = a.x, l.w = a.w;
        l.y = fieldtop - static_cast<float>(k + 1) * lh;
        l.h = lh;
        std::memcpy(l.rgba, it.rgba, sizeof l.rgba);
        l.id = 0;
        setareatext(t, wrapline[k]);
    }
    // When no field has the focus, the first one converted takes it, with the cursor behind the
    // last character.
    if (inputarea == -1) {
        inputarea = s;
        inputcursor = it.ptr ? static_cast<int>(std::strlen(static_cast<const char *>(it.ptr))) : 0;
    }
}

// Leaves 30 units on the left for the sprite and 5 on the right, and draws the bars in between.
// Each bar is two areas that share the width: a fraction of 0.25 over 200 units gives 50 filled
// and 150 for the rest.
void bars(int i, int s)
{
    const boxitem &it = boxitems[i];
    const guiarea a0 = guiareas[s];
    const float W = a0.w - 35, X = a0.x + 30, H = a0.h, y = a0.y;
    if (it.text) textbutton(it.id, X, y + H / 2, H / 2, it.rgba[0], it.rgba[1], it.rgba[2], it.rgba[3], "%s", it.text);
    const float f1 = std::clamp(it.param1, 0.0f, 1.0f);
    // A single bar is centred on a quarter of the height; with two, the first moves up and the
    // second goes below it, leaving a gap of 2 units.
    const float y1 = it.type == item_spritebar ? y + H / 4 - 2 : y + H / 4 + 1;
    colorarea(0, X, y1, W * f1, 4, 0, 1, 0, 0.75f);
    colorarea(0, X + W * f1, y1, W - W * f1, 4, 1, 0, 0, 0.75f);
    if (it.type == item_spritebar2) {
        const float f2 = std::clamp(it.param2, 0.0f, 1.0f);
        colorarea(0, X, y + H / 4 - 5, W * f2, 4, 0, 0, 1, 0.75f);
        colorarea(0, X + W * f2, y + H / 4 - 5, W - W * f2, 4, 0, 0, 0, 0.75f);
    }
    fetchspr(it.file, it.nr, it.variant);
    const float sw = static_cast<float>(spritewidth(it.file, it.nr));
    const float sh = static_cast<float>(spriteheight(it.file, it.nr));
    guiarea &a = guiareas[s];
    a.type = area_sprite;
    a.param5 = a.rgba[3];
    // A sprite 70 pixels high fills the row's height, and others scale in proportion; the sprite
    // is centred 15 units from the left edge.
    a.w = H * sw / 70;
    a.h = H * sh / 70;
    a.x += 15 - a.w / 2;
}

// The place is read out first, since the callback may make areas of its own. An item whose bottom
// is at or above the top of the screen is not called.
void laycall(int i, int s)
{
    const boxitem &it = boxitems[i];
    guiarea &a = guiareas[s];
    const float x = a.x, y = a.y, w = a.w, h = a.h;
    if (y < static_cast<float>(virth) && it.draw) {
        const int before = itemhigh;
        it.draw(x, y, w, h, static_cast<int>(it.param1));
        // The layout is walking the item list at this moment, so the callback may add areas but no
        // items.
        if (itemhigh != before) fatalerror("hbi changed in _guicallback");
    }
    // The callback's own area is given back; it made its own.
    guiareas[s].type = 0;
    guiareas[s].h = 0;
}

}  // namespace

// The order matters: the shared values are copied first and the switch then overrides them. A type
// without a case keeps its item type as the area type.
void convertitem(int i, int s, layoutctx &c)
{
    const boxitem &it = boxitems[i];
    guiarea &a = guiareas[s];
    a.h = it.h;
    // A tip of 0 counts as a tip; only negative values mean none.
    a.id = it.id == 0 && it.tip >= 0 ? ID_TIPONLY : it.id;
    a.tip = it.tip, a.ptr = it.ptr, a.draw = it.draw, a.type = it.type;
    a.file = it.file, a.nr = it.nr, a.nr2 = it.nr2, a.flags = it.flags, a.variant = it.variant;
    a.hi = it.hi, a.img = it.img;
    std::memcpy(a.rgba, it.rgba, sizeof a.rgba);
    a.param1 = it.param1, a.param2 = it.param2, a.param3 = it.param3, a.param4 = it.param4;
    setareatext(s, it.text);

    switch (it.type) {
    case item_line:
        a.x = c.left;
        a.w = c.cw;
        break;
    case item_option:
        // All options start at the same x, found from the shared optionwidth and not from their
        // own widths, so their left edges line up.
        if (c.align == item_aligncentre) a.x = c.left + c.cw * 0.5f - boxstate.optionwidth * 0.5f;
        break;
    case item_input:
        a.param3 = c.cw - a.param2;
        if (inputarea == -1) {
            inputarea = s;
            inputcursor = it.ptr ? static_cast<int>(std::strlen(static_cast<const char *>(it.ptr))) : 0;
        }
        break;
    case item_rect:
        // A rectangle with zero alpha has nothing to draw and becomes a plain click region.
        if (a.rgba[3] > 0)
            a.param5 = a.rgba[3];
        else
            a.type = area_click;
        break;
    case item_rows:
    case item_rows3: rows(i, s); break;
    case item_spritesize:
    case item_spritesizeoffs:
    case item_spritesizecent: fitted(i, s); break;
    case item_spritescaled: {
        a.type = area_sprite;
        // The height shrinks or grows about the middle: with height 20 and param1 0.5, the area is
        // 10 high and starts 5 higher.
        const float nh = it.param1 * it.h;
        a.y += (it.h - nh) * 0.5f;
        a.h = nh;
        break;
    }
    case item_intnum:
    case item_floatnum: number(i, s); break;
    case item_multiline: multiline(i, s); break;
    case item_laycall: laycall(i, s); break;
    case item_spritebar:
    case item_spritebar2: bars(i, s); break;
    case item_textscaled:
        a.type = area_text;
        a.y += it.h * it.param2;
        a.h = it.h * it.param1;
        break;
    case item_spriteoffs:
    case item_spriteoffsb:
        a.type = area_sprite;
        a.w = it.param1;
        a.h = it.param2;
        a.x += it.param3 - it.param1 * 0.5f;
        // The first type takes param4 as the sprite's centre, the other as its top edge; across,
        // param3 is the centre for both.
        a.y += it.type == item_spriteoffs ? it.param4 - it.param2 * 0.5f : it.param4 - it.param2;
        break;
    case item_textmid:
        a.type = area_text;
        a.x -= it.w;
        break;
    case item_textbefore:
        a.type = area_text;
        a.x -= it.param1;
        break;
    case item_subbox: subboxplate(i, s, c); break;
    // Measured from the starting width, so parts do not compound: 0.25 to 0.75 of 300 gives 150
    // whatever the width was before.
    case item_widthpart: c.cw = std::trunc((it.param2 - it.param1) * c.startw); break;
    case item_clip:
        // The item's width serves as a selector here. CLIP_BOX takes the clip rectangle in force,
        // while CLIP_SCREEN also resets that rectangle to the whole screen.
        if (it.w == CLIP_BOX) {
            a.x = clipx, a.y = clipy, a.w = clipw, a.h = cliph;
        } else if (it.w == CLIP_SCREEN) {
            a.x = 0, a.y = 0, a.w = static_cast<float>(virtw), a.h = static_cast<float>(virth);
            clipx = 0, clipy = 0, clipw = a.w, cliph = a.h;
        } else {
            fatalerror("bad clip box");
        }
        break;
    case item_textat:
        a.type = area_text;
        a.x += it.param1;
        a.y += it.param2;
        break;
    default: break;
    }
}

// Takes back only the newest slot. A tab always goes, as it merely moves the pen; other areas go
// only if they are of a drawn type and lie wholly above or below the screen.
void dropoffscreenarea()
{
    if (areahigh < 0) return;
    const guiarea &a = guiareas[areahigh];
    const bool culled = a.type == area_text || a.type == area_sprite || a.type == area_rect || a.type == area_scaledtext;
    if (a.type == item_tab || (culled && (a.y + a.h < 0 || a.y > static_cast<float>(virth)))) areahigh--;
}
