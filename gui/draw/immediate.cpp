/*
 * Turns rectangles, lines, circles and texts given in virtual units into window pixels and sends
 * them to GL at once. Quads pass through rect, which scales them with guisx and guisy, and then
 * quadpx, which emits the vertices. Texture and colour are GL state shared between calls, so a
 * caller of the plain helpers binds an image and sets a colour first, while the named and coloured
 * helpers do so themselves. Several steps also write a line through dtrace, which works without a
 * GL context because only the GL calls are guarded by live.
 */
#include "gui/draw/immediate.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/draw/guidraw.h"
#include "gui/frame/frame.h"
#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/gl/texture.h"
#include "media/text/print.h"

std::string *guidrawtrace = nullptr;
int drawtextstyle = 0;

void dtrace(const char *fmt, ...)
{
    if (!guidrawtrace) return;
    // A longer line is cut to 699 characters by vsnprintf; the newline is appended separately, so
    // even a cut line ends properly.
    char b[700];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(b, sizeof b, fmt, ap);
    va_end(ap);
    *guidrawtrace += b;
    *guidrawtrace += '\n';
}

// A drawable 1600 pixels wide with virtw 800 gives 2. The checks keep the division away from a
// zero size.
float guisx() { return scrw > 0 && virtw > 0 ? static_cast<float>(scrw) / static_cast<float>(virtw) : 1.0f; }
float guisy() { return scrh > 0 && virth > 0 ? static_cast<float>(scrh) / static_cast<float>(virth) : 1.0f; }

namespace {

bool live() { return glhascontext() != 0; }

// One quad in pixels with texture coordinates, corners in order.
void quadpx(const float v[4][2], const float t[4][2], bool textured)
{
    if (!live()) return;
    glBegin(GL_TRIANGLE_FAN);
    for (int i = 0; i < 4; i++) {
        if (textured) glTexCoord2f(t[i][0], t[i][1]);
        glVertex2f(v[i][0], v[i][1]);
    }
    glEnd();
}

// Scales both edges rather than the size, so rectangles that share an edge in virtual units also
// share it in pixels.
void rect(float x, float y, float w, float h, float s, float t, float sw, float th, bool flip, bool textured)
{
    const float sx = guisx(), sy = guisy();
    const float v[4][2] = {{x * sx, y * sy}, {(x + w) * sx, y * sy}, {(x + w) * sx, (y + h) * sy}, {x * sx, (y + h) * sy}};
    // Both tables follow the corner order of v: lower left, lower right, upper right, upper left.
    // The flipped one swaps t between bottom and top and leaves s alone.
    const float up[4][2] = {{s, t}, {s + sw, t}, {s + sw, t + th}, {s, t + th}};
    const float down[4][2] = {{s, t + th}, {s + sw, t + th}, {s + sw, t}, {s, t}};
    quadpx(v, flip ? down : up, textured);
}

void colour(float r, float g, float b, float a)
{
    if (live()) glColor4f(r, g, b, a);
}

// The texture of an image file, bound for 2D drawing; 0 when it has none.
unsigned bindimage(const char *file, int alphamode)
{
    // The index is negative on failure. Returning 0 for that, or for an entry without a texture,
    // lets callers skip the drawing instead of using whatever was bound before.
    const int e = mtt(file, 1, 0, alphamode, 0);
    if (e < 0 || !guitex[e].tex) return 0;
    setrendermode(static_cast<int>(guitex[e].tex), 22);
    return guitex[e].tex;
}

// The image as a nine-slice plate around (x, y, w, h): corners of cw x ch
// units cut at the fractions fu, fv of the texture.
void nineimm(float x, float y, float w, float h, float fu, float fv, float cw, float ch)
{
    struct piece {
        float x, y, w, h, s0, t0, s1, t1;
    };
    // The centre piece fills the given rectangle exactly and the other eight lie outside it, so
    // the plate covers w + 2 * cw by h + 2 * ch. With fu 0.25 the centre shows s from 0.25 to 0.75
    // and the left column 0 to 0.25.
    const piece p[9] = {
        {x, y, w, h, fu, fv, 1 - fu, 1 - fv},
        {x, y + h, w, ch, fu, 1 - fv, 1 - fu, 1},
        {x - cw, y + h, cw, ch, 0, 1 - fv, fu, 1},
        {x + w, y + h, cw, ch, 1 - fu, 1 - fv, 1, 1},
        {x - cw, y, cw, h, 0, fv, fu, 1 - fv},
        {x - cw, y - ch, cw, ch, 0, 0, fu, fv},
        {x + w, y, cw, h, 1 - fu, fv, 1, 1 - fv},
        {x + w, y - ch, cw, ch, 1 - fu, 0, 1, fv},
        {x, y - ch, w, ch, fu, 0, 1 - fu, fv},
    };
    // The table holds start and end coordinates, while texquad wants a start and an extent.
    for (const piece &q : p) texquad(q.x, q.y, q.w, q.h, q.s0, q.t0, q.s1 - q.s0, q.t1 - q.t0);
}

}  // namespace

void texquad(float x, float y, float w, float h, float s, float t, float sw, float th)
{
    rect(x, y, w, h, s, t, sw, th, false, true);
}

void texquadflip(float x, float y, float w, float h, float s, float t, float sw, float th)
{
    rect(x, y, w, h, s, t, sw, th, true, true);
}

void texquadname(const char *file, int mipmaps, int hint, float x, float y, float w, float h, float s, float t,
                 float sw, float th)
{
    const int e = mtt(file, mipmaps, hint, 4, 0);
    if (e < 0) return;
    setrendermode(static_cast<int>(guitex[e].tex), 22);
    texquad(x, y, w, h, s, t, sw, th);
}

void texquadclip(float x, float y, float w, float h, float s, float t, float sw, float th, float cx, float cy,
                 float cw, float ch)
{
    // The part of the clip left of the screen is taken off its width before the origin moves to 0:
    // cx -10 with cw 100 becomes 0 and 90. The next line does the same for y.
    if (cx < 0) cw += cx, cx = 0;
    if (cy < 0) ch += cy, cy = 0;
    cw = std::min(cw, static_cast<float>(virtw));
    ch = std::min(ch, static_cast<float>(virth));
    // Besides skipping empty rectangles, this keeps the divisions by w and h below valid.
    if (w <= 0 || h <= 0) return;
    const float x0 = std::max(x, cx), x1 = std::min(x + w, cx + cw);
    const float y0 = std::max(y, cy), y1 = std::min(y + h, cy + ch);
    if (x1 <= x0 || y1 <= y0) return;
    // The texture is cut in the same proportion as the rectangle. For x 0, w 100 and a clip
    // starting at 25, s0 moves a quarter of sw into the window, so the image is cropped and not
    // squeezed.
    const float s0 = s + sw * (x0 - x) / w, s1 = s + sw * (x1 - x) / w;
    const float t0 = t + th * (y0 - y) / h, t1 = t + th * (y1 - y) / h;
    texquad(x0, y0, x1 - x0, y1 - y0, s0, t0, s1 - s0, t1 - t0);
}

void drawquad(float x, float y, float w, float h) { rect(x, y, w, h, 0, 0, 1, 1, false, false); }

void drawrectcol(float x, float y, float w, float h, float r, float g, float b, float a)
{
    dtrace("rect %.1f %.1f %.1f %.1f colour %.2f %.2f %.2f %.2f", x, y, w, h, r, g, b, a);
    // Texture 0 is selected first because drawquad sends no texture coordinates.
    setrendermode(0, 22);
    colour(r, g, b, a);
    drawquad(x, y, w, h);
}

void drawframe(float x, float y, float w, float h, float width)
{
    // A negative size means the rectangle was given from its other corner: x 100 with w -50
    // becomes x 50 with w 50. Without this the four strips would land inside or cross each other.
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    // The two side strips are taller by the width at both ends and so hold the corners. The top
    // and bottom strips span only w, so no corner is painted twice, which would show with a
    // translucent colour.
    drawquad(x - width, y - width, width, h + 2 * width);
    drawquad(x + w, y - width, width, h + 2 * width);
    drawquad(x, y - width, w, width);
    drawquad(x, y + h, w, width);
}

void drawline(float x1, float y1, float x2, float y2)
{
    if (!live()) return;
    const float sx = guisx(), sy = guisy();
    glBegin(GL_LINES);
    glVertex2f(x1 * sx, y1 * sy);
    glVertex2f(x2 * sx, y2 * sy);
    glEnd();
}

void drawlinecol(float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
    dtrace("line %.1f %.1f to %.1f %.1f colour %.2f %.2f %.2f %.2f", x1, y1, x2, y2, r, g, b, a);
    setrendermode(0, 22);
    colour(r, g, b, a);
    drawline(x1, y1, x2, y2);
}

void texframe(float x, float y, float w, float h, float width)
{
    const float d = width;
    // A zero texture extent stretches a single point of the image over the piece. The centre uses
    // it in both directions and each edge along its length, so only the corners show a full
    // quarter.
    texquad(x, y, w, h, 0.5f, 0.5f, 0, 0);
    texquad(x - d, y + h, d, d, 0, 0.5f, 0.5f, 0.5f);
    texquad(x, y + h, w, d, 0.5f, 0.5f, 0, 0.5f);
    texquad(x + w, y + h, d, d, 0.5f, 0.5f, 0.5f, 0.5f);
    texquad(x - d, y, d, h, 0, 0.5f, 0.5f, 0);
    texquad(x + w, y, d, h, 0.5f, 0.5f, 0.5f, 0);
    texquad(x - d, y - d, d, d, 0, 0, 0.5f, 0.5f);
    texquad(x, y - d, w, d, 0.5f, 0, 0, 0.5f);
    texquad(x + w, y - d, d, d, 0.5f, 0, 0.5f, 0.5f);
}

void drawtext(float x, float y, float size, const char *text, float r, float g, float b, float a)
{
    if (!text || !*text) return;
    dtrace("text %.1f %.1f size %.1f '%s' colour %.2f %.2f %.2f %.2f", x, y, size, text, r, g, b, a);
    const float sy = guisy();
    // The font size follows the vertical scale alone, so letters keep their proportions when the
    // two scales differ.
    printtext(guifontpath(0).c_str(), x * guisx(), y * sy, size * sy * 0.75f, drawtextstyle, r, g, b, a, text);
}

void drawtextcent(float x, float y, float size, const char *text, float r, float g, float b, float a)
{
    if (!text || !*text) return;
    const float sy = guisy();
    // Measured with the same font, size and style that drawtext uses, or the text would sit off
    // centre. The width is in pixels: 120 at a scale of 2 is 60 units, so the text starts 30 units
    // left of x.
    const float w = gettextsize(guifontpath(0).c_str(), size * sy * 0.75f, drawtextstyle, text);
    drawtext(x - w / 2 / guisx(), y, size, text, r, g, b, a);
}

void drawtextscaled(float x, float y, float size, const char *text, float r, float g, float b, float a)
{
    if (!text || !*text) return;
    dtrace("scaled text %.1f %.1f size %.1f '%s'", x, y, size, text);
    const float sy = guisy();
    // Bit 4 is added for this call only; drawtextstyle itself stays as it was.
    printtextc(guifontpath(0).c_str(), x * guisx(), y * sy, size * sy * 0.75f, drawtextstyle | 4, r, g, b, a, text);
}

void drawboxbackdrop(float r, float g, float b, float a, float x, float y, float w, float h)
{
    if (!bindimage(boxstyle.frame, 4)) return;
    colour(r, g, b, a);
    // The fractions set the corner size too: a slice of 0.0625 makes corners of 32 units, whatever
    // the size of the box.
    nineimm(x, y, w, h, boxstyle.slice[0], boxstyle.slice[1], boxstyle.slice[0] * 512, boxstyle.slice[1] * 512);
}

void popupframe(float r, float g, float b, float a, float x, float y, float w, float h, const char *file)
{
    // Without the image nothing is drawn and no trace line is written, unlike in drawrectcol,
    // which traces first.
    if (!bindimage(file, 4)) return;
    dtrace("popup frame %.1f %.1f %.1f %.1f alpha %.2f", x, y, w, h, a);
    colour(r, g, b, a);
    nineimm(x, y, w, h, boxstyle.tipslice[0], boxstyle.tipslice[1], boxstyle.tipslice[0] * 512,
            boxstyle.tipslice[1] * 512);
}

namespace {

// The texture window of a pixel rectangle of the entry's image, clamped.
bool pixelwindow(int e, int px, int py, int pw, int ph, float *s, float *t, float *sw, float *th)
{
    const guitexentry &g = guitex[e];
    // Refuses an entry without a size, which would divide by zero; the four outputs are then left
    // unset, so callers must check the answer.
    if (g.texw < 1 || g.texh < 1) return false;
    // The origin is clamped first because the size limit depends on it. In an image 64 wide, px 50
    // with pw 30 leaves 14 pixels, giving s 0.78 and sw 0.22.
    px = std::clamp(px, 0, g.texw), py = std::clamp(py, 0, g.texh);
    pw = std::clamp(pw, 0, g.texw - px), ph = std::clamp(ph, 0, g.texh - py);
    *s = static_cast<float>(px) / g.texw, *t = static_cast<float>(py) / g.texh;
    *sw = static_cast<float>(pw) / g.texw, *th = static_cast<float>(ph) / g.texh;
    return true;
}

}  // namespace

void drawtexpart(const char *file, int px, int py, int pw, int ph, float x, float y, float w, float h, float r,
                 float g, float b, float a)
{
    const int e = mtt(file, 1, 0, 4, 0);
    float s, t, sw, th;
    // The index test has to come first, since pixelwindow uses e to index guitex.
    if (e < 0 || !pixelwindow(e, px, py, pw, ph, &s, &t, &sw, &th)) return;
    setrendermode(static_cast<int>(guitex[e].tex), 22);
    colour(r, g, b, a);
    texquad(x, y, w, h, s, t, sw, th);
}

void drawtexrot(const char *file, int alphamode, int px, int py, int pw, int ph, float x, float y, float w, float h,
                float r, float g, float b, float a, float angle)
{
    const int e = mtt(file, 1, 0, alphamode, 0);
    float s, t, sw, th;
    if (e < 0 || !pixelwindow(e, px, py, pw, ph, &s, &t, &sw, &th)) return;
    setrendermode(static_cast<int>(guitex[e].tex), 22);
    colour(r, g, b, a);
    if (!live()) return;
    glPushMatrix();
    // GL applies these to the vertices in reverse order: the centre moves to the origin, the quad
    // turns, then it moves back. The offsets are in pixels because rect has already scaled the
    // vertices. With y up, a positive angle turns clockwise.
    glTranslatef(x * guisx(), y * guisy(), 0);
    glRotatef(-angle, 0, 0, 1);
    glTranslatef(-x * guisx(), -y * guisy(), 0);
    texquad(x - w / 2, y - h / 2, w, h, s, t, sw, th);
    glPopMatrix();
}

void drawtexrotwhite(const char *file, int px, int py, int pw, int ph, float x, float y, float w, float h,
                     float angle)
{
    drawtexrot(file, 4, px, py, pw, ph, x, y, w, h, 1, 1, 1, 1, angle);
}

void drawtexwhole(const char *file, float x, float y, float w, float h)
{
    if (!bindimage(file, 4)) return;
    // White leaves the image's own colours unchanged, where a colour left from an earlier step
    // would tint it.
    colour(1, 1, 1, 1);
    texquad(x, y, w, h, 0, 0, 1, 1);
}

void drawpopupbox(float x, float y, float w, float size, float alpha, const char *text)
{
    popupdraw(x, y, w, size, alpha, text);
}

void drawcirclecol(float x, float y, float radius, float r, float g, float b, float a)
{
    setrendermode(0, 22);
    colour(r, g, b, a);
    drawcircle(x, y, radius);
}

void drawcircle(float x, float y, float radius)
{
    if (!live()) return;
    const float sx = guisx(), sy = guisy();
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < 360; i++) {
        const float t = static_cast<float>(i) * 3.14159265f / 180;
        // One point per degree, with the scale applied after the radius, so the circle is round in
        // virtual units and follows any stretch of the screen. The line loop joins the last point
        // to the first.
        glVertex2f((x + std::cos(t) * radius) * sx, (y + std::sin(t) * radius) * sy);
    }
    glEnd();
}

void setscissor(float x, float y, float w, float h)
{
    // With x -999 the box set earlier stays in GL and only the test is switched on again. The y
    // needs no flip, as GL also counts scissor boxes from the lower left.
    if (x != -999) {
        dtrace("scissor %.1f %.1f %.1f %.1f", x, y, w, h);
        if (live())
            glScissor(static_cast<int>(x * guisx()), static_cast<int>(y * guisy()), static_cast<int>(w * guisx()),
                      static_cast<int>(h * guisy()));
    }
    dtrace("scissor on");
    if (live()) glEnable(GL_SCISSOR_TEST);
}

void noscissor()
{
    dtrace("scissor off");
    // Only the test goes off; GL keeps the box, which is what lets setscissor be called with -999
    // later.
    if (live()) glDisable(GL_SCISSOR_TEST);
}
