/*
 * Turns texts into box items. The formatting builders write into a local buffer, and most then go
 * through boxtextcore, which wraps the text, makes one item per line and moves the column mode on.
 * Variants in colour or size change the shared style or text size around that call and put it
 * back, or alter the returned item afterwards. The single and rows helpers make one item directly,
 * without wrapping or columns. Builders return the slot of their last item, or -1 when the table
 * gave none, so a caller must check before using it as an index.
 */
#include "gui/box/text.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gui/areas/buttons.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/record/recfmt.h"
#include "media/text/print.h"
#include "runtime/english.h"
#include "runtime/platform.h"

namespace {

constexpr int TEXTBUF = 5000;
// Must not exceed the size of boxstate.title, which settitle fills with this limit.
constexpr int TITLEBUF = 100;
constexpr int ROWSBUF = 1000;

// The format is copied first, so an over-long format is cut like the text.
void vformat(char *out, int size, const char *fmt, va_list ap)
{
    if (!fmt) {
        out[0] = 0;
        return;
    }
    // The static buffer is shared by every call, which relies on the main-thread rule.
    static char copy[TEXTBUF];
    mystrcpy(copy, fmt, size < TEXTBUF ? size : TEXTBUF);
    // The record's printf: the same text as vsnprintf, without its cost for
    // the plain %d and %s of a screen's thousands of items.
    recvformat(out, static_cast<size_t>(size), copy, ap);
}

// Declares buf in the calling function and keeps the va_list in an inner block. fmt must be the
// last named parameter there, as va_start requires.
#define VRN_FORMAT(buf, size, fmt)            \
    char buf[size];                           \
    {                                         \
        va_list ap;                           \
        va_start(ap, fmt);                    \
        vformat(buf, size, fmt, ap);          \
        va_end(ap);                           \
    }

void settitle(const char *text)
{
    mystrcpy(boxstate.title, text, TITLEBUF);
    if (!boxstyle.frame[0]) return;
    // A framed box's title sits on a plate: the box is at least that wide.
    const float px = gettextsize(fontfile(1), 20 * pixelsy() * boxstate.textscale, guitextstyle, boxstate.title);
    const float w = std::max(px / pixelsx(), 100.0f);
    boxstate.contentwidth = std::max(boxstate.contentwidth, w);
}

// Text in the colour: -1 keeps a component, and the green rule.
int coloured(int id, float r, float g, float b, float a, const char *text)
{
    // boxtextcore copies boxstyle.text into each line's item, so the colour is swapped in for the
    // call and the old one restored for later builders. The green rule also applies to a green
    // kept by -1.
    float saved[4];
    std::memcpy(saved, boxstyle.text, sizeof saved);
    const float v[4] = {r, g, b, a};
    for (int i = 0; i < 4; i++)
        if (v[i] != -1) boxstyle.text[i] = v[i];
    boxstyle.text[1] = greenrule(boxstyle.text);
    const int s = boxtextcore(id, boxstate.wrapwidth, 0, text);
    std::memcpy(boxstyle.text, saved, sizeof saved);
    return s;
}

// Text in the colour as given, in the font kind.
int exact(int id, int kind, float r, float g, float b, float a, const char *text)
{
    // Here -1 has no special meaning and the green rule is not applied: the four values reach the
    // items unchanged.
    float saved[4];
    std::memcpy(saved, boxstyle.text, sizeof saved);
    boxstyle.text[0] = r, boxstyle.text[1] = g, boxstyle.text[2] = b, boxstyle.text[3] = a;
    const int s = boxtextcore(id, boxstate.wrapwidth, kind, text);
    std::memcpy(boxstyle.text, saved, sizeof saved);
    return s;
}

int sized(int id, float factor, const char *text)
{
    // Changing textsize itself makes the font, the wrapping and the item height follow together;
    // 15 times 1.125 gives 16.875.
    const float saved = boxstate.textsize;
    boxstate.textsize *= factor;
    const int s = boxtextcore(id, boxstate.wrapwidth, 0, text);
    boxstate.textsize = saved;
    return s;
}

int withonecolor(int s)
{
    // Red alone decides whether a colour is set. It is not cleared here, so later boxtext calls
    // take it too until red goes back to -1.
    if (s >= 0 && boxstate.onecolor[0] != -1) std::memcpy(boxitems[s].rgba, boxstate.onecolor, sizeof boxstate.onecolor);
    return s;
}

void keepcolour(int s, float r, float g, float b, float a)
{
    if (s < 0) return;
    const float v[4] = {r, g, b, a};
    for (int i = 0; i < 4; i++)
        if (v[i] != -1) boxitems[s].rgba[i] = v[i];
}

int cut(int id, float width, const char *text)
{
    char scratch[ROWSBUF];
    mystrcpy(scratch, text ? text : "", sizeof scratch);
    if (width > 0 && boxstate.textsize > 0) {
        // The limit is turned into pixels once, so the loop compares measured pixels directly.
        const float px = textpixels(boxstate.textsize), limit = width * pixelsx();
        size_t n = std::strlen(scratch);
        // Whole characters come off the end, never a part of one.
        while (n > 0 && gettextsize(fontfile(0), px, guitextstyle, scratch) > limit) {
            // UTF-8 continuation bytes have the top bits 10, so the step goes back to a lead byte.
            // For 61 C3 A9, n goes from 3 past A9 to 1, and the text left is the single byte 61.
            do n--;
            while (n > 0 && (static_cast<unsigned char>(scratch[n]) & 0xC0) == 0x80);
            scratch[n] = 0;
        }
    } else {
        // A width or text size of 0 or less still makes an item, with an empty text.
        scratch[0] = 0;
    }
    return boxtextcore(id, boxstate.wrapwidth, 0, scratch);
}

// The width is measured in the plain font whatever the kind. For a text 60 wide at size 15, a
// textmid item advances by half, 30 plus the usual 1.5, while a textbefore item keeps the default
// w of 15 and stores the 60 in param1.
int single(int id, int type, int kind, const char *text, const float *rgba)
{
    const int s = newboxitem();
    if (s < 0) return -1;
    boxitem &b = boxitems[s];
    const float w = plainwidth(boxstate.textsize, text);
    b.id = id;
    b.type = static_cast<int16_t>(type);
    b.nr = static_cast<int16_t>(kind);
    std::memcpy(b.rgba, rgba ? rgba : boxstyle.text, sizeof b.rgba);
    if (type == item_textmid) b.w = w * 0.5f;
    if (type == item_textbefore) b.param1 = w;
    setitemtext(s, text);
    lineacct();
    return s;
}

int rows(int id, int id2, int id3, int type, const float *rgba, const char *text)
{
    const int s = newboxitem();
    if (s < 0) return -1;
    boxitem &b = boxitems[s];
    // newboxitem does not clear id2 and id3, so two-row items pass 0 for the third id rather than
    // inherit an old one.
    b.id = id, b.id2 = id2, b.id3 = id3;
    b.h = boxstate.textsize;
    b.type = static_cast<int16_t>(type);
    b.nr = 0;
    std::memcpy(b.rgba, rgba ? rgba : boxstyle.text, sizeof b.rgba);
    const float f = type == item_rows ? 0.5f : 0.333f;
    char first[ROWSBUF];
    mystrcpy(first, text, sizeof first);
    char *nl = std::strchr(first, '\n');
    if (nl) *nl = 0;
    const float w1 = plainwidth(boxstate.textsize, first);
    b.w = w1 * f;
    if (nl) {
        // The copy in first ends at the newline, so its offset there finds the rest in text. With
        // half widths, 81 and 100 become 40 and 50 and the item is 50 wide; a text without a
        // newline keeps its fraction, 40.5.
        const float w2 = plainwidth(boxstate.textsize, text + (nl - first) + 1);
        b.w = std::max(std::trunc(w1 * f), std::trunc(w2 * f));
    }
    setitemtext(s, text);
    lineacct();
    return s;
}

}  // namespace

void boxtitlecol(float r, float g, float b, float a, const char *fmt, ...)
{
    char text[TITLEBUF];
    if (!fmt) {
        mystrcpy(text, "<null>", sizeof text);
    } else {
        va_list ap;
        va_start(ap, fmt);
        vformat(text, TITLEBUF, fmt, ap);
        va_end(ap);
    }
    const float v[4] = {r, g, b, a};
    // The title colour stays changed after this call; -1 leaves a component as it was.
    for (int i = 0; i < 4; i++)
        if (v[i] != -1) boxstyle.title4[i] = v[i];
    settitle(text);
}

void boxtitle(const char *fmt, ...)
{
    char text[TITLEBUF];
    if (!fmt) {
        mystrcpy(text, "<null>", sizeof text);
    } else {
        va_list ap;
        va_start(ap, fmt);
        vformat(text, TITLEBUF, fmt, ap);
        va_end(ap);
    }
    settitle(text);
}

void boxtitlestr(const char *text) { settitle(text ? text : "<null>"); }

// Wraps at W virtual units in font kind k and returns the slot of the last line made. An empty
// text still makes one item of width 0, so it can serve as a blank line. Lines that find the table
// full are dropped, but boxtextlines still counts them.
int boxtextcore(int id, float W, int k, const char *text)
{
    if (!text) text = "";
    // The first text of a row turns newline mode off so that the following columns stay on its
    // line; the last column turns it on again below.
    if (textcolumns.count > 1 && textcolumns.counter == 0) boxstate.newlinemode = 0;
    const float sx = pixelsx();
    const float px = textpixels(boxstate.textsize);
    int n = 1;
    if (*text) {
        n = wraptext(fontfile(k), px, guitextstyle, text, W * sx);
    } else {
        wrapline[0][0] = 0;
        wrapwidth[0] = 0;
    }
    if (textcolumns.count > 1 && textcolumns.counter > 0) {
        float x = static_cast<float>(textcolumns.counter) * textcolumns.width;
        if (textcolumns.rightalign && textcolumns.counter % 2 == 1)
            x = static_cast<float>(textcolumns.counter + 1) * textcolumns.width - (wrapwidth[0] / sx + 12);
        boxtab(x);
    }
    int last = -1;
    for (int i = 0; i < n; i++) {
        const int s = newboxitem();
        if (s < 0) continue;
        boxitem &b = boxitems[s];
        setitemtext(s, wrapline[i]);
        b.w = wrapline[i][0] ? gettextsize(fontfile(0), px, guitextstyle, wrapline[i]) / sx : 0;
        b.id = id;
        b.type = item_text;
        b.nr = static_cast<int16_t>(k >= 0 && k <= 2 ? k : 0);
        std::memcpy(b.rgba, boxstyle.text, sizeof b.rgba);
        // Comes after w is set, since the line width is built from it.
        lineacct();
        last = s;
    }
    if (textcolumns.count > 1) {
        textcolumns.counter++;
        if (textcolumns.counter >= textcolumns.count) {
            boxstate.newlinemode = 1;
            // The row's texts were made with nl 0, so the line end is put on the newest one
            // afterwards.
            endline();
            textcolumns.counter = 0;
        }
    }
    boxstate.boxtextlines = n;
    return last;
}

int boxtext(int id, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    return withonecolor(boxtextcore(id, boxstate.wrapwidth, boxstate.boxfontkind, text));
}

// Takes the text as it is, so percent signs in it have no meaning, with the same length limit as
// boxtext.
int boxtextstr(int id, const char *text)
{
    char buf[TEXTBUF];
    mystrcpy(buf, text ? text : "", sizeof buf);
    return withonecolor(boxtextcore(id, boxstate.wrapwidth, boxstate.boxfontkind, buf));
}

int boxtextbig(int id, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    return sized(id, 1.125f, text);
}

int boxtexthuge(int id, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    return sized(id, 1.25f, text);
}

int boxtextsmall(int id, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    return sized(id, 0.8f, text);
}

// Uses font kind 1 directly and ignores the font kind and one-shot colour of setboxcolor.
int boxtextfancy(int id, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    return boxtextcore(id, boxstate.wrapwidth, 1, text);
}

int boxtextfancystr(int id, const char *text)
{
    char buf[TEXTBUF];
    mystrcpy(buf, text ? text : "", sizeof buf);
    return boxtextcore(id, boxstate.wrapwidth, 1, buf);
}

int boxtextfancycol(int id, float r, float g, float b, float a, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    return exact(id, 1, r, g, b, a, text);
}

int boxtextfancycolstr(int id, float r, float g, float b, float a, const char *text)
{
    char buf[TEXTBUF];
    mystrcpy(buf, text ? text : "", sizeof buf);
    return exact(id, 1, r, g, b, a, buf);
}

int boxtext_texty(int id, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    return boxtextcore(id, boxstate.wrapwidth, 2, text);
}

int boxtext_textycol(int id, float r, float g, float b, float a, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    return exact(id, 2, r, g, b, a, text);
}

int boxtextwidth(int id, float width, const char *text)
{
    char buf[TEXTBUF];
    mystrcpy(buf, text ? text : "", sizeof buf);
    return boxtextcore(id, width, 0, buf);
}

int boxtextaligned(int id, float r, float g, float b, float a, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    return coloured(id, r, g, b, a, text);
}

int boxtextcolstr(int id, float r, float g, float b, float a, const char *text)
{
    char buf[TEXTBUF];
    mystrcpy(buf, text ? text : "", sizeof buf);
    return coloured(id, r, g, b, a, buf);
}

int boxtextcent(int id, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    // Sets alpha to 0.5 outright rather than halving the current one.
    return coloured(id, -1, -1, -1, 0.5f, text);
}

int boxtextdimif(int id, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    return coloured(id, -1, -1, -1, id != 0 ? 1.0f : 0.5f, text);
}

int boxtextcut(int id, float width, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    return cut(id, width, text);
}

int boxtextcutstr(int id, float width, const char *text) { return cut(id, width, text); }

int boxtextcutcol(int id, float r, float g, float b, float a, float width, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    const int s = cut(id, width, text);
    keepcolour(s, r, g, b, a);
    return s;
}

int boxtextmid(int id, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    return single(id, item_textmid, 0, text, nullptr);
}

int boxtextmidstr(int id, int kind, const char *text)
{
    char buf[TEXTBUF];
    mystrcpy(buf, text ? text : "", sizeof buf);
    return single(id, item_textmid, kind, buf, nullptr);
}

int boxtextbeforestr(int id, int kind, const char *text)
{
    char buf[TEXTBUF];
    mystrcpy(buf, text ? text : "", sizeof buf);
    return single(id, item_textbefore, kind, buf, nullptr);
}

int boxtextbefore(int id, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    return single(id, item_textbefore, 0, text, nullptr);
}

int boxtextbeforecol(int id, float r, float g, float b, float a, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    const float c[4] = {r, g, b, a};
    return single(id, item_textbefore, 0, text, c);
}

int boxrows(int id, int id2, const char *fmt, ...)
{
    VRN_FORMAT(text, ROWSBUF, fmt);
    return rows(id, id2, 0, item_rows, nullptr, text);
}

int boxrowscol(int id, int id2, float r, float g, float b, float a, const char *fmt, ...)
{
    VRN_FORMAT(text, ROWSBUF, fmt);
    const float c[4] = {r, g, b, a};
    return rows(id, id2, 0, item_rows, c, text);
}

int boxrows3(int id, int id2, int id3, const char *fmt, ...)
{
    VRN_FORMAT(text, ROWSBUF, fmt);
    return rows(id, id2, id3, item_rows3, nullptr, text);
}

int boxtextscaledcol(int id, float r, float g, float b, float a, float scale, float offset, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    const int s = boxtextcore(id, boxstate.wrapwidth, 0, text);
    if (s < 0) return s;
    // The type changes after wrapping and line accounting, so the line was counted at the text's
    // ordinary width.
    boxitems[s].type = item_textscaled;
    boxitems[s].param1 = scale;
    boxitems[s].param2 = offset;
    keepcolour(s, r, g, b, a);
    return s;
}

int boxtextat(int id, int mode, float x, float y, float size, float r, float g, float b, float a, const char *fmt,
              ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    const int s = boxtextcore(id, boxstate.wrapwidth, 0, text);
    if (s < 0) return s;
    boxitem &it = boxitems[s];
    it.type = item_textat;
    const float ts = boxstate.textsize;
    // In mode 1 x is the right end. The width was measured at the current text size, so it is
    // scaled to size first: 60 wide at 15 is 120 at size 30, and x 300 gives a start of 180. The
    // test on ts avoids a division by zero.
    it.param1 = mode == 1 && ts != 0 ? x - size * it.w / ts : x;
    it.param2 = y;
    it.h = size;
    keepcolour(s, r, g, b, a);
    return s;
}

int boxtextfix(int id, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    // Runs before wrapping, so the lines are broken on the changed text.
    fixtext(text, TEXTBUF, 0);
    return boxtextcore(id, boxstate.wrapwidth, 0, text);
}

int boxtextbar(int id, float r, float g, float b, float a, const char *fmt, ...)
{
    VRN_FORMAT(text, TEXTBUF, fmt);
    boxtab(0);
    boxstate.linewidth = 0;
    const int bar = boxrect(0, boxstate.wrapwidth, r, g, b, a);
    // The overlay item goes between the bar and its text. Both it and the bar get nl 0, so the
    // text that follows shares their line; if no slot is left for the overlay, the bar keeps its
    // own line flag.
    const int ov = newboxitem();
    if (ov >= 0) {
        boxitems[ov].type = item_overlay;
        boxitems[ov].w = 0;
        boxitems[ov].param1 = 1;
        boxitems[ov].nl = 0;
        if (bar >= 0) {
            boxitems[bar].nl = 0;
            boxstate.linewidth -= boxitems[bar].w;
        }
    }
    // The text is already formatted; passing it through "%s" keeps its percent signs from being
    // read again.
    return boxtext(id, "%s", text);
}

// Trusts the caller's width: nothing is measured or wrapped, and the column mode is not touched.
int boxtextitem(int id, float width, int kind, const char *text)
{
    const int s = newboxitem();
    if (s < 0) return -1;
    boxitem &b = boxitems[s];
    b.id = id;
    b.w = width;
    b.type = item_text;
    b.nr = static_cast<int16_t>(kind);
    std::memcpy(b.rgba, boxstyle.text, sizeof b.rgba);
    setitemtext(s, text);
    lineacct();
    return s;
}

// Affects boxtext, boxtextstr and boxtextbar. With red -1 the colour is off but the font kind
// still applies.
void setboxcolor(int kind, float r, float g, float b, float a)
{
    boxstate.onecolor[0] = r, boxstate.onecolor[1] = g, boxstate.onecolor[2] = b, boxstate.onecolor[3] = a;
    boxstate.boxfontkind = kind;
}

void resetboxcolor()
{
    // Clearing red is enough, as withonecolor tests nothing else.
    boxstate.onecolor[0] = -1;
    boxstate.boxfontkind = 0;
}
