/*
 * Holds the items of the box being built and does the measuring that goes with them. A builder
 * takes a slot from newboxitem, fills it in and then calls lineacct, which needs the final width,
 * height and line flag to keep the line and content widths right. Heights come from a later walk
 * over the same table, by boxheight in one go or by itemheightstep item by item; both carry the
 * line's start height in boxstate. Text is measured in window pixels and converted back to virtual
 * units.
 */
#include "gui/box/items.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/frame/frame.h"
#include "media/gl/glcaps.h"
#include "media/text/print.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"

boxitem boxitems[MAXITEMS];
int itemhigh = -1;
boxstaterec boxstate;
textcolumnrec textcolumns;

namespace {

char *copytext(const char *s)
{
    const size_t n = std::strlen(s);
    char *c = static_cast<char *>(mymalloc(static_cast<long long>(n) + 1));
    std::memcpy(c, s, n + 1);
    return c;
}

// The old copy is freed before the new one is made, so text must not point into the string the
// slot already holds.
void owned(char *&slot, const char *text)
{
    if (slot) myfree(slot);
    slot = text && *text ? copytext(text) : nullptr;
}

// Alignment items and overlays never start a line's height of their own.
bool reserves(int type)
{
    return type > 49 || (type != item_alignleft && type != item_aligncentre && type != item_overlay &&
                         type != item_alignright);
}

}  // namespace

// Takes the slot's defaults from boxstate. The fields not set here (id2, id3, param3, param4, img,
// lo, hi, step, draw) keep what the slot's last use left in them, so a builder must set those its
// type reads.
int newboxitem()
{
    if (itemhigh >= MAXITEMS - 1) return -1;
    const int s = ++itemhigh;
    boxitem &b = boxitems[s];
    b.id = 0;
    b.h = b.w = boxstate.textsize;
    std::memcpy(b.rgba, boxstate.itemcolor, sizeof b.rgba);
    b.param1 = b.param2 = 0;
    b.tip = -1;
    b.ptr = nullptr;
    b.type = item_none;
    b.file = -1;
    b.nr = 0;
    b.nr2 = 0;
    b.flags = 0;
    b.variant = 4;
    b.nl = boxstate.newlinemode;
    // A slot used before can still own a text, which is freed here on reuse.
    if (b.text) {
        myfree(b.text);
        b.text = nullptr;
    }
    return s;
}

// Call it once per item, after w, h and nl are final. With h 10, two items of w 50 and nl 0 bring
// the line width to 102; a third of w 80 with nl 1 is compared alone as 81, so the content width
// becomes at least 102, not 183.
int lineacct()
{
    if (itemhigh < 0) return 0;
    const boxitem &b = boxitems[itemhigh];
    const float a = itemadvance(itemhigh);
    if (b.nl == 0) boxstate.linewidth += a;
    if (b.nl == 1) {
        // The item that ends the line is measured alone, after the items
        // before it on that line were folded into the content width.
        boxstate.contentwidth = std::max(boxstate.contentwidth, boxstate.linewidth);
        boxstate.contentwidth = std::max(boxstate.contentwidth, a);
        boxstate.linewidth = 0;
    }
    return b.nl;
}

void endline()
{
    if (itemhigh < 0) return;
    // Steering items take no height, so a line end on one of them would not close the line in
    // boxheight; the flag goes to the item before them. The walk stops at slot 0 whatever its
    // type.
    int i = itemhigh;
    while (i > 0 && boxitems[i].type >= 100) i--;
    boxitems[i].nl = 1;
    boxstate.contentwidth = std::max(boxstate.contentwidth, boxstate.linewidth);
    boxstate.linewidth = 0;
}

float itemadvance(int slot)
{
    if (slot < 0) return 0;
    fatalif(slot >= MAXITEMS, "itemadvance: bad slot");
    return boxitems[slot].w + 0.1f * boxitems[slot].h;
}

float itemlinegap(int slot)
{
    if (slot < 0) return 0;
    fatalif(slot >= MAXITEMS, "itemlinegap: bad slot");
    const float h = boxitems[slot].h;
    // A tenth of the height, capped from 18 up: 15 gives 1.5, 30 gives 1.8.
    return h < 18 ? 0.1f * h : 1.8f;
}

float itemlineheight(int slot)
{
    if (slot < 0) return 0;
    return boxitems[slot].h + itemlinegap(slot);
}

// The first reserving item of a line adds its line height, and the item that ends the line adds
// its own less that amount. Heights 15 and then 30 with nl 1 give 16.5 and 15.3, together 31.8. A
// lower last item gives a negative step, which is why the highest running value is returned and
// not the last one.
float boxheight(int first, int last, int logit, float *running)
{
    if (running) *running = 0;
    if (last < first) return 0;
    first = std::max(first, 0);
    boxstate.linestartheight = 0;
    float run = 0, highest = 0;
    for (int i = first; i <= last && i <= itemhigh; i++) {
        const boxitem &b = boxitems[i];
        float step = 0;
        if (b.type >= 100) {
            step = 0;
        } else if (b.nl == 1) {
            step = itemlineheight(i) - boxstate.linestartheight;
            boxstate.linestartheight = 0;
        } else if (boxstate.linestartheight == 0 && reserves(b.type)) {
            boxstate.linestartheight = itemlineheight(i);
            step = boxstate.linestartheight;
        }
        run += step;
        highest = std::max(highest, run);
        if (logit) dbg("  boxitem %d, type %d, h %.1f\n", i, b.type, static_cast<double>(step));
        // Later items start again from the top as another column, while highest keeps the tallest
        // column so far.
        if (b.type == item_totop) run = 0;
    }
    if (logit) dbg("Boxheight %d - %d = %.1f\n", first, last, static_cast<double>(highest));
    if (running) *running = run;
    return highest;
}

// The rule of boxheight for a single item. The state between calls is linestartheight, so go
// through the items in order, starting from 0, and don't call boxheight or boxoverflow on the way:
// they overwrite it.
float itemheightstep(int slot)
{
    if (slot < 0 || slot > itemhigh) return 0;
    const boxitem &b = boxitems[slot];
    if (b.type >= 100) return 0;
    if (b.nl == 1) {
        const float step = itemlineheight(slot) - boxstate.linestartheight;
        boxstate.linestartheight = 0;
        return step;
    }
    if (boxstate.linestartheight == 0 && reserves(b.type)) {
        boxstate.linestartheight = itemlineheight(slot);
        return boxstate.linestartheight;
    }
    return 0;
}

float boxoverflow()
{
    const float over = boxheight(0, itemhigh) - boxstate.maxboxheight;
    return over > 0 ? over : 0;
}

int lastalignment(int first, int last)
{
    if (last < first) return item_aligncentre;
    int found = item_aligncentre;
    for (int i = std::max(first, 0); i <= last && i <= itemhigh; i++) {
        const int t = boxitems[i].type;
        if (t == item_alignleft || t == item_aligncentre || t == item_alignright) found = t;
    }
    return found;
}

void setitemtext(int slot, const char *text)
{
    if (slot < 0 || slot >= MAXITEMS) return;
    owned(boxitems[slot].text, text);
}

void setareatext(int slot, const char *text)
{
    if (slot < 0 || slot >= MAXAREAS) return;
    owned(guiareas[slot].text, text);
}

void settooltiptext(int index, const char *text)
{
    if (index < 0 || index >= MAXTOOLTIPS) return;
    owned(tooltiptable[index], text);
}

int boxcheckitem(int id, int marked, int disabled, const char *label)
{
    const int s = newboxitem();
    if (s < 0) return -1;
    boxitem &b = boxitems[s];
    b.h = boxstate.textsize;
    b.w = plainwidth(boxstate.textsize, label ? label : "") + 20;
    boxstate.optionwidth = std::max(boxstate.optionwidth, b.w);
    // A disabled option stays visible at half its alpha, but id 0 makes it inert.
    b.id = disabled ? 0 : id;
    std::memcpy(b.rgba, boxstyle.text, sizeof b.rgba);
    if (disabled) b.rgba[3] *= 0.5f;
    b.type = item_option;
    b.nl = boxstate.newlinemode;
    setitemtext(s, label);
    lineacct();
    b.param1 = marked ? 1 : 0;
    return s;
}

const char *itemtypename(int type)
{
    switch (type) {
    case item_text: return "Text";
    case item_sprite: return "Sprite";
    case item_rows: return "Rows";
    case item_rows3: return "Rows3";
    case item_spritesize: return "Spritesize";
    case item_spritesizecent: return "Spritesizecent";
    case item_spriteoffs: return "Spriteoffs";
    case item_scaledtext: return "Scaled Text";
    case item_spriteoffsb: return "Spriteoffsb";
    case item_spritesizeoffs: return "Spritesizeoffs";
    default: return "";
    }
}

void itemline(int slot, char *out, int size)
{
    out[0] = 0;
    if (slot < 0 || slot >= MAXITEMS) return;
    const boxitem &b = boxitems[slot];
    char name[32];
    const char *n = itemtypename(b.type);
    if (*n)
        std::snprintf(name, sizeof name, "%s ", n);
    else
        std::snprintf(name, sizeof name, "Type%d ", b.type);
    if (b.text)
        std::snprintf(out, static_cast<size_t>(size), "boxitem %d %sw%.0f h%.0f nl%d text'%s'\n", slot, name,
                      static_cast<double>(b.w), static_cast<double>(b.h), b.nl, b.text);
    else
        std::snprintf(out, static_cast<size_t>(size), "boxitem %d %sw%.0f h%.0f nl%d\n", slot, name,
                      static_cast<double>(b.w), static_cast<double>(b.h), b.nl);
}

void arealine(int slot, char *out, int size)
{
    out[0] = 0;
    if (slot < 0 || slot >= MAXAREAS) return;
    const guiarea &a = guiareas[slot];
    char name[32];
    if (a.type == area_text)
        std::snprintf(name, sizeof name, "Text ");
    else if (a.type == area_scaledtext)
        std::snprintf(name, sizeof name, "Scaled Text ");
    else if (a.type == area_sprite)
        std::snprintf(name, sizeof name, "Sprite ");
    else
        std::snprintf(name, sizeof name, "Type%d ", a.type);
    if (a.text)
        std::snprintf(out, static_cast<size_t>(size), "guiarea %d %sx%.0f y%.0f w%.0f h%.0f text'%s'\n", slot, name,
                      static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(a.w),
                      static_cast<double>(a.h), a.text);
    else
        std::snprintf(out, static_cast<size_t>(size), "guiarea %d %sx%.0f y%.0f w%.0f h%.0f\n", slot, name,
                      static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(a.w),
                      static_cast<double>(a.h));
}

void dumpitems()
{
    char line[12000];
    for (int i = 0; i <= itemhigh; i++) {
        itemline(i, line, sizeof line);
        dbg("%s", line);
    }
}

void dumpareas()
{
    char line[12000];
    for (int i = 0; i <= areahigh; i++) {
        arealine(i, line, sizeof line);
        dbg("%s", line);
    }
}

const char *tempstr(const char *text)
{
    // A returned text lasts until the tenth call after it, which reuses its buffer.
    static char bufs[10][10001];
    static int next = 0;
    char *b = bufs[next];
    next = (next + 1) % 10;
    mystrcpy(b, text ? text : "", sizeof bufs[0]);
    return b;
}

int charindex(const char *text, int c)
{
    if (!text) return -1;
    const char *p = std::strchr(text, c);
    // strchr finds the terminator when c is 0; the test on c turns that into -1 as well.
    return p && c ? static_cast<int>(p - text) : -1;
}

void usesubboxcolor(int n)
{
    std::memcpy(boxstyle.text, n == 1 ? boxstyle.subtext1 : boxstyle.subtext2, sizeof boxstyle.text);
}

float pixelsx() { return scrw > 0 && virtw > 0 ? static_cast<float>(scrw) / static_cast<float>(virtw) : 1.0f; }
float pixelsy() { return scrh > 0 && virth > 0 ? static_cast<float>(scrh) / static_cast<float>(virth) : 1.0f; }

float textpixels(float size) { return size * pixelsy() * boxstate.textscale; }

const char *fontfile(int kind)
{
    // One buffer per kind, so paths of different kinds can be held side by side; each call writes
    // its kind's buffer again.
    static char paths[3][folderlen + GUINAMELEN + 2];
    const int k = kind >= 1 && kind <= 2 ? kind : 0;
    guifontpathto(k, paths[k], sizeof paths[k]);
    return paths[k];
}

float plainwidth(float size, const char *text)
{
    if (!text || !*text) return 0;
    // The vertical factor sets the font size and the horizontal one converts the width back. With
    // factors 2 across and 1.5 down and a text scale of 0.75, size 20 is set at 22.5 pixels, and a
    // measured 100 pixels is 50 units.
    return gettextsize(fontfile(0), textpixels(size), guitextstyle, text) / pixelsx();
}

float greenrule(const float *c)
{
    // Alpha counts too: white at alpha 0.5 is not pure white and gets 0.99.
    return c[1] == 1 && !(c[0] == 1 && c[2] == 1 && c[3] == 1) ? 0.99f : c[1];
}
