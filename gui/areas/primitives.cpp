/*
 * Fills entries of the shared guiareas table for simple shapes, and holds the text, angle, keypad
 * and shortcut helpers used beside them. A builder gives type, id and rectangle to typed(), which
 * takes a slot from NGA(); colour() and direct writes then add the tint and the parameters of that
 * type. Frames and arrows are several such entries, and their answer is the slot of the last one.
 * cliptexarea works later, on an entry that already exists.
 */
#include "gui/areas/primitives.h"

#include <cmath>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/keys.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "runtime/platform.h"

float clipx = 0, clipy = 0, clipw = 0, cliph = 0;

namespace {

char cutbuf[1000];

int typed(int type, int id, float x, float y, float w, float h)
{
    const int s = NGA();
    if (s < 0) return -1;
    guiarea &a = guiareas[s];
    a.type = static_cast<int16_t>(type), a.id = id, a.x = x, a.y = y, a.w = w, a.h = h;
    return s;
}

// A negative slot is ignored, so a builder can pass on typed()'s answer before testing it.
void colour(int s, float r, float g, float b, float a)
{
    if (s < 0) return;
    float *c = guiareas[s].rgba;
    c[0] = r, c[1] = g, c[2] = b, c[3] = a;
}

}  // namespace

float textwidth(float size, const char *text) { return textbuttonwidth(0, size, text); }

float textwidthcur(const char *text) { return textwidth(basetextsize(), text); }

// The text is shortened in cutbuf, so the caller's string stays untouched. An earlier answer must
// not come back in as text: it is cutbuf itself, which is emptied before the copy.
const char *cuttextsize(const char *text, float width, float size)
{
    cutbuf[0] = 0;
    if (!text || width <= 0 || size <= 0) return cutbuf;
    mystrcpy(cutbuf, text, sizeof cutbuf);
    size_t n = std::strlen(cutbuf);
    // Whole characters come off the end, never part of one.
    while (n > 0 && textwidth(size, cutbuf) > width) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves on to the lead
        // byte: for 61 C3 A9, n goes 3, 2, 1 and only 61 remains.
        do n--;
        while (n > 0 && (static_cast<unsigned char>(cutbuf[n]) & 0xC0) == 0x80);
        cutbuf[n] = 0;
    }
    return cutbuf;
}

const char *cuttext(const char *text, float width) { return cuttextsize(text, width, basetextsize()); }

// atan covers only the right half plane, so a vector pointing left gets pi added: (-1, 1) gives
// -0.785 + 3.142 = 2.356. Answers therefore run from -pi/2 to 3 pi/2, not -pi to pi. A dx of 0 is
// handled apart to avoid the division, and a zero vector gives -pi/2.
void angleto(float x1, float y1, float x2, float y2, float *angle, float *length)
{
    const float dx = x2 - x1, dy = y2 - y1;
    if (dx > 0)
        *angle = std::atan(dy / dx);
    else if (dx < 0)
        *angle = std::atan(dy / dx) + 3.14159265f;
    else
        *angle = dy > 0 ? 1.5707965f : -1.5707965f;
    if (length) *length = std::sqrt(dx * dx + dy * dy);
}

int clickarea(int id, float x, float y, float w, float h) { return typed(area_click, id, x, y, w, h); }

int clickarealow(int id, float x, float y, float w, float h)
{
    const int s = clickarea(id, x, y, w, h);
    if (s >= 0) guiareas[s].flags = AREA_LOWHIT;
    return s;
}

int colorarea(int id, float x, float y, float w, float h, float r, float g, float b, float a)
{
    const int s = typed(area_rect, id, x, y, w, h);
    colour(s, r, g, b, a);
    if (s >= 0) guiareas[s].param5 = a;
    return s;
}

int framearea(float x, float y, float w, float h, float width, float r, float g, float b, float a)
{
    // A negative size is turned into the same rectangle with a positive one: x 100 with w -40
    // becomes x 60 with w 40.
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    // The two side strips take the corners and the other two span w alone, so a translucent colour
    // is not laid twice on a corner.
    colorarea(0, x - width, y - width, width, h + 2 * width, r, g, b, a);
    colorarea(0, x + w, y - width, width, h + 2 * width, r, g, b, a);
    colorarea(0, x, y - width, w, width, r, g, b, a);
    return colorarea(0, x, y + h, w, width, r, g, b, a);
}

int linearea(float x1, float y1, float x2, float y2, float r, float g, float b, float a, float width, float p4)
{
    // A segment is not a rectangle: x and y hold one end, param1 and param2 the other, and w and h
    // are just 1.
    const int s = typed(area_segment, 0, x1, y1, 1, 1);
    colour(s, r, g, b, a);
    if (s >= 0) {
        guiarea &l = guiareas[s];
        l.param1 = x2, l.param2 = y2, l.param3 = width, l.param4 = p4;
    }
    return s;
}

int linearea2(float x, float y, float angle, float length, float r, float g, float b, float a, float width)
{
    return linearea(x, y, x + std::cos(angle) * length, y + std::sin(angle) * length, r, g, b, a, width, 1);
}

int arrowarea(float x1, float y1, float x2, float y2, float r, float g, float b, float a, float width)
{
    const float vw = static_cast<float>(virtw), vh = static_cast<float>(virth);
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= vw && x2 >= vw) || (y1 >= vh && y2 >= vh)) return -1;
    float angle = 0, length = 0;
    // The angle is taken from the tip back to the tail, so the head strokes can start at the tip
    // and open 0.4 radians to either side of the shaft.
    angleto(x2, y2, x1, y1, &angle, &length);
    linearea2(x2, y2, angle, length, r, g, b, a, width);
    // Thicker arrows get a longer head: width 3 gives 7 + 3 * 2 = 13.
    const float head = width > 1 ? 7 + 3 * (width - 1) : 7;
    linearea2(x2, y2, angle + 0.4f, head, r, g, b, a, width);
    return linearea2(x2, y2, angle - 0.4f, head, r, g, b, a, width);
}

int callbackarea(int id, int argument, void (*draw)(float, float, float, float, int), float x, float y, float w,
                 float h)
{
    const int s = typed(area_custom, id, x, y, w, h);
    if (s >= 0) {
        guiareas[s].draw = draw;
        // The argument travels as a float, which holds whole numbers exactly only up to 16777216
        // in size.
        guiareas[s].param1 = static_cast<float>(argument);
    }
    return s;
}

int stretchspritecol(int id, int file, int nr, float x, float y, float w, float length, float angle, float h,
                     float alpha, float r, float g, float b)
{
    const int s = typed(area_extsprite, id, x, y, w, h);
    if (s < 0) return -1;
    guiarea &a = guiareas[s];
    a.file = static_cast<int16_t>(file), a.nr = static_cast<int16_t>(nr), a.variant = 14;
    a.param1 = angle, a.param2 = length, a.param3 = alpha;
    colour(s, r, g, b, alpha);
    return s;
}

int stretchsprite(int id, int file, int nr, float x, float y, float w, float length, float angle, float h,
                  float alpha)
{
    return stretchspritecol(id, file, nr, x, y, w, length, angle, h, alpha, 1, 1, 1);
}

int particlelayerarea() { return typed(area_particles, 0, 0, 0, 0, 1); }

int cliparea(float x, float y, float w, float h)
{
    clipx = x, clipy = y, clipw = w, cliph = h;
    return typed(area_clip, 0, x, y, w, h);
}

int texareafade(unsigned texture, float a0, float a1, float x, float y, float w, float h, float s0, float t0, float s1,
                float t1)
{
    const int s = typed(area_texpart, 0, x, y, w, h);
    if (s < 0) return -1;
    guiarea &a = guiareas[s];
    a.img = static_cast<int>(texture);
    colour(s, 1, 1, 1, a0);
    // The texture window is kept as start and extent rather than as two corners, the form
    // cliptexarea trims.
    a.param1 = s0, a.param2 = t0, a.param3 = s1 - s0, a.param4 = t1 - t0, a.param5 = a0, a.param6 = a1;
    return s;
}

int cliptexarea(int slot, float cx, float cy, float cw, float ch)
{
    if (slot < 0 || slot > areahigh) return 0;
    guiarea &a = guiareas[slot];
    if (a.type != area_texture && a.type != area_texpart) return 0;
    if (a.x >= cx && a.y >= cy && a.x + a.w <= cx + cw && a.y + a.h <= cy + ch) return 0;
    if (a.x + a.w < cx || a.x >= cx + cw || a.y + a.h < cy || a.y >= cy + ch) {
        a.h = 0;
        return 1;
    }
    // A whole texture has no window of its own, so it becomes a part showing 0 to 1 both ways
    // before anything is trimmed.
    if (a.type == area_texture) {
        a.type = area_texpart;
        a.param1 = 0, a.param2 = 0, a.param3 = 1, a.param4 = 1;
    }
    // The divisor is held at 1 or more, so an area of width or height 0 cannot cause a division by
    // zero.
    auto kept = [](float part, float whole) { return part / std::fmax(whole, 1.0f); };
    // In each trim f must be taken before w or h changes. With x 0, w 100 and cx 25, f is 0.75:
    // the window starts at 0.25 with extent 0.75, and the area becomes x 25, w 75. A right edge at
    // 85 then gives f = 60 / 75 = 0.8, extent 0.6 and w 60.
    if (a.x < cx) {
        const float f = kept(a.x + a.w - cx, a.w);
        a.param1 += a.param3 * (1 - f);
        a.param3 *= f;
        a.w = a.x + a.w - cx;
        a.x = cx;
    }
    if (a.x + a.w > cx + cw) {
        const float f = kept(cx + cw - a.x, a.w);
        a.param3 *= f;
        a.w = cx + cw - a.x;
    }
    if (a.y < cy) {
        const float f = kept(a.y + a.h - cy, a.h);
        a.param2 += a.param4 * (1 - f);
        a.param4 *= f;
        a.h = a.y + a.h - cy;
        a.y = cy;
    }
    if (a.y + a.h > cy + ch) {
        const float f = kept(cy + ch - a.y, a.h);
        a.param4 *= f;
        a.h = cy + ch - a.y;
    }
    return 0;
}

int keypadchar(int key)
{
    if (key >= key_kp0 && key <= key_kp9) return '0' + key - key_kp0;
    if (key == key_kpperiod) return '.';
    return key;
}

// An id of 0 marks a free slot: ids 5, 0, 7 give slot 1. The slot is not reserved here, so the
// caller must store a nonzero id before asking again, or it gets the same one.
int newshortcut()
{
    int i = 0;
    while (i <= shortcuthigh && shortcuts[i].id != 0) i++;
    if (i >= MAXSHORTCUTS) return -1;
    if (i > shortcuthigh) shortcuthigh = i;
    return i;
}
