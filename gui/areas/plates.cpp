/*
 * Builds compound gui areas out of simpler ones: plates of nine texture pieces, box backgrounds,
 * and centred, scaled or wrapped texts. File names are resolved through the GUI texture table, and
 * boxes fall back to plain colours when no texture is found. Texts are measured in pixels and
 * converted to virtual units with guisx and guisy, so a width holds only for the current scale.
 * Wrapping leaves its lines in the shared wrapline array, which must be read before anything wraps
 * again. The line clipping and the sparkles work on a slot that already exists.
 */
#include "gui/areas/plates.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/keys.h"
#include "gui/areas/primitives.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/draw/guidraw.h"
#include "gui/draw/immediate.h"
#include "gui/frame/frame.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "runtime/heap.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "scene3d/particles/particle.h"

namespace {

// Holds the result of cuttexttexty; the next call overwrites it, so a caller that needs the text
// longer must copy it.
char cuttextybuf[1000];

// The same rule as in imagebuttons.cpp: a green of exactly 1 becomes 0.99 unless the colour is
// opaque white.
float greenrule(float r, float g, float b, float a) { return g == 1 && !(r == 1 && b == 1 && a == 1) ? 0.99f : g; }

// The caller sets the limit, and longer text is cut to size - 1 bytes. The buffer is on the heap
// because the wrapped texts ask for 25000 bytes.
std::string vformat(size_t size, const char *fmt, va_list ap)
{
    std::vector<char> b(size);
    std::vsnprintf(b.data(), size, fmt, ap);
    return b.data();
}

}  // namespace

// The centre fades from a0 to a1 and the eight pieces around it from b0 to b1. Each piece is
// clipped by itself, so a plate partly outside the rectangle keeps the pieces that are inside.
int nineslicecl(unsigned texture, float x, float y, float w, float h, float fu, float fv, float cw, float ch, float a0,
                float a1, float b0, float b1, float cx, float cy, float cwid, float chgt)
{
    struct piece {
        float x, y, w, h, s0, t0, s1, t1;
        bool centre;
    };
    // The border lies outside (x, y, w, h). With x 100, w 200 and cw 10 the left column covers 90
    // to 100 and the right one 300 to 310. With fu 0.05 they show the outer 5% of the texture,
    // while the centre shows 0.05 to 0.95. The upper row uses the window from 1 - fv to 1, as t
    // grows upwards with y.
    const piece p[9] = {
        {x, y, w, h, fu, fv, 1 - fu, 1 - fv, true},
        {x, y + h, w, ch, fu, 1 - fv, 1 - fu, 1, false},
        {x - cw, y + h, cw, ch, 0, 1 - fv, fu, 1, false},
        {x + w, y + h, cw, ch, 1 - fu, 1 - fv, 1, 1, false},
        {x - cw, y, cw, h, 0, fv, fu, 1 - fv, false},
        {x - cw, y - ch, cw, ch, 0, 0, fu, fv, false},
        {x + w, y, cw, h, 1 - fu, fv, 1, 1 - fv, false},
        {x + w, y - ch, cw, ch, 1 - fu, 0, 1, fv, false},
        {x, y - ch, w, ch, fu, 0, 1 - fu, fv, false},
    };
    int result = -1;
    for (const piece &q : p) {
        const int s = texareafade(texture, q.centre ? a0 : b0, q.centre ? a1 : b1, q.x, q.y, q.w, q.h, q.s0, q.t0,
                                  q.s1, q.t1);
        result = s < 0 ? -1 : cliptexarea(s, cx, cy, cwid, chgt);
    }
    return result;
}

int nineslice(unsigned texture, float x, float y, float w, float h, float fu, float fv, float cw, float ch, float a0,
              float a1, float b0, float b1)
{
    return nineslicecl(texture, x, y, w, h, fu, fv, cw, ch, a0, a1, b0, b1, 0, 0, static_cast<float>(virtw),
                       static_cast<float>(virth));
}

int imageplate(const char *file, float x, float y, float w, float h, float fu, float fv, float cw, float ch, float a0,
               float a1, float b0, float b1)
{
    const int e = mtt(file, 1, 0, 4, 0);
    // A table entry may exist and still have no texture, so both have to be tested.
    if (e < 0 || !guitex[e].tex) return -1;
    return nineslice(guitex[e].tex, x, y, w, h, fu, fv, cw, ch, a0, a1, b0, b1);
}

int subboxframe(int style, float x, float y, float w, float h, float alpha)
{
    // Style 4 shows the plate of style 5; a style without a plate of its
    // own is a plain colour.
    const int s = style == 4 ? 5 : style;
    // Only these numbers are used as an index into boxstyle.sub; any other style, whatever its
    // value, goes straight to the plain colour.
    const bool named = s == 1 || s == 2 || s == 3 || s == 5 || s == 9 || s == 10;
    const int e = named ? mtt(boxstyle.sub[s], 1, 0, 4, 0) : -1;
    if (e < 0 || !guitex[e].tex) return colorarea(0, x, y, w, h, 0.5f, 0.4f, 0.8f, alpha);
    // The 4-unit border is added outside the rectangle, so the plate is 8 units wider and higher
    // than w x h.
    return nineslice(guitex[e].tex, x, y, w, h, 0.05f, 0.05f, 4, 4, alpha, alpha, alpha, alpha);
}

int boxbackground(float x, float y, float w, float h)
{
    const int e = boxstyle.frame[0] ? mtt(boxstyle.frame, 1, 0, 4, 0) : -1;
    const unsigned f = e >= 0 ? guitex[e].tex : 0;
    // How far the first alpha of the fade starts below the style's own alpha, g, while a box is
    // being animated in.
    const float depth = boxstate.animon && popupfade ? 0.3f : 0.0f;
    const float g = boxstyle.bg[3];
    float al = g - depth;
    if (boxstate.animon && boxstate.animstart > 0) {
        // The first alpha climbs back to g in about 1333 ticks (1 / 0.00075). With g 0.9 it starts
        // at 0.6 and is near 0.75 after 667 ticks; from the end on, the clamp keeps it at g.
        const float p = std::clamp(static_cast<float>(ticks() - boxstate.animstart) * 0.00075f, 0.0f, 1.0f);
        al = (g - depth) * (1 - p) + g * p;
    }
    int last;
    if (f) {
        const float fu = boxstyle.slice[0], fv = boxstyle.slice[1];
        // The slice values are fractions of the texture, and the border is sized as if the texture
        // were 512 units across: 0.05 gives 25.6 units. The max keeps the first alpha from going
        // below 0 when g is less than the fade depth.
        if (fu != 0 || fv != 0)
            last = nineslice(f, x, y, w, h, fu, fv, fu * 512, fv * 512, std::max(al, 0.0f), g, std::max(al, 0.0f), g);
        else
            last = texareafade(f, std::max(al, 0.0f), g, x - 20, y - 10, w + 40, h + 20, 0, 0, 1, 1);
    } else {
        // Without a texture the box gets a filled rectangle 5 units larger on every side and a
        // black frame on the same edge. It does not fade: the alpha is g from the start.
        last = colorarea(0, x - 5, y - 5, w + 10, h + 10, boxstyle.bg[0], boxstyle.bg[1], boxstyle.bg[2], g);
        framearea(x - 5, y - 5, w + 10, h + 10, 1.5f, 0, 0, 0, 1);
    }
    if (boxstate.closeid != 0) {
        // Two sprites share one rectangle just above the box's upper right corner. The first has
        // id 0 and the second carries the close id, so a click there chooses closeid.
        spritebutton(0, 28, 40, 4, x + w - 26, y + h + 2, 30, 15);
        last = spritebutton(boxstate.closeid, 28, 35, 4, x + w - 26, y + h + 2, 30, 15);
        areatooltipf("%s", "Exit this window");
    }
    return last;
}

// The size is turned into pixels with the vertical scale and the measured width back into virtual
// units with the horizontal one. With both scales 2, size 20 is measured at 30, and 90 pixels come
// out as 45 units. A null or empty font means font 0.
float textwidthfont(const char *text, float size, const char *font)
{
    const float sx = guisx(), sy = guisy();
    const std::string f = font && *font ? std::string(font) : guifontpath(0);
    return gettextsize(f.c_str(), size * sy * 0.75f, guitextstyle, text) / sx;
}

// Measures at the fixed SCALEDFONTSIZE and scales the result, so the width is strictly
// proportional to size: twice the size is twice the width. textwidthfont instead measures at the
// real size, so the two can differ for the same text.
float scaledtextwidth(const char *text, float size, const char *font)
{
    const float sx = guisx(), sy = guisy();
    const std::string f = font && *font ? std::string(font) : guifontpath(0);
    return gettextsize(f.c_str(), SCALEDFONTSIZE, guitextstyle | 4, text) / sx * size * sy * 0.75f / SCALEDFONTSIZE;
}

// The wrapped lines are left in wrapline. For an empty text nothing is wrapped and wrapline keeps
// its old lines, so callers must go by the count.
int wraplinessize(const char *text, float width, float size)
{
    if (!text || !*text) return 0;
    return wraptext(guifontpath(0).c_str(), size * guisy() * 0.75f, guitextstyle, text, width * guisx());
}

int wraplines(const char *text, float width) { return wraplinessize(text, width, basetextsize()); }

const char *cuttexttexty(const char *text, float width, float size)
{
    cuttextybuf[0] = 0;
    // A missing text, or no room at all, gives an empty string and not null.
    if (!text || width <= 0 || size <= 0) return cuttextybuf;
    mystrcpy(cuttextybuf, text, sizeof cuttextybuf);
    size_t n = std::strlen(cuttextybuf);
    // Drops one letter at a time from the end and measures again, until the text fits or nothing
    // is left.
    while (n > 0 && textbuttonwidth(2, size, cuttextybuf) > width) {
        // Steps back to the first byte of the last letter, so a letter is cut whole: for "a"
        // followed by a two-byte letter, n goes from 3 over 2 to 1.
        do n--;
        while (n > 0 && (static_cast<unsigned char>(cuttextybuf[n]) & 0xC0) == 0x80);
        cuttextybuf[n] = 0;
    }
    return cuttextybuf;
}

int scaledtextarea(int id, float x, float y, float w, float h, float r, float g, float b, float a, const char *text)
{
    if (y >= static_cast<float>(virth) || y + h < 0) return -1;
    const int s = NGA();
    if (s < 0) return -1;
    guiarea &ar = guiareas[s];
    ar.id = id, ar.type = area_scaledtext, ar.x = x, ar.y = y, ar.w = w, ar.h = h;
    const float c[4] = {r, g, b, a};
    // Each component given as -1 is taken from the box style's text colour. This must come before
    // the green rule, which has to see the final colour.
    for (int i = 0; i < 4; i++) ar.rgba[i] = c[i] == -1 ? boxstyle.text[i] : c[i];
    ar.rgba[1] = greenrule(ar.rgba[0], ar.rgba[1], ar.rgba[2], ar.rgba[3]);
    if (text && *text) {
        const size_t n = std::strlen(text);
        // The area gets a copy of its own, so the caller's string may be a temporary, as it is in
        // the scaled text buttons. An empty text allocates nothing.
        ar.text = static_cast<char *>(mymalloc(static_cast<long long>(n) + 1));
        std::memcpy(ar.text, text, n + 1);
    }
    return s;
}

int textbuttonfancycent(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string t = vformat(2500, fmt, ap);
    va_end(ap);
    // The 1 selects the width of the fancy font and must match the button built here, or the text
    // sits off centre. The formatted text goes through "%s" so that a percent sign in it is not
    // read as a format again.
    return textbuttonfancy(id, x - textbuttonwidth(1, size, t.c_str()) / 2, y, size, r, g, b, a, "%s", t.c_str());
}

int textbuttontextycent(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string t = vformat(2500, fmt, ap);
    va_end(ap);
    // The 2 stands for the texty font, as in cuttexttexty.
    return textbuttontexty(id, x - textbuttonwidth(2, size, t.c_str()) / 2, y, size, r, g, b, a, "%s", t.c_str());
}

namespace {

int wrapped(int id, float x, float y, float size, float w, float h, float r, float g, float b, float a,
            const std::string &t)
{
    // The count limits how much of wrapline is read, so it is held to the array's WRAPLINES
    // entries.
    const int n = std::clamp(wraplinessize(t.c_str(), w, size), 0, WRAPLINES);
    // The lines are copied first: each text button measures, which may wrap
    // nothing but must not see the lines change under it.
    std::vector<std::string> lines(wrapline, wrapline + n);
    int last = -1;
    float ly = y + h - size;
    // Goes down from the top while a whole line fits above y. With y 100, h 50 and size 20 the
    // lines stand at 130 and 110; the next would be at 90 and is left out, as is the rest of the
    // text.
    for (int i = 0; i < n && ly >= y; i++, ly -= size) last = textbutton(id, x, ly, size, r, g, b, a, "%s", lines[i].c_str());
    return last;
}

}  // namespace

int textbuttonwrap(int id, float x, float y, float size, float w, float h, float r, float g, float b, float a,
                   const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string t = vformat(25000, fmt, ap);
    va_end(ap);
    return wrapped(id, x, y, size, w, h, r, g, b, a, t);
}

int textbuttonwrap1(int id, float x, float y, float size, float w, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string t = vformat(25000, fmt, ap);
    va_end(ap);
    // With the height equal to size there is room for the first wrapped line only; whatever wraps
    // beyond it is dropped.
    return wrapped(id, x, y, size, w, size, -1, -1, -1, -1, t);
}

int checktextarea(int id, int marked, float x, float y, float size, float r, float g, float b, float a,
                  const char *text)
{
    return textbutton(id, x, y, size, r, g, b, a, "%s%s", marked ? "\u221a " : "\u25a1 ", text ? text : "");
}

int cliplinearea(int slot, float cx, float cy, float cw, float ch)
{
    if (slot < 0 || slot > areahigh || guiareas[slot].type != area_segment) return 0;
    guiarea &a = guiareas[slot];
    // A segment keeps one end in x, y and the other in param1, param2, in either order, so the
    // bounds are sorted before the test.
    const float x0 = std::min(a.x, a.param1), x1 = std::max(a.x, a.param1);
    const float y0 = std::min(a.y, a.param2), y1 = std::max(a.y, a.param2);
    // A line that touches the left or lower edge still counts as inside; one that starts on the
    // right or upper edge does not.
    if (x1 < cx || x0 >= cx + cw || y1 < cy || y0 >= cy + ch) {
        // A height of 0 gives the slot up, so the caller must not use it after an answer of 1.
        a.h = 0;
        return 1;
    }
    // Each coordinate is clamped by itself: a horizontal line from 10 to 90 in a rectangle from 20
    // to 60 ends up running from 20 to 60.
    a.x = std::clamp(a.x, cx, cx + cw), a.param1 = std::clamp(a.param1, cx, cx + cw);
    a.y = std::clamp(a.y, cy, cy + ch), a.param2 = std::clamp(a.param2, cy, cy + ch);
    return 0;
}

namespace {

// One row per kind that makes a single particle. The values go to newparticle2drnd1 in this order,
// except that size is a factor of the area's width and not a length.
struct sparklekind {
    int kind;
    float v, gravity, size, fade;
    int type;
};
constexpr sparklekind plain[] = {
    {1, 1, 0, 0.1f, 3, 0},     {2, 1, 0, 0.1f, 3, 0},     {3, 1, 0, 0.1f, 3, 0},   {4, 1, 0, 0.1f, 3, 0},
    {5, 10, 0, 0.2f, 1, 0},    {6, 10, 0, 0.2f, 1, 0},    {7, 10, 0, 0.2f, 1, 0},  {11, 2, -10, 0.1f, 0.5f, 1},
    {15, 2, -15, 0.1f, 0.5f, 1}, {17, 2, -15, 0.1f, 0.5f, 1}, {30, 25, 0, 0.2f, 0.5f, 0}, {31, 25, 0, 0.2f, 0.5f, 0},
    {32, 25, 0, 0.2f, 0.5f, 0}, {40, 1, 0, 0.3f, 10, 0},
};

// The colours of the plain kinds, by the kind whose colour they share.
void kindcolour(int kind, float c[3])
{
    switch (kind) {
    case 1: case 6: case 31: c[0] = frand(), c[1] = frand(), c[2] = frand(); break;
    case 2: case 5: case 30:
        c[0] = 0.9f + 0.1f * frand(), c[1] = 0.9f + 0.1f * frand(), c[2] = 0.9f + 0.1f * frand();
        break;
    case 3: case 7: case 32:
        c[0] = 0.8f + 0.2f * frand(), c[1] = 0.7f + 0.2f * frand(), c[2] = 0.4f + 0.1f * frand();
        break;
    case 4: c[0] = 0.8f + 0.1f * frand(), c[1] = 0.3f * (1 + frand()), c[2] = 0.3f + 0.1f * frand(); break;
    case 11: c[0] = 0.1f * frand(), c[1] = 0.1f * frand(), c[2] = 0.1f * frand(); break;
    case 15: c[0] = 0.7f, c[1] = 0.8f, c[2] = 1; break;
    case 17: c[0] = 0.8f, c[1] = 0.5f, c[2] = 0.2f; break;
    case 40: c[0] = 0.5f + 0.2f * frand(), c[1] = 0.6f + 0.2f * frand(), c[2] = 0.8f + 0.2f * frand(); break;
    // White for a kind without a colour here; a new row in plain needs its own case above to get
    // another one.
    default: c[0] = c[1] = c[2] = 1; break;
    }
}

}  // namespace

// Picks a random spot on a visible part of the sprite and starts the kind's particles there. Meant
// to be called again and again: many calls do nothing, and a kind known neither to the switch nor
// to the table makes no particle.
void areasparkle(int slot, int kind)
{
    if (kind < 1 || slot < 0 || slot > areahigh) return;
    // Thins the sparkles out: kinds 1 to 9 go on in about 25 of 100 calls, kind 40 in about 10.
    if (kind <= 9 && rnd(100) >= 25) return;
    if (kind == 40 && rnd(100) >= 10) return;
    const guiarea &a = guiareas[slot];
    if (a.file < 0) return;
    fetchspr(a.file, a.nr, 4);
    const int sw = spritewidth(a.file, a.nr), sh = spriteheight(a.file, a.nr);
    if (sw < 1 || sh < 1) return;
    const int lift = kind >= 10 && kind <= 29 ? 1 : 3;
    int px = 0, py = 0, tries = 0;
    for (;; tries++) {
        // Ends the search after 250 misses, so a sprite with hardly any visible pixels cannot hold
        // up the frame.
        if (tries >= 250) return;
        px = rnd(sw), py = rnd(sh);
        // Tests a pixel near the chosen point, up to 2 columns to either side. Sprite rows run
        // down while the area's y runs up, hence sh - py: with sh 32, py 10 and lift 3 the row
        // tested is between 19 and 23.
        if (GetSpritePix(a.file, a.nr, px - 2 + rnd(5), sh - py - lift + rnd(5)) != 0) break;
    }
    // In virtual units: the particle layer scales them to pixels.
    const float x = a.x + static_cast<float>(px) / static_cast<float>(sw) * a.w;
    const float y = a.y + static_cast<float>(py) / static_cast<float>(sh) * a.h;
    // Particle sizes follow the width of the area, so a sprite shown larger also gives larger
    // sparkles.
    const float base = part2dsx * a.w;
    float c[3];
    switch (kind) {
    case 10: case 12: case 13: case 14: case 20: {
        // The starting colour is kind 10's; the other kinds of this case replace it.
        float spark[3] = {1, 0.3f, 0.2f};
        if (kind == 12) spark[0] = 0.4f, spark[1] = 0.1f, spark[2] = 0.1f;
        if (kind == 13) spark[0] = 0.4f, spark[1] = 1, spark[2] = 0.6f;
        if (kind == 14) spark[0] = 0.4f, spark[1] = 0.1f, spark[2] = 0.4f;
        if (kind == 20) spark[0] = 1, spark[1] = 0.5f, spark[2] = 0.2f;
        newparticle2drnd1(x, y, 2, -10, base * (kind == 20 ? 0.15f : 0.1f), 0.5f, 0, spark[0], spark[1], spark[2]);
        // These kinds add a second, dark particle 3 units higher, which borrows the colour of kind
        // 11.
        kindcolour(11, c);
        newparticle2drnd1(x, y + 3, 2, -15, base * 0.1f, 0.5f, 1, c[0], c[1], c[2]);
        return;
    }
    case 16: newparticle2drnd(x, y, 2, -5, base * 0.1f, 0.25f, 513, 0.2f, 0.5f, 0.3f, 0.01f); return;
    default: break;
    }
    for (const sparklekind &k : plain)
        if (k.kind == kind) {
            kindcolour(kind, c);
            newparticle2drnd1(x, y, k.v, k.gravity, base * k.size, k.fade, k.type, c[0], c[1], c[2]);
            return;
        }
}
