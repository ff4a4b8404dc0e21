/*
 * Builds the sprite and picture items of the box being laid out, and sprite areas that stand on
 * the screen without a box. A sprite builder takes a slot from newboxitem, fetches the sprite,
 * fills boxitems[slot] from its arguments and from boxstate (text size, new-line mode), and calls
 * lineacct once width and height are final. The helpers sprite7, sized and textureitem stop short
 * of lineacct, so that their callers can still change the size, type or colour; sizedtint,
 * sizedplain, offs, bar and imagecore make the call themselves. With no slot free the answer is -1
 * and lineacct is not reached.
 */
#include "gui/controls/sprites.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "media/sprite/sprstore.h"

namespace {

// The colour of a tinted item: as given, under the green rule.
void tint(boxitem &t, float r, float g, float b, float a)
{
    // greenrule looks at the whole colour, so the four components are stored before it is asked.
    // By its rule 0.5, 1, 1, 1 is kept as 0.5, 0.99, 1, 1, while plain white stays as it is.
    t.rgba[0] = r;
    t.rgba[1] = g;
    t.rgba[2] = b;
    t.rgba[3] = a;
    t.rgba[1] = greenrule(t.rgba);
}

// Variant 14 draws a tinted sprite in its own blend mode.
int tintvariant(int variant)
{
    // Callers map the variant before they call a slot helper, so fetchspr is asked for 14 too, not
    // just the item. Variants other than 4 pass unchanged.
    return variant == 4 ? 14 : variant;
}

// The width that keeps the sprite's proportions at the text height: 64 by 32 pixels at text size
// 20 give 64 / 32 * 20 = 40. A height of 0 or less answers the text size, a square, instead of
// dividing by it.
float aspectwidth(int file, int nr)
{
    const int h = spriteheight(file, nr);
    return h > 0 ? float(spritewidth(file, nr)) / float(h) * boxstate.textsize : boxstate.textsize;
}

// The slot is taken before the fetch, so a full table costs no fetch, and the fetch comes before
// aspectwidth reads the sprite's measures. lineacct is left to the caller, because
// boxspritecolsize and boxspritescaledcol still change the width.
int sprite7(int id, int file, int nr, int variant)
{
    const int s = newboxitem();
    if (s < 0) return -1;
    fetchspr(file, nr, variant);
    boxitem &t = boxitems[s];
    t.id = id;
    t.h = boxstate.textsize;
    t.w = aspectwidth(file, nr);
    // file and nr are kept in 16 bits and variant in 8, here and in the helpers below, so callers
    // must stay within -32768 .. 32767 and -128 .. 127; a number beyond that would name another
    // sprite.
    t.file = int16_t(file);
    t.nr = int16_t(nr);
    t.variant = int8_t(variant);
    t.type = item_sprite;
    t.nl = boxstate.newlinemode;
    return s;
}

// Fixed-size sprites: types 20 (plain), 43 (centred) and 58 (with offsets).
int sized(int16_t type, int id, int file, int nr, int variant, int size)
{
    const int s = newboxitem();
    if (s < 0) return -1;
    fetchspr(file, nr, variant);
    boxitem &t = boxitems[s];
    // The item claims a square of the text size whatever size is passed; the size itself travels
    // in param1. boxsprite30 and boxsprite100 therefore enter the line with the same width and
    // height.
    t.h = t.w = boxstate.textsize;
    t.type = type;
    t.id = id;
    t.file = int16_t(file);
    t.nr = int16_t(nr);
    t.variant = int8_t(variant);
    t.nl = boxstate.newlinemode;
    t.param1 = float(size);
    return s;
}

// The tinted counterpart of sizedplain. The colour is set after sized has made the item, and a
// failed slot must be caught first, since -1 would index before the table.
int sizedtint(int16_t type, int id, int file, int nr, int variant, int size, float r, float g, float b, float a)
{
    const int s = sized(type, id, file, nr, tintvariant(variant), size);
    if (s < 0) return -1;
    tint(boxitems[s], r, g, b, a);
    lineacct();
    return s;
}

int sizedplain(int16_t type, int id, int file, int nr, int variant, int size)
{
    const int s = sized(type, id, file, nr, variant, size);
    if (s >= 0) lineacct();
    return s;
}

int offs(int16_t type, int id, int file, int nr, int variant, float p1, float p2, float p3, float p4)
{
    const int s = newboxitem();
    if (s < 0) return -1;
    fetchspr(file, nr, variant);
    boxitem &t = boxitems[s];
    t.id = id;
    t.file = int16_t(file);
    t.nr = int16_t(nr);
    t.variant = int8_t(variant);
    t.h = boxstate.textsize;
    t.w = 0;
    t.type = type;
    t.nl = 0;
    t.param1 = p1;
    t.param2 = p2;
    t.param3 = p3;
    t.param4 = p4;
    lineacct();
    return s;
}

int bar(int16_t type, int id, float width, int file, int nr, int variant, const char *text, float alpha, float f1,
        float f2)
{
    const int s = newboxitem();
    if (s < 0) return -1;
    fetchspr(file, nr, variant);
    boxitem &t = boxitems[s];
    t.id = id;
    t.type = type;
    t.file = int16_t(file);
    t.nr = int16_t(nr);
    t.variant = int8_t(variant);
    t.w = width;
    t.h = boxstate.textsize;
    // Just the alpha is written; red, green and blue stay as newboxitem left them.
    t.rgba[3] = alpha;
    t.param1 = f1;
    // The one-bar type leaves param2 alone, so the 0 that boxspritebar passes for f2 is not
    // stored.
    if (type == item_spritebar2) t.param2 = f2;
    t.nl = boxstate.newlinemode;
    // A null or empty label sets no text at all, so callers may pass either for a bar without a
    // label.
    if (text && text[0]) setitemtext(s, text);
    lineacct();
    return s;
}

// An area of the sprite; -1 when it lies wholly off the screen.
int spritearea(int id, int file, int nr, int variant, float x, float y, float sw, float sh, float f)
{
    if (x - sw >= float(virtw) || y >= float(virth) || x + sw < 0 || y + sh < 0) return -1;
    float w = sw, h = sh;
    if (f > 0) {
        fetchspr(file, nr, variant);
        // With a factor, sw and sh are scales on the sprite's pixels: 160 pixels at 0.0125 and
        // scale 1 make a width of 2, at 0.01 a width of 1.6. Without one (f is 0) they are the
        // size itself and no fetch is made here.
        w = float(spritewidth(file, nr)) * f * sw;
        h = float(spriteheight(file, nr)) * f * sh;
    }
    const int a = NGA();
    if (a < 0) return -1;
    guiarea &g = guiareas[a];
    g.w = w;
    g.h = h;
    g.x = x - w / 2;
    // x is the middle in both cases, but y is the top edge with a factor and the middle without.
    // Moving a call from spritearea80 to spriteareasize thus shifts the sprite up by half its
    // height unless y is adapted.
    g.y = f > 0 ? y : y - h / 2;
    g.id = id;
    g.type = area_sprite;
    g.file = int16_t(file);
    g.nr = int16_t(nr);
    g.variant = int8_t(variant);
    return a;
}

// texture is the GL name itself, not an index into guitex. The colour stays as newboxitem gave it,
// and the caller still owes the item its lineacct.
int textureitem(int id, float width, int texture)
{
    const int s = newboxitem();
    if (s < 0) return -1;
    boxitem &t = boxitems[s];
    t.id = id;
    t.type = item_image;
    t.h = boxstate.textsize;
    t.w = width;
    t.img = texture;
    t.nl = boxstate.newlinemode;
    return s;
}

// A picture by name, made in one of two ways. Scale 0 and up, or -2, gives an item that carries
// the name, variant, value and colour and has no texture yet; option is not used there. Any other
// scale loads the picture at once and gives a texture item. The table takes value before variant,
// the reverse of the order here.
int imagecore(int id, float scale, int option, int variant, int value, float r, float g, float b, float a,
              const char *name)
{
    const float rgba[4] = {r, g, b, a};
    // At text size 20 a scale of 1.5 gives 30 by 20 and a scale of 0 an item of no width; -2 gives
    // 20 by 20 under a type of its own.
    if (scale >= 0 || scale == -2) {
        const int s = newboxitem();
        if (s < 0) return -1;
        boxitem &t = boxitems[s];
        t.id = id;
        t.type = scale >= 0 ? item_namedimage : item_namedsquare;
        t.h = boxstate.textsize;
        t.w = scale >= 0 ? boxstate.textsize * scale : boxstate.textsize;
        t.img = 0;
        t.variant = int8_t(variant);
        t.param1 = float(value);
        // The colour goes in as given: images do not pass through greenrule as tinted sprites do.
        std::memcpy(t.rgba, rgba, sizeof rgba);
        setitemtext(s, name);
        t.nl = boxstate.newlinemode;
        lineacct();
        return s;
    }
    // The texture table loads the picture now; option, variant and value
    // are its mipmaps, alpha mode and hint.
    const int e = mtt(name, option, value, variant, 0);
    // A picture the table cannot give ends here, before a slot is taken, so the failure adds
    // nothing to the box.
    if (e < 0) return -1;
    const int w = guitex[e].texw, h = guitex[e].texh;
    // An entry without a usable size counts as square, which also avoids a division by 0. A
    // picture of 256 by 128 has aspect 2 and is 40 wide at text size 20.
    const float aspect = w < 1 || h < 1 ? 1.0f : float(w) / float(h);
    const int s = textureitem(id, boxstate.textsize * aspect, int(guitex[e].tex));
    if (s < 0) return -1;
    lineacct();
    std::memcpy(boxitems[s].rgba, rgba, sizeof rgba);
    return s;
}

}  // namespace

int boxsprite(int id, int file, int nr, int variant)
{
    const int s = sprite7(id, file, nr, variant);
    if (s >= 0) lineacct();
    return s;
}

int boxspritecol(int id, int file, int nr, int variant, float r, float g, float b, float a)
{
    const int s = sprite7(id, file, nr, tintvariant(variant));
    if (s < 0) return -1;
    tint(boxitems[s], r, g, b, a);
    lineacct();
    return s;
}

int boxspritecolsize(int id, int file, int nr, int variant, float r, float g, float b, float a, float width,
                     float height)
{
    const int s = sprite7(id, file, nr, tintvariant(variant));
    if (s < 0) return -1;
    boxitem &t = boxitems[s];
    tint(t, r, g, b, a);
    // -1 means keep: the width from the sprite's aspect, the height from the text size. Both must
    // be settled before lineacct.
    if (width != -1) t.w = width;
    if (height != -1) t.h = height;
    lineacct();
    return s;
}

int boxspritescaledcol(int id, int file, int nr, int variant, float r, float g, float b, float a, float scale)
{
    const int s = sprite7(id, file, nr, tintvariant(variant));
    if (s < 0) return -1;
    boxitem &t = boxitems[s];
    tint(t, r, g, b, a);
    // The scale widens the item but leaves its height at the text size: a square sprite at text
    // size 20 and scale 2 takes 40 by 20. The factor is kept in param1 as well.
    t.type = item_spritescaled;
    t.w *= scale;
    t.param1 = scale;
    lineacct();
    return s;
}

// White leaves the colours as they are, but the call still goes through the tinted path, so
// variant 4 is stored as 14 here too.
int boxspritescaled(int id, int file, int nr, int variant, float scale)
{
    return boxspritescaledcol(id, file, nr, variant, 1, 1, 1, 1, scale);
}

// The answer is the sprite pixels that go into one text height: a longer side of 200 at text size
// 20, wanted 40 long, gives 200 * 20 / 40 = 100. Adding 0.5 rounds to the nearest whole number,
// and the result is at least 1. The test for 0 guards the division as well as the missing sprite.
int spritefit(int file, int nr, int variant, float units)
{
    fetchspr(file, nr, variant);
    const int side = std::max(spritewidth(file, nr), spriteheight(file, nr));
    if (side <= 0 || units <= 0) return 12;
    return std::max(1, static_cast<int>(static_cast<float>(side) * boxstate.textsize / units + 0.5f));
}

int boxspritesize(int id, int file, int nr, int variant, int size)
{
    return sizedplain(item_spritesize, id, file, nr, variant, size);
}

int boxspritesizecol(int id, int file, int nr, int variant, int size, float r, float g, float b, float a)
{
    // Tinted, but drawn in the plain blend mode.
    const int s = sized(item_spritesize, id, file, nr, variant, size);
    if (s < 0) return -1;
    tint(boxitems[s], r, g, b, a);
    lineacct();
    return s;
}

int boxspritesizecent(int id, int file, int nr, int variant, int size)
{
    return sizedplain(item_spritesizecent, id, file, nr, variant, size);
}

// The offsets go to param3 and param4, as sized has already put the size in param1.
int boxspritesizeoffs(int id, int file, int nr, int variant, int size, float dx, float dy)
{
    const int s = sized(item_spritesizeoffs, id, file, nr, variant, size);
    if (s < 0) return -1;
    boxitems[s].param3 = dx;
    boxitems[s].param4 = dy;
    lineacct();
    return s;
}

int boxspriteoffs(int id, int file, int nr, int variant, float p1, float p2, float p3, float p4)
{
    return offs(item_spriteoffs, id, file, nr, variant, p1, p2, p3, p4);
}

int boxspriteoffsb(int id, int file, int nr, int variant, float p1, float p2, float p3, float p4)
{
    return offs(item_spriteoffsb, id, file, nr, variant, p1, p2, p3, p4);
}

// By the formula in spritefit, a smaller number draws a larger sprite: 120 pixels at text size 20
// come out 80 long with 30 and 24 long with 100.
int boxsprite30(int id, int file, int nr, int variant) { return boxspritesize(id, file, nr, variant, 30); }
int boxsprite40(int id, int file, int nr, int variant) { return boxspritesize(id, file, nr, variant, 40); }
int boxsprite50(int id, int file, int nr, int variant) { return boxspritesize(id, file, nr, variant, 50); }
int boxsprite60(int id, int file, int nr, int variant) { return boxspritesize(id, file, nr, variant, 60); }
int boxsprite80(int id, int file, int nr, int variant) { return boxspritesize(id, file, nr, variant, 80); }
int boxsprite100(int id, int file, int nr, int variant) { return boxspritesize(id, file, nr, variant, 100); }
int boxspritecent30(int id, int file, int nr, int variant) { return boxspritesizecent(id, file, nr, variant, 30); }
int boxspritecent40(int id, int file, int nr, int variant) { return boxspritesizecent(id, file, nr, variant, 40); }
int boxspritecent50(int id, int file, int nr, int variant) { return boxspritesizecent(id, file, nr, variant, 50); }

int boxsprite40col(int id, int file, int nr, int variant, float r, float g, float b, float a)
{
    return sizedtint(item_spritesize, id, file, nr, variant, 40, r, g, b, a);
}

int boxsprite50col(int id, int file, int nr, int variant, float r, float g, float b, float a)
{
    return sizedtint(item_spritesize, id, file, nr, variant, 50, r, g, b, a);
}

int boxsprite80col(int id, int file, int nr, int variant, float r, float g, float b, float a)
{
    return sizedtint(item_spritesize, id, file, nr, variant, 80, r, g, b, a);
}

int boxspritecent40col(int id, int file, int nr, int variant, float r, float g, float b, float a)
{
    return sizedtint(item_spritesizecent, id, file, nr, variant, 40, r, g, b, a);
}

int boxspritecent50col(int id, int file, int nr, int variant, float r, float g, float b, float a)
{
    return sizedtint(item_spritesizecent, id, file, nr, variant, 50, r, g, b, a);
}

int boxspritecentcol(int id, int file, int nr, int variant, int size, float r, float g, float b, float a)
{
    return sizedtint(item_spritesizecent, id, file, nr, variant, size, r, g, b, a);
}

// Does the steps of sizedtint by hand, because the period has to be in param2 before lineacct
// runs.
int boxspritecentcolv(int id, int file, int nr, int variant, int size, float r, float g, float b, float a,
                      float period)
{
    const int s = sized(item_spritesizecent, id, file, nr, tintvariant(variant), size);
    if (s < 0) return -1;
    tint(boxitems[s], r, g, b, a);
    boxitems[s].param2 = period;
    lineacct();
    return s;
}

// The nr2 builders carry a second sprite number beside nr; like nr it is kept in 16 bits.
int boxsprite40nr(int id, int file, int nr, int variant, int nr2)
{
    const int s = sized(item_spritesize, id, file, nr, variant, 40);
    if (s < 0) return -1;
    boxitems[s].nr2 = int16_t(nr2);
    lineacct();
    return s;
}

int boxspritecent40nr(int id, int file, int nr, int variant, int nr2)
{
    const int s = sized(item_spritesizecent, id, file, nr, variant, 40);
    if (s < 0) return -1;
    boxitems[s].nr2 = int16_t(nr2);
    lineacct();
    return s;
}

int boxspritecent50nr(int id, int file, int nr, int variant, int nr2)
{
    const int s = sized(item_spritesizecent, id, file, nr, variant, 50);
    if (s < 0) return -1;
    boxitems[s].nr2 = int16_t(nr2);
    lineacct();
    return s;
}

int boxspritebar(int id, float width, int file, int nr, int variant, const char *text, float alpha, float fraction)
{
    return bar(item_spritebar, id, width, file, nr, variant, text, alpha, fraction, 0);
}

int boxspritebar2(int id, float width, int file, int nr, int variant, const char *text, float alpha, float fraction,
                  float fraction2)
{
    return bar(item_spritebar2, id, width, file, nr, variant, text, alpha, fraction, fraction2);
}

int spritearea80(int id, int file, int nr, int variant, float x, float y, float ws, float hs)
{
    return spritearea(id, file, nr, variant, x, y, ws, hs, 0.0125f);
}

int spritearea100(int id, int file, int nr, int variant, float x, float y, float ws, float hs)
{
    return spritearea(id, file, nr, variant, x, y, ws, hs, 0.01f);
}

// The factor 0 selects the branch of spritearea that takes w and h as the finished size.
int spriteareasize(int id, int file, int nr, int variant, float x, float y, float w, float h)
{
    return spritearea(id, file, nr, variant, x, y, w, h, 0);
}

int boximagetex(int id, float scale, int texture)
{
    const int s = textureitem(id, boxstate.textsize * scale, texture);
    if (s >= 0) lineacct();
    return s;
}

int boximagetexcol(int id, float scale, int texture, float r, float g, float b, float a)
{
    const int s = textureitem(id, boxstate.textsize * scale, texture);
    if (s < 0) return -1;
    const float c[4] = {r, g, b, a};
    std::memcpy(boxitems[s].rgba, c, sizeof c);
    lineacct();
    return s;
}

// A whole line holding one texture. The steps depend on their order: q is read before SBS changes
// the text size, the item is made while the new size holds, and the last SBS hands q back.
int boximagetexline(int id, float x, float widthfactor, float sizefactor, int texture, float r, float g, float b,
                    float a)
{
    // Refused before any box state is touched, so nothing has to be put back. An alpha of 0 or
    // less would show nothing and makes no item.
    if (sizefactor <= 0 || a <= 0) return -1;
    const float q = std::clamp(boxstate.textsize / basetextsize(), 0.1f, 25.0f);
    setnewlinemode(0);
    SBS(sizefactor);
    boxtab(x);
    const int s = textureitem(id, boxstate.textsize * widthfactor, texture);
    if (s >= 0) {
        const float c[4] = {r, g, b, a};
        std::memcpy(boxitems[s].rgba, c, sizeof c);
        lineacct();
    }
    // Runs also when no item was made, so both paths leave the same state. The new-line mode ends
    // at 1 whatever it was before the call.
    SBS(0);
    boxtab(0);
    setnewlinemode(1);
    SBS(q);
    return s;
}

// The full form, with all of imagecore's choices open to the caller. Here and in the builders
// below the name is cut at 2499 characters, and a null fmt counts as an empty name.
int boximageitem(int id, float scale, int option, int variant, int value, float r, float g, float b, float a,
                 const char *fmt, ...)
{
    char name[2500];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(name, sizeof name, fmt ? fmt : "", ap);
    va_end(ap);
    return imagecore(id, scale, option, variant, value, r, g, b, a, name);
}

int boximage(int id, float scale, int option, const char *fmt, ...)
{
    char name[2500];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(name, sizeof name, fmt ? fmt : "", ap);
    va_end(ap);
    return imagecore(id, scale, option, 4, 0, 1, 1, 1, 1, name);
}

// The unnamed argument is accepted and dropped; imagecore gets 0 as its value.
int boximagev(int id, float scale, int option, int variant, int, const char *fmt, ...)
{
    char name[2500];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(name, sizeof name, fmt ? fmt : "", ap);
    va_end(ap);
    return imagecore(id, scale, option, variant, 0, 1, 1, 1, 1, name);
}

int boximagecol(int id, float scale, float r, float g, float b, float a, const char *fmt, ...)
{
    char name[2500];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(name, sizeof name, fmt ? fmt : "", ap);
    va_end(ap);
    imagecore(id, scale, 1, 14, 0, r, g, b, a, name);
    // No caller reads the answer; it has always been -1.
    return -1;
}

// Changes and restores the line state in the order of boximagetexline. scale works on the text
// size set by sizefactor, since imagecore reads it after the first SBS; here too the new-line mode
// ends at 1.
int boximageline(int id, float x, float scale, float sizefactor, int option, const char *fmt, ...)
{
    if (sizefactor <= 0) return -1;
    char name[2500];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(name, sizeof name, fmt ? fmt : "", ap);
    va_end(ap);
    const float q = boxstate.textsize / basetextsize();
    setnewlinemode(0);
    SBS(sizefactor);
    boxtab(x);
    const int s = imagecore(id, scale, option, 4, 0, 1, 1, 1, 1, name);
    SBS(0);
    boxtab(0);
    setnewlinemode(1);
    SBS(q);
    return s;
}
