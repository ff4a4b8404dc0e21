#include "mods/modfind.h"

#include <cstdio>
#include <cstring>

#include "runtime/fileops.h"
#include "runtime/paths.h"
#include "world/game/prefs.h"
#include "runtime/folders.h"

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

namespace {

// The mod's folder as the mod list holds it: one folder directly in the
// mods folder (or the mods folder itself). The list never holds a deeper
// one, and the parsers would not find the file there.
bool onefolder(const char *folder)
{
    char dir[256];
    const size_t n = std::strlen(folder);
    if (n >= sizeof dir) return false;
    std::memcpy(dir, folder, n + 1);
    for (size_t k = n; k > 0 && (dir[k - 1] == '/' || dir[k - 1] == '\\'); k--) dir[k - 1] = 0;
    return !dir[0] || std::strcmp(dir, ".") == 0 || issafename(dir);
}

enum class modfind { found, unsafe, nested, missing, empty };

modfind lookfor(const char *name, const char *folder, char *out, int size, int *where)
{
    out[0] = 0;
    *where = 0;
    if (!folder) folder = "";
    // Names come from the settings file and the command line: nothing that
    // could step out of the mod folders.
    if (!name || !issafename(name)) return modfind::unsafe;
    if (folder[0] && !isrelpath(folder)) return modfind::unsafe;
    if (!onefolder(folder)) return modfind::nested;
    if (tryroot(modpath, name, folder, out, size)) *where = 1;
    else if (tryroot(prefs.workshoppath, name, folder, out, size)) *where = 2;
    if (!*where) {
        out[0] = 0;
        return modfind::missing;
    }
    // An empty file has no commands: every parser would stop on it.
    if (filesize(out) <= 0) {
        out[0] = 0;
        *where = 0;
        return modfind::empty;
    }
    return modfind::found;
}

}  // namespace

int findmodfile(const char *name, const char *folder, char *out, int size)
{
    if (!out || size < 1) return 0;
    int where = 0;
    lookfor(name, folder, out, size, &where);
    return where;
}

const char *modfileproblem(const char *name, const char *folder)
{
    char out[folderlen + 600];
    int where = 0;
    switch (lookfor(name, folder, out, sizeof out, &where)) {
    case modfind::found: return nullptr;
    case modfind::unsafe: return "the name leads out of the mods folder";
    case modfind::nested: return "a mod lies in a folder of its own directly in the mods folder, not deeper";
    case modfind::missing: return "it is not installed";
    case modfind::empty: return "the mod file is empty";
    }
    return "it is not installed";
}
