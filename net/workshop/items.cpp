// The installed workshop items: listed from the plug-in at start-up, or
// read back from "oldworkshop" when the plug-in is not running.
#include <climits>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "net/workshop/bridge.h"
#include "net/workshop/workshop.h"
#include "runtime/binio.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "runtime/strutil.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"

namespace {

void oldworkshoppath(char *out, int n) { std::snprintf(out, static_cast<size_t>(n), "%s/oldworkshop", confpath); }

// The folder in which the store keeps every item: the first item's folder
// without its last component.
void setworkshopfolder()
{
    if (workshopitemcount() < 1) return;
    char f[workshoppathlen];
    mystrcpy(f, wsitempath(0), sizeof f);
    cutlastdir(f);
    mystrcpy(prefs.workshoppath, f, sizeof prefs.workshoppath);
}

// A folder the store reports must be a real, absolute folder without "..":
// the map and mod lists read every file in it.
bool usablefolder(const char *folder)
{
    // Only a whole ".." component is refused: "/a/../b" fails, while "/a/x..y" passes. Each search
    // resumes one character on, so overlapping dots are seen too.
    if (folder[0] != '/') return false;
    for (const char *p = std::strstr(folder, ".."); p; p = std::strstr(p + 1, ".."))
        if ((p == folder || p[-1] == '/') && (p[2] == 0 || p[2] == '/')) return false;
    // stat follows symbolic links, so a link that leads to a folder is accepted.
    struct stat st{};
    return stat(folder, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Replaces the list with the file's and returns the new item count. A null, short or impossible
// file gives -1 and leaves the list empty, never half filled.
int readworkshopitems(FILE *f)
{
    wsitemsclear();
    unsigned char b[4];
    if (!f || std::fread(b, 1, 4, f) != 4) return -1;
    // The file holds the last index, low byte first, not the count: 02 00 00 00 announces three
    // items, and FF FF FF FF is -1, an empty list. The top byte is widened to unsigned so that its
    // shift cannot overflow an int.
    const int32_t last = static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
    if (last < -1 || last >= maxwsitems) {
        mess("oldworkshop: %lld items cannot be, list ignored\n", static_cast<long long>(last) + 1);
        return -1;
    }
    for (int i = 0; i <= last; i++) {
        unsigned char fl[2];
        char folder[wsitemfolderlen];
        if (std::fread(fl, 1, 2, f) != 2 || !trygetnstring(folder, f, sizeof folder)) {
            mess("oldworkshop: file cut after %d items, list ignored\n", i);
            wsitemsclear();
            return -1;
        }
        wsitemadd(static_cast<int16_t>(fl[0] | fl[1] << 8), folder);
    }
    return workshopitemcount();
}

// Returns 0 for a valid but empty list and -1 when there is no readable one. The remembered
// workshop folder changes only when at least one item was read.
int loadworkshopitems()
{
    char path[folderlen + 16];
    oldworkshoppath(path, sizeof path);
    FILE *f = std::fopen(path, "rb");
    if (!f) {
        wsitemsclear();
        return -1;
    }
    const int n = readworkshopitems(f);
    std::fclose(f);
    if (n > 0) setworkshopfolder();
    return n;
}

int saveworkshopitems()
{
    char path[folderlen + 16];
    oldworkshoppath(path, sizeof path);
    FILE *f = std::fopen(path, "wb");
    if (!f) {
        dbg("swi: failed to create '%s'\n", path);
        return 0;
    }
    // The last index, as readworkshopitems expects; an empty list is written as -1.
    wrint(workshopitemcount() - 1, f);
    for (int i = 0; i < workshopitemcount(); i++) {
        wrshort(wsitemflags(i), f);
        put_string(wsitempath(i), f);
    }
    // Buffered bytes may reach the disk only at the close, so a write error can first show here.
    const bool ok = std::fclose(f) == 0;
    if (!ok) dbg("swi: failed to create '%s'\n", path);
    return ok ? 1 : 0;
}

int findworkshopitems()
{
    wsitemsclear();
    dbg("findworkshopitems\n");
    // The result of the start can be ignored, since steamstarted is tested next and a failed start
    // falls back to the saved list.
    if (settings.usesteam && !steamstarted) startsteam();
    if (!steamstarted) {
        if (loadworkshopitems() < 0) {
            dbg("loaded 0 workshop items\n");
            return 1;
        }
        dbg("loaded %d workshop items (workshop '%s')\n", workshopitemcount(), prefs.workshoppath);
        return 1;
    }
    uint64_t ids[maxwsitems];
    int n = wsb.getsubeditems(ids, maxwsitems);
    // A negative answer counts as no items, and a count above the array's size is cut so that the
    // loop stays inside ids.
    if (n < 0) n = 0;
    if (n > maxwsitems) n = maxwsitems;
    dbg("Found %d subscribed workshop items\n", n);
    for (int i = 0; i < n; i++) {
        char folder[workshoppathlen] = "";
        uint64_t size = 0;
        if (!wsb.getsubediteminfo(ids[i], &size, folder, sizeof folder)) {
            dbg("Item nbr %d (%d) is not installed yet\n", i, static_cast<int>(static_cast<uint32_t>(ids[i])));
            continue;
        }
        // Ends the string whatever the plug-in wrote, before the log and the string functions read
        // it.
        folder[sizeof folder - 1] = 0;
        dbg("Item %d installed on '%s'\n", i, folder);
        if (!usablefolder(folder)) {
            mess("workshop item %d: folder '%s' is not a usable folder, skipped\n", i, folder);
            continue;
        }
        // The longest path that fits has wsitemfolderlen - 1 characters, leaving room for the
        // final zero; readworkshopitems reads into a buffer of the same size.
        if (std::strlen(folder) >= wsitemfolderlen) {
            mess("workshop item %d: folder '%s' is too long, skipped\n", i, folder);
            continue;
        }
        // The item goes in without flags, which are set once its files are counted. A negative
        // index means there is no entry to set them on.
        const int k = wsitemadd(0, folder);
        if (k < 0) continue;
        // The flags add up: a folder with both .map and .zqm files counts as map and mod, and one
        // with neither stays listed with 0.
        int flags = 0;
        if (countfiles(folder, ".map") > 0) {
            dbg("  it's a map\n");
            flags |= wsitem_map;
        }
        if (countfiles(folder, ".zqm") > 0) {
            dbg("  it's a mod\n");
            flags |= wsitem_mod;
        }
        if (!flags) dbg("  it's something unknown\n");
        wsitemsetflags(k, flags);
    }
    char path[folderlen + 16];
    oldworkshoppath(path, sizeof path);
    // The saved list follows what was found. With no items the old file is removed, otherwise a
    // later start without the plug-in would bring back items that are gone.
    if (workshopitemcount() > 0) {
        saveworkshopitems();
        setworkshopfolder();
    } else {
        std::remove(path);
    }
    return 1;
}
