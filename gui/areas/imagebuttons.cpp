// Image buttons (pictures from the GUI texture table), outlined buttons and
// scaled text buttons.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/plates.h"
#include "gui/areas/primitives.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "runtime/exit.h"
#include "runtime/platform.h"

namespace {

// A green of exactly 1 is passed on only when red, blue and alpha are 1 too. (0, 1, 0, 1) and (1,
// 1, 1, 0.5) both get 0.99, while (1, 1, 1, 1) stays as it is.
float greenrule(float r, float g, float b, float a) { return g == 1 && !(r == 1 && b == 1 && a == 1) ? 0.99f : g; }

// The current outline, kept between calls: either a sprite (file, nr, variant) or an image name.
// Each setter clears the other form, and a non-empty image name wins in outlinebutton.
struct outlinerec {
    int file = -1, nr = -1, variant = 4;
    char image[2500] = "";
    float alpha = 1;
};
outlinerec outline;

// Text beyond 2499 bytes is cut, since the buffer also holds the terminator.
std::string vformat(const char *fmt, va_list ap)
{
    char b[2500];
    std::vsnprintf(b, sizeof b, fmt, ap);
    return b;
}

// The texture of a named image, 0 when it has none.
unsigned imagetex(const std::string &file)
{
    const int e = mtt(file.c_str(), 1, 6, 4, 0);
    return e >= 0 ? guitex[e].tex : 0;
}

// Shared by imagebutton and imagebuttonrot: resolves the name to a texture and shows the whole of
// it (0, 0 to 1, 1), tinted with the colour. The alpha goes into param5 as well as into rgba[3].
int image(int id, float x, float y, float w, float h, float r, float g, float b, float a, const std::string &file)
{
    // With y running upwards, this drops a picture whose bottom edge is above the screen or whose
    // top edge is below it, before the name is looked up. The x range is not tested here.
    if (y > static_cast<float>(virth) || y + h < 0) return -1;
    const unsigned tex = imagetex(file);
    if (!tex) return -1;
    const int s = texarea(id, tex, x, y, w, h, 0, 0, 1, 1);
    if (s < 0) return -1;
    guiarea &ar = guiareas[s];
    ar.rgba[0] = r, ar.rgba[1] = greenrule(r, g, b, a), ar.rgba[2] = b, ar.rgba[3] = a;
    ar.param5 = a;
    return s;
}

}  // namespace

// A nonzero answer from cliptexarea means there is no area left to hand out, so the caller gets -1
// and must not use the slot.
int texbuttonclip(int id, unsigned texture, float x, float y, float w, float h, float cx, float cy, float cw, float ch)
{
    const int s = texbutton(id, texture, x, y, w, h);
    if (s >= 0 && cliptexarea(s, cx, cy, cw, ch)) return -1;
    return s;
}

int imagebutton(int id, float x, float y, float w, float h, float r, float g, float b, float a, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string file = vformat(fmt, ap);
    va_end(ap);
    return image(id, x, y, w, h, r, g, b, a, file);
}

// Cuts the picture into three strips, one above the other, so that only the middle one stretches
// with h. The strips share the id, so a click on any of them chooses the same button. The answer
// is the bottom strip's slot alone; a caller changing that slot leaves the other two as they were.
int imagebutton3(int id, float x, float y, float w, float h, float r, float g, float b, float a, float cut1, float cut2,
                 float scale, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string file = vformat(fmt, ap);
    va_end(ap);
    if (y > static_cast<float>(virth) || y + h < 0) return -1;
    const unsigned tex = imagetex(file);
    if (!tex) return -1;
    // With cut1 0.25, cut2 0.75, scale 40 and h 100, the bottom and top strips are 10 high and the
    // middle one gets the remaining 80. If h is less than the two end strips together, the middle
    // height is held at 0.
    const float bottom = cut1 * scale, top = (1 - cut2) * scale;
    const float g2 = greenrule(r, g, b, a);
    const int first = texarea(id, tex, x, y, w, bottom, 0, 0, 1, cut1);
    // The last two arguments are the size of the texture window, not its far corner, hence cut2 -
    // cut1.
    const int mid = texarea(id, tex, x, y + bottom, w, std::max(h - bottom - top, 0.0f), 0, cut1, 1, cut2 - cut1);
    const int last = texarea(id, tex, x, y + h - top, w, top, 0, cut2, 1, 1 - cut2);
    for (int s : {first, mid, last}) {
        if (s < 0) continue;
        guiarea &ar = guiareas[s];
        ar.rgba[0] = r, ar.rgba[1] = g2, ar.rgba[2] = b, ar.rgba[3] = a, ar.param5 = a;
    }
    return first;
}

// Builds an ordinary image area first and then turns it into a rotated one, so colour and alpha
// follow the same rules as imagebutton. The off-screen test has by then used the unrotated
// rectangle.
int imagebuttonrot(int id, float x, float y, float w, float h, float r, float g, float b, float a, float angle, int flips,
                   const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string file = vformat(fmt, ap);
    va_end(ap);
    const int s = image(id, x, y, w, h, r, g, b, a, file);
    if (s < 0) return -1;
    guiareas[s].type = area_rottexture;
    guiareas[s].param1 = angle;
    guiareas[s].step = static_cast<int16_t>(flips);
    return s;
}

void SetOutlineTex(int file, int nr, int variant, float alpha)
{
    outline.file = file, outline.nr = nr, outline.variant = variant;
    // Emptying the name is what makes outlinebutton fall through to the sprite.
    outline.image[0] = 0;
    outline.alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void setoutlineimage(const char *file, float alpha)
{
    mystrcpy(outline.image, file ? file : "", sizeof outline.image);
    // With file at -1, outlinedspritebutton stops with its fatal message until SetOutlineTex is
    // called again. A null or empty name therefore leaves no outline at all, and outlinebutton
    // answers -1.
    outline.file = -1, outline.nr = -1, outline.variant = 4;
    outline.alpha = std::clamp(alpha, 0.0f, 1.0f);
}

int outlinebutton(int id, float x, float y, float w, float h)
{
    // The image form carries the id itself, unlike the sprite form below. The name goes through
    // "%s" so that a percent sign in it is not read as a format.
    if (outline.image[0]) return imagebutton(id, x, y, w, h, 1, 1, 1, outline.alpha, "%s", outline.image);
    if (outline.file < 0) return -1;
    // The outline itself is inert; the caller adds the button.
    const int s = spritebutton(0, outline.file, outline.nr, outline.variant, x, y, w, h);
    if (s >= 0) guiareas[s].rgba[3] = outline.alpha, guiareas[s].rgba[1] = 0.99f;
    return s;
}

int outlinedspritebutton(int id, int file, int nr, int variant, float x, float y, float w, float h, float p)
{
    fatalif(outline.file < 0, "bug: SetOutlineTex first");
    if (outline.file < 0) return -1;
    // Without a sprite of its own the outline becomes the button and takes the id; otherwise it is
    // added with id 0 and the sprite carries the id. The sprite is inset by 1 unit on every side:
    // a 32 x 32 outline holds a 30 x 30 sprite.
    if (file < 0 || nr < 0) return spritebutton(id, outline.file, outline.nr, outline.variant, x, y, w, h);
    spritebutton(0, outline.file, outline.nr, outline.variant, x, y, w, h);
    const int s = spritebutton(id, file, nr, variant, x + 1, y + 1, w - 2, h - 2);
    if (s >= 0 && p != 1) guiareas[s].param2 = p, guiareas[s].rgba[1] = 0.99f;
    return s;
}

int scaledtextbutton(int id, float x, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string t = vformat(fmt, ap);
    va_end(ap);
    // The width is measured with the same text, size and default font, so the area's clickable
    // width follows the text. The size doubles as the area's height.
    return scaledtextarea(id, x, y, scaledtextwidth(t.c_str(), size, ""), size, r, g, b, a, t.c_str());
}

int scaledtextbuttoncent(int id, float cx, float y, float size, float r, float g, float b, float a, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string t = vformat(fmt, ap);
    va_end(ap);
    const float w = scaledtextwidth(t.c_str(), size, "");
    // Centred on cx: a text 30 units wide at cx 100 starts at 85.
    return scaledtextarea(id, cx - w / 2, y, w, size, r, g, b, a, t.c_str());
}
