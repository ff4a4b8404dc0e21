/*
 * Opens box records on the stack and sets box 0's scroll knob from the value its knob area points
 * to.
 */
#include "gui/box/boxrec.h"

#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/items.h"
#include "gui/boxes/boxstyle.h"
#include "runtime/platform.h"

boxrec boxes[MAXBOXES];
int boxhigh = -1;

int pushboxrec(const char *title)
{
    if (boxhigh + 1 >= MAXBOXES) return -1;
    const int n = ++boxhigh;
    boxrec &r = boxes[n];
    // Clearing first keeps nothing of an earlier box in this record, and leaves totalh at 0, which
    // means not yet measured.
    r = boxrec{};
    mystrcpy(r.title, title ? title : "", sizeof r.title);
    std::memcpy(r.titlecol, boxstyle.title4, sizeof r.titlecol);
    r.first = r.last = -1;
    r.reqx = r.reqy = -1;
    r.knob = KNOB_NONE;
    r.mark = -1;
    r.modalid = boxstate.modalid;
    r.spacing = boxstate.spacing;
    r.maxh = boxstate.maxboxheight;
    return n;
}

int boxshown() { return boxhigh >= 0; }

void placeknob(int slot)
{
    if (slot < 0 || slot > areahigh) return;
    boxrec &b = boxes[0];
    const guiarea &a = guiareas[slot];
    const int *pos = static_cast<const int *>(a.ptr);
    if (!pos || a.hi <= a.lo || b.track <= 0) {
        b.knob = b.top;
        return;
    }
    // The value's share of its range becomes a distance along the track: lo 0, hi 200, value 50
    // and track 100 put the knob at top - 25.
    b.knob = b.top - static_cast<float>(*pos - a.lo) * b.track / static_cast<float>(a.hi - a.lo);
}
