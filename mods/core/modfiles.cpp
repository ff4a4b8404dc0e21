/*
 * Locates mod files and builds the sorted list of those installed. GetModInfo passes each
 * sub-folder of modpath and each workshop mod item to findmodsinfolder, which has ParseModInfo
 * fill one modinfo record for each mod file. findmod searches that list, while modfilepath ignores
 * it and looks on the disk. An index into modinfo holds only until the next GetModInfo, which
 * refills and sorts the array.
 */
#include "mods/core/modfiles.h"

#include <cstdio>
#include <cstring>

#include "runtime/cmdread.h"
#include "mods/core/modcmd.h"
#include "mods/core/modtext.h"
#include "mods/wsitems.h"
#include "runtime/checksum.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "runtime/strutil.h"
#include "world/game/prefs.h"
#include "runtime/folders.h"
#include "world/game/settings.h"

modinforec modinfo[maxmodinfo];
int hmod = -1;

namespace {

// A mod's folder as the lists keep it: "name", or "name/" and "./" as the
// command line writes it. Answers the plain name ("" for the mods folder
// itself), or false when the folder could lead out of the mod folders.
bool plainfolder(const char *folder, char *out, int size)
{
    // A null folder counts as the mods folder itself. "mymod/" becomes "mymod", and "./" loses its
    // slash first and then its dot, leaving "".
    mystrcpy(out, folder ? folder : "", size);
    int n = static_cast<int>(std::strlen(out));
    while (n > 0 && (out[n - 1] == '/' || out[n - 1] == '\\')) out[--n] = 0;
    if (std::strcmp(out, ".") == 0) out[0] = 0;
    return out[0] == 0 || issafename(out);
}

// An installed mod file is one that is there and not empty: an empty file
// has no commands and would only stop the list scan.
bool usable(const char *path, int n, int size)
{
    // n is the length the whole path needs, so n >= size means it was cut short and could name a
    // different file. The -1 of tryjoin fails here too.
    return n > 0 && n < size && filesize(path) > 0;
}

int tryjoin(char *out, int size, const char *root, const char *folder, const char *file)
{
    // Without this, an unset root would give "/file", a path from the top of the file system.
    if (!root[0]) return -1;
    if (folder[0]) return std::snprintf(out, static_cast<size_t>(size), "%s/%s/%s", root, folder, file);
    return std::snprintf(out, static_cast<size_t>(size), "%s/%s", root, file);
}

}  // namespace

int modfilepath(const char *file, const char *folder, char *out, int size)
{
    if (!out || size < 1) return 0;
    out[0] = 0;
    char dir[modfilecap];
    if (!file || !issafename(file) || !plainfolder(folder, dir, sizeof dir)) return 0;
    // The mods folder is tried first, so a mod there wins over a workshop copy of the same name.
    if (usable(out, tryjoin(out, size, modpath, dir, file), size)) return 1;
    for (int i = 0; i < workshopitemcount(); i++) {
        if (!(wsitemflags(i) & wsitem_mod)) continue;
        // The item's path is already the folder that holds the file, so no folder is joined in.
        if (usable(out, tryjoin(out, size, wsitempath(i), "", file), size)) return 2;
    }
    // A workshop mod whose item is no longer listed is still found in its
    // folder below the workshop folder.
    if (usable(out, tryjoin(out, size, prefs.workshoppath, dir, file), size)) return 2;
    // The last failed attempt still stands in out and must not reach the caller as a path.
    out[0] = 0;
    return 0;
}

int ParseModInfo(int idx, const char *file, const char *folder, const char *folderpath)
{
    dbg("ParseModInfo %d '%s' '%s' '%s'\n", idx, folderpath, folder, file);
    if (idx < 0 || idx >= maxmodinfo) return 0;
    char path[2800];
    std::snprintf(path, sizeof path, "%s/%s", folderpath, file);
    void *bytes = tryloadmalloc(path);
    if (!bytes) {
        dbg("*** Mod '%s' is empty or unreadable, not listed\n", path);
        return 0;
    }
    const long long size = myloadsize;
    // One byte more than the file, for the terminator that preparemodtext writes.
    char *text = static_cast<char *>(mymalloc(size + 1));
    std::memcpy(text, bytes, static_cast<size_t>(size));
    myfree(bytes);
    preparemodtext(text, static_cast<int>(size));
    const int len = modtextlen(text, static_cast<int>(size));

    modinforec &m = modinfo[idx];
    // Clears what the slot held before: a file without #icon or #version then has an empty icon
    // and version 0.0.
    std::memset(&m, 0, sizeof m);
    mystrcpy(m.file, file, sizeof m.file);
    mystrcpy(m.folder, folder, sizeof m.folder);
    mystrcpy(m.description, "This mod has no description", sizeof m.description);
    // Taken from the file on disk, because the text in memory has already been cleaned.
    m.crc = filechecksum("%s", path);

    descrmemo descr;
    for (int i = 0; i < len; i++) {
        if (text[i] != '#') continue;
        const char *p = text + i + 1;
        if (modcmd(p, "modname")) {
            // i stands on the '#', so adding the word's length puts it on the word's last letter,
            // and the loop's i++ steps behind it. For #modname at 0 that is 7. Adding the quoted
            // length as well keeps a '#' inside the quotes from being read as a command.
            i += modcmdlen + getquoted(p + modcmdlen, m.modname, sizeof m.modname);
        } else if (modcmd(p, "description")) {
            i += modcmdlen + getdescription(p + modcmdlen, m.description, sizeof m.description, &descr);
        } else if (modcmd(p, "icon")) {
            i += modcmdlen + getquoted(p + modcmdlen, m.icon, sizeof m.icon);
            // The icon is opened below the mod's folder: nothing else.
            if (m.icon[0] && !isrelpath(m.icon)) {
                dbg("*** Mod '%s': icon '%s' is not a relative path\n", file, m.icon);
                m.icon[0] = 0;
            }
        } else if (modcmd(p, "version")) {
            // Two numbers need no more of the line than this: a line of
            // thousands of #version commands is not copied for each.
            char line[64];
            getrestofline(p + modcmdlen, line, sizeof line);
            // The two parts are separate whole numbers: "1.20" gives 1 and 20, "1.05" gives 1 and
            // 5, and "3" gives 3 and 0. A line without a number gives 0 and 0, and the last
            // #version in the file counts.
            int a = 0, b = 0;
            std::sscanf(line, "%d.%d", &a, &b);
            m.vermajor = static_cast<int16_t>(a);
            m.verminor = static_cast<int16_t>(b);
            i += modcmdlen;
        }
    }
    myfree(text);
    // Every listed mod gets a name, as the list is sorted by it.
    if (!m.modname[0]) {
        dbg("*** Mod '%s' has no #modname\n", file);
        std::snprintf(m.modname, sizeof m.modname, "buggy mod '%s'", file);
    }
    return 1;
}

void findmodsinfolder(const char *folderpath, int fromws)
{
    const int h = opendirh(folderpath);
    if (!h) return;
    char dn[modfilecap];
    // The last component of the path becomes the record's folder, the half of the pair that
    // findmod compares.
    strippath(folderpath, dn, sizeof dn);
    dbg("findmodsinfolder '%s', dn '%s'\n", folderpath, dn);
    if (!dn[0]) {
        dbg("*** findmodsinfolder: no dn (%s)\n", folderpath);
        closedirh(h);
        return;
    }
    while (const char *e = readdirh(h)) {
        const int n = static_cast<int>(std::strlen(e));
        // The extension alone is four characters, so a name needs at least one more before it.
        if (n < 5 || !hasext(e, ".zqm")) continue;
        // Once the list is full, further files are passed over and the listing is still read to
        // its end.
        if (hmod >= maxmodinfo - 1) continue;
        char name[modfilecap];
        mystrcpy(name, e, sizeof name);
        // The record is written one past the end of the list and joins it only when hmod is raised
        // after a successful read, so a file that fails leaves its slot to the next. The workshop
        // bit is set afterwards because ParseModInfo clears the record.
        if (ParseModInfo(hmod + 1, name, dn, folderpath) && ++hmod >= 0 && fromws) modinfo[hmod].spec |= 1;
    }
    closedirh(h);
}

void GetModInfo()
{
    dbg("GetModInfo\n");
    // Returns before hmod is reset, so the list stays as it was.
    if (settings.nomods) {
        dbg("GetModInfo (nomods)\n");
        return;
    }
    hmod = -1;
    const int h = opendirh(modpath);
    if (h) {
        // Sub-folder names first: the listing handle is reused inside.
        static char names[1000][256];
        int count = 0;
        while (const char *e = readdirh(h)) {
            // Leaves out "." and "..", and hidden folders with them.
            if (e[0] == '.') continue;
            if (count < 1000) mystrcpy(names[count++], e, 256);
        }
        closedirh(h);
        for (int i = 0; i < count; i++) {
            char sub[2800];
            mystrcpy(sub, modpath, sizeof sub);
            mystrcat(sub, "/", sizeof sub);
            mystrcat(sub, names[i], sizeof sub);
            // Plain files lying directly in modpath are dropped here.
            if (direxists(sub)) findmodsinfolder(sub, 0);
        }
    }
    for (int i = 0; i < workshopitemcount(); i++)
        if (wsitemflags(i) & wsitem_mod) findmodsinfolder(wsitempath(i), 1);
    if (hmod < 1) return;
    // Neighbours are swapped until a pass changes nothing: B, C, A becomes B, A, C, then A, B, C,
    // and a third pass ends it. Equal names are not swapped; they keep the order they were found
    // in, and swapping them would keep the loop running for ever.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i < hmod; i++) {
            if (strcmp2(modinfo[i].modname, modinfo[i + 1].modname) <= 0) continue;
            const modinforec t = modinfo[i];
            modinfo[i] = modinfo[i + 1];
            modinfo[i + 1] = t;
            swapped = true;
        }
    }
}

// Both names must match exactly: "mymod/" is not found here, although modfilepath accepts it.
int findmod(const char *file, const char *folder)
{
    for (int i = 0; i <= hmod; i++)
        if (std::strcmp(modinfo[i].file, file) == 0 && std::strcmp(modinfo[i].folder, folder) == 0) return i;
    return -1;
}
