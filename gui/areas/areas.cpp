/*
 * Hands out slots in three fixed tables: screen areas, help texts and keyboard shortcuts. Each
 * table has a high mark, -1 when empty, that bounds its searches and clearing. A caller takes an
 * area slot, fills it in, and may then attach a help text, which the area refers to by index. The
 * texts are heap copies owned by the tables. Clearing a table lowers its high mark to -1, so
 * numbering starts from 0 again.
 */
#include "gui/areas/areas.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gui/frame/frame.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"

guiarea guiareas[MAXAREAS];
int areahigh = -1;
int areasearch = 0;
char *tooltiptable[MAXTOOLTIPS];
int tooltipcount = -1;
int pagetooltip = -1;
int tooltiprefresh = 0;
shortcut shortcuts[MAXSHORTCUTS];
int shortcuthigh = -1;
guistepstate guistep;
int popupson = 1;
int clickoutclose = 0;

namespace {

constexpr int KEY_ESCAPE = 27, KEY_RETURN = 13, KEY_KPPLUS = 270, KEY_KPENTER = 271;

char *copytext(const char *s)
{
    const size_t n = std::strlen(s);
    char *c = static_cast<char *>(mymalloc(static_cast<long long>(n) + 1));
    std::memcpy(c, s, n + 1);
    return c;
}

// The old string is freed before the new one is copied, so text must not point into the slot's own
// string. Null and empty text both leave the slot null.
void settip(int i, const char *text)
{
    if (tooltiptable[i]) myfree(tooltiptable[i]);
    tooltiptable[i] = text && *text ? copytext(text) : nullptr;
}

// The slot a new binding takes: the first free one, else the next after the
// highest; -1 (with the warning) when the table is full.
int shortcutslot()
{
    int i = 0;
    while (i <= shortcuthigh && shortcuts[i].id != 0) i++;
    if (i >= MAXSHORTCUTS) {
        mess("Warning: out of shortcuts\n");
        return -1;
    }
    if (i > shortcuthigh) shortcuthigh = i;
    return i;
}

int bind(int id, int key)
{
    const int i = shortcutslot();
    if (i >= 0) shortcuts[i] = {id, key};
    return i;
}

}  // namespace

// No slot below areasearch is free, so the scan starts there. With areahigh 9 and slot 4 freed,
// this call returns 4 and the next scans 5 to 9, then takes 10.
int NGA()
{
    fatalif(areahigh >= MAXAREAS, "NGA: bad high");
    int i = areasearch < areahigh + 1 ? areasearch : areahigh + 1;
    while (i <= areahigh && guiareas[i].h != 0) i++;
    fatalif(i < 0, "NGA: feeel");
    if (i < 0) return -1;
    if (i >= MAXAREAS) {
        mess("Warning: out of guiareas\n");
        return -1;
    }
    if (i > areahigh) areahigh = i;
    areasearch = i + 1;
    guiarea &a = guiareas[i];
    a.id = 0;
    a.rgba[0] = a.rgba[1] = a.rgba[2] = a.rgba[3] = 1;
    // A nonzero height marks the slot as taken, even before the caller sets the real size.
    a.h = 1;
    // Position, width, type, img, hi, step and draw are not reset here; they keep the previous
    // holder's values until the caller sets them.
    a.param1 = a.param2 = a.param3 = a.param4 = a.param5 = a.param6 = 0;
    a.lo = -1;
    a.tip = -1;
    a.ptr = nullptr;
    a.file = -1;
    a.nr = -1;
    a.nr2 = 0;
    a.flags = 0;
    a.variant = 4;
    // freeareas leaves the text in place, so a reused slot may still own one.
    if (a.text) myfree(a.text);
    a.text = nullptr;
    return i;
}

void freeareas(int start, int count)
{
    for (int i = start; i < start + count; i++) {
        if (i < 0 || i >= MAXAREAS) continue;
        guiareas[i].h = 0;
        if (i < areasearch) areasearch = i;
    }
}

void clearareas()
{
    for (int i = 0; i <= areahigh && i < MAXAREAS; i++)
        if (guiareas[i].text) {
            myfree(guiareas[i].text);
            guiareas[i].text = nullptr;
        }
    areasearch = 0;
    // Heights stay as they were: NGA tests them only up to areahigh, so old slots above it count
    // as free.
    areahigh = -1;
}

int findarea(int id)
{
    for (int i = 0; i <= areahigh; i++)
        if (guiareas[i].id == id) return i;
    return -1;
}

int grabarea(int id)
{
    const int i = findarea(id);
    if (i >= 0) {
        // The grip point within the area: mouse x 120 on an area at x 100 gives 20. When no area
        // is found, the old offsets stay.
        guistep.dragdx = framestate.mousex - guiareas[i].x;
        guistep.dragdy = framestate.mousey - guiareas[i].y;
    }
    return i;
}

int gethoverid() { return guistep.hoverid; }

int gethoverinfo(int *index, float *fx, float *fy)
{
    if (index) *index = guistep.hoverslot;
    if (fx) *fx = guistep.hoverfx;
    if (fy) *fy = guistep.hoverfy;
    return guistep.hoverid;
}

void setbuttonheld(int flag) { guistep.buttonheld = flag; }

void setcursorsprite(int file, int nr)
{
    guistep.cursorfile = file;
    guistep.cursornr = nr;
}

int setpagetooltip(const char *fmt, ...)
{
    char text[2000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    tooltiprefresh = 1;
    int i = pagetooltip;
    // An existing page text is replaced under its own index; only the first one takes a new index.
    if (i == -1) {
        if (tooltipcount > MAXTOOLTIPS - 2) return -1;
        i = ++tooltipcount;
    }
    settip(i, text);
    pagetooltip = i;
    return i;
}

void clearpagetooltip()
{
    tooltiprefresh = 1;
    // The index is given back only when it is the highest; lowering the count otherwise would hand
    // out an area's index again.
    if (pagetooltip >= 0 && pagetooltip == tooltipcount) tooltipcount--;
    pagetooltip = -1;
}

int areatooltip(const char *text)
{
    if (tooltipcount >= MAXTOOLTIPS - 1 || areahigh < 0) return -1;
    const int i = ++tooltipcount;
    settip(i, text ? text : "");
    guiarea &a = guiareas[areahigh];
    a.tip = i;
    if (a.id == ID_INERT) a.id = ID_TIPONLY;
    return i;
}

int areatooltipf(const char *fmt, ...)
{
    char text[5001];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    return areatooltip(text);
}

void cleartooltips()
{
    for (int i = 0; i <= tooltipcount && i < MAXTOOLTIPS; i++) settip(i, nullptr);
    // Areas keep their tip numbers, and new texts reuse them from 0, so areas that outlive this
    // call would point at other texts.
    tooltipcount = -1;
    pagetooltip = -1;
    tooltiprefresh = 1;
}

int addshortcut(int id, int key)
{
    if (id < 1) return -1;
    // The keypad calls below recurse only once, since their keys match neither test; the slot
    // returned is the main key's.
    const int first = bind(id, key);
    // Escape and Return also answer their keypad keys.
    if (key == KEY_ESCAPE) addshortcut(id, KEY_KPPLUS);
    if (key == KEY_RETURN) addshortcut(id, KEY_KPENTER);
    return first;
}

int addshortcut2(int id, int key)
{
    // 'S' (83) becomes 's' (115) plus 300000, so 300115, while 's' itself gives 100115.
    if (key >= 'A' && key <= 'Z') return bind(id, key - 'A' + 'a' + 300000);
    return bind(id, key + 100000);
}

int addaltshortcut(int id, int key) { return bind(id, key + 200000); }

int addreleaseshortcut(int id, int key) { return bind(id, -key); }

int findshortcut(int key)
{
    for (int i = 0; i <= shortcuthigh; i++)
        if (shortcuts[i].id != 0 && shortcuts[i].key == key) return i;
    return -1;
}

void clearshortcuts()
{
    for (int i = 0; i <= shortcuthigh && i < MAXSHORTCUTS; i++) shortcuts[i] = {0, 0};
    shortcuthigh = -1;
}
