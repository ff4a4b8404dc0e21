/*
 * Turns requests for sprites, textures and formatted text into entries of the shared guiareas
 * table. The sprite calls work out a rectangle, let place() take a slot from NGA() and fill it,
 * and may then change that slot's colour, type or parameters. The text calls format their
 * arguments and pass through maketext(), which measures the string and stores a copy of it in the
 * slot. A negative slot means nothing was added; it travels back to the caller as -1, and the
 * helpers that follow place() leave the table alone when they see it.
 */
#include "gui/areas/buttons.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/areas/areas.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "media/gl/glcaps.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "runtime/heap.h"
#include "runtime/platform.h"
#include "runtime/folders.h"

int guitextstyle = 0;

namespace {

// Window pixels per virtual unit (1 without a window).
float scalex() { return scrw > 0 && virtw > 0 ? static_cast<float>(scrw) / static_cast<float>(virtw) : 1.0f; }
float scaley() { return scrh > 0 && virth > 0 ? static_cast<float>(scrh) / static_cast<float>(virth) : 1.0f; }

// Pure white stays white; any other green of exactly 1 is stored as 0.99.
float greenrule(float r, float g, float b, float a) { return g == 1 && !(r == 1 && b == 1 && a == 1) ? 0.99f : g; }
// Unlike greenrule, this makes no exception for white: (1, 1, 1, 1) is stored with a green of
// 0.99.
float alwaysgreen(float g) { return g == 1 ? 0.99f : g; }

void pixels(int file, int nr, int variant, int *w, int *h)
{
    // Fetched before measuring: the two size calls take no variant, so the variant can act only
    // through this call.
    fetchspr(file, nr, variant);
    *w = spritewidth(file, nr);
    *h = spriteheight(file, nr);
}

// Makes no off-screen test and sets no colour; callers do both where they need them. file and nr
// must fit in 16 signed bits and variant in 8, because the area stores them that narrow.
int place(int id, int file, int nr, int variant, float x, float y, float w, float h)
{
    const int s = NGA();
    if (s < 0) return -1;
    guiarea &a = guiareas[s];
    a.x = x, a.y = y, a.w = w, a.h = h, a.id = id, a.type = area_sprite;
    a.file = static_cast<int16_t>(file), a.nr = static_cast<int16_t>(nr), a.variant = static_cast<int8_t>(variant);
    return s;
}

void tint(int s, float r, float g, float b, float a)
{
    // Lets callers tint whatever place() answered without testing it first.
    if (s < 0) return;
    float *c = guiareas[s].rgba;
    c[0] = r, c[1] = g, c[2] = b, c[3] = a;
}

// Allows the full w and h on each side of the centre, not half. With a width of 40, a centre at
// -30 is still kept although the right edge is at -10; it is dropped below -40.
bool offcentre(float cx, float cy, float w, float h)
{
    return cx - w >= static_cast<float>(virtw) || cy - h >= static_cast<float>(virth) || cx + w < 0 || cy + h < 0;
}

// As offcentre across, but y is the bottom edge, so upwards the exact extent y + h is tested.
bool offbottom(float cx, float y, float w, float h)
{
    return cx - w >= static_cast<float>(virtw) || y >= static_cast<float>(virth) || cx + w < 0 || y + h < 0;
}

// Centred on (cx, cy) at k times the sprite's pixels.
int scaledmid(int id, int file, int nr, int variant, float cx, float cy, float sx, float sy, float k)
{
    if (offcentre(cx, cy, sx, sy)) return -1;
    int pw = 0, ph = 0;
    pixels(file, nr, variant, &pw, &ph);
    // sx and sy are scale factors, not sizes: 80 pixels at k 0.025 and sx 10 give 80 * 0.025 * 10
    // = 20 units.
    const float w = static_cast<float>(pw) * k * sx, h = static_cast<float>(ph) * k * sy;
    return place(id, file, nr, variant, cx - w / 2, cy - h / 2, w, h);
}

// Centred on cx with its bottom at y, at k times the sprite's pixels.
int scaledtop(int id, int file, int nr, int variant, float cx, float y, float sx, float sy, float k)
{
    if (offbottom(cx, y, sx, sy)) return -1;
    int pw = 0, ph = 0;
    pixels(file, nr, variant, &pw, &ph);
    const float w = static_cast<float>(pw) * k * sx, h = static_cast<float>(ph) * k * sy;
    return place(id, file, nr, variant, cx - w / 2, y, w, h);
}

int rightedge(int id, int file, int nr, int variant, float x, float y, float sx, float sy, float k)
{
    if (x >= static_cast<float>(virtw) || y >= static_cast<float>(virth) || x + sx < 0 || y + sy < 0) return -1;
    int pw = 0, ph = 0;
    pixels(file, nr, variant, &pw, &ph);
    const float w = static_cast<float>(pw) * k * sx, h = static_cast<float>(ph) * k * sy;
    // The left edge is x - w + sx, so the right edge always falls on x + sx whatever the sprite's
    // width. With 80 pixels, k 0.025, sx 10 and x 100, w is 20 and the area runs from 90 to 110.
    return place(id, file, nr, variant, x - (static_cast<float>(pw) * k - 1) * sx, y, w, h);
}

std::string fontpath(int font) { return guifontpath(font); }

// What sets the text buttons apart; the defaults give plain, left-aligned text, and each wrapper
// changes only the fields it needs.
struct textspec {
    int font = 0;           // 0 plain, 1 fancy, 2 texty
    bool offtest = true;
    bool centred = false;
    bool priority = false;
};

int maketext(int id, float x, float y, float size, float r, float g, float b, float a, const textspec &t,
             const char *text)
{
    // Only the vertical position is tested, and before the text is measured or a slot taken, so a
    // dropped line costs neither.
    if (t.offtest && (y >= static_cast<float>(virth) || y + size < 0)) return -1;
    const float w = textbuttonwidth(t.font, size, text);
    if (t.centred) x -= w / 2;
    const int s = NGA();
    if (s < 0) return -1;
    const float c[4] = {r, g, b, a};
    float col[4];
    // Each component is replaced on its own, so a caller can pass a red of 1 and leave the other
    // three to the box style.
    for (int i = 0; i < 4; i++) col[i] = c[i] == -1 ? boxstyle.text[i] : c[i];
    // Runs after the substitution so that a colour from the box style obeys the same rule: (0, 1,
    // 0, 1) becomes (0, 0.99, 0, 1), while (1, 1, 1, 1) is kept.
    col[1] = greenrule(col[0], col[1], col[2], col[3]);
    guiarea &ar = guiareas[s];
    ar.id = id, ar.type = area_text, ar.x = x, ar.y = y, ar.h = size, ar.w = w;
    std::memcpy(ar.rgba, col, sizeof col);
    // For a text area nr carries the font number, not a sprite number.
    ar.nr = static_cast<int16_t>(t.font);
    // hitarea adds 5000 to the score of an area with this flag.
    if (t.priority) ar.flags |= AREA_HIGHHIT;
    // The area owns its text, and a reused slot may still hold an earlier string, which would leak
    // if the pointer were simply overwritten.
    if (ar.text) myfree(ar.text);
    ar.text = nullptr;
    // Empty text leaves the pointer null, so whoever reads ar.text must expect that.
    if (*text) {
        const size_t n = std::strlen(text);
        ar.text = static_cast<char *>(mymalloc(static_cast<long long>(n) + 1));
        std::memcpy(ar.text, text, n + 1);
    }
    return s;
}

}  // namespace

// Measures at the pixel font size and converts back to virtual units. With two pixels per unit,
// size 20 is measured at 20 * 2 * 0.75 = 30, and a result of 120 pixels becomes 60 units. The
// style is read from guitextstyle at the moment of the call, so it must be set before the button
// is made.
float textbuttonwidth(int font, float size, const char *text)
{
    const float sx = scalex(), sy = scaley();
    return gettextsize(fontpath(font).c_str(), size * sy * 0.75f, guitextstyle, text) / sx;
}

int spritebutton(int id, int file, int nr, int variant, float x, float y, float w, float h)
{
    // A width of -1 asks for the one that keeps the sprite's proportions: 60 by 30 pixels at
    // height 20 gives 40. The max avoids dividing by a zero height.
    if (w == -1) {
        int pw = 0, ph = 0;
        pixels(file, nr, variant, &pw, &ph);
        w = static_cast<float>(pw) * h / static_cast<float>(std::max(ph, 1));
    }
    return place(id, file, nr, variant, x, y, w, h);
}

int spritebuttoncol(int id, int file, int nr, int variant, float x, float y, float w, float h, float r, float g,
                    float b, float a)
{
    // A width of -2 also keeps the proportions, but centres the sprite in a square of side h: 20
    // by 40 pixels at height 40 gives a width of 20 and moves x right by 10.
    if (w == -2) {
        int pw = 0, ph = 0;
        pixels(file, nr, variant, &pw, &ph);
        w = static_cast<float>(pw) * h / static_cast<float>(std::max(ph, 1));
        x += (h - w) / 2;
    }
    a = std::clamp(a, 0.0f, 1.0f);
    // Must follow the clamp: an alpha of 1.5 counts as 1 and keeps variant 4.
    if (variant == 4 && a != 1) variant = 14;
    const int s = place(id, file, nr, variant, x, y, w, h);
    tint(s, r, alwaysgreen(g), b, a);
    return s;
}

int spritebuttonmidcol(int id, int file, int nr, int variant, float cx, float cy, float w, float h, float r, float g,
                       float b, float a)
{
    // Here w and h are the drawn size in units, not scale factors.
    if (offcentre(cx, cy, w, h)) return -1;
    const int s = place(id, file, nr, variant, cx - w / 2, cy - h / 2, w, h);
    tint(s, r, alwaysgreen(g), b, a);
    return s;
}

int spritebuttonmid(int id, int file, int nr, int variant, float cx, float cy, float sx, float sy)
{
    // A factor of 0.025 makes a 40-pixel sprite exactly sx units wide.
    return scaledmid(id, file, nr, variant, cx, cy, sx, sy, 0.025f);
}

int spritebuttonsc(int id, int file, int nr, int variant, float cx, float cy, float sx, float sy, int divisor)
{
    // A divisor below 1 counts as 1, which also rules out dividing by zero; 40 gives the same size
    // as spritebuttonmid.
    return scaledmid(id, file, nr, variant, cx, cy, sx, sy, 1.0f / static_cast<float>(std::max(divisor, 1)));
}

int spritebuttonsccol(int id, int file, int nr, int variant, float cx, float cy, float sx, float sy, int divisor,
                      float r, float g, float b, float a)
{
    const int s = spritebuttonsc(id, file, nr, variant, cx, cy, sx, sy, divisor);
    tint(s, r, alwaysgreen(g), b, a);
    return s;
}

int spritebuttonhc(int id, int file, int nr, int variant, float cx, float y, float w, float h)
{
    if (offbottom(cx, y, w, h)) return -1;
    return place(id, file, nr, variant, cx - w / 2, y, w, h);
}

int spritebuttonhccol(int id, int file, int nr, int variant, float cx, float y, float w, float h, float r, float g,
                      float b, float a)
{
    const int s = spritebuttonhc(id, file, nr, variant, cx, y, w, h);
    tint(s, r, alwaysgreen(g), b, a);
    return s;
}

int spritebuttonpx(int id, int file, int nr, int variant, float cx, float y, float sx, float sy, int divisor)
{
    const int s = scaledtop(id, file, nr, variant, cx, y, sx, sy, 1.0f / static_cast<float>(std::max(divisor, 1)));
    // Pure white is set directly, so green stays exactly 1 here.
    tint(s, 1, 1, 1, 1);
    return s;
}

int spritebuttonpxcol(int id, int file, int nr, int variant, float cx, float y, float sx, float sy, int divisor,
                      float r, float g, float b, float a)
{
    const int s = scaledtop(id, file, nr, variant, cx, y, sx, sy, 1.0f / static_cast<float>(std::max(divisor, 1)));
    // Green is passed on unchanged, unlike in spritebuttonsccol and spritebuttonhccol.
    tint(s, r, g, b, a);
    return s;
}

int spritebuttontop(int id, int file, int nr, int variant, float cx, float y, float sx, float sy)
{
    return scaledtop(id, file, nr, variant, cx, y, sx, sy, 0.02f);
}

int spritebuttontopflip(int id, int file, int nr, int variant, float cx, float y, float sx, float sy)
{
    const int s = spritebuttontop(id, file, nr, variant, cx, y, sx, sy);
    // Only the sign of the width changes. x keeps the value worked out for the unflipped sprite,
    // so x + w no longer gives the right edge.
    if (s >= 0) guiareas[s].w = -guiareas[s].w;
    return s;
}

int spritebuttonright25(int id, int file, int nr, int variant, float x, float y, float sx, float sy)
{
    return rightedge(id, file, nr, variant, x, y, sx, sy, 0.025f);
}

int spritebuttonright20(int id, int file, int nr, int variant, float x, float y, float sx, float sy)
{
    return rightedge(id, file, nr, variant, x, y, sx, sy, 0.02f);
}

int spritebuttonblink(int id, int file, int nr, int variant, float x, float y, float w, float h, float period)
{
    const int s = spritebutton(id, file, nr, variant, x, y, w, h);
    // With a period of 0 or less the area stays an ordinary sprite.
    if (s >= 0 && period > 0) {
        guiarea &a = guiareas[s];
        a.type = area_timedsprite;
        a.param1 = period;
        // gui() counts param2 down and adds the period when it falls below zero. The clock picks
        // the starting point within one period: 512 with a period of 2 starts at 1.0.
        a.param2 = static_cast<float>(ticks() & 1023) / 1024.0f * period;
    }
    return s;
}

// The size is fixed when the area is made, so it pulses only if the area is rebuilt as time
// passes. w must be a real width, because the -1 that spritebutton understands would be multiplied
// by f.
int spritebuttonpulse(int id, int file, int nr, int variant, float x, float y, float w, float h, float amplitude)
{
    const float phase = static_cast<float>(ticks() % 1000) / 1000.0f * 6.2831855f;
    const float f = 1 + 0.1f * amplitude * std::sin(phase);
    // Moving the corner by half the change holds the centre still: at f 1.1 a width of 100 becomes
    // 110 and x moves left by 5.
    return spritebutton(id, file, nr, variant, x + w * (1 - f) / 2, y + h * (1 - f) / 2, w * f, h * f);
}

int spritebuttonrot(int id, int file, int nr, int variant, float x, float y, float w, float h, float r, float g,
                    float b, float a, float angle)
{
    const int s = spritebutton(id, file, nr, variant, x, y, w, h);
    if (s >= 0) {
        tint(s, r, g, b, std::clamp(a, 0.0f, 1.0f));
        // Set after place(), which writes area_sprite. hitarea looks at pixels only for that type,
        // so a turned sprite is hit by its unturned rectangle.
        guiareas[s].type = area_rotsprite;
        guiareas[s].param1 = angle;
    }
    return s;
}

// Adds the area even when it lies off the screen; texbutton makes that test. param1 to param4 hold
// the texture window, and param5 is the opacity from which the timed fade in gui() starts.
int texarea(int id, unsigned texture, float x, float y, float w, float h, float s, float t, float sw, float th)
{
    const int slot = NGA();
    if (slot < 0) return -1;
    guiarea &a = guiareas[slot];
    a.id = id, a.type = area_texpart, a.img = static_cast<int>(texture);
    a.x = x, a.y = y, a.w = w, a.h = h;
    a.param1 = s, a.param2 = t, a.param3 = sw, a.param4 = th, a.param5 = 1;
    return slot;
}

int texbutton(int id, unsigned texture, float x, float y, float w, float h)
{
    if (x >= static_cast<float>(virtw) || y >= static_cast<float>(virth) || x + w < 0 || y + h < 0) return -1;
    return texarea(id, texture, x, y, w, h, 0, 0, 1, 1);
}

namespace {

// Formats into 2500 bytes.
std::string formatted(const char *fmt, va_list ap)
{
    char buf[2500];
    // Longer text is cut to 2499 characters and still ends in a zero.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    return buf;
}

}  // namespace

// A macro because va_start must run in the variadic function itself. The user's last named
// parameter must be called fmt, and the call passed in reads the local text. It expands to several
// statements ending in a return, so it has to stand last in the body.
#define VRN_TEXT(call)                                    \
    va_list ap;                                           \
    va_start(ap, fmt);                                    \
    const std::string text = formatted(fmt, ap);          \
    va_end(ap);                                           \
    return call

int textbutton(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
{
    VRN_TEXT(maketext(id, x, y, size, r, g, b, a, textspec{}, text.c_str()));
}

int textbutton2(int id, float x, float y, float size, const char *fmt, ...)
{
    VRN_TEXT(maketext(id, x, y, size, -1, -1, -1, -1, textspec{}, text.c_str()));
}

int textbuttoncent(int id, float cx, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
{
    textspec t;
    t.centred = true;
    VRN_TEXT(maketext(id, cx, y, size, r, g, b, a, t, text.c_str()));
}

int textbuttonfancy(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
{
    textspec t;
    t.font = 1;
    // Without the test the text takes a slot even when it lies above or below the screen.
    t.offtest = false;
    VRN_TEXT(maketext(id, x, y, size, r, g, b, a, t, text.c_str()));
}

int textbuttontexty(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
{
    textspec t;
    t.font = 2;
    t.offtest = false;
    VRN_TEXT(maketext(id, x, y, size, r, g, b, a, t, text.c_str()));
}

int textbuttonpri(int id, float x, float y, float size, const char *fmt, ...)
{
    textspec t;
    t.priority = true;
    VRN_TEXT(maketext(id, x, y, size, -1, -1, -1, -1, t, text.c_str()));
}

int textbuttoncolpri(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
{
    textspec t;
    t.priority = true;
    VRN_TEXT(maketext(id, x, y, size, r, g, b, a, t, text.c_str()));
}

#undef VRN_TEXT
