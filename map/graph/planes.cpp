/*
 * Builds the plane table one row at a time. AddPlane appends a row, gives it an empty province
 * range after highestland and has fillplane read the picture and then the map file; a refusal
 * takes the row back. addvoid and addundercaves call AddPlane and then adjust the terrain of the
 * provinces it found. activeplane names the new plane while it is being filled and returns to 0
 * afterwards.
 */
#include "map/graph/planes.h"

#include <cstdio>
#include <cstring>

#include "map/border/borderimg.h"
#include "map/gen/recipe.h"
#include "map/list/maplist.h"
#include "map/names/landnaming.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "map/view/mapcoords.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"

void clearplanes()
{
    FlushBigMapCache();
    highestplane = 0;
    activeplane = 0;
    std::memset(plane.data(), 0, sizeof plane);
    // A first above last is an empty range, so a loop from first to last does nothing.
    plane[0].first = 1;
    plane[0].last = 0;
    freegatepoints();
}

namespace {

// The provinces of the new plane from its picture, then its geography.
int fillplane(int p, const char *imagefile, const char *mapfile, const char *key)
{
    char mapfolder[1500];
    // The map file is looked for before the picture is read, so a missing one refuses the plane
    // before any province has been made.
    if (findmapfile(key, mapfile, mapfolder, sizeof mapfolder) < 1)
        return maprefuse("mapfile '%.200s' not found", mapfile);
    dbg("FindCapitals for '%s' on '%s' (plane %d)\n", key, imagefile, p);
    fatalif(activeplane < 0, "FC: no plane");
    char imgfolder[1500];
    if (findmapfilefromimg(key, imagefile, imgfolder, sizeof imgfolder) < 1) {
        mess("*** FindCapitals: map recipe '%s' not found\n", imagefile);
    } else {
        char path[3100];
        std::snprintf(path, sizeof path, "%s/%s", imgfolder, imagefile);
        if (hasext(imagefile, ".zmp")) {
            if (LPR(path, p, 2) != 1) return MAPREFUSED;
        } else {
            // LoadBigMap takes no argument, so the path has to be in the plane's record before the
            // call.
            mystrcpy(bigmap[p].imagepath, path, BIGMAPPATHLEN);
            if (!LoadBigMap()) return MAPREFUSED;
            if (!FindCapitalsFromImg(path, p)) return MAPREFUSED;
        }
    }
    dbg("FindCapitals: %d capitals found\n", highestland);
    char mappath[3100];
    std::snprintf(mappath, sizeof mappath, "%s/%s", mapfolder, mapfile);
    // The terrain pass comes last because the provinces it describes come from the picture.
    if (ParseMapFile("__", mappath, mp_terrain, p) == MAPREFUSED) return MAPREFUSED;
    return 0;
}

}  // namespace

int AddPlane(const char *name, const char *imagefile, const char *mapfile, int flags, const char *key)
{
    fatalif(highestplane < 0, "AddPlane, unexpected");
    if (highestplane >= MAXPLANES - 1) fatalerror("too many planes");
    const int p = highestplane + 1;
    highestplane = p;
    dbg("AddPlane: %s (%s)(%s) = %d\n", name, imagefile, mapfile, p);
    activeplane = p;
    planerec &pl = plane[p];
    std::memset(&pl, 0, sizeof pl);
    mystrcpy(pl.name, name, sizeof pl.name);
    // The fields are filled crosswise: text2 holds the picture's name and text1 the map file's.
    mystrcpy(pl.text2, imagefile, sizeof pl.text2);
    mystrcpy(pl.text1, mapfile, sizeof pl.text1);
    pl.pflags = flags;
    // No provinces until the picture's markers give some.
    pl.first = (highestland < 0 ? 0 : highestland) + 1;
    // With highestland at 120 the range is 121..120, which is empty.
    pl.last = pl.first - 1;
    bigmap[p].autozoom = 0;
    // An empty map file name skips the filling: the plane stays without provinces and its index is
    // still answered.
    if (mapfile[0] && fillplane(p, imagefile, mapfile, key) == MAPREFUSED) {
        // The world being built is abandoned by the caller; the plane is not
        // left half made.
        std::memset(&pl, 0, sizeof pl);
        // Lowering the count again lets the next AddPlane use the same index.
        highestplane = p - 1;
        activeplane = 0;
        return MAPREFUSED;
    }
    activeplane = 0;
    return p;
}

int addvoid(const char *imagefile, const char *mapfile, const char *key)
{
    const int p = AddPlane("The Void", imagefile, mapfile, pf_underground | pf_nooverlay | pf_nohide | pf_keepterrain, key);
    // A refusal is passed on by AddPlane but is fatal here, with maperror as the reason.
    if (p < 0) fatal("failed to add void: %s", maperror);
    for (int l = plane[p].first; l <= plane[p].last && l < MAXLAND; l++) {
        // The bits are added to the terrain the map file gave, not put in its place.
        landmap[l].terrain |= tmask(tb_nostart) | tmask(tb_nothrone) | tmask(tb_void) | tmask(40);
        land[l].lval2 = 0;
        land[l].population = 0;
        setlandname(l);
        addfeatname(l, "The Grey Tower of Nexus");
        addfeatname(l, "Nexus");
    }
    return p;
}

int addundercaves(const char *imagefile, const char *mapfile, const char *key)
{
    const int p = AddPlane("The Realm Beneath", imagefile, mapfile, pf_realmbeneath | pf_keepterrain, key);
    if (p < 0) fatal("failed to add undercaves: %s", maperror);
    for (int l = plane[p].first; l <= plane[p].last && l < MAXLAND; l++) {
        // Each draw is made after the one before it fails, so the real shares are 25% forest, 35%
        // of the remaining 75 = 26.25% highlands, and half of the remaining 48.75 = about 24.4%
        // swamp, with as many left plain. A province uses one to three draws, so a change here
        // shifts the later results of the game generator.
        if (rndn(100) < CAVEFORESTPCT)
            landmap[l].terrain |= tmask(tb_forest);
        else if (rndn(100) < CRYSTALCAVEPCT)
            landmap[l].terrain |= tmask(tb_highlands);
        else if (rndn(100) < DRIPCAVEPCT)
            landmap[l].terrain |= tmask(tb_swamp);
    }
    return p;
}

int planes()
{
    dbg("planes: (highestland %d) (demi %d, uc %d, void %d)\n", highestland, 0, ucplane, voidplane);
    for (int p = 0; p <= highestplane && p < MAXPLANES; p++) {
        const planerec &pl = plane[p];
        // The logged count is that of the plane's first province alone, or 0 when first is no
        // valid province number.
        const int nbrs = pl.first >= 1 && pl.first < MAXLAND ? [&] {
            int n = 0;
            while (n < MAXNBR && landmap[pl.first].nbr[n] > 0) n++;
            return n;
        }() : 0;
        char bord[64] = "";
        // The border range is asked for when the plane has a border picture; otherwise bord stays
        // empty and the log line leaves it out.
        if (bigmap[p].border) std::snprintf(bord, sizeof bord, "bord %d-%d ", minborderland(p), maxborderland(p));
        dbg("  pln %d: '%s' %d-%d (nbrs %d) wrp %d %dx%d spec 0x%x (cave%d) %s[%s | %s]\n", p, pl.name, pl.first, pl.last,
            nbrs, pl.wrap, bigmap[p].width, bigmap[p].height, pl.pflags, (pl.pflags & pf_caveplane) ? 1 : 0, bord, pl.text1,
            pl.text2);
        dbg("  bigmap: '%s'\n", bigmap[p].imagepath);
    }
    return 0;
}
