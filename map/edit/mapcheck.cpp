/*
 * Opens a map for editing in stages, and checks a folder before it is published. loadeditmap
 * empties the world, runs the passes of ParseMapFile over the chosen file with the marker search
 * after the first of them, compares the names, and only then adds the further planes and loads the
 * areas. The stages hand results on through mapimagefile, maperror, bigmap, plane and activeplane,
 * so their order matters. editmapmessage reads maperror and editmapname as the load left them and
 * belongs right after it. publishfolderok stops at its first refusal, and out holds the reason.
 */
#include "map/edit/mapcheck.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "map/border/borderimg.h"
#include "map/edit/provedit.h"
#include "map/gen/recipe.h"
#include "map/graph/planes.h"
#include "map/list/maplist.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/tables/reset.h"

char editmapname[EDITMAPNAMELEN] = "";

int badmapfilename(const char *file)
{
    return std::strchr(file, ' ') || std::strchr(file, '~');
}

int singleplanefile(const char *file)
{
    // The text is matched with its case: "demo_plane2.map" gives 2, while "demo_plane4.map" gives
    // 0.
    if (std::strstr(file, "_plane2.map")) return 2;
    if (std::strstr(file, "_plane3.map")) return 3;
    return 0;
}

namespace {

// The path without trailing separators and with one kind of separator.
std::string samepath(const char *path)
{
    // Works on a copy, so that "maps\demo\" and "maps/demo" compare equal; a lone "/" keeps its
    // separator.
    std::string s = path;
    for (char &c : s)
        if (c == '\\') c = '/';
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// The picture's markers: a generated map's from its recipe, a drawn map's
// from its white dots.
int findmarkers(int p, const char *imagepath)
{
    if (hasext(imagepath, ".zmp")) return LPR(imagepath, p, 2) == 1;
    mystrcpy(bigmap[p].imagepath, imagepath, BIGMAPPATHLEN);
    // LoadBigMap takes no plane number, so p is made the active plane for the call; the former one
    // is put back on success and failure alike.
    const int keep = activeplane;
    activeplane = p;
    const int ok = LoadBigMap() && FindCapitalsFromImg(imagepath, p);
    activeplane = keep;
    return ok;
}

// The image, terrain, borders and nations passes of a further plane's file.
void loadfurtherplanes(const char *folder, const char *stem, const char *ext)
{
    for (int n = 2; n <= 8; n++) {
        char mapfile[700], img[700], path[3300];
        snprintf(mapfile, sizeof mapfile, "%s_plane%d.map", stem, n);
        snprintf(path, sizeof path, "%s/%s", folder, mapfile);
        // The first gap ends the search: with files for planes 2 and 4, only plane 2 is loaded.
        if (!fileexists(path)) break;
        // The further pictures are expected in the same format as the first plane's, since ext
        // comes from there.
        snprintf(img, sizeof img, "%s_plane%d.%s", stem, n, ext);
        const int p = AddPlane("xplane", img, mapfile, 0, "__mapeditor");
        if (p < 0) break;
        ParseMapFile("__", path, mp_image, p);
        ParseMapFile("__", path, mp_terrain, p);
        ParseMapFile("__", path, mp_borders, p);
        ParseMapFile("__", path, mp_nationscheck, p);
        plane[p].pflags |= pf_nohide;
        bigmap[p].outdated = 1;
    }
}

}  // namespace

// r carries the outcome through the checks: negative or 0 ends the load, and the positive value of
// the nations pass is what the caller gets at the end.
int loadeditmap(const char *path)
{
    char file[600], folder[2600], stem[EDITMAPNAMELEN];
    strippath(path, file, sizeof file);
    dirpart_noslash(path, folder, sizeof folder);
    mystrcpy(stem, file, sizeof stem);
    stripext(stem);
    dbg("map chosen: '%s' (%s)\n", file, folder);
    FlushBigMapCache();
    findmaps("", 0, 0);
    clearworld(1);
    clearlands(1);
    clearplanes();
    // Set before the first check can fail, because the folder message names it.
    mystrcpy(editmapname, stem, sizeof editmapname);
    const int p = 0;
    activeplane = p;
    // This pass comes first, since the picture's name it leaves in mapimagefile is needed to find
    // the markers.
    if (ParseMapFile("__", path, mp_image, p) == MAPREFUSED) return MAPREFUSED;
    char image[MAPTEXTLEN];
    mystrcpy(image, mapimagefile, sizeof image);
    snprintf(bigmap[p].imagepath, BIGMAPPATHLEN, "%.1400s/%.1000s", folder, image);
    mystrcpy(plane[p].text1, file, sizeof plane[p].text1);
    mystrcpy(plane[p].text2, image, sizeof plane[p].text2);
    plane[p].pflags |= pf_nohide;
    dbg("mappath='%s' global_mappic='%s' mapimgfile='%s'\n", folder, bigmap[p].imagepath, image);
    // findmarkers writes its argument into bigmap[p].imagepath, so it is given a copy and not that
    // same buffer.
    char imagepath[BIGMAPPATHLEN];
    mystrcpy(imagepath, bigmap[p].imagepath, sizeof imagepath);
    // A failure without a text in maperror goes on: when it left no provinces, the next test turns
    // it into EM_NOMARKS.
    if (!findmarkers(p, imagepath) && maperror[0]) return MAPREFUSED;
    int r;
    if (planelands(p) < 1) {
        r = EM_NOMARKS;
    } else {
        r = ParseMapFile("__", path, mp_terrain, p);
        if (r == MAPREFUSED) return r;
        if (r == 0) {
            dbg("parsemapfile error -4\n");
            r = EM_NOTITLE;
        } else {
            if (ParseMapFile("__", path, mp_borders, p) == MAPREFUSED) return MAPREFUSED;
            r = ParseMapFile("__", path, mp_nationscheck, p);
            if (r == MAPREFUSED) return r;
            char imgstem[600];
            mystrcpy(imgstem, image, sizeof imgstem);
            stripext(imgstem);
            // For stem "demo" the file must lie in "demo" under localmappath and its picture must
            // be called demo too. The tests run in the order nations, names, folder, and the first
            // that fails gives the code.
            char want[folderlen + EDITMAPNAMELEN + 2];
            snprintf(want, sizeof want, "%s/%s", localmappath, stem);
            if (r == 0) {
                dbg("parsemapfile error -6\n");
                r = EM_NATIONS;
            } else if (std::strcmp(imgstem, stem) != 0) {
                r = EM_NAMES;
            } else if (samepath(folder) != samepath(want)) {
                dbg("wrong dirname: '%s' '%s'\n", folder, want);
                r = EM_FOLDER;
            }
        }
    }
    dbg("errorcheckmap: '%s' '%s' = %d\n", stem, image, r);
    // Further planes and areas are loaded only for a map that passed every check above.
    if (r <= 0) return r;
    char ext[16];
    mystrcpy(ext, hasext(image, ".zmp") ? "zmp" : "tga", sizeof ext);
    loadfurtherplanes(folder, stem, ext);
    FlushBigMapCache();
    activeplane = 0;
    if (!maybeloadmapborder()) return MAPREFUSED;
    activeplane = 0;
    CalcAutozoom(0);
    return r;
}

// EM_NOTITLE and EM_NATIONS have no text of their own and show as a number, such as "Bad map file
// (-4)"; so does MAPREFUSED when maperror is empty.
void editmapmessage(int result, char *out, int size)
{
    switch (result) {
    case EM_NAMES: mystrcpy(out, "Bad map. Map file and imagefile have different names.", size); break;
    case EM_FOLDER:
        snprintf(out, size, "Bad map. Map file is not inside folder with same name '%s'.", editmapname);
        break;
    case EM_NOMARKS: mystrcpy(out, "Bad map. No capitals (white #FFFFFF pixels) on map.", size); break;
    case MAPREFUSED:
        if (maperror[0]) {
            snprintf(out, size, "Bad map file (%s)", maperror);
            break;
        }
        [[fallthrough]];
    default: snprintf(out, size, "Bad map file (%d)", result); break;
    }
}

int countpublishfiles(const char *folder)
{
    const int h = opendirh(folder);
    // -1 keeps a folder that cannot be opened apart from one with no entries, which gives 0.
    if (!h) return -1;
    int n = 0;
    while (const char *e = readdirh(h))
        if (std::strcmp(e, "vrn6ws_pfid") != 0) n++;
    closedirh(h);
    return n;
}

int publishfolderok(const char *folder, char *out, int size)
{
    // Emptied first because a text in out is also the sign, after the scan below, that an entry
    // was refused.
    out[0] = 0;
    const std::string f = samepath(folder);
    const size_t n = f.size();
    auto endswith = [&](const char *t) {
        const size_t k = std::strlen(t);
        return n >= k && f.compare(n - k, k, t) == 0;
    };
    // Tested on the path without its trailing separator, so "x/maps/" is caught like "x/maps".
    if (n < 4 || endswith("maps") || endswith("..")) {
        mystrcpy(out, "Bad folder name. All files belong to the map must be in its own subfolder.", size);
        return 0;
    }
    if (!fileexistsf("%s/banner.png", f.c_str())) {
        mystrcpy(out, "banner.png missing", size);
        return 0;
    }
    if (!fileexistsf("%s/vrn6ws.txt", f.c_str())) {
        mystrcpy(out, "vrn6ws.txt missing", size);
        return 0;
    }
    // Everything in the folder goes out to every subscriber: a link could
    // carry a file from elsewhere on this machine, and a program has no
    // place in a map.
    const int h = opendirh(f.c_str());
    while (const char *e = h ? readdirh(h) : nullptr) {
        const std::string full = f + "/" + e;
        struct stat st;
        // lstat describes the link itself; stat would follow it, and the link test below could not
        // succeed.
        if (lstat(full.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            snprintf(out, size, "'%s' is a link; a map folder to publish may hold only its own files", e);
            break;
        }
        // Folders normally carry execute bits as well, so only regular files are tested for them.
        if (S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))) {
            snprintf(out, size, "'%s' is a program; a map folder to publish may hold only map files", e);
            break;
        }
    }
    // Closed here for both ways out of the loop, as a refusal leaves it by break.
    if (h) closedirh(h);
    if (out[0]) return 0;
    const int count = countpublishfiles(f.c_str());
    // The -1 of a folder that cannot be listed also falls under 4 and is refused here.
    if (count < 4 || count > 999) {
        snprintf(out, size, "Wrong number of files in directory. Should be 4-999, is %d", count);
        return 0;
    }
    return 1;
}

// The counts take in every province up to highestland; p only chooses the plane whose wraparound
// is named.
void publishdescription(int p, char *out, int size)
{
    int landn = 0, sean = 0;
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (issea(l))
            sean++;
        else
            landn++;
    }
    // Masked to two bits to index the four texts: 1 is horizontal, 2 vertical, 3 both. A p outside
    // the planes counts as no wraparound.
    const int wrap = p >= 0 && p < MAXPLANES ? plane[p].wrap & 3 : 0;
    const char *wraps[] = {"", "wraparound: horizontal\n", "wraparound: vertical\n", "wraparound: full\n"};
    snprintf(out, size, "provinces: %d land and %d sea\n%s\n%s", landn, sean, wraps[wrap], mapdescription);
}
