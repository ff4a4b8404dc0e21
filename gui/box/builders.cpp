/*
 * Appends the items that make up a box and keeps the settings they are built under. plain() claims
 * an item and stores its type and size; the builder then adds id, colour and parameters, and calls
 * lineacct() or changes linewidth and nl itself where the item needs other line handling. The text
 * size is read as an item is added, so it must be set before the builders meant to use it. showbox
 * finally passes the position to guicallback.
 */
#include "gui/box/builders.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/keys.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "gui/record/recfmt.h"
#include "runtime/exit.h"
#include "runtime/platform.h"

postcallback postcallbacks[MAXPOSTCALLBACKS];
int postcallbackcount = 0;

namespace {

int plain(int type, float h, float w)
{
    const int s = newboxitem();
    if (s < 0) return -1;
    boxitem &b = boxitems[s];
    b.type = static_cast<int16_t>(type);
    b.h = h;
    b.w = w;
    return s;
}

void colour(boxitem &b, float r, float g, float b2, float a)
{
    b.rgba[0] = r, b.rgba[1] = g, b.rgba[2] = b2, b.rgba[3] = a;
}

int bar(int type, int id, float width, float value, float r, float g, float b, float a)
{
    const int s = plain(type, boxstate.textsize, width);
    if (s < 0) return -1;
    boxitem &it = boxitems[s];
    it.id = id;
    it.param1 = value;
    colour(it, r, g, b, a);
    lineacct();
    return s;
}

int callback(int type, int id, float width, int value, drawfn fn)
{
    const int s = plain(type, boxstate.textsize, width);
    if (s < 0) return -1;
    boxitem &it = boxitems[s];
    it.id = id;
    // The value is stored as a float, so whole numbers beyond 16777216 may be rounded.
    it.param1 = static_cast<float>(value);
    it.draw = fn;
    lineacct();
    return s;
}

int tooltip(const char *text)
{
    // tooltipcount is raised before use and so is itself the newest index, which may reach
    // MAXTOOLTIPS - 1 but not pass it.
    if (tooltipcount >= MAXTOOLTIPS - 1 || itemhigh < 0) return -1;
    const int t = ++tooltipcount;
    settooltiptext(t, text);
    // The walk back stops at item 0 whatever its type, so a box of tabs alone still has a carrier.
    // With a text item, a tab and an overlay as the newest three, the text item gets the tip.
    int i = itemhigh;
    while (i > 0 && (boxitems[i].type == item_tab || boxitems[i].type == item_overlay)) i--;
    boxitems[i].tip = t;
    tooltiprefresh = 1;
    return t;
}

// The tooltip's carrier: the item the last tooltip went to.
int carrier()
{
    int i = itemhigh;
    while (i > 0 && (boxitems[i].type == item_tab || boxitems[i].type == item_overlay)) i--;
    return i;
}

void vformat(char *out, int size, const char *fmt, va_list ap)
{
    if (!fmt) {
        out[0] = 0;
        return;
    }
    // The static copy is shared by all calls, so formatting must not be entered again while one is
    // running.
    static char copy[5000];
    mystrcpy(copy, fmt, sizeof copy);
    // The record's printf: the same text as vsnprintf, without its cost for
    // the plain %d and %s of a screen's thousands of items.
    recvformat(out, static_cast<size_t>(size), copy, ap);
}

// The overlay's pen goes back over the previous item: that item no longer
// ends its line nor takes line width.
int overlay(float fraction)
{
    const int s = plain(item_overlay, boxstate.textsize, 0);
    if (s < 0) return -1;
    boxitems[s].param1 = fraction;
    boxitems[s].nl = 0;
    if (s > 0) {
        boxitems[s - 1].nl = 0;
        boxstate.linewidth -= boxitems[s - 1].w;
    }
    return s;
}

// Lays a bar from the left edge and puts the pen back for the next item. The tab restarts the line
// at 0, the overlay after the bar returns over it, and the bar's width is taken out of linewidth
// again so that it does not count towards the line. With an alpha of 0 only the tab is made.
int headbar(const float *c, int width)
{
    const int t = plain(item_tab, boxstate.textsize, 0);
    if (t >= 0) boxitems[t].nl = 0;
    boxstate.linewidth = 0;
    if (c[3] == 0) return -1;
    const int r = boxrect(0, static_cast<float>(width), c[0], c[1], c[2], c[3]);
    const int o = plain(item_overlay, boxstate.textsize, 0);
    if (o >= 0) {
        boxitems[o].param1 = 1;
        boxitems[o].nl = 0;
    }
    if (r >= 0) {
        boxitems[r].nl = 0;
        boxstate.linewidth -= boxitems[r].w;
    }
    return r;
}

}  // namespace

int boxline()
{
    // The separator is half a text line high and half as opaque as the text: size 20 and alpha 1
    // give height 10 and alpha 0.5.
    const int s = plain(item_line, boxstate.textsize * 0.5f, boxstate.textsize);
    if (s < 0) return -1;
    boxitem &b = boxitems[s];
    std::memcpy(b.rgba, boxstyle.text, sizeof b.rgba);
    b.rgba[3] *= 0.5f;
    lineacct();
    return s;
}

int boxtab(float x)
{
    const int s = plain(item_tab, boxstate.textsize, x);
    if (s < 0) return -1;
    boxitems[s].id = 0;
    boxitems[s].nl = 0;
    // The pen jumps to x, so the line width is set rather than added to, and later items on the
    // line count from there.
    boxstate.linewidth = x;
    return s;
}

int boxvspace(float height)
{
    const int s = plain(item_vspace, height, 1);
    if (s < 0) return -1;
    lineacct();
    return s;
}

int boxgap(float width)
{
    const int s = plain(item_gap, boxstate.textsize, width);
    if (s < 0) return -1;
    lineacct();
    return s;
}

int boxcontrol(int type)
{
    const int s = plain(type, boxstate.textsize, 0);
    if (s < 0) return -1;
    boxitems[s].nl = 0;
    return itemhigh;
}

void boxmark() { boxstate.boxmarkitem = itemhigh; }

void boxitemflags(int flags)
{
    if (itemhigh < 0) return;
    boxitems[itemhigh].flags = static_cast<uint8_t>(flags);
}

int boxtooltip(const char *fmt, ...)
{
    char text[5000];
    va_list ap;
    va_start(ap, fmt);
    vformat(text, sizeof text, fmt, ap);
    va_end(ap);
    return tooltip(text);
}

int boxtooltipsize(float width, float height, const char *fmt, ...)
{
    char text[5000];
    va_list ap;
    va_start(ap, fmt);
    vformat(text, sizeof text, fmt, ap);
    va_end(ap);
    const int t = tooltip(text);
    if (t < 0) return t;
    // carrier() repeats the search made in tooltip(), and no item is added in between, so this is
    // the item that just got the tip. A width or height of -1 keeps the item's own.
    boxitem &b = boxitems[carrier()];
    if (width != -1) b.w = width;
    if (height != -1) b.h = height;
    return t;
}

int boxtooltipstr(const char *text)
{
    char buf[5000];
    mystrcpy(buf, text ? text : "", sizeof buf);
    return tooltip(buf);
}

int boxrect(int id, float width, float r, float g, float b, float a)
{
    const int s = plain(item_rect, boxstate.textsize, width);
    if (s < 0) return -1;
    boxitems[s].id = id;
    colour(boxitems[s], r, g, b, a);
    lineacct();
    return s;
}

int boxrect2(int id, float r, float g, float b, float a) { return boxrect(id, boxstate.textsize, r, g, b, a); }

int boxrectlow(int id, float width, float r, float g, float b, float a)
{
    const int s = boxrect(id, width, r, g, b, a);
    if (s >= 0) boxitems[s].flags = AREA_LOWHIT;
    return s;
}

int boxprogress(int id, float width, float fraction, float r, float g, float b, float a)
{
    // The fraction is held within 0 to 1, so 1.3 shows as a full bar; boxbar30 passes its value on
    // unchanged.
    return bar(item_progress, id, width, std::clamp(fraction, 0.0f, 1.0f), r, g, b, a);
}

int boxprogress2(int id, float width, float fraction, float r, float g, float b, float a)
{
    return bar(item_progress2, id, width, std::clamp(fraction, 0.0f, 1.0f), r, g, b, a);
}

int boxbar30(int id, float width, float value, float r, float g, float b, float a)
{
    return bar(item_marker, id, width, value, r, g, b, a);
}

int boxcallback(int id, int value, drawfn fn) { return callback(item_custom, id, boxstate.textsize, value, fn); }

int boxcallback2(int id, float width, int value, drawfn fn) { return callback(item_custom, id, width, value, fn); }

void setitemheight(int slot, float h)
{
    if (slot < 0 || slot > itemhigh) return;
    boxitems[slot].h = h;
}

float itemheight(int slot) { return slot >= 0 && slot <= itemhigh ? boxitems[slot].h : 0; }

int boxcallback3(float width, int value, drawfn fn) { return callback(item_laycall, 0, width, value, fn); }

int boxpostcallback(float x, float y, int value, postfn fn)
{
    if (postcallbackcount >= MAXPOSTCALLBACKS) return -1;
    const int s = postcallbackcount++;
    // postcallbackcount is both the number taken and the next free slot, so entries stay in the
    // order they were added.
    postcallbacks[s] = {fn, x, y, value};
    return s;
}

int boxband(int id, float r, float g, float b, float a)
{
    // The near-zero size lets the band item mark a place among the items while taking practically
    // no room itself.
    const int s = plain(item_band, 0.00001f, 0.00001f);
    if (s < 0) return -1;
    boxitems[s].id = id;
    colour(boxitems[s], r, g, b, a);
    boxitems[s].nl = 0;
    return item_band;
}

int boxband2(int id, float r, float g, float b, float a, float from, float width)
{
    if (boxband(id, r, g, b, a) < 0) return -1;
    // boxband answers the item type and not a slot, so its item is reached through itemhigh;
    // nothing may be added in between.
    boxitems[itemhigh].param1 = from;
    boxitems[itemhigh].param2 = width;
    return item_band;
}

int boxheadbar(int style, int width)
{
    static constexpr float styles[3][4] = {{0.7f, 0.3f, 0.2f, 0.4f}, {0, 0, 0, 0}, {0.7f, 0.3f, 0.2f, 0.1f}};
    // A style outside 0 to 2 falls back to 1, the invisible one, which still moves the pen to the
    // left edge.
    return headbar(styles[style >= 0 && style <= 2 ? style : 1], width);
}

int boxheadbar2(int style, int width)
{
    static constexpr float styles[2][4] = {{0.7f, 0.3f, 0.2f, 0.4f}, {0.7f, 0.3f, 0.2f, 0.15f}};
    // Only the lowest bit counts, so even styles give the stronger bar and odd ones the fainter.
    return headbar(styles[style & 1], width);
}

int boxclip()
{
    // The item's width field carries which clip is meant, not a size.
    const int s = plain(item_clip, boxstate.textsize, CLIP_BOX);
    return s;
}

int boxunclip()
{
    const int s = plain(item_clip, boxstate.textsize, CLIP_SCREEN);
    return s;
}

int boxoverlay() { return overlay(1); }

int boxoverlay2(float fraction)
{
    if (fraction == 0) return -1;
    return overlay(fraction);
}

int boxoverlayend()
{
    const int s = plain(item_overlayend, boxstate.textsize, 0);
    if (s < 0) return -1;
    boxitems[s].nl = 0;
    // A previous item that does not end its line gives back its width; one that does is left as it
    // is.
    if (s > 0 && boxitems[s - 1].nl == 0) boxstate.linewidth -= boxitems[s - 1].w;
    return s;
}

int boxfontstyle(int style)
{
    // The style changes at once for the code that runs next, even when no item can be made; the
    // item records the same switch in the box's own sequence.
    guitextstyle = style;
    const int s = plain(item_fontstyle, boxstate.textsize, boxstate.textsize);
    if (s >= 0) boxitems[s].param1 = static_cast<float>(style);
    return s;
}

int boxspacing(int on)
{
    const int s = plain(item_spacing, 0, 0);
    if (s >= 0) boxitems[s].param1 = static_cast<float>(on);
    return s;
}

int boxwidthpart(float from, float to)
{
    const int s = plain(item_widthpart, 0, 0);
    if (s < 0) return -1;
    boxitems[s].param1 = from;
    boxitems[s].param2 = to;
    boxitems[s].nl = 1;
    return item_widthpart;
}

int boxtotop() { return plain(item_totop, boxstate.textsize, boxstate.textsize); }

// The box is held to the screen width. The wrap width is only ever widened here: at 300, a width
// of 200 leaves it at 300, while setboxwidthwrap(200) brings it down to 200. Both let contentwidth
// grow but not shrink.
void setboxwidth(float width)
{
    const float w = std::min(width, static_cast<float>(virtw));
    boxstate.boxwidth = w;
    if (w > boxstate.wrapwidth) boxstate.wrapwidth = w;
    boxstate.contentwidth = std::max(boxstate.contentwidth, w);
}

void setwrapwidth(float width) { boxstate.wrapwidth = width; }

void setboxwidthwrap(float width)
{
    const float w = width >= static_cast<float>(virtw) ? static_cast<float>(virtw) : width;
    boxstate.boxwidth = w;
    boxstate.wrapwidth = w;
    boxstate.contentwidth = std::max(boxstate.contentwidth, w);
}

void setboxmaxh(float height) { boxstate.maxboxheight = height; }

void SBS(float factor)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too. 0 is
    // accepted and 100 is not.
    if (!(factor >= 0 && factor < 100)) fatal("SBS: bad size %f", static_cast<double>(factor));
    boxstate.textsize = basetextsize() * factor;
}

void settextsize(float size) { boxstate.textsize = size; }

float boxtextsize() { return boxstate.textsize; }

void setnewlinemode(int on)
{
    boxstate.newlinemode = on ? 1 : 0;
    // Switching the mode on also ends the line being built, which tableend relies on to finish a
    // row.
    if (on && itemhigh >= 0) endline();
}

void setitemgrey(float level) { boxstate.itemcolor[0] = boxstate.itemcolor[1] = boxstate.itemcolor[2] = level; }

void boxstarttimer()
{
    boxstate.animon = 1;
    boxstate.animstart = ticks();
}

int boxfadestart() { return boxstate.animon ? boxstate.animstart : 0; }

void setboxanim(int on) { boxstate.animon = on; }

// animon stays set, but with the start at 0 boxfadestart answers 0 as it does when the animation
// is off.
void boxstoptimer() { boxstate.animstart = 0; }

void setboxmodalid(int id) { boxstate.modalid = id; }

void setboxcloseid(int id) { boxstate.closeid = id; }

void boxdropitems(int n)
{
    // An empty box stays empty and a negative count drops nothing: neither
    // may bring back items of an earlier box.
    if (itemhigh < 0 || n <= 0) return;
    // With itemhigh at 4, dropping 3 leaves it at 1, and dropping 10 leaves it at 0.
    itemhigh = std::max(itemhigh - n, 0);
}

void showbox(float x, float y) { guicallback(-1, x, y); }

void showboxnoframe(float x, float y)
{
    // The flag is cleared for this one call and then set to 1, whatever it was before.
    boxstate.frameflag = 0;
    guicallback(-1, x, y);
    boxstate.frameflag = 1;
}
