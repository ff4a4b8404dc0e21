/*
 * Lays out boxes: guicallback turns a run of items into a box record, works out its size and
 * place, draws the frame and walks the items from top to bottom, handing the placed ones to
 * convertitem. The builder settings in boxstate are copied into the record and then reset, so
 * relayoutboxes can make the areas afresh each frame from the records alone. Coordinates are
 * virtual units with y growing upward, so the walk lowers the line's top as it goes and a positive
 * scroll lifts the content. clearbox and clearboxlight throw away items, boxes and areas before
 * new ones are built.
 */
#include "gui/layout/layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/areas/keys.h"
#include "gui/areas/plates.h"
#include "gui/box/cells.h"
#include "gui/areas/primitives.h"
#include "gui/box/boxrec.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/draw/guidraw.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/convert.h"
#include "gui/layout/plates.h"
#include "gui/layout/slots.h"
#include "media/gl/glcaps.h"
#include "media/text/print.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/platform.h"

namespace {

// The mouse position last taken by grabmousepos, in drawable pixels; place converts it to virtual
// units for requests of -2.
int grabbedx = 0, grabbedy = 0;

float vw() { return static_cast<float>(virtw); }
float vh() { return static_cast<float>(virth); }

void titledefault() { std::memcpy(boxstyle.title4, boxstyle.titledefault, sizeof boxstyle.title4); }

// The builder settings every box starts from, put back after each layout.
void resetafterlayout()
{
    // Only settings are reset here. Items, box records and areas stay, because the same boxes are
    // laid out again later.
    boxstate.frameflag = 1;
    boxstate.newlinemode = 1;
    clipx = 0, clipy = 0, clipw = vw(), cliph = vh();
    boxstate.closeid = 0;
    boxstate.textsize = basetextsize();
    boxstate.contentwidth = 0;
    titledefault();
    boxstate.boxmarkitem = -1;
    for (float &c : boxstate.itemcolor) c = 1;
    boxstate.linewidth = 0;
    boxstate.wrapwidth = vw() - 100;
    boxstate.boxwidth = 100;
    postcallbackcount = 0;
    boxstate.title[0] = 0;
}

void freeitemtexts()
{
    // The loop runs up to itemhigh, so this has to happen before itemhigh is set to -1.
    for (int i = 0; i <= itemhigh; i++) setitemtext(i, nullptr);
}

// The shared part of clearbox and clearboxlight.
void clearcommon()
{
    freeitemtexts();
    itemhigh = -1;
    // A table left unfinished belongs to the box that is gone.
    tableclear();
    clearareas();
    cleartooltips();
    clearshortcuts();
    boxhigh = -1;
    subbox = subboxrec{};
    boxstate.textsize = basetextsize();
    boxstate.optionwidth = 0;
    guitextstyle = 0;
    boxstate.boxtextlines = 0;
    boxstate.closeid = 0;
    boxstate.contentwidth = 0;
    boxstate.linewidth = 0;
    titledefault();
    boxstate.title[0] = 0;
    boxstate.boxfontkind = 0;
    pagetooltip = -1;
    tooltiprefresh = 1;
    boxstate.wrapwidth = vw() - 100;
    boxstate.onecolor[0] = -1;
    // Area numbers mean nothing once the areas are cleared, so the hovered one is forgotten too.
    guistep.hoverarea = -1;
    boxstate.spacing = 1;
    boxstate.boxmarkitem = -1;
    boxstate.frameflag = 1;
    boxstate.boxwidth = 100;
    for (float &c : boxstate.itemcolor) c = 1;
    boxstate.newlinemode = 1;
    postcallbackcount = 0;
}

// Where the box goes: the request's codes worked out.
void place(boxrec &r, float x, float y)
{
    // For x, -1 centres the box, -2 puts it at the grabbed mouse position, lower values count from
    // the right edge, and others are the left edge itself. For y, lower values count from the
    // bottom of the screen, and others give the top edge.
    const float w = r.w, vish = r.vish;
    // Falls back to the virtual size while the screen size is not known, which also keeps the
    // divisions below from dividing by zero.
    const int sw = scrw > 0 ? scrw : virtw, sh = scrh > 0 ? scrh : virth;
    float left, top;
    if (x == -1) {
        left = vw() * 0.5f - w * 0.5f;
    } else if (x == -2) {
        // For example, pixel 960 of 1920 on a virtual width of 800 is 400, so a box 200 wide
        // starts at 300.
        left = static_cast<float>(grabbedx * virtw / sw) - w * 0.5f;
        left = std::min(left, vw() - w - 25);
        // Checked after the right edge, so a box too wide for both margins keeps the left one.
        if (left <= 25) left = 25;
    } else if (x < -2) {
        // With x -10 the right edge ends 10 units short of the screen's right edge.
        left = x + vw() - w;
    } else {
        left = x;
    }
    if (y == -1) {
        top = std::min(vh() * 0.5f + 40 + vish * 0.5f, vh() - 32);
    } else if (y == -2) {
        top = static_cast<float>(grabbedy * virth / sh) + vish * 0.5f;
        top = std::min(top, vh() - 25);
        // Applied last: a box too tall for both margins keeps its bottom 25 units above the
        // screen's and runs out at the top.
        top = std::max(top, vish + 25);
    } else if (y < -2) {
        // With y -10 the bottom edge lies at 10.
        top = vish - y;
    } else {
        top = y;
    }
    r.top = top;
    r.left = left;
    r.bottom = top - vish;
}

void plainframe(const boxrec &r)
{
    const float base = basetextsize();
    const float *bg = boxstyle.bg;
    if (r.title[0]) {
        const float tw = textbuttonwidth(1, base, r.title);
        // The title strip sits above the box, only as wide as its text, in the background colour
        // at half brightness and double alpha.
        colorarea(0, r.left - 2, r.top + 1.5f, tw + 4, base, bg[0] * 0.5f, bg[1] * 0.5f, bg[2] * 0.5f, bg[3] * 2);
        framearea(r.left - 2, r.top + 1.5f, tw + 4, base, 1.5f, 0, 0, 0, 1);
        textbutton(0, r.left - 1, r.top + 2, base, r.titlecol[0], r.titlecol[1], r.titlecol[2], r.titlecol[3], "%s",
                   r.title);
    }
    colorarea(0, r.left - 2, r.top - r.vish, r.w + 4, r.vish, bg[0], bg[1], bg[2], bg[3]);
    framearea(r.left - 2, r.top - r.vish, r.w + 4, r.vish, 1.5f, 0, 0, 0, 1);
}

void texturedframe(const boxrec &r)
{
    boxbackground(r.left - 2, r.top - r.vish, r.w + 4, r.vish - 3);
    if (!r.title[0]) return;
    // The text is measured in pixels and brought back to virtual units, so that it can be centred
    // on the box.
    const float tw = gettextsize(fontfile(1), 0.75f * pixelsy() * 15, guitextstyle, r.title) / pixelsx();
    const float x = r.left + r.w / 2 - tw / 2;
    const float y = r.bottom + r.vish + boxstyle.plateoffset;
    if (const unsigned tex = guiimage(boxstyle.title)) {
        const float g = boxstyle.bg[3];
        // Above 0.7 the alpha rises 2.5 times as fast and stops at 1: 0.8 becomes 0.95. At 0.7
        // both branches agree, so there is no jump.
        const float a1 = g > 0.7f ? std::min((g - 0.7f) * 2.5f + 0.7f, 1.0f) : g;
        // The part taken off the alpha never exceeds it, so a1 - a2 cannot go negative. Once the
        // animation has started it shrinks with time: 0.3 is gone after 400 ticks.
        float a2 = std::min(0.3f, a1);
        const int now = ticks();
        if (boxstate.animon && boxstate.animstart > 0 && now > boxstate.animstart)
            a2 = std::max(0.0f, a2 - 0.00075f * static_cast<float>(now - boxstate.animstart));
        nineslice(tex, x - 10, y, tw + 20, 13, 0.25f, 0, 10, 0, a1 - a2, a1, a1 - a2, a1);
    }
    textbuttonfancy(0, x, y + boxstyle.titleoffset, 15, r.titlecol[0], r.titlecol[1], r.titlecol[2], r.titlecol[3],
                    "%s", r.title);
}

// The layout's walk over one box's items.
struct walk {
    layoutctx c;
    float top = 0;
    // The top edge of the current line; it falls as lines are finished.
    float linetop = 0;
    // Where the last item began and the top of its line, kept for overlays and for text laid over
    // that item.
    float prevx = 0, prevtop = 0;
    // The pen and line as they were before an overlay, put back when it ends.
    float ovpen = -1, ovtop = 0;
    // The item that opened the band and the area reserved for it, -1 for none; bandtop is the line
    // top at which it opened.
    int bandopen = -1, bandarea = -1;
    float bandtop = 0;
};

// Lets a steering item finish a line as well; without its nl flag nothing moves.
void lineend(walk &w, int i)
{
    if (!boxitems[i].nl) return;
    w.prevx = w.c.pen;
    w.prevtop = w.linetop;
    w.linetop -= itemlineheight(i);
    w.c.pen = -1;
}

void band(walk &w, int i)
{
    const boxitem &it = boxitems[i];
    // While a band is open, an item with zero alpha closes it. The reserved area then gets its
    // real size, from bandtop down to the current line, with the colour of the item that opened
    // it.
    if (w.bandopen >= 0 && it.rgba[3] == 0) {
        if (w.bandarea >= 0 && guiareas[w.bandarea].type == item_band) {
            guiarea &a = guiareas[w.bandarea];
            const boxitem &open = boxitems[w.bandopen];
            a.type = area_rect;
            // A nonzero param2 on the closing item gives the band its own offset and width;
            // otherwise it spans the content width.
            a.x = it.param2 != 0 ? w.c.left + it.param1 : w.c.left;
            a.w = it.param2 != 0 ? it.param2 : w.c.cw;
            a.y = w.linetop;
            a.h = w.bandtop - w.linetop;
            std::memcpy(a.rgba, open.rgba, sizeof a.rgba);
            a.param5 = open.rgba[3];
        }
        w.bandopen = -1;
        w.bandarea = -1;
        return;
    }
    w.bandtop = w.linetop;
    w.bandopen = i;
    if (w.bandarea < 0) {
        // Reserved now, so the band comes before the areas it lies behind.
        const int s = NGA();
        if (s >= 0) {
            guiarea &a = guiareas[s];
            a.type = item_band;
            a.id = it.id;
            a.x = a.y = a.w = 0;
            a.h = 0.00001f;
        }
        w.bandarea = s;
    }
}

// Returns true when the item only steers the walk, so that guicallback does not place it.
bool control(walk &w, int i)
{
    const boxitem &it = boxitems[i];
    switch (it.type) {
    case item_alignleft:
    case item_aligncentre:
    case item_alignright:
        w.c.align = it.type;
        lineend(w, i);
        return true;
    case item_vspace: lineend(w, i); return true;
    case item_overlay:
        w.ovpen = w.c.pen;
        w.ovtop = w.linetop;
        // param1 says how far to go back towards the last item's start: from pen 140 with that
        // item at 100, 0.5 gives 120 and 1 gives 100.
        w.c.pen = w.c.pen - (w.c.pen - w.prevx) * it.param1;
        w.linetop = w.prevtop;
        return true;
    case item_overlayend:
        w.c.pen = w.ovpen;
        w.linetop = w.ovtop;
        return true;
    case item_spacing: boxstate.spacing = static_cast<int>(it.param1); return true;
    case item_band:
        band(w, i);
        lineend(w, i);
        return true;
    default: return false;
    }
}

// The pen and line after an item.
void advance(walk &w, int i, float x, float bottom)
{
    const boxitem &it = boxitems[i];
    // A tab moves the pen to a fixed distance from the left edge, however far the line has come.
    if (it.type == item_tab) {
        if (!it.nl) {
            w.c.pen = w.c.left + it.w;
        } else {
            w.linetop = bottom;
            w.c.pen = -1;
        }
    } else if (it.type >= 100) {
        // Steering items leave the pen and the line where they are.
    } else if (!it.nl) {
        w.c.pen = x + itemadvance(i);
    } else {
        w.linetop = bottom;
        w.c.pen = -1;
    }
}

// Finds the item's x and bottom edge, claims an area for it, has it converted and moves the pen
// on. Alignment applies only to an item that starts a line; those after it follow the pen.
void placeitem(walk &w, int i)
{
    const boxitem &it = boxitems[i];
    float top = w.linetop;
    float x = w.c.pen;
    // A text laid over the last item of a line (a count on an icon) stays
    // with that item instead of starting the next line.
    if (it.type == item_textat && x == -1 && i > 0 && boxitems[i - 1].nl && boxitems[i - 1].type < 100) {
        top = w.prevtop;
        x = w.prevx + itemadvance(i - 1);
    }
    // With spacing 0 a line is only as high as the item itself.
    const float bottom = top - (boxstate.spacing ? itemlineheight(i) : it.h);
    if (x == -1) {
        if (w.c.align == item_alignleft)
            x = w.c.left;
        else if (w.c.align == item_alignright)
            x = w.c.left + w.c.cw - it.w;
        else
            x = w.c.left + w.c.cw * 0.5f - it.w * 0.5f;
    }
    // Text and sprites scrolled wholly above the screen would be dropped as
    // soon as they were made: a long list skips them and only moves on.
    if ((it.type == item_text || it.type == item_sprite) && bottom > vh()) {
        w.prevtop = w.linetop;
        w.prevx = x;
        advance(w, i, x, bottom);
        return;
    }
    const int s = NGA();
    if (s < 0) return;
    w.prevtop = w.linetop;
    w.prevx = x;
    guiarea &a = guiareas[s];
    a.w = it.w;
    a.y = bottom;
    a.x = x;
    // This width means the rest of the line: with content from 50 to 350 and x at 150 it becomes
    // 200.
    if (it.w == -9999) a.w = w.c.cw - (x - w.c.left);
    convertitem(i, s, w.c);
    advance(w, i, x, bottom);
    // Only after conversion are the final type, place and height known. Each call looks at the
    // newest area, so the second reaches the one before it, such as the first of two rows.
    dropoffscreenarea();
    dropoffscreenarea();
}

void scrollbar(boxrec &r, float cw)
{
    scrollarea = -1;
    // Content that fits needs no knob, and a drag left from an earlier layout is let go.
    if (r.totalh <= r.maxh) {
        guistep.knob = -1;
        return;
    }
    const int s = NGA();
    if (s < 0) return;
    // The track keeps 10 units free at each end. Lowering top does not add up over frames, because
    // place sets it anew in every layout.
    r.top -= 10;
    if (r.knob == KNOB_NONE) r.knob = r.top;
    r.track = r.top - r.bottom - 10;
    guiarea &a = guiareas[s];
    a.type = area_knob;
    a.id = -1;
    a.x = r.left + cw + 5;
    a.w = 7;
    a.h = boxstate.textsize;
    a.y = r.knob - boxstate.textsize * 0.5f;
    std::memcpy(a.rgba, boxstyle.text, sizeof a.rgba);
    setareatext(s, "-");
    a.lo = 0;
    // The range is this box's own items, not whatever lies above it.
    a.hi = std::max(0, static_cast<int>(r.totalh - r.maxh));
    // The area points into the box record, so a scroll changed through it lasts into the next
    // layout.
    a.ptr = &r.scroll;
    r.scroll = std::min(std::max(r.scroll, a.lo), a.hi);
    scrollarea = s;
    // A knob being dragged may get another slot when the areas are remade, so the drag follows it
    // there.
    if (guistep.knob >= 0) guistep.knob = s;
}

}  // namespace

// Beyond the shared part this also drops the knob drag, the input focus and the modal id.
// clearboxlight leaves them, so they survive when a box is rebuilt.
void clearbox()
{
    clearcommon();
    guistep.knob = -1;
    scrollarea = -1;
    boxstate.maxboxheight = vh() - 75;
    inputarea = -1;
    inputcursor = 0;
    boxstate.modalid = 0;
}

void clearboxlight() { clearcommon(); }

// With box -1 it makes a record from the builder settings and the items added since the last box;
// with a box number it lays out that record again. Either way it ends by resetting the settings
// for the next box.
void guicallback(int box, float x, float y)
{
    fatalif(box < -1 || box >= MAXBOXES, "guicallback: bad box");
    // A new box while an inner sub-box is open closes its run with a space.
    if (box == -1 && subbox.level == 1) boxvspace(4);
    int n = box;
    if (box == -1) {
        n = boxhigh + 1;
        // When the records are full, the new box is not laid out at all.
        if (n >= MAXBOXES) return;
        boxhigh = n;
        boxrec &r = boxes[n];
        r = boxrec{};
        // The record needs its own copies, since the reset at the end of the layout wipes these
        // settings.
        mystrcpy(r.title, boxstate.title, sizeof r.title);
        std::memcpy(r.titlecol, boxstyle.title4, sizeof r.titlecol);
        r.reqx = x, r.reqy = y;
        r.knob = KNOB_NONE;
        // Boxes own consecutive runs of items: if box 0 ends at item 11, box 1 starts at 12.
        r.first = n == 0 ? 0 : boxes[n - 1].last + 1;
        r.last = itemhigh;
        r.mark = boxstate.boxmarkitem;
        r.modalid = boxstate.modalid;
        r.spacing = boxstate.spacing;
        r.maxh = boxstate.maxboxheight;
    } else {
        // The last layout set the shared width to 0, so a known box starts from the width in its
        // record.
        boxstate.contentwidth = boxes[n].w;
    }
    boxrec &r = boxes[n];

    // Zero means not yet measured; later layouts reuse the height.
    if (r.totalh == 0) r.totalh = boxheight(r.first, r.last);
    boxstate.spacing = r.spacing;
    r.vish = std::min(r.totalh, r.maxh);
    if (r.knob == KNOB_NONE) {
        // The wrap width is applied last and wins: a width of 60 grows to a boxwidth of 100, and
        // 900 is cut to a wrapwidth of 700.
        boxstate.contentwidth = std::min(std::max(boxstate.contentwidth, boxstate.boxwidth), boxstate.wrapwidth);
        if (r.totalh > r.maxh && chosenslider >= 0 && chosenslider < MAXSLIDERS) {
            // A remembered scroll position is used once, and only for a box tall enough to scroll.
            r.knob = sliderslots[chosenslider].knob;
            r.scroll = sliderslots[chosenslider].scroll;
            chosenslider = -1;
        }
    }
    r.w = boxstate.contentwidth;
    place(r, r.reqx, r.reqy);

    // The frame and title reach beyond the box's band, so they are made under a full clip; the
    // band's clip follows before the items.
    cliparea(0, 0, vw(), vh());
    if (boxstate.frameflag) {
        if (!boxstyle.frame[0])
            plainframe(r);
        else
            texturedframe(r);
    }

    walk w;
    w.top = r.top;
    w.c.left = r.left;
    w.c.cw = r.w;
    w.c.startw = std::trunc(r.w);
    w.c.bottom = r.bottom;
    w.c.vish = r.vish;
    w.c.align = item_aligncentre;
    w.c.pen = -1;
    w.c.fade = popupfade ? 0.5f : 0;
    const int mark = r.mark;
    // Items up to the mark are a fixed head and ignore the scroll. Without a mark everything
    // scrolls: top 500 and scroll 40 start the first line at 540.
    w.linetop = mark < 0 ? r.top + static_cast<float>(r.scroll) : r.top;
    w.prevx = r.left;
    w.prevtop = w.linetop;
    cliparea(0, r.bottom, vw(), r.vish);
    for (int i = r.first; i <= r.last; i++) {
        // Lines only go down from here, so the rest lies below the visible band.
        if (w.linetop < r.bottom) break;
        if (mark >= 0 && i == mark + 1) {
            // Below the fixed head the clip shrinks to what is left, so that scrolled items cannot
            // show over the head.
            cliparea(0, r.bottom, vw(), w.linetop - r.bottom);
            w.linetop += static_cast<float>(r.scroll);
        }
        if (boxitems[i].type == item_totop) {
            // Goes back to the scrolled top of the box, so that the following items can stand
            // beside the earlier ones.
            w.linetop = r.top + static_cast<float>(r.scroll);
            continue;
        }
        if (control(w, i)) continue;
        placeitem(w, i);
    }
    // A band never closed leaves no click region behind.
    if (w.bandarea >= 0 && guiareas[w.bandarea].type == item_band) {
        guiareas[w.bandarea].h = 0;
        guiareas[w.bandarea].type = 0;
        if (w.bandarea == areahigh) areahigh--;
    }

    // Only the first box gets a scroll bar.
    if (n == 0) scrollbar(r, w.c.cw);
    // These run after the items' areas exist, and before resetafterlayout sets their count back to
    // 0.
    for (int k = 0; k < postcallbackcount; k++)
        if (postcallbacks[k].fn) postcallbacks[k].fn(postcallbacks[k].x, postcallbacks[k].y, postcallbacks[k].value);
    if (r.modalid != 0) {
        // Outside the box's own band too: the click region lies beyond its clip.
        cliparea(0, 0, vw(), vh());
        const int s = clickarea(r.modalid, 0, 0, vw(), vh());
        if (s >= 0) guiareas[s].flags = AREA_LOWHIT;
    }
    cliparea(0, 0, vw(), vh());
    resetafterlayout();
}

void relayoutboxes()
{
    // Each frame of a wait makes the areas of the shown boxes afresh; a
    // screen that shows no box keeps the areas it made itself.
    if (boxhigh < 0) return;
    clearareas();
    // The settings each layout leaves, for the screen as it is now: a
    // resized window clamps the widths to its own size.
    boxstate.wrapwidth = vw() - 100;
    boxstate.boxwidth = 100;
    // Each box is placed from the request in its record, not from the place worked out last time,
    // so a resized screen moves it correctly.
    for (int b = 0; b <= boxhigh; b++) guicallback(b, boxes[b].reqx, boxes[b].reqy);
}

// Tests the first box only, with a margin of 15 units to the left and below and 30 to the right
// and above; without a box the answer is 0.
int overbox(float x, float y)
{
    if (boxhigh < 0) return 0;
    const boxrec &b = boxes[0];
    return x >= b.left - 15 && x < b.left + b.w + 30 && y >= b.bottom - 15 && y < b.bottom + b.vish + 30;
}

// Has to run before a box with a request of -2 is laid out. Later layouts use the same stored
// position, so the box does not follow the mouse.
void grabmousepos()
{
    grabbedx = getmousex();
    grabbedy = getmousey();
}

// Covers every item in the list, whichever box it belongs to.
float contentheight() { return boxheight(0, itemhigh); }

void resetboxstate() { resetafterlayout(); }
