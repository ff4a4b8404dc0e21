/*
 * Keeps the items in a fixed table plus the index of the last one in use; the readers check
 * against that index, and wsitemadd and wsitemsclear move it without touching older records.
 */
#include "mods/wsitems.h"

#include <cstring>

#include "runtime/exit.h"

namespace {
workshopitem items[maxwsitems];
int lastitem = -1;
}

int workshopitemcount() { return lastitem + 1; }

int wsitemflags(int i)
{
    fatalif(i < 0 || i > lastitem, "wsitemflags: bad item");
    return items[i].flags;
}

const char *wsitempath(int i)
{
    fatalif(i < 0 || i > lastitem, "wsitempath: bad item");
    return items[i].folder;
}

void wsitemsclear() { lastitem = -1; }

int wsitemadd(int flags, const char *folder)
{
    // Tested before the increment, so 199 is the highest index given out.
    if (lastitem + 1 >= maxwsitems) return -1;
    workshopitem &w = items[++lastitem];
    w.flags = static_cast<int16_t>(flags);
    std::strncpy(w.folder, folder ? folder : "", sizeof w.folder - 1);
    w.folder[sizeof w.folder - 1] = 0;
    return lastitem;
}

void wsitemsetflags(int i, int flags)
{
    fatalif(i < 0 || i > lastitem, "wsitemsetflags: bad item");
    items[i].flags = static_cast<int16_t>(flags);
}
