/*
 * Builds the interactive items of a box: toggles, check lines, number fields, text inputs and
 * choice bars. Each builder formats its label into a local buffer, then either fills a slot from
 * newboxitem itself or passes the label to a shared helper. Where a slot is filled directly,
 * lineacct is called once the size is set, so that the item is counted into its line. Toggles,
 * number fields and inputs store the caller's pointer rather than a copy, so the variable or
 * buffer must outlive the item. A full item table gives -1.
 */
#include "gui/controls/controls.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "gui/boxes/guitex.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/layout/slots.h"
#include "runtime/platform.h"

namespace {

void textcolor(float *rgba)
{
    std::memcpy(rgba, boxstyle.text, 4 * sizeof(float));
}

// The toggle item both toggle builders start from.
int toggleitem(int id, int *value, const char *label)
{
    // The colour, the text and the lineacct call are left to the two callers, which also replace
    // some ids.
    const int s = newboxitem();
    if (s < 0) return -1;
    boxitem &b = boxitems[s];
    b.h = boxstate.textsize;
    b.w = plainwidth(boxstate.textsize, label) + 20;
    b.id = id;
    b.type = item_toggle;
    b.ptr = value;
    b.nl = boxstate.newlinemode;
    return s;
}

// A label of an option line at the line's colour square or sprite.
int optionline(int id, int on, const char *label, int sprite, int file, int nr, const float *rgba)
{
    // With newline mode off, the marker and its label share a line. The mode is 1 on return,
    // whatever it was before. At text size 20 the label starts at 25, leaving 5 units after the
    // marker.
    setnewlinemode(0);
    boxcontrol(item_alignleft);
    if (sprite)
        boxsprite(id, file, nr, 4);
    else
        boxrect(id, boxstate.textsize, rgba[0], rgba[1], rgba[2], rgba[3]);
    boxtab(boxstate.textsize + 5);
    const int s = boxtextaligned(id, -1, -1, -1, on ? 1.0f : 0.5f, "%s", label);
    setnewlinemode(1);
    return s;
}

// The choice bar of n labels.
int choicebar(int id, float width, int selected, int n, const char *const *labels)
{
    // Room for five labels of 49 characters each, so n must not exceed 5.
    char label[5][50];
    for (int i = 0; i < n; i++) mystrcpy(label[i], labels[i] ? labels[i] : "", sizeof label[i]);
    const float seg = width / float(n);
    startsubbox(10);
    const int gap = newboxitem();
    if (gap >= 0) {
        boxitems[gap].type = item_vspace;
        boxitems[gap].h = 5;
        boxitems[gap].w = 1;
        lineacct();
    }
    setnewlinemode(0);
    // A negative selected draws no marker and leaves every label in the common colour.
    if (selected >= 0) {
        boxtab(float(selected) * seg);
        if (n == 2 && !guitheme)
            boximage(0, seg / boxstate.textsize, 0, "%s/guiborder4b.tga", guifolder);
        else
            boximage(0, seg / boxstate.textsize, 0, "%s", boxstyle.sub[9]);
    }
    // boxtextcore takes no colour, so the label colour is set through the shared style and must be
    // put back before returning. Without a theme of its own the labels turn black; otherwise only
    // their alpha changes.
    float saved[4];
    textcolor(saved);
    if (!guitheme) boxstyle.text[0] = boxstyle.text[1] = boxstyle.text[2] = 0;
    boxstyle.text[3] = 0.9f;
    int last = -1;
    for (int i = 0; i < n; i++) {
        // Centres the label in its segment: with width 400 and four labels seg is 100, so a label
        // 40 wide at i = 2 starts at 200 + 30 = 230. The labels take the ids id to id + n - 1,
        // which the caller must keep free for them.
        boxtab(float(i) * seg + (seg - plainwidth(boxstate.textsize, label[i])) / 2);
        const int s = boxtextcore(id + i, seg, choicebarstyle, label[i]);
        if (s < 0) continue;
        last = s;
        // The colour is changed on the finished item, so the labels after it still get the common
        // one.
        if (i == selected) {
            const float black[4] = {0, 0, 0, 0.9f};
            std::memcpy(boxitems[s].rgba, black, sizeof black);
        }
    }
    setnewlinemode(1);
    std::memcpy(boxstyle.text, saved, sizeof saved);
    endsubbox();
    return last;
}

}  // namespace

// Two ids are special: 0 becomes -4, and -3 becomes -2 with the text colour's alpha halved.
int boxtoggle(int id, int *value, const char *fmt, ...)
{
    char label[1000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(label, sizeof label, fmt ? fmt : "", ap);
    va_end(ap);
    const int s = toggleitem(id, value, label);
    if (s < 0) return -1;
    boxitem &b = boxitems[s];
    textcolor(b.rgba);
    if (id == 0) b.id = -4;
    if (id == -3) {
        b.id = -2;
        b.rgba[3] *= 0.5f;
    }
    setitemtext(s, label);
    lineacct();
    return s;
}

int boxtogglecol(int id, int *value, float r, float g, float b, float a, const char *fmt, ...)
{
    char label[1000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(label, sizeof label, fmt ? fmt : "", ap);
    va_end(ap);
    const int s = toggleitem(id, value, label);
    if (s < 0) return -1;
    boxitem &t = boxitems[s];
    if (id == -3) {
        t.id = -2;
        textcolor(t.rgba);
        t.rgba[3] *= 0.5f;
    } else if (id != 0) {
        textcolor(t.rgba);
    } else {
        // An own-flipping toggle keeps the item colour of a new item.
        t.id = -4;
    }
    const float c[4] = {r, g, b, a};
    // Runs after the dimming, so an explicit alpha replaces the halved one: for id -3 and text
    // alpha 1, a = -1 leaves 0.5 while a = 0.8 gives 0.8. Only exactly -1 keeps a component.
    for (int i = 0; i < 4; i++)
        if (c[i] != -1) t.rgba[i] = c[i];
    t.nr2 = 0;
    setitemtext(s, label);
    lineacct();
    return s;
}

int boxcheck(int id, int marked, const char *fmt, ...)
{
    char label[999];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(label, sizeof label, fmt ? fmt : "", ap);
    va_end(ap);
    return boxcheckitem(id, marked, 0, label);
}

int boxcheck2(int id, int marked, int disabled, const char *fmt, ...)
{
    char label[999];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(label, sizeof label, fmt ? fmt : "", ap);
    va_end(ap);
    return boxcheckitem(id, marked, disabled, label);
}

int boxswatchline(int id, int on, float r, float g, float b, float a, const char *fmt, ...)
{
    char label[999];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(label, sizeof label, fmt ? fmt : "", ap);
    va_end(ap);
    const float rgba[4] = {r, g, b, a};
    return optionline(id, on, label, 0, 0, 0, rgba);
}

int boxspriteline(int id, int on, int file, int nr, const char *fmt, ...)
{
    char label[999];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(label, sizeof label, fmt ? fmt : "", ap);
    va_end(ap);
    // The null colour is fine because optionline reads rgba only when sprite is 0.
    return optionline(id, on, label, 1, file, nr, nullptr);
}

// An id of 0 is stored as -1. The step is narrowed to 16 bits, so it must fit that range.
int boxnumitem(int id, float width, int min, int max, int step, int *value, float r, float g, float b, float a,
               int style, int dispmax)
{
    const int s = newboxitem();
    if (s < 0) return -1;
    boxitem &t = boxitems[s];
    t.id = id == 0 ? -1 : id;
    t.w = width;
    t.h = boxstate.textsize;
    t.lo = min;
    t.hi = max;
    t.step = int16_t(step);
    t.ptr = value;
    t.rgba[0] = r;
    t.rgba[1] = g;
    t.rgba[2] = b;
    t.rgba[3] = a;
    t.nr = int16_t(style);
    // The factor from stored to displayed values: max 200 with dispmax 100 gives 0.5. Raising max
    // to at least 1 avoids a division by zero.
    t.param2 = float(dispmax) / float(std::max(max, 1));
    t.tip = -1;
    t.type = item_intnum;
    t.nl = boxstate.newlinemode;
    lineacct();
    return s;
}

int boxnumitem2(float width, int min, int max, int step, int *value, float r, float g, float b, float a, int style)
{
    return boxnumitem(0, width, min, max, step, value, r, g, b, a, style, max);
}

// Builds an integer item with no pointer, then switches type and pointer together, so no integer
// item ever refers to a float. The step argument is ignored and 1 is used.
int boxnumitem3(float width, int min, int max, int, float *value, float r, float g, float b, float a, int style)
{
    const int s = boxnumitem(0, width, min, max, 1, nullptr, r, g, b, a, style, max);
    if (s < 0) return -1;
    boxitem &t = boxitems[s];
    t.type = item_floatnum;
    t.step = 1;
    t.lo = min;
    t.hi = max;
    t.ptr = value;
    return s;
}

int boxinput(char *buf, int maxlen, int enterid, int labelmode, const char *fmt, ...)
{
    char label[1000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(label, sizeof label, fmt ? fmt : "", ap);
    va_end(ap);
    const int s = newboxitem();
    if (s < 0) return -1;
    boxitem &t = boxitems[s];
    const float ts = boxstate.textsize;
    t.h = ts;
    const float L = plainwidth(ts, label);
    // Only the visible width is limited to 80 characters; hi below keeps the full maxlen. With
    // maxlen 20, text size 20 and a label 60 wide, the width is 240 + 60 + 20 = 320, capped at
    // virtw - 100.
    const int shown = std::clamp(maxlen, 0, 80);
    t.w = std::min(float(shown) * ts * 0.6f + L + 20, float(virtw - 100));
    t.param1 = float(enterid);
    // A labelmode of -1 stores the label's measured width with param4 0. Other modes are stored as
    // they are, with param4 2 for -2 and 1 for the rest.
    t.param2 = labelmode == -1 ? L : float(labelmode);
    t.param3 = 0;
    t.param4 = labelmode == -1 ? 0 : labelmode == -2 ? 2 : 1;
    t.id = -2;
    t.ptr = buf;
    t.type = item_input;
    t.nl = boxstate.newlinemode;
    t.hi = std::max(maxlen, 0);
    t.nr2 = 0;
    textcolor(t.rgba);
    setitemtext(s, label);
    lineacct();
    return s;
}

int boxinputarea(int enterid, char *buf, int maxlen)
{
    const int s = newboxitem();
    if (s < 0) return -1;
    boxitem &t = boxitems[s];
    const float ts = boxstate.textsize;
    t.type = item_multiline;
    t.h = 12 * ts;
    // Allows 0.7 of the text size per character up to the wrap width: 50 characters at size 20 ask
    // for 700. The height is always twelve text sizes.
    t.w = std::min(boxstate.wrapwidth, float(std::max(maxlen, 0)) * ts * 0.7f);
    t.param1 = float(enterid);
    t.param2 = ts;
    t.hi = std::max(maxlen, 0);
    t.ptr = buf;
    textcolor(t.rgba);
    lineacct();
    return s;
}

int boxchoice2(int id, float width, int selected, const char *l1, const char *l2)
{
    const char *l[] = {l1, l2};
    return choicebar(id, width, selected, 2, l);
}

int boxchoice3(int id, float width, int selected, const char *l1, const char *l2, const char *l3)
{
    const char *l[] = {l1, l2, l3};
    return choicebar(id, width, selected, 3, l);
}

int boxchoice4(int id, float width, int selected, const char *l1, const char *l2, const char *l3, const char *l4)
{
    const char *l[] = {l1, l2, l3, l4};
    return choicebar(id, width, selected, 4, l);
}

// Five is the most that choicebar's label array holds; a longer bar needs that array enlarged
// first.
int boxchoice5(int id, float width, int selected, const char *l1, const char *l2, const char *l3, const char *l4,
               const char *l5)
{
    const char *l[] = {l1, l2, l3, l4, l5};
    return choicebar(id, width, selected, 5, l);
}
