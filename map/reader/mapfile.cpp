/*
 * Loads one map file, refuses it when it cannot be used, cleans its text and runs the pass chosen
 * by mode over it. ParseMapFile does the file work and hands the text to parsemaptext, which also
 * takes a text already in memory. The image and players passes written here draw their commands
 * one by one from nextmapcmd. What they read goes into the global map settings and the plane,
 * landmap and kingdom tables, where it stays for the caller. A refusal travels up as MAPREFUSED.
 */
#include "map/reader/mapfile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gamefiles/filebounds.h"
#include "runtime/boxmsg.h"
#include "runtime/cmdread.h"
#include "map/list/maplist.h"
#include "map/picture/bigmap.h"
#include "map/reader/passes.h"
#include "mods/core/modtext.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"

char maperror[500];

char maptitle[MAPTEXTLEN];
char mapdescription[MAPDESCRLEN];
char mapimagefile[MAPTEXTLEN];
// Indexed by nation number: 499, the highest validnation lets through, is the last element.
// specstart is indexed alike.
uint8_t allowedplayer[500];
int hasallowedplayers = 0;
int specstart[500];
int mapindependents = -1;
int mapfeatures = -1;
int nohomelandnames = 0;
int mapwrap = 0;
int mapdeepchoice = 1;
int maxlandplayers = -1;
int maxseaplayers = -1;
float maptextcol[4] = {-1, -1, -1, -1};

// Cuts a reason longer than 499 characters and answers a constant, so a pass can record the reason
// and leave in one return statement.
int maprefuse(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(maperror, sizeof maperror, fmt, ap);
    va_end(ap);
    mess("*** map refused: %s\n", maperror);
    return MAPREFUSED;
}

int mapmust(int result)
{
    // The fallback text covers a refusal that left maperror empty.
    if (result == MAPREFUSED)
        fatalerror(maperror[0] ? maperror : "map refused");
    return result;
}

// The image and players passes each empty only a few of these settings, so without this call start
// provinces, wrap and the like would carry over from the map read before.
void clearmapsettings()
{
    maptitle[0] = 0;
    mapdescription[0] = 0;
    mapimagefile[0] = 0;
    std::memset(allowedplayer, 0, sizeof allowedplayer);
    hasallowedplayers = 0;
    std::memset(specstart, 0, sizeof specstart);
    // -1 stands apart from 0, which a map may ask for itself.
    mapindependents = -1;
    mapfeatures = -1;
    nohomelandnames = 0;
    mapwrap = 0;
    mapdeepchoice = 1;
    maxlandplayers = -1;
    maxseaplayers = -1;
}

namespace {

constexpr std::string_view imagewords[] = {"vrn2title", "planename", "description", "imagefile"};

bool validnation(int n)
{
    return n >= 5 && n <= 499;
}

bool validland(int l)
{
    return l >= 1 && l <= 1988;
}

}  // namespace

// A later command of the same word overwrites the earlier one, so the last in the text counts. A
// refused picture name ends the pass at once, and a title or description read before it stays in
// place.
int imagepass(mapscan &s, int p)
{
    fatalif(p < 0 || p >= MAXPLANES, "p_mi: bad pn");
    dbg("parse_mapimage plane %d (len %d)\n", p, s.len);
    maptitle[0] = 0;
    mapdescription[0] = 0;
    mapimagefile[0] = 0;
    int result = 0;
    const char *arg = nullptr;
    for (int k; (k = nextmapcmd(s, imagewords, &arg)) >= 0;) {
        switch (k) {
        case 0:
            getrestofline(arg, maptitle);
            break;
        case 1: {
            char name[restoflinecap];
            getrestofline(arg, name);
            mystrcpy(plane[p].name, name, sizeof plane[p].name);
            break;
        }
        case 2:
            dbg("found map description\n");
            getdescription(arg, mapdescription, MAPDESCRLEN);
            break;
        case 3: {
            char name[restoflinecap];
            getrestofline(arg, name);
            // The picture is looked up beside the map and later deleted with
            // it: a name that could lead out of the map's folder is refused.
            if (!plainmapname(name))
                return maprefuse("imagefile '%.200s' is not a plain file name", name);
            mystrcpy(mapimagefile, name, MAPTEXTLEN);
            result = 1;
            break;
        }
        }
    }
    return result;
}

namespace {

constexpr std::string_view playerwords[] = {
    "allowedplayer", "description", "independents", "features", "start", "specstart",
    "nostart", "computerplayer", "nohomelandnames", "wraparound", "hwraparound", "vwraparound",
    "nodeepchoice",
};

// A command whose numbers are missing or unreadable does nothing.
bool gotnums(const char *arg, int n, int *v, const char *word)
{
    // mapints may have filled part of v before it stopped, so v must not be used after false:
    // "#specstart 12" puts 12 in v[0] but counts one number where two are needed, and the command
    // is dropped.
    if (mapints(arg, n, v) == n) return true;
    mess("*** map: #%s needs %d numbers, ignored\n", word, n);
    return false;
}

}  // namespace

// Start marks are only ever added to the terrain bits here, never taken back. The answer is 0
// whatever the text holds.
int playerspass(mapscan &s)
{
    dbg("parse_mapplayers\n");
    mapdescription[0] = 0;
    hasallowedplayers = 0;
    std::memset(allowedplayer, 0, sizeof allowedplayer);
    const char *arg = nullptr;
    int v[2];
    for (int k; (k = nextmapcmd(s, playerwords, &arg)) >= 0;) {
        // The table holds string literals, so data() is terminated and can be printed with %s; a
        // word added to it must be a literal too.
        const char *word = playerwords[k].data();
        switch (k) {
        case 0:
            if (!gotnums(arg, 1, v, word)) break;
            if (validnation(v[0])) {
                hasallowedplayers = 1;
                allowedplayer[v[0]] = 1;
                dbg("allowedplayed %d %s\n", v[0], nationname(v[0], 0));
            }
            break;
        case 1:
            // Unlike in the image pass, the text is taken only when descropen accepts it;
            // otherwise a description read before stays.
            if (descropen(arg)) getdescription(arg, mapdescription, MAPDESCRLEN);
            break;
        case 2:
            if (!gotnums(arg, 1, v, word)) break;
            mapindependents = v[0] > 10 ? 10 : v[0];
            break;
        case 3:
            if (!gotnums(arg, 1, v, word)) break;
            // Held to 0..100: 150 becomes 100 and -5 becomes 0, so a given value cannot be
            // mistaken for the -1 of a map without the command.
            mapfeatures = v[0] < 0 ? 0 : (v[0] > 100 ? 100 : v[0]);
            break;
        case 4:
            if (!gotnums(arg, 1, v, word)) break;
            if (validland(v[0])) landmap[v[0]].terrain |= tmask(tb_goodstart);
            break;
        case 5:
            if (!gotnums(arg, 2, v, word)) break;
            dbg("scanning specstart %d %d\n", v[0], v[1]);
            if (validnation(v[0]) && validland(v[1])) specstart[v[0]] = v[1];
            break;
        case 6:
            if (!gotnums(arg, 1, v, word)) break;
            if (validland(v[0])) landmap[v[0]].terrain |= tmask(tb_nostart);
            break;
        case 7:
            if (!gotnums(arg, 2, v, word)) break;
            dbg("computerplayer %d %d\n", v[0], v[1]);
            // Both numbers must be in range before either field is written; a level of 0 or 10
            // leaves the nation's controller as it was.
            if (validnation(v[0]) && v[1] >= 1 && v[1] <= 9) {
                kingdom[v[0]].controller = 2;
                kingdom[v[0]].aiset[0] = static_cast<int16_t>(v[1]);
            }
            break;
        case 8:
            nohomelandnames = 1;
            break;
        case 9:
            // The three wrap words set the value outright rather than adding to it, so the last
            // one in the text decides.
            mapwrap = 3;
            break;
        case 10:
            mapwrap = 1;
            break;
        case 11:
            mapwrap = 2;
            break;
        case 12:
            mapdeepchoice = 0;
            break;
        }
    }
    return 0;
}

int mapversiontest(const char *arg)
{
    int v = 0;
    if (mapints(arg, 1, &v) != 1) {
        mess("*** map: #vrnversion needs 1 number, ignored\n");
        return 0;
    }
    // An equal version passes: with MAPVERSION 605 a map asking for 605 is read and one asking for
    // 606 is refused.
    if (v > MAPVERSION) {
        boxmsg("This scenario requires a newer version of Varnholde.");
        return maprefuse("Varnholde version is too old");
    }
    return 0;
}

int parsemaptext(const char *text, int len, int mode, int p)
{
    mapscan s{text, len, 0};
    maperror[0] = 0;
    switch (mode) {
    case mp_nations:
    case mp_nationscheck:
        return nationspass(s, p, mode == mp_nationscheck);
    case mp_terrain:
        return terrainpass(s, p);
    case mp_players:
        return playerspass(s);
    case mp_borders:
        return borderspass(s, p);
    // mp_image and every mode without a case land here; the test in ParseMapFile that guards the
    // image path must name the same modes.
    default:
        fatalif(p < 0, "PMF: bad pn");
        return imagepass(s, p);
    }
}

int ParseMapFile(const char *dir, const char *name, int mode, int p)
{
    dbg("ParseMapFile '%s' '%s' mode %d, pn %d\n", dir, name, mode, p);
    maperror[0] = 0;
    // Stays empty when dir is "__", which later tells that the folder must be cut out of path.
    char folder[1500] = "";
    char path[3100];
    if (std::strcmp(dir, "__") == 0) {
        mystrcpy(path, name, sizeof path);
    } else {
        if (findmapfile(dir, name, folder, sizeof folder) < 1)
            return maprefuse("ParseMapFile %d failed to load map '%.200s' (%.100s)", mode, name, dir);
        std::snprintf(path, sizeof path, "%s/%s", folder, name);
        dbg("ParseMapFile fullpath '%s'\n", path);
    }
    switch (checkfilefit(path, filekind::map)) {
    case filefit::notregular:
        return maprefuse("ParseMapFile: map '%.300s' is no regular file", path);
    case filefit::toobig:
        return maprefuse("ParseMapFile: map '%.300s' is larger than any map file can be", path);
    default:
        break;
    }
    if (!fileexists(path))
        return maprefuse("ParseMapFile: failed to load map '%.300s'", path);
    // One byte more than the file for the terminator the clean-up writes.
    auto *text = static_cast<char *>(loadmallocpad(path, 1));
    const long long size = text ? myloadsize - 1 : 0;
    // A failed load counts as size 0 and is refused like an empty file. The upper limit keeps size
    // + 1 within int: 2147483646 + 1 is just 2147483647.
    if (size < 1 || size > 0x7fffffffLL - 1) {
        if (text) myfree(text);
        return maprefuse("ParseMapFile: map '%.300s' is empty or too large", path);
    }
    const int removed = preparemodtext(text, static_cast<int>(size));
    // The length is measured again after the clean-up, as removed characters leave the text
    // shorter than the file.
    const int len = modtextlen(text, static_cast<int>(size) + 1);
    dbg2("ParseMapFile: %lld bytes, %d removed\n", size, removed);
    const int result = parsemaptext(text, len, mode, p);
    // The text ends here, so a pass must copy what it keeps and never store a pointer into it.
    myfree(text);
    // Only an image pass may set the path: the nations pass can fill mapimagefile too, but leaves
    // bigmap alone.
    if (result != MAPREFUSED && (mode == mp_image || mode < 0 || mode > mp_borders) && mapimagefile[0]) {
        // The picture lies beside its map file.
        if (folder[0] == 0) dirpart_noslash(path, folder, sizeof folder);
        std::snprintf(bigmap[p].imagepath, BIGMAPPATHLEN, "%.1490s/%.990s", folder, mapimagefile);
    }
    return result;
}
