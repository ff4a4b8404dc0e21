#include "gui/boxes/boxrec.h"

#include "gui/areas/areas.h"

boxrecord outerbox;

// With the knob at the track's top for the lowest position; a range of
// length 0 or less keeps it there.
void placeknob(int slot)
{
    if (slot < 0 || slot > areahigh) return;
    const guiarea &a = guiareas[slot];
    const int *pos = static_cast<const int *>(a.ptr);
    if (!pos || a.hi <= a.lo) {
        outerbox.knoby = outerbox.tracktop;
        return;
    }
    outerbox.knoby = outerbox.tracktop - static_cast<float>(*pos - a.lo) * outerbox.tracklen / static_cast<float>(a.hi - a.lo);
}
