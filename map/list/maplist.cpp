/*
 * Builds the array of installed maps in two stages: findmaps first gathers file names and folders
 * through findmapsinfolder, then loads each main file and lets parsemaptxt fill in its header
 * fields. The two lookups search that same array, so they know installed maps only once findmaps
 * has run, and pictures only after the second stage. findmapsinfolder also calls findmapfile while
 * the array is still growing, to recognise duplicates. Lookups take the first match, so the scan
 * order (game folder, subscribed items, local folders) is also the order of precedence.
 */
#include "map/list/maplist.h"

#include <cstdio>
#include <cstring>

#include "runtime/cmdread.h"
#include "gamefiles/filebounds.h"
#include "map/reader/mapscan.h"
#include "mods/core/modtext.h"
#include "mods/wsitems.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/folders.h"
#include "world/provinces/terrain.h"

// Only entries 0 to highestmapfile are valid. A rebuild just resets the index, so later entries
// may still hold data of an earlier list.
mapfilerec maplist[MAXMAPFILES];
int highestmapfile = -1;

// The dot in the pattern pins the number to one digit: "isle_plane2.map" matches,
// "isle_plane12.map" does not. The match is case-sensitive, unlike the ending test in ismapfile.
int hasplanesuffix(const char *name)
{
    for (int n = 2; n <= 9; n++) {
        char pat[16];
        std::snprintf(pat, sizeof pat, "_plane%d.", n);
        if (std::strstr(name, pat)) return 1;
    }
    return 0;
}

int ismapfile(const char *name)
{
    const size_t n = std::strlen(name);
    // The length test comes first because name + n - 4 would point before the string for a shorter
    // name. It also rules out a bare ".map".
    return n > 4 && mystrcasecmp(name + n - 4, ".map") == 0 ? 1 : 0;
}

namespace {

bool startswith(const char *s, const char *pre)
{
    return std::strncmp(s, pre, std::strlen(pre)) == 0;
}

// A folder key is a game name or one of the lookups' own words; either way
// it becomes part of a path only as a plain name.
bool plainkey(const char *dir)
{
    return dir[0] == 0 || plainmapname(dir);
}

bool existsin(const char *folder, const char *name)
{
    char path[4200];
    std::snprintf(path, sizeof path, "%s/%s", folder, name);
    return fileexists(path);
}

// What both lookups check first: an empty answer, and only plain names.
bool plainlookup(const char *who, const char *&dir, const char *name, char *out, int size)
{
    // The output is emptied before any check can fail, so a caller that gets 0 finds an empty
    // string, not an old folder.
    if (size > 0) out[0] = 0;
    // dir is a reference to the caller's pointer: a null key becomes "" there too, and the code
    // after this check can read dir[0] or compare it directly.
    if (!dir) dir = "";
    if (!plainmapname(name) || !plainkey(dir)) {
        mess("*** %s: '%.200s' (%.100s) is not a plain name\n", who, name, dir);
        return false;
    }
    return true;
}

// A file in the game's own folder, or a random map the player made: the
// folder it lies in goes to out.
bool ingamefolders(const char *dir, const char *name, char *out, int size)
{
    if (dir[0]) {
        char folder[3000];
        std::snprintf(folder, sizeof folder, "%s/%s", savepath, dir);
        if (existsin(folder, name)) {
            mystrcpy(out, folder, size);
            return true;
        }
    }
    // This key looks for files lying directly in the local map folder. findmaps lists only the
    // sub-folders of it, so such a file would not be found through the list.
    if (std::strcmp(dir, "randommap") == 0 && existsin(localmappath, name)) {
        mystrcpy(out, localmappath, size);
        return true;
    }
    return false;
}

}  // namespace

// Tries the fixed name first, then redirects plane files to their main map, then the folders that
// dir stands for, and last the list. The first hit wins.
int findmapfile(const char *dir, const char *name, char *out, int size)
{
    dbg2("  findmapfile '%s' highestmapfile %d\n", name, highestmapfile);
    if (!plainlookup("findmapfile", dir, name, out, size)) return 0;
    // Answered from the name alone, without looking at the disk or the list. As a result
    // findmapsinfolder regards a non-workshop file of this name as already included and does not
    // list it.
    if (std::strcmp(name, "nexus.map") == 0) {
        mystrcpy(out, datapath, size);
        return 1;
    }
    // Plane files lie beside their main file.
    if (std::strstr(name, "_plane")) {
        for (int n = 2; n <= 9; n++) {
            char pat[16];
            std::snprintf(pat, sizeof pat, "_plane%d.map", n);
            const char *at = std::strstr(name, pat);
            if (!at) continue;
            char main[300];
            // Cuts the name at the plane suffix and asks again: "isle_plane2.map" becomes
            // "isle.map". The answer is the main map's folder; whether the plane file itself
            // exists there is not tested. The name gets shorter with each call, so the recursion
            // ends.
            std::snprintf(main, sizeof main, "%.*s.map", static_cast<int>(at - name), name);
            return findmapfile(dir, main, out, size);
        }
    }
    if (ingamefolders(dir, name, out, size)) return 1;
    for (int j = 0; j <= highestmapfile; j++) {
        dbg2("   installed map %d = %s (%s)\n", j, maplist[j].file, maplist[j].folder);
        if (std::strcmp(maplist[j].file, name) != 0) continue;
        // The editor never edits a subscribed copy.
        if (maplist[j].workshop && std::strcmp(dir, "__mapeditor") == 0) continue;
        mystrcpy(out, maplist[j].folder, size);
        return maplist[j].workshop ? 2 : 1;
    }
    return 0;
}

namespace {

// Picture endings of terrain and season variants, in the order removed.
constexpr const char *variantendings[] = {
    "_forestw", "_forest", "_plainw", "_plain", "_kelpw", "_kelp", "_highlandw", "_highland", "_farmw",
    "_farm", "_swampw", "_swamp", "_wastew", "_waste", "_waterw", "_water", "_winter",
};

// Cuts out every occurrence, moving the rest of the string with its terminator. The search resumes
// at the same spot, because the text that moved up may begin with the pattern again.
void removeall(char *s, const char *pat)
{
    const size_t n = std::strlen(pat);
    for (char *at = std::strstr(s, pat); at; at = std::strstr(at, pat)) std::memmove(at, at + n, std::strlen(at + n) + 1);
}

}  // namespace

int findmapfilefromimg(const char *dir, const char *picture, char *out, int size)
{
    dbg2("findmapfilefromimg '%s' (%s)\n", picture, dir);
    if (!plainlookup("findmapfilefromimg", dir, picture, out, size)) return 0;
    if (std::strcmp(picture, "nexus.tga") == 0) {
        mystrcpy(out, datapath, size);
        return 1;
    }
    char name[300];
    mystrcpy(name, picture, sizeof name);
    const size_t len = std::strlen(name);
    // Only .tga names lose their variant endings. Each "w" form stands before its shorter form in
    // the table for a reason: "hill_forestw.tga" must become "hill.tga", while removing "_forest"
    // first would leave "hillw.tga". Several endings in one name are all removed.
    if (len > 4 && mystrcasecmp(name + len - 4, ".tga") == 0)
        for (const char *e : variantendings) removeall(name, e);
    if (std::strstr(name, "_plane")) {
        // Plane pictures lead to the base picture with the same extension: "hill_plane3.zmp" is
        // looked up as "hill.zmp". Variant endings are already gone here, so a name with both a
        // season and a plane is reduced to its base.
        for (const char *ext : {".tga", ".zmp"}) {
            for (int n = 2; n <= 9; n++) {
                char pat[16];
                std::snprintf(pat, sizeof pat, "_plane%d%s", n, ext);
                const char *at = std::strstr(name, pat);
                if (!at) continue;
                char base[300];
                std::snprintf(base, sizeof base, "%.*s%s", static_cast<int>(at - name), name, ext);
                return findmapfilefromimg(dir, base, out, size);
            }
        }
    }
    if (ingamefolders(dir, name, out, size)) return 1;
    dbg2("installed maps (%d):\n", highestmapfile + 1);
    for (int j = 0; j <= highestmapfile; j++) {
        dbg2("  %d '%s' in '%s'\n", j, maplist[j].image, maplist[j].folder);
        // Compares with the picture named in the map header. Entries whose header was not read
        // have an empty image.
        if (std::strcmp(maplist[j].image, name) != 0) continue;
        mystrcpy(out, maplist[j].folder, size);
        dbg2("  ok\n");
        return maplist[j].workshop ? 2 : 1;
    }
    return 0;
}

// Filters run from cheap to costly: name tests first, then the disk, then the duplicate lookup.
// The answer 1 means that the folder could be opened, even when no map was added.
int findmapsinfolder(const char *folder, int allowrandom, int workshop, int keepplanes)
{
    dbg("--findmapsinfolder '%s'\n", folder);
    const int h = opendirh(folder);
    if (!h) return 0;
    for (const char *f; (f = readdirh(h)) != nullptr;) {
        dbg2("  findmapsinfolder: '%s'\n", f);
        if (!ismapfile(f)) continue;
        if (!keepplanes && hasplanesuffix(f)) continue;
        if (!allowrandom && startswith(f, "__randommap")) continue;
        if (startswith(f, "__rmb")) continue;
        // A length equal to the array size is refused as well, since the terminator needs a byte.
        // Storing a shortened name would make the entry point to another path than the one tested
        // here.
        if (std::strlen(f) >= sizeof maplist[0].file || std::strlen(folder) >= sizeof maplist[0].folder) {
            mess("  mapfile name too long, skipped\n");
            continue;
        }
        char path[4200];
        std::snprintf(path, sizeof path, "%s/%s", folder, f);
        if (regularfile(path) < 0) {
            warn("*** findmaps: %s is no regular file, skipped\n", path);
            continue;
        }
        if (filesize(path) < 1) {
            dbg("  mapfile is empty\n");
            continue;
        }
        char found[1500];
        const int had = findmapfile("", f, found, sizeof found);
        // A file counts as a duplicate only if the match found is of the same kind. A local map
        // may therefore stand in the list beside a workshop map of the same file name; findmapfile
        // tells them apart by answering 1 or 2.
        if (had > 0 && (had == 2) == (workshop != 0)) {
            dbg2("  mapfile already included\n");
            continue;
        }
        // The index is tested before it is raised, so 999 is the last one used. Leaving the loop
        // by break still reaches closedirh, and the maps gathered so far stay listed.
        if (highestmapfile >= MAXMAPFILES - 1) {
            mess("*** warning: too many maps\n");
            break;
        }
        mapfilerec &m = maplist[++highestmapfile];
        // Clears what an earlier list left in this slot, so an entry whose header is later skipped
        // has an empty title and picture.
        std::memset(&m, 0, sizeof m);
        mystrcpy(m.folder, folder, sizeof m.folder);
        mystrcpy(m.file, f, sizeof m.file);
        m.workshop = workshop ? 1 : 0;
        m.deepchoice = 1;
        dbg2("  added as nbr %d\n", highestmapfile);
    }
    closedirh(h);
    return 1;
}

namespace {

// A word's position here is its case number in parsemaptxt, and the test k > 1 there relies on the
// two title words coming first. A new word belongs at the end.
constexpr std::string_view headerwords[] = {
    "vrn2title", "title", "scenari", "imagefile", "computerplayer", "neighbour", "terrain",
    "hwraparound", "vwraparound", "wraparound", "nodeepchoice",
};

}  // namespace

void parsemaptxt(const char *text, int len, int j)
{
    fatalif(j < 0 || j >= MAXMAPFILES, "parsemaptxt: bad mapnr");
    mapfilerec &m = maplist[j];
    // Header fields are reset first, so parsing an entry twice does not add up the counts. File,
    // folder and workshop flag belong to the folder scan and are left alone.
    m.title[0] = 0;
    m.image[0] = 0;
    m.scenario = 0;
    m.wrap = 0;
    m.deepchoice = 1;
    m.seaprovs = 0;
    m.provs = 0;
    std::memset(m.complevel, 0, sizeof m.complevel);
    mapscan s{text, len, 0};
    bool titled = false;
    const char *arg = nullptr;
    int v[2];
    for (int k; (k = nextmapcmd(s, headerwords, &arg)) >= 0;) {
        // Commands before the first title are ignored. A text without a title thus leaves the
        // entry at the defaults set above.
        if (k > 1 && !titled) continue;
        switch (k) {
        case 0:
        case 1: {
            char t[restoflinecap];
            getrestofline(arg, t);
            mystrcpy(m.title, t, sizeof m.title);
            titled = true;
            break;
        }
        case 2:
            m.scenario = 1;
            break;
        case 3: {
            char t[restoflinecap];
            getrestofline(arg, t);
            // The picture name comes from the map's author and is used to find files, so anything
            // but a plain name is dropped. An earlier valid name then stays; among several valid
            // ones the last wins.
            if (plainmapname(t)) mystrcpy(m.image, t, sizeof m.image);
            else mess("*** map %d: imagefile '%.200s' is not a plain file name\n", j, t);
            break;
        }
        case 4:
            // The upper limit 499 keeps the index inside complevel[500]. Values outside the ranges
            // are ignored, not clamped.
            if (mapints(arg, 2, v) == 2 && v[0] >= 5 && v[0] <= 499 && v[1] >= 1 && v[1] <= 4) m.complevel[v[0]] = v[1];
            break;
        case 5:
            // Both ends must be in range or the pair is ignored. A pair 12 and 40 raises provs to
            // at least 40, so the field holds the highest number seen, not a count of provinces.
            if (mapints(arg, 2, v) == 2 && v[0] >= 1 && v[0] <= 1988 && v[1] >= 1 && v[1] <= 1988) {
                if (v[0] > m.provs) m.provs = static_cast<int16_t>(v[0]);
                if (v[1] > m.provs) m.provs = static_cast<int16_t>(v[1]);
            }
            break;
        case 6: {
            // The mask may need more than 32 bits; the sea bit decides.
            if (mapints(arg, 1, v) != 1 || v[0] < 1 || v[0] > 1988) break;
            // mapints has checked the province number, but the mask needs 64 bits. The pointer is
            // moved by hand past blanks, sign and digits of the first number so that mapint64
            // starts at the second.
            const char *p = arg;
            while (*p == ' ' || *p == '\t') p++;
            if (*p == '-' || *p == '+') p++;
            while (*p >= '0' && *p <= '9') p++;
            int64_t mask = 0;
            // Counts commands, not provinces: two sea masks for one province add 2.
            if (mapint64(p, &mask) && mask >= 0 && (mask & tmask(tb_sea))) m.seaprovs++;
            break;
        }
        // The last wrap command decides, as values are set and not combined: an east-west command
        // followed by a north-south one leaves 2.
        case 7:
            m.wrap = 1;
            break;
        case 8:
            m.wrap = 2;
            break;
        case 9:
            m.wrap = 3;
            break;
        case 10:
            m.deepchoice = 0;
            break;
        }
    }
}

int findmaps(const char *game, int allowrandom, int keepplanes)
{
    dbg("findmaps '%s' %d %d\n", game ? game : "", allowrandom, keepplanes);
    // Empties the list before the scans, which only append.
    highestmapfile = -1;
    if (game && game[0]) {
        if (plainmapname(game)) {
            char folder[3000];
            std::snprintf(folder, sizeof folder, "%s/%s", savepath, game);
            findmapsinfolder(folder, allowrandom, 0, keepplanes);
            if (highestmapfile >= 0) dbg("found curgame map %d '%s' '%s'\n", highestmapfile, maplist[0].file, maplist[0].folder);
        } else {
            mess("*** findmaps: game '%.100s' is not a plain name\n", game);
        }
    }
    // The workshop's subscribed items are known to the network road; the
    // list only reads which of them hold maps and where.
    for (int i = 0; i < workshopitemcount(); i++)
        if (wsitemflags(i) & wsitem_map) findmapsinfolder(wsitempath(i), 0, 1, keepplanes);
    const int h = opendirh(localmappath);
    if (h) {
        for (const char *e; (e = readdirh(h)) != nullptr;) {
            // Skips "." and ".." along with hidden entries; otherwise the local map folder itself
            // and its parent would be scanned as map folders.
            if (e[0] == '.') continue;
            char folder[3000];
            std::snprintf(folder, sizeof folder, "%s/%s", localmappath, e);
            if (!direxists(folder)) continue;
            findmapsinfolder(folder, allowrandom, 0, keepplanes);
        }
        closedirh(h);
    }
    dbg("loadmapinfo highestmapfile %d\n", highestmapfile);
    int count = 0;
    for (int j = 0; j <= highestmapfile; j++) {
        // With keepplanes, plane files stay in the list, but their header is not read and they are
        // not counted.
        if (keepplanes && hasplanesuffix(maplist[j].file)) continue;
        char path[3000];
        std::snprintf(path, sizeof path, "%s/%s", maplist[j].folder, maplist[j].file);
        // A file larger than any map is not read for its header: a huge
        // sparse file in a map folder would cost the whole list its time.
        if (checkfilefit(path, filekind::map) == filefit::toobig) {
            warn("*** loadmapinfo: %s is larger than any map file can be, skipped\n", path);
            continue;
        }
        // A file removed since the folder was listed leaves its entry
        // without a header; the other maps stay usable.
        auto *text = static_cast<char *>(loadmallocpad(path, 1));
        if (!text) {
            mess("*** loadmapinfo: failed to load map %d '%s', skipped\n", j, path);
            continue;
        }
        // The load asked for one extra byte, which is taken off again to get the length of the
        // file's own text.
        const long long size = myloadsize - 1;
        const int n = size > 0x7ffffff0LL ? 0x7ffffff0 : static_cast<int>(size);
        // The text is prepared in place before its length is taken, and parsemaptxt gets that new
        // length, not the file size.
        preparemodtext(text, n);
        const int len = modtextlen(text, n + 1);
        parsemaptxt(text, len, j);
        myfree(text);
        count++;
        dbg2("map nr %d (%s/%s), len %d [%s]\n", j, maplist[j].folder, maplist[j].file, len, maplist[j].title);
    }
    dbg("loadmapinfo done (%d maps)\n", count);
    // May be less than highestmapfile + 1: skipped files keep their entry, with empty title and
    // picture. Loops over the list must go by highestmapfile, not by this count.
    return count;
}
