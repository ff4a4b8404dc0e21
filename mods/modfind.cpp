#include "mods/modfind.h"

#include <cstdio>

#include "runtime/fileops.h"
#include "runtime/paths.h"
#include "startup/config.h"
#include "startup/folders.h"

namespace {

bool tryroot(const char *root, const char *name, const char *folder, char *out, int size)
{
    if (!root[0]) return false;
    int n;
    if (folder[0]) n = std::snprintf(out, static_cast<size_t>(size), "%s/%s/%s", root, folder, name);
    else n = std::snprintf(out, static_cast<size_t>(size), "%s/%s", root, name);
    // A path that did not fit names some other file.
    if (n < 0 || n >= size) return false;
    return fileexists(out) != 0;
}

}  // namespace

int findmodfile(const char *name, const char *folder, char *out, int size)
{
    if (!out || size < 1) return 0;
    out[0] = 0;
    if (!folder) folder = "";
    // Names come from the settings file and the command line: nothing that
    // could step out of the mod folders.
    if (!name || !issafename(name)) return 0;
    if (folder[0] && !issafename(folder)) return 0;
    if (tryroot(modpath, name, folder, out, size)) return 1;
    if (tryroot(prefs.workshoppath, name, folder, out, size)) return 2;
    out[0] = 0;
    return 0;
}
