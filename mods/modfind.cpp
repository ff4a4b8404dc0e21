#include "mods/modfind.h"

#include <cstdio>
#include <cstring>

#include "runtime/fileops.h"
#include "runtime/paths.h"
#include "startup/config.h"
#include "startup/folders.h"

namespace {

bool tryroot(const char *root, const char *name, const char *folder, char *out, int size)
{
    if (!root[0]) return false;
    int n;
    const size_t flen = std::strlen(folder);
    const char *sep = flen > 0 && folder[flen - 1] == '/' ? "" : "/";
    if (flen > 0) n = std::snprintf(out, static_cast<size_t>(size), "%s/%s%s%s", root, folder, sep, name);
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
    // could step out of the mod folders. The folder is the mod's own path
    // inside them ("./" or "mymod/"), as the command line stores it.
    if (!name || !issafename(name)) return 0;
    if (folder[0] && !isrelpath(folder)) return 0;
    if (tryroot(modpath, name, folder, out, size)) return 1;
    if (tryroot(prefs.workshoppath, name, folder, out, size)) return 2;
    out[0] = 0;
    return 0;
}
