/*
 * Checks a mod in two separate ways: the data files its mod file names, and its folder before an
 * upload. The first check gathers every broken rule into a record, at most one per data file,
 * working from the global list that bmplkeep fills. The second stops at the first rule broken and
 * gives back a code with a message, plus the visibility read from the folder's workshop text.
 */
#include "mods/check/modcheck.h"

#include <dirent.h>
#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "media/image/imgfile.h"
#include "mods/check/datafiles.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/paths.h"

namespace {

// Counts a problem even when its line no longer fits, so count can exceed lines. Readers of
// rec->line must stop at lines, not at count.
void problem(modcheckrec *rec, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void problem(modcheckrec *rec, const char *fmt, ...)
{
    rec->count++;
    if (rec->lines >= MODCHECKLINES) return;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(rec->line[rec->lines], MODCHECKLINELEN, fmt, ap);
    va_end(ap);
    rec->lines++;
}

// The first of the rules a data file breaks, as a problem line.
void checkdatafile(modcheckrec *rec, const char *folder, const char *name)
{
    // Only reached because modproblems asks bmplkeep to keep empty names. This must come first, as
    // an empty name would otherwise be joined into the path of the folder itself.
    if (!name[0]) {
        problem(rec, "Empty string as image/sample file");
        return;
    }
    // A path that leaves the folder is never looked for on the disk.
    if (std::strstr(name, "..")) {
        // The test is for two dots anywhere, so a name like "a..b.tga" is refused as well.
        problem(rec, "File paths containing .. are not allowed '%s'", name);
        return;
    }
    if (name[0] == '/' || name[0] == '\\' || name[0] == '~' || name[0] == '%') {
        problem(rec, "Absolute paths (starting with /) are not allowed '%s'", name);
        return;
    }
    // Both parts are cut to fit: folderlen - 1 characters, the slash, 511 of the name and the
    // closing zero stay within the buffer.
    char path[folderlen + DATAFILELEN + 2];
    std::snprintf(path, sizeof path, "%.*s/%.*s", folderlen - 1, folder, DATAFILELEN - 1, name);
    // Looked up without regard to case first, so that a file present as "Flag.tga" but named
    // "flag.tga" is reported for its case below and not as missing.
    if (!fileexists_nocase("%s", path)) {
        problem(rec, "File '%s' not found", name);
        return;
    }
    // Players on case-sensitive systems would not find it.
    if (!fileexists_case("%s", path)) {
        problem(rec, "File '%s' has wrong lower/upper case", name);
        return;
    }
    int w = 0, h = 0;
    if (hasext(name, ".tga") && tgafileinfo(path, &w, &h) <= 0) {
        problem(rec, "File '%s' is not a supported type of TGA pic", name);
        return;
    }
    if (hasext(name, ".png") && pngfileinfo(path, &w, &h) <= 0)
        problem(rec, "File '%s' is not a supported type of PNG pic", name);
}

bool programfile(const char *name)
{
    for (const char *e : {".exe", ".dll", ".com", ".bat", ".run"})
        if (hasext(name, e)) return true;
    return false;
}

// The value of the key in the workshop text: the text between the first
// two double quotes after the key; empty when the key is not there.
void visibilityvalue(const char *path, char *out, int n)
{
    out[0] = 0;
    char text[4000];
    // One byte is held back for the zero written at text[len], which the string searches below
    // depend on.
    const int len = loadfilebuf(path, text, static_cast<int>(sizeof text) - 1);
    if (len <= 0) return;
    text[len] = 0;
    const char *p = std::strstr(text, "Visibility");
    if (!p) return;
    // The 10 steps over the word "Visibility" itself. With Visibility "friends" the quotes found
    // are 8 apart, so 7 characters are copied.
    const char *a = std::strchr(p + 10, '"');
    if (!a) return;
    const char *b = std::strchr(a + 1, '"');
    if (!b) return;
    std::snprintf(out, static_cast<size_t>(n), "%.*s", static_cast<int>(b - a - 1), a + 1);
}

}  // namespace

// Returns the number of problems, 0 for none, and resets the record first, so one record can serve
// several mods. The list left by bmplkeep is overwritten by the next mod read.
int modproblems(const char *modfile, modcheckrec *rec)
{
    rec->count = rec->lines = 0;
    char folder[folderlen];
    dirpart_noslash(modfile, folder, sizeof folder);
    dbg("ECM: '%s' ['%s']\n", modfile, folder);
    char leaf[folderlen];
    strippath(folder, leaf, sizeof leaf);
    if (std::strstr(leaf, ".zqm")) problem(rec, "Folder name must not contain .zqm");
    // An unreadable mod file counts as a problem itself, so the result is never 0 in that case.
    if (!bmplkeep(modfile, 1)) {
        problem(rec, "Failed to load mod '%s'", modfile);
        return rec->count;
    }
    // ndatafiles is the last index in use, hence <=; at -1 the loop does not run.
    for (int i = 0; i <= ndatafiles; i++) checkdatafile(rec, folder, datafiles[i]);
    return rec->count;
}

int uploadcheck(const char *foldername, int *visibility, char *msg, int n)
{
    char path[folderlen + 300];
    std::snprintf(path, sizeof path, "%s/%.250s", modpath, foldername ? foldername : "");
    return uploadcheckat(path, foldername, visibility, msg, n);
}

// The folder is listed through path while the naming rules look at name, so both must mean the
// same folder. On UP_READY msg is empty and *visibility is 0, 1 or 2; on every other result
// *visibility is -1.
int uploadcheckat(const char *path, const char *name, int *visibility, char *msg, int n)
{
    msg[0] = 0;
    *visibility = -1;
    if (!name) name = "";
    // A name that reaches out of the mods folder is no mod folder to list.
    const bool safename = name[0] && !std::strpbrk(name, "/\\") && std::strcmp(name, ".") && std::strcmp(name, "..");
    int files = 0, programs = 0;
    if (DIR *d = safename ? opendir(path) : nullptr) {
        while (dirent *e = readdir(d)) {
            if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
            // Subfolders count as one entry each and are not entered, so the limit and the program
            // test cover the top level only.
            files++;
            if (programfile(e->d_name)) programs++;
        }
        closedir(d);
    }
    if (files == 0) {
        std::snprintf(msg, static_cast<size_t>(n), "No files in mod's directory");
        return UP_NOFILES;
    }
    // 4998 entries still pass; 4999 do not.
    if (files > 4998) {
        std::snprintf(msg, static_cast<size_t>(n), "Too many files in mod's directory (%d)", files);
        return UP_TOOMANY;
    }
    if (programs > 0) {
        std::snprintf(msg, static_cast<size_t>(n), "Executable files not permitted (%d)", programs);
        return UP_PROGRAMS;
    }
    dbg("upload '%s' to steam\n", name);
    // One-letter names are refused too: "a" fails, "ab" passes.
    if (std::strlen(name) <= 1 || !strcasecmp(name, "maps") || !strcasecmp(name, "mods")) {
        std::snprintf(msg, static_cast<size_t>(n), "Bad folder name (%s)", name);
        return UP_REFUSED;
    }
    if (name[0] == '.' || name[0] == '/' || name[0] == '\\' || name[0] == '~') {
        std::snprintf(msg, static_cast<size_t>(n), "Folder name starting with illegal character (%s)", name);
        return UP_REFUSED;
    }
    if (!fileexistsf("%s/vrn6ws.txt", path)) {
        std::snprintf(msg, static_cast<size_t>(n), "vrn6ws.txt missing");
        return UP_REFUSED;
    }
    if (!fileexistsf("%s/banner.png", path)) {
        std::snprintf(msg, static_cast<size_t>(n), "banner.png missing");
        return UP_REFUSED;
    }
    char ws[folderlen + 320], vis[100];
    std::snprintf(ws, sizeof ws, "%s/vrn6ws.txt", path);
    visibilityvalue(ws, vis, sizeof vis);
    // The value must match a whole word, in any case. A missing key or an unreadable text gives an
    // empty value, which matches none and leaves the -1 tested below.
    if (!strcasecmp(vis, "private")) *visibility = 0;
    else if (!strcasecmp(vis, "friends")) *visibility = 1;
    else if (!strcasecmp(vis, "public")) *visibility = 2;
    if (*visibility < 0) {
        std::snprintf(msg, static_cast<size_t>(n), "Bad Visibility tag");
        return UP_REFUSED;
    }
    return UP_READY;
}
