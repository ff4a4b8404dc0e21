/*
 * Reads a mod file whole into memory and scans it for # commands whose quoted argument names a
 * data file, collecting the names in one global list. Each read starts that list afresh, so a
 * caller must be done with one mod's names before reading the next. Names stay in file order and
 * repeats are kept.
 */
#include "mods/check/datafiles.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/fileops.h"
#include "runtime/log.h"

char datafiles[MAXDATAFILES][DATAFILELEN];
int ndatafiles = -1;

namespace {

// The commands whose quoted argument names a file of the mod's folder.
constexpr const char *FILECMDS[] = {"spr1 ",  "spr2 ",          "icon ",          "flag ",  "spr ",
                                    "xspr1 ", "xspr2 ",         "unmountedspr1 ", "unmountedspr2 ", "sample "};

}  // namespace

int bmpl(const char *modfile) { return bmplkeep(modfile, 0); }

int bmplkeep(const char *modfile, int keepempty)
{
    // Emptied before anything can fail, so a missing or short-read file leaves no names of an
    // earlier mod behind.
    ndatafiles = -1;
    if (!fileexists(modfile)) return 0;
    const int len = filesize(modfile);
    std::vector<char> text(static_cast<size_t>(len > 0 ? len : 0) + 1, 0);
    if (len > 0 && loadfilebuf(modfile, text.data(), len) != len) return 0;
    dbg("bmpl: modlen %d (%s)\n", len, modfile);
    const char *p = text.data();
    const char *end = p + (len > 0 ? len : 0);
    while ((p = static_cast<const char *>(std::memchr(p, '#', static_cast<size_t>(end - p)))) != nullptr) {
        p++;
        const char *hit = nullptr;
        // The blank ending each entry keeps "spr " from matching "#spr1 ", so the order of the
        // table does not matter.
        for (const char *c : FILECMDS) {
            const size_t n = std::strlen(c);
            if (static_cast<size_t>(end - p) >= n && strncasecmp(p, c, n) == 0) {
                hit = p + n;
                break;
            }
        }
        if (!hit) continue;
        const char *q = hit;
        while (q < end && *q != '"' && *q != '\n') q++;
        // The opening quote must stand on the command's own line; otherwise the scan resumes at
        // the newline.
        if (q >= end || *q != '"') {
            p = q;
            continue;
        }
        const char *s = ++q;
        while (q < end && *q != '"' && *q != '\n' && q - s < 2499) q++;
        const char *e = q;
        while (s < e && std::isspace(static_cast<unsigned char>(*s))) s++;
        while (e > s && std::isspace(static_cast<unsigned char>(e[-1]))) e--;
        // Names beyond the 5000th are dropped while the result stays 1. Because ndatafiles is an
        // index, three names leave it at 2.
        if (ndatafiles + 1 < MAXDATAFILES && (e > s || keepempty)) {
            size_t n = static_cast<size_t>(e - s);
            if (n > DATAFILELEN - 1) n = DATAFILELEN - 1;
            ndatafiles++;
            std::memcpy(datafiles[ndatafiles], s, n);
            datafiles[ndatafiles][n] = 0;
            dbg2("found something %s\n", datafiles[ndatafiles]);
        }
        p = q < end ? q + 1 : end;
    }
    dbg("BMPL: found %d datafiles\n", ndatafiles + 1);
    return 1;
}
