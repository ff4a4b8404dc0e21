/*
 * Paints the interface from the shared area table, where slot order is paint order and some slots
 * draw nothing but change the state for later ones. drawguiareas walks the slots, skips those
 * outside the open clip, and carries the clip, the text style and the open run of quads from one
 * area to the next. The helpers above it take area units and scale to pixels where they call GL or
 * the text printer. The help popup is separate: drawpopup tracks which text is showing and for how
 * long, placepopup turns that into a place and an alpha, and popupdraw wraps and paints it.
 */
#include "gui/draw/guidraw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/keys.h"
#include "gui/areas/plates.h"
#include "gui/areas/primitives.h"
#include "gui/box/boxrec.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/draw/immediate.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/gl/quadbatch.h"
#include "media/gl/texture.h"
#include "media/sprite/sprdraw.h"
#include "media/sprite/sprpage.h"
#include "media/sprite/sprstore.h"
#include "media/text/print.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/platform.h"
#include "scene3d/particles/partdraw.h"

// Nonzero makes a fresh help text start fainter and reach its full alpha over half a second; zero
// shows it at full alpha at once.
int popupfade = 1;

namespace {

float popupsize = 14;
int popupshown = -1;      // the help text drawn last frame, -1 none
int popupsince = 0;       // ticks when it first showed
// The last clip drawguiareas set, in area units. It means something only while scissoron is true;
// drawknob uses the pair to put the clip back after lifting it.
float lastscissor[4] = {-999, 0, 0, 0};
bool scissoron = false;
// The budget is the milliseconds left until the next sparkle pass; the parity, 0 or 1, picks the
// even or odd slots for that pass.
int sparklebudget = 0, sparkleparity = 0;

// GL calls made directly here are guarded by this, so the drawing code can run without a context
// and still write its trace.
bool live() { return glhascontext() != 0; }

void colour(const float c[4])
{
    if (live()) glColor4f(c[0], c[1], c[2], c[3]);
}

void colour4(float r, float g, float b, float a)
{
    if (live()) glColor4f(r, g, b, a);
}

// Being under the mouse is not enough: areas that exist only for a tip, or that carry
// AREA_NOHOVER, never light up.
bool hovered(int slot)
{
    const guiarea &a = guiareas[slot];
    return slot == guistep.hoverarea && a.id != ID_TIPONLY && !(a.flags & AREA_NOHOVER);
}

// The bar images, made on first use and kept until FlushGUI.
unsigned bartex(int which)
{
    // The index is the contract with the callers: 0 is the knob's track, 1 the knob and the normal
    // bar track, 2 the dark bar track, 3 the bar's fill. An empty name or an absent file leaves
    // the entry 0, so the next call looks again, and callers must accept 0.
    const char *names[4] = {boxstyle.sbar, boxstyle.bar, boxstyle.bardark, boxstyle.hbar};
    if (!guibartex[which] && names[which][0] && fileexists(names[which]))
        guibartex[which] = CreateMaxTexture(names[which], which == 3 ? 2 : 1, 100, 0);
    return guibartex[which];
}

// An image stretched in three pieces with ends of the given length: along x
// when horizontal, else along y. The ends take a quarter of the image.
void stretch3(unsigned tex, float x, float y, float w, float h, float end, bool horizontal)
{
    if (!tex) return;
    setrendermode(static_cast<int>(tex), 22);
    if (horizontal) {
        // Capping the ends at half the length keeps them from overlapping on short bars: with w 8
        // and end 5, both ends become 4 and the middle 0.
        const float e = std::min(end, w / 2);
        texquad(x, y, e, h, 0, 0, 0.25f, 1);
        texquad(x + e, y, w - 2 * e, h, 0.25f, 0, 0.5f, 1);
        texquad(x + w - e, y, e, h, 0.75f, 0, 0.25f, 1);
    } else {
        const float e = std::min(end, h / 2);
        texquad(x, y, w, e, 0, 0, 1, 0.25f);
        texquad(x, y + e, w, h - 2 * e, 0, 0.25f, 1, 0.5f);
        texquad(x, y + h - e, w, e, 0, 0.75f, 1, 0.25f);
    }
}

// The font size a text area of height size is printed at.
float printsize(float size) { return size * guisy() * 0.75f; }

void text(int font, float x, float y, float size, int style, const float c[4], const char *s)
{
    if (!s || !*s) return;
    dtrace("text %.1f %.1f size %.1f font %d '%s' colour %.2f %.2f %.2f %.2f", x, y, size, font, s, c[0], c[1], c[2],
           c[3]);
    // Only the position is scaled here, because printsize scales the height itself: size 20 at a
    // vertical scale of 1.5 prints at 22.5.
    const float sx = guisx(), sy = guisy();
    printtext(guifontpath(font).c_str(), x * sx, y * sy + 1, printsize(size), style, c[0], c[1], c[2], c[3], s);
}

void hoverwash(const guiarea &a)
{
    drawrectcol(a.x, a.y, a.w, a.h, 1, a.rgba[1] / 2, a.rgba[2] / 2, 0.25f);
}

void texturewhole(unsigned tex, float x, float y, float w, float h, const float c[4])
{
    dtrace("texture %.1f %.1f %.1f %.1f colour %.2f %.2f %.2f %.2f", x, y, w, h, c[0], c[1], c[2], c[3]);
    setrendermode(static_cast<int>(tex), 22);
    colour(c);
    texquad(x, y, w, h, 0, 0, 1, 1);
}

// A negative w asks for a mirrored sprite. The width is passed on as positive and the sign moves
// into the scale argument.
void sprite(const guiarea &a, int variant, const float c[4], float x, float y, float w, float h)
{
    dtrace("sprite %d %d variant %d %.1f %.1f %.1f %.1f colour %.2f %.2f %.2f %.2f", a.file, a.nr, variant, x, y, w, h,
           c[0], c[1], c[2], c[3]);
    colour(c);
    if (w < 0)
        dsa(a.file, a.nr, variant, x, y, -w, h, -1, 1);
    else
        dsa(a.file, a.nr, variant, x, y, w, h, 1, 1);
}

void drawinput(int slot, const float c[4])
{
    // param2 is the field's offset from a.x, param3 its width, and param4 the mode: above 0 draws
    // the box, 2 also hides the value. The label ends 5 units before the field: with a.x 100,
    // param2 80 and a label 40 wide, the label starts at 135, the field at 180 and its text at
    // 182.
    const guiarea &a = guiareas[slot];
    const char *value = static_cast<const char *>(a.ptr);
    fatalif(!value, "guiinput: bad value");
    if (!value) return;
    if (a.param4 > 0) {
        const float bx = a.x + a.param2;
        if (slot == inputarea)
            drawrectcol(bx, a.y, a.param3, a.h, 0.3f, 0.3f, 0.3f, 0.5f);
        else
            drawrectcol(bx, a.y, a.param3, a.h, 0, 0, 0, 0.5f);
        colour4(1, 1, 1, 0.2f);
        if (live()) glLineWidth(1);
        drawframe(bx, a.y, a.param3, a.h, 1);
    }
    // Works on a copy, so that the stars below never overwrite the caller's value. A longer value
    // is cut for display only.
    char shown[500];
    mystrcpy(shown, value, sizeof shown);
    if (a.param4 == 2)
        for (char *p = shown; *p; p++) *p = '*';
    float col[4] = {c[0], c[1], c[2], c[3]};
    if (slot == guistep.hoverarea) col[0] = 1, col[1] = 0, col[2] = 0;
    if (a.text && *a.text) {
        const float lw = textwidth(a.h, a.text);
        text(0, a.x + a.param2 - lw - 5, a.y, a.h, drawtextstyle, col, a.text);
    }
    text(0, a.x + a.param2 + 2, a.y, a.h, drawtextstyle, col, shown);
}

// The extending sprite: a head filling the last w of the length and the
// shaft stretched over the rest, turned about (x, y).
void drawextending(const guiarea &a, const float c[4])
{
    colour(c);
    const float w = a.w, h = a.h;
    dtrace("extending sprite %d %d length %.1f angle %.1f", a.file, a.nr, h, a.param1);
    if (h <= 0) return;
    // No longer than it is wide, so there is no room for a shaft: the head's half of the image
    // alone is squeezed into the length.
    if (h <= w) {
        dcsp(a.file, a.nr, a.variant, a.x, a.y, w, h, -a.param1, 0, 1, 0.5f, 1.5f, 0, 1, 0.5f, 1);
        return;
    }
    // The sprite's length runs from 0.5 to 1.5 in these coordinates, and cut is where the head
    // begins. With w 20 and h 100 it is 1.3, so the head covers the last 0.2, which is 20 units,
    // and the shaft the 80 before it.
    const float cut = 0.5f + (h - w) / h;
    dcsp(a.file, a.nr, a.variant, a.x, a.y, w, h, -a.param1, 0, 1, 0.5f, cut, 0, 1, 0, 0.5f);
    dcsp(a.file, a.nr, a.variant, a.x, a.y, w, h, -a.param1, 0, 1, cut, 1.5f, 0, 1, 0.5f, 1);
}

void drawbar(const guiarea &a, const float c[4])
{
    const unsigned track = bartex(a.nr == 2 ? 2 : 1);
    colour4(1, 1, 1, a.rgba[3]);
    dtrace("bar %.1f %.1f %.1f %.1f fill %.2f", a.x, a.y, a.w, a.h, a.param1);
    stretch3(track, a.x + 5, a.y + 7.5f, a.w - 10, a.h - 15, 5, true);
    const unsigned fill = bartex(3);
    // param1 is the filled fraction of the inner width: a bar 108 wide at 0.5 gets a fill of 50.
    // Without a fill image only the track is drawn.
    if (fill) {
        colour(c);
        setrendermode(static_cast<int>(fill), 22);
        texquad(a.x + 4, a.y + 6, (a.w - 8) * a.param1, a.h - 12, 0, 0, 1, 1);
    }
    // Only integer sliders of nr 1 or 2 print their value, scaled by param2 and cut to a whole
    // number: a stored 50 with param2 0.5 shows 25. The number stands to the right of the bar,
    // outside the area's own rectangle, and drawguiareas never culls sliders.
    if (a.type == area_intslider && (a.nr == 1 || a.nr == 2) && a.ptr) {
        char v[24];
        std::snprintf(v, sizeof v, "%d", static_cast<int>(static_cast<float>(*static_cast<const int *>(a.ptr)) * a.param2));
        const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
        text(0, a.x + a.w + a.h / 2, a.y, 0.8f * a.h, drawtextstyle, a.nr == 2 ? black : white, v);
    }
}

void drawknob(const guiarea &a, const float c[4])
{
    // The track belongs to box 0 and must not be cut by the clip open for the box's contents, so
    // the clip is lifted here and restored at the end. Leaving without the restore would let the
    // areas that follow spill out.
    const bool was = scissoron;
    if (was) noscissor();
    colour(c);
    const boxrec &r = boxes[0];
    dtrace("knob %.1f %.1f track %.1f %.1f", a.x, a.y, r.top, r.track);
    // The track spans from top - track to top: with top 300 and track 200 it covers 100 to 300,
    // whatever the knob's own position.
    stretch3(bartex(0), a.x + 5, r.top - r.track, a.w - 10, r.track, 5, false);
    const unsigned knob = bartex(1);
    if (knob) {
        setrendermode(static_cast<int>(knob), 22);
        texquad(a.x + 1, a.y + 5, 0.75f * a.w, 0.75f * a.w, 0, 0, 1, 1);
    }
    if (was) setscissor(lastscissor[0], lastscissor[1], lastscissor[2], lastscissor[3]);
}

// Four edges 2 units thick leave an inner space of w - 4 by h - 4, of which param1 is the filled
// fraction: a width of 104 at 0.25 fills 25.
void drawprogress(const guiarea &a)
{
    const float al = a.rgba[3];
    drawrectcol(a.x, a.y, 2, a.h, 1, 1, 1, al);
    drawrectcol(a.x + a.w - 2, a.y, 2, a.h - 2, 0, 0, 0, al);
    drawrectcol(a.x + 2, a.y + a.h - 2, a.w - 2, 2, 1, 1, 1, al);
    drawrectcol(a.x + 2, a.y, a.w - 4, 2, 0, 0, 0, al);
    drawrectcol(a.x + 2, a.y + 2, (a.w - 4) * a.param1, a.h - 4, a.rgba[0], a.rgba[1], a.rgba[2], al);
}

// Here a.x and a.y are the centre of the picture, not a corner, since the quad is built around the
// origin after the translation.
void drawrottexture(const guiarea &a, const float c[4])
{
    dtrace("rotated texture %.1f %.1f angle %.1f flips %d", a.x, a.y, a.param1, a.step);
    setrendermode(a.img, 22);
    colour(c);
    if (!live()) return;
    const float sx = guisx(), sy = guisy();
    glPushMatrix();
    glTranslatef(a.x * sx, a.y * sy, 0);
    // The low two bits of step choose the mirroring: 1 flips vertically, 2 horizontally, and 3
    // does both, which equals a half turn. As GL applies the last matrix call to the vertices
    // first, the picture is turned by param1 and then mirrored.
    const int flips = a.step & 3;
    if (flips == 3)
        glRotatef(180, 0, 0, 1);
    else if (flips == 1)
        glScalef(1, -1, 1);
    else if (flips == 2)
        glScalef(-1, 1, 1);
    glRotatef(-a.param1, 0, 0, 1);
    const float w = a.w * sx, h = a.h * sy;
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(0, 0), glVertex2f(-w / 2, -h / 2);
    glTexCoord2f(1, 0), glVertex2f(w / 2, -h / 2);
    glTexCoord2f(1, 1), glVertex2f(w / 2, h / 2);
    glTexCoord2f(0, 1), glVertex2f(-w / 2, h / 2);
    glEnd();
    glPopMatrix();
}

// An image area whose texture is drawn letterboxed when lazy.
void drawimage(int slot, const float c[4], bool lazy, int *loadms)
{
    const guiarea &a = guiareas[slot];
    if (a.y >= static_cast<float>(virth) || !a.text || !*a.text) return;
    int e = findtex(a.text);
    if (e < 0) {
        // Lazy images share a loading allowance of 30 ms a frame; past it they stay blank until a
        // later frame. The test comes before the load, so one load may overshoot: after two loads
        // of 12 ms a third still starts. Plain images always load, and their time counts too.
        if (lazy && *loadms >= 30) return;
        const int t0 = ticks();
        e = mtt(a.text, 1, static_cast<int>(a.param1), 4, 0);
        *loadms += ticks() - t0;
    }
    if (e < 0 || !guitex[e].tex) return;
    float x = a.x, y = a.y, w = a.w, h = a.h;
    const guitexentry &g = guitex[e];
    if (lazy) {
        if (g.texw < 1 || g.texh < 1) return;
        // Shrinks the shorter side and centres it: a 100 by 200 texture in an 80 by 80 area is
        // drawn 40 wide, moved 20 to the right.
        if (g.texh >= g.texw) {
            const float nw = a.w * static_cast<float>(g.texw) / static_cast<float>(g.texh);
            x += (a.w - nw) / 2, w = nw;
        } else {
            const float nh = a.h * static_cast<float>(g.texh) / static_cast<float>(g.texw);
            y += (a.h - nh) / 2, h = nh;
        }
    }
    texturewhole(g.tex, x, y, w, h, c);
    if (hovered(slot)) hoverwash(a);
}

}  // namespace

// Changes the help popup drawn by drawpopup only; popupdraw takes its size from the caller.
void setpopupsize(float size) { popupsize = size; }

// The area's colour with the hover highlight added: each of red, green and blue gains 0.25 and is
// capped at 1, so 0.9 becomes 1. Alpha is never changed.
void areadrawcolour(int slot, float out[4])
{
    const guiarea &a = guiareas[slot];
    for (int i = 0; i < 4; i++) out[i] = a.rgba[i];
    if (hovered(slot))
        for (int i = 0; i < 3; i++) out[i] = std::min(out[i] + 0.25f, 1.0f);
}

bool timedspritealpha(int slot, float *alpha)
{
    const guiarea &a = guiareas[slot];
    const int ms = ticks();
    // With param1 above -1 the sprite shows until param2 passes half of param1: for 1000 it shows
    // at 500 and is hidden at 600. A false return leaves *alpha unset, so callers must test it
    // first.
    if (a.param1 > -1) {
        if (a.param2 > a.param1 / 2) return false;
        *alpha = a.rgba[3];
        return true;
    }
    // Otherwise the sprite pulses, once in 1024 ms when param1 is exactly -1 and once in 2048 ms
    // for lower values. The masks wrap at one full period, so the sine has no jump, and the alpha
    // swings between 0.4 and 1 times the area's own.
    const float pulse = a.param1 == -1 ? std::sin(2 * 3.14159265f * static_cast<float>(ms & 1023) / 1024)
                                       : std::sin(2 * 3.14159265f * static_cast<float>(ms & 2047) / 2048);
    *alpha = 0.7f * a.rgba[3] + 0.3f * a.rgba[3] * pulse;
    return true;
}

// Areas that draw nothing but textured quads of the sprite and text
// drawing: a row of them shares runs of one texture. Every other area ends
// the open run before it draws.
namespace {

bool quadsonly(int type)
{
    // area_click is listed because it draws nothing and so need not break a run; area_rect because
    // pagedrect normally paints it as a textured quad.
    return type == area_sprite || type == area_timedsprite || type == area_text || type == area_scaledtext ||
           type == area_rect || type == area_click;
}

// A plain rectangle in the open run: coloured white texels of a sprite
// page. False when there is no page (no context): the caller draws it
// untextured.
bool pagedrect(const guiarea &a)
{
    float st[2];
    // The texture of the open run is handed over, and beginquad then uses whichever page comes
    // back. All four corners share one texture coordinate, so the area's colour comes out flat.
    const unsigned page = sprpagewhite(static_cast<unsigned>(quadruntexture()), st);
    if (!page) return false;
    dtrace("rect %.1f %.1f %.1f %.1f colour %.2f %.2f %.2f %.2f", a.x, a.y, a.w, a.h, a.rgba[0], a.rgba[1], a.rgba[2],
           a.rgba[3]);
    beginquad(static_cast<int>(page), 22);
    colour(a.rgba);
    const float sx = guisx(), sy = guisy();
    const float x0 = a.x * sx, y0 = a.y * sy, x1 = (a.x + a.w) * sx, y1 = (a.y + a.h) * sy;
    glTexCoord2f(st[0], st[1]);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    endquad();
    return true;
}

// The part of the screen a clip area leaves in view (the screen when it
// covers it); sets whether it covers it.
void clipview(const guiarea &a, float view[4], bool *whole)
{
    *whole = a.x <= 0 && a.y <= 0 && a.x + a.w >= static_cast<float>(virtw) && a.y + a.h >= static_cast<float>(virth);
    // A clip that covers the screen is how an earlier clip is ended: the view goes back to the
    // full screen, and drawguiareas turns the scissor off.
    if (*whole)
        view[0] = 0, view[1] = 0, view[2] = static_cast<float>(virtw), view[3] = static_cast<float>(virth);
    else
        view[0] = a.x, view[1] = a.y, view[2] = a.w, view[3] = a.h;
}

// Whether the area is drawn whole within its own rectangle, so that one
// lying wholly outside the clip shows nothing. State changes (clips, text
// styles, particles) and free drawing (custom areas, lines, images that
// load on sight) are always run. Switches and choices write their label to
// the right of their box: only their rows count.
enum class bounds { none, whole, rows };
bounds boundeddraw(int type)
{
    switch (type) {
    case area_text:
    case area_scaledtext:
    case area_sprite:
    case area_timedsprite:
    case area_rect:
    case area_texture:
    case area_texpart:
    case area_bar: return bounds::whole;
    case area_toggle:
    case area_option: return bounds::rows;
    // An area type not listed above is drawn wherever it lies, so a new type is culled only once
    // it is added here.
    default: return bounds::none;
    }
}

// Whether the area lies wholly outside the rectangle (x, y, w, h), with a
// little room for a hovered sprite's margin and a text's overhang.
bool outside(const guiarea &a, bounds b, float x, float y, float w, float h)
{
    constexpr float m = 4;
    if (b == bounds::none) return false;
    // With a view from y 100 to 300, an area starting at 302 is still drawn and one starting at
    // 310 is not.
    if (a.y > y + h + m || a.y + a.h < y - m) return true;
    // Areas with a zero or negative width, such as mirrored sprites, have no usable right edge and
    // are judged by their rows alone.
    return b == bounds::whole && a.w > 0 && (a.x > x + w + m || a.x + a.w < x - m);
}

// The pictures of the text areas from slot first on that have none, made
// before any of them is drawn (once the frame met a text to make),
// following the clips and text styles the drawing will meet and leaving out
// the areas it will leave out. A map frame full of names never drawn
// before then costs the software renderer two waits instead of one a name.
void maketextsahead(int first, const float inview[4], int style)
{
    // The view is copied and style is a by-value parameter, so looking ahead leaves the caller's
    // drawing state as it was.
    float view[4] = {inview[0], inview[1], inview[2], inview[3]};
    for (int i = first; i <= areahigh; i++) {
        const guiarea &a = guiareas[i];
        // This test, the clip and style handling and the cull must stay in step with drawguiareas;
        // otherwise pictures are made for the wrong style or for texts that are never drawn.
        if (a.h <= 0) continue;
        if (a.type == area_clip) {
            bool whole = false;
            clipview(a, view, &whole);
            continue;
        }
        if (a.type == area_textstyle) style = static_cast<int>(a.param1);
        if (a.type != area_text || !a.text || !*a.text) continue;
        if (outside(a, boundeddraw(a.type), view[0], view[1], view[2], view[3])) continue;
        // Font, size and style have to be the very values text() hands to printtext, or the
        // picture made here would not be the one needed later.
        maketextpicture(guifontpath(a.nr).c_str(), printsize(a.h), style, a.text);
    }
}

}  // namespace

// How many areas the last drawguiareas call skipped as out of view. Slots with no height are not
// counted.
int guiareasculled = 0;

// Runs once over the slots from 0 to areahigh. Later slots paint over earlier ones, and a clip or
// text style area acts on the slots after it, so slots cannot be reordered freely.
void drawguiareas()
{
    bool partsdrawn = false, madeahead = false;
    int loadms = 0;
    scissoron = false;
    // Each call starts from the general style. The last style set by an area stays in
    // drawtextstyle afterwards, and popupdraw reads it there.
    drawtextstyle = guitextstyle;
    batchquads(1);
    // What the frame can show: the screen, or the open clip. A long list
    // scrolled in a box has most of its rows outside it: they cost no
    // drawing.
    float view[4] = {0, 0, static_cast<float>(virtw), static_cast<float>(virth)};
    guiareasculled = 0;
    for (int i = 0; i <= areahigh; i++) {
        const guiarea &a = guiareas[i];
        // No height means the slot is skipped altogether. This holds for clip and text style areas
        // too: they need a positive height to take effect.
        if (a.h <= 0) continue;
        if (outside(a, boundeddraw(a.type), view[0], view[1], view[2], view[3])) {
            guiareasculled++;
            continue;
        }
        // Only the first particle layer draws: the later ones keep the run.
        if (!quadsonly(a.type) && !(a.type == area_particles && partsdrawn)) endquadrun();
        float c[4];
        // c carries the hover highlight. Branches that pass a.rgba instead either show hovering in
        // their own way or not at all.
        areadrawcolour(i, c);
        switch (a.type) {
        case area_clip: {
            bool whole = false;
            clipview(a, view, &whole);
            if (whole) {
                noscissor();
                scissoron = false;
            } else {
                setscissor(a.x, a.y, a.w, a.h);
                lastscissor[0] = a.x, lastscissor[1] = a.y, lastscissor[2] = a.w, lastscissor[3] = a.h;
                scissoron = true;
            }
            break;
        }
        case area_textstyle: drawtextstyle = static_cast<int>(a.param1); break;
        case area_particles:
            if (!partsdrawn) {
                dtrace("particles");
                drawparts(0, 1, 1);
                drawparts(1, 0, 1);
                partsdrawn = true;
            }
            break;
        case area_text: {
            // A changed counter shows that this text had no picture yet. If that first happens at
            // slot 12, the pictures for slots 13 to areahigh are made in one go.
            const long made = textsmade;
            text(a.nr, a.x, a.y, a.h, drawtextstyle, c, a.text);
            // Once a frame: texts evicted again while they are made are
            // made one by one as they are drawn.
            if (!madeahead && textsmade != made) {
                maketextsahead(i + 1, view, drawtextstyle);
                madeahead = true;
            }
            break;
        }
        case area_scaledtext: text(0, a.x, a.y, a.h, drawtextstyle | 4, c, a.text); break;
        case area_toggle: {
            // A toggle without a variable behind it is shown as unchecked.
            const int *v = static_cast<const int *>(a.ptr);
            if (v && *v)
                text(0, a.x + 2, a.y, a.h, drawtextstyle, c, "\u221a");
            else
                text(0, a.x, a.y, a.h, drawtextstyle, c, "\u25a1");
            text(0, a.x + 20, a.y, a.h, drawtextstyle, c, a.text);
            break;
        }
        case area_option:
            text(0, a.x + 2, a.y, a.h, drawtextstyle, c, a.param1 != 0 ? "X" : "\u25cb");
            text(0, a.x + 20, a.y, a.h, drawtextstyle, c, a.text);
            break;
        case area_input: drawinput(i, c); break;
        case area_sprite:
            // A hovered sprite drops its own variant, colour and alpha for a fixed opaque grey in
            // variant 14.
            if (hovered(i)) {
                const float h[4] = {0.8f, 0.8f, 0.8f, 1};
                sprite(a, 14, h, a.x, a.y, a.w, a.h);
            } else {
                sprite(a, a.variant, a.rgba, a.x, a.y, a.w, a.h);
            }
            // Green above 1 doubles as a glow strength: 1.4 adds a second pass over the sprite
            // with alpha 0.4, hovered or not.
            if (a.rgba[1] > 1) {
                const float glow[4] = {1, 1, 1, a.rgba[1] - 1};
                sprite(a, 24, glow, a.x, a.y, a.w, a.h);
            }
            break;
        case area_rotsprite: {
            const float red[4] = {1, 0.2f, 0.2f, 1};
            colour(hovered(i) ? red : a.rgba);
            dtrace("rotated sprite %d %d angle %.1f", a.file, a.nr, a.param1);
            dcsp_std(a.file, a.nr, 14, a.x, a.y, a.w, a.h, -a.param1);
            break;
        }
        case area_timedsprite: {
            float al;
            // During the hidden part of a blink al has no value, so this must leave before it is
            // used.
            if (!timedspritealpha(i, &al)) break;
            const float t[4] = {a.rgba[0], a.rgba[1], a.rgba[2], al};
            sprite(a, a.variant, t, a.x, a.y, a.w, a.h);
            break;
        }
        case area_rect:
            if (!pagedrect(a)) drawrectcol(a.x, a.y, a.w, a.h, a.rgba[0], a.rgba[1], a.rgba[2], a.rgba[3]);
            break;
        case area_progress: drawprogress(a); break;
        case area_marker:
            // param1 places the mark as a fraction of the height: 0.25 in an area 100 high puts it
            // 25 above a.y's value.
            drawrectcol(a.x, a.y + a.param1 * a.h, a.w, 2, a.rgba[0], a.rgba[1], a.rgba[2], a.rgba[3]);
            break;
        case area_line: drawrectcol(a.x, a.y + a.h / 2, a.w, 2, a.rgba[0], a.rgba[1], a.rgba[2], a.rgba[3]); break;
        case area_segment:
            if (live()) glLineWidth(a.param3 > 0 ? a.param3 : 1);
            drawlinecol(a.x, a.y, a.param1, a.param2, a.rgba[0], a.rgba[1], a.rgba[2], a.rgba[3]);
            // Line width is GL state that outlives this area, so it goes back to 1 for the lines
            // drawn after it.
            if (live()) glLineWidth(1);
            break;
        case area_knob: drawknob(a, a.rgba); break;
        case area_image: drawimage(i, a.rgba, false, &loadms); break;
        case area_lazyimage: drawimage(i, a.rgba, true, &loadms); break;
        case area_texture: {
            if (a.y >= static_cast<float>(virth)) break;
            const float t[4] = {a.rgba[0], a.rgba[1], a.rgba[2], std::min(a.rgba[3], 1.0f)};
            texturewhole(static_cast<unsigned>(a.img), a.x, a.y, a.w, a.h, t);
            // Alpha above 1 means extra brightness: 1.3 draws the texture at full alpha and then
            // lays a plain rectangle of the same colour over it at 0.3. Hovering replaces that
            // layer with the wash.
            if (hovered(i))
                hoverwash(a);
            else if (a.rgba[3] > 1)
                drawrectcol(a.x, a.y, a.w, a.h, a.rgba[0], a.rgba[1], a.rgba[2], std::min(a.rgba[3] - 1, 1.0f));
            break;
        }
        case area_rottexture: drawrottexture(a, a.rgba); break;
        case area_texpart:
            if (a.y >= static_cast<float>(virth)) break;
            dtrace("texture part %.1f %.1f %.1f %.1f window %.3f %.3f %.3f %.3f alpha %.2f", a.x, a.y, a.w, a.h,
                   a.param1, a.param2, a.param3, a.param4, a.rgba[3]);
            setrendermode(a.img, 22);
            colour(a.rgba);
            texquad(a.x, a.y, a.w, a.h, a.param1, a.param2, a.param3, a.param4);
            break;
        case area_custom:
            dtrace("custom %.0f", a.param1);
            // The open quad run has been ended by now, so the callback can issue its own GL calls.
            // It is called even when the area lies outside the clip.
            if (a.draw) a.draw(a.x, a.y, a.w, a.h, static_cast<int>(a.param1));
            break;
        case area_extsprite: drawextending(a, a.rgba); break;
        case area_bar:
        case area_intslider:
        case area_floatslider: drawbar(a, a.rgba); break;
        default: break;
        }
    }
    batchquads(0);
    // A negative file means no sprite cursor, and the size tests avoid a division by zero. Mouse
    // pixels are converted to area units: pixel 500 on a screen 2000 wide with virtw 1000 gives
    // 250, and the sprite is centred there.
    if (guistep.cursorfile >= 0 && scrw > 0 && scrh > 0) {
        const float mx = static_cast<float>(virtw) * static_cast<float>(getmousex()) / static_cast<float>(scrw);
        const float my = static_cast<float>(virth) * static_cast<float>(getmousey()) / static_cast<float>(scrh);
        const float w = static_cast<float>(spritewidth(guistep.cursorfile, guistep.cursornr));
        const float h = static_cast<float>(spriteheight(guistep.cursorfile, guistep.cursornr));
        colour4(1, 1, 1, 1);
        dsa(guistep.cursorfile, guistep.cursornr, 4, mx - w / 2, my - h / 2, w, h, 1, 1);
    }
    // Closes a clip that the last areas left open, so that it does not cut whatever is drawn after
    // this call.
    noscissor();
}

popupplace placepopup(int lines, float widest, int ms)
{
    popupplace p;
    p.x = (static_cast<float>(virtw) - widest) / 2;
    p.y = 16 - 2.0f * static_cast<float>(lines);
    // The fade takes 0.25 off at first and reaches zero after 500 ms. With a background alpha of
    // 0.9 the popup starts at 0.5, has 0.6 at 200 ms and settles at 0.75.
    const float f = popupfade ? std::max(0.0f, 0.25f - 0.0005f * static_cast<float>(ms)) : 0.0f;
    p.alpha = std::clamp(std::min(boxstyle.bg[3] - 0.05f, 0.75f) - f, 0.0f, 1.0f);
    return p;
}

// w is the width to wrap at, not the width of the popup, which shrinks to its widest line. An x of
// -9999 centres it on the screen.
void popupdraw(float x, float y, float w, float size, float alpha, const char *s)
{
    if (!s || !*s) return;
    const float sx = guisx(), sy = guisy();
    // wraptext leaves its result in the shared wrapline and wrapwidth arrays, in pixels, hence the
    // division by sx. The clamp keeps the loops below inside those arrays.
    const int n = std::clamp(wraptext(guifontpath(0).c_str(), sy * size * 0.75f, drawtextstyle, s, w * sx), 0,
                             WRAPLINES);
    if (n < 1) return;
    float widest = 0;
    for (int i = 0; i < n; i++) widest = std::max(widest, wrapwidth[i] / sx);
    if (x == -9999) x = (static_cast<float>(virtw) - widest) / 2;
    const float H = static_cast<float>(n) * size;
    dtrace("popup %d lines at %.1f %.1f width %.1f alpha %.2f", n, x, y, widest, alpha);
    const char *border = boxstyle.tooltipframe;
    const int e = border[0] ? mtt(border, 1, 0, 4, 0) : -1;
    // There are three looks: a plain filled frame when no border image is available, the whole
    // image stretched with margins of 22 and 5 when both slices are zero, and a sliced frame
    // otherwise.
    if (e < 0 || !guitex[e].tex) {
        drawrectcol(x, y, widest + 4, H, boxstyle.bg[0], boxstyle.bg[1], boxstyle.bg[2], alpha);
        colour4(boxstyle.bg[0], boxstyle.bg[1], boxstyle.bg[2], alpha);
        drawframe(x, y, widest + 4, H, 1.5f);
    } else if (boxstyle.tipslice[0] == 0 && boxstyle.tipslice[1] == 0) {
        const float white[4] = {1, 1, 1, alpha};
        texturewhole(guitex[e].tex, x - 22, y - 5, widest + 44, H + 10, white);
    } else {
        popupframe(1, 1, 1, alpha, x, y, widest, H, border);
    }
    // Lines are placed from the last to the first: with three lines of size 14, wrapline[2] sits
    // at y, wrapline[1] at y + 14 and wrapline[0] at y + 28.
    for (int i = n - 1, k = 0; i >= 0; i--, k++)
        drawtext(x, y + static_cast<float>(k) * size, size, wrapline[i], boxstyle.text[0], boxstyle.text[1],
                 boxstyle.text[2], boxstyle.text[3]);
}

void drawpopup()
{
    const int tip = guistep.popuptip;
    if (tip < 0) {
        // Forgetting the text makes the fade start afresh when the same tip comes back.
        popupshown = -1;
        return;
    }
    fatalif(tip >= MAXTOOLTIPS, "gui: bad apop");
    if (tip >= MAXTOOLTIPS || !tooltiptable[tip]) return;
    if (tip != popupshown) {
        popupshown = tip;
        popupsince = ticks();
    }
    const float sx = guisx(), sy = guisy();
    // This first wrapping only measures the text for placepopup. popupdraw wraps it again, so the
    // font, size and width of 600 must match there, or the popup would be centred for a different
    // layout.
    const int n = std::clamp(
        wraptext(guifontpath(0).c_str(), sy * popupsize * 0.75f, drawtextstyle, tooltiptable[tip], 600 * sx), 0,
        WRAPLINES);
    float widest = 0;
    for (int i = 0; i < n; i++) widest = std::max(widest, wrapwidth[i] / sx);
    const popupplace p = placepopup(n, widest, ticks() - popupsince);
    popupdraw(p.x, p.y, 600, popupsize, p.alpha, tooltiptable[tip]);
}

void spawnareasparkles(int elapsedms)
{
    // The floor limits the catching up after a long stall: from -200 the loop makes at most 11
    // passes. In normal running, a budget of 4 less 16 ms gives -12, one pass, and 8 left over.
    sparklebudget = std::max(sparklebudget - elapsedms, -200);
    while (sparklebudget <= 0) {
        // A pass visits every other slot and the next pass the rest, so a given area is reached
        // once per 40 ms of budget.
        for (int i = sparkleparity; i <= areahigh; i += 2)
            if (guiareas[i].h > 0 && guiareas[i].nr2 > 0) areasparkle(i, guiareas[i].nr2);
        sparkleparity ^= 1;
        sparklebudget += 20;
    }
}
