/*
 * Stores a generated map as a file of heights, owners and province records, and turns such a file
 * back into a full picture. Saving takes the shared grids rmh and rmowner and makes the heights
 * relative to the sea level; loading puts both grids back with the sea level at 0 and the owners
 * renumbered for the plane. Painting loads first, because the size of the picture comes from the
 * recipe, and then runs the drawing steps into rmimage in a fixed order. The preview works from
 * the height grid in memory alone.
 */
#include "map/gen/recipe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "map/gen/grid.h"
#include "map/gen/paint.h"
#include "map/gen/rivers.h"
#include "map/gen/rmstate.h"
#include "map/gen/growth.h"
#include "map/gen/workq.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "gamefiles/filebounds.h"
#include "media/image/imgfile.h"
#include "media/image/pixops.h"
#include "runtime/bands.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/game/settings.h"
#include "world/orders/comsel.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"

namespace {

// The highest province number a plane's range may reach.
constexpr int LASTPROVINCE = MAXLAND - 2;

// Reads n values; values the file does not hold read as 0.
void get16(int16_t *v, long long n, FILE *f)
{
    // The values are low byte first whatever the machine, so they are put together from bytes. One
    // chunk holds 4096 values, and a value counts only when both its bytes arrived, so a single
    // odd byte at the end of a cut file gives 0 too.
    uint8_t buf[8192];
    for (long long i = 0; i < n;) {
        const long long want = std::min<long long>(n - i, sizeof buf / 2);
        const size_t got = std::fread(buf, 1, static_cast<size_t>(want * 2), f);
        for (long long k = 0; k < want; k++, i++)
            v[i] = static_cast<int16_t>(2 * static_cast<size_t>(k) + 1 < got ? buf[2 * k] | (buf[2 * k + 1] << 8) : 0);
    }
}

}  // namespace

int16_t recipeheight(float above)
{
    // The limit keeps the result inside an int16_t, as 2000 times 16 is 32000. The cast drops the
    // fraction toward zero: 3.14 is stored as 50 and reads back as 3.125.
    const float v = std::clamp(above, -2000.0f, 2000.0f) * 16.0f;
    return static_cast<int16_t>(v);
}

int SaveMapRecipe(const char *path)
{
    dbg("SaveMapRecipe '%s'\n", path);
    replacedfile g(path);
    if (!g.f) {
        char msg[RMPATHLEN + 40];
        std::snprintf(msg, sizeof msg, "Failed to create %s\n", path);
        fatalerror(msg);
        return -1;
    }
    FILE *f = g.f;
    wrint(RECIPEMAGIC1, f);
    wrint(RECIPEVERSION, f);
    wrint(rm.w, f);
    wrint(rm.h, f);
    wrint64(0, f);
    wrfixed(rm.mindist, f);
    // Provinces count from 1 and owner 0 is nobody, so entry 0 is not written. A negative
    // highestland gives a count of 0.
    const int n = std::max(highestland, 0);
    wrint(n, f);
    for (int i = 1; i <= n; i++) {
        wrshort(landmap[i].x, f);
        wrshort(landmap[i].y, f);
        wrint64(static_cast<int64_t>(landmap[i].terrain), f);
    }
    fatalif(!rmh, "SMR: no rmh");
    const long long npix = static_cast<long long>(rm.w) * rm.h;
    fatalif(!rmowner, "SMR: no rmowner");
    // The heights and then the owners as the file holds them, two bytes a
    // pixel low byte first, put together band by band on the work threads
    // and written whole.
    const int bands = (rm.h + 63) / 64;
    // One slot for each band of 64 rows. A band writes only the slot y0 / 64, so the threads need
    // no lock, and the slots are joined after the pass.
    std::vector<float> bandmax(static_cast<size_t>(std::max(bands, 1)), -999999);
    uint8_t *bytes = static_cast<uint8_t *>(rmgridalloc(std::max(1LL, npix) * 2));
    // Both grids go through the same buffer, so one pass has to be written out before the next
    // fills it. y1 is the last row of a band, which makes rmidx(0, y1 + 1) the end of its pixels.
    auto putbytes = [&](auto value) {
        overrows(rm.h, 64, [&](int y0, int y1) {
            for (long long i = rmidx(0, y0), e = rmidx(0, y1 + 1); i < e; i++) {
                const auto u = static_cast<uint16_t>(value(i, y0));
                bytes[2 * i] = static_cast<uint8_t>(u & 0xff);
                bytes[2 * i + 1] = static_cast<uint8_t>(u >> 8);
            }
        });
        std::fwrite(bytes, 1, static_cast<size_t>(npix) * 2, f);
    };
    putbytes([&](long long i, int y0) {
        const float a = rmh[i] - rm.sealevel;
        float &m = bandmax[static_cast<size_t>(y0 / 64)];
        m = std::max(m, a);
        return recipeheight(a);
    });
    putbytes([](long long i, int) { return rmowner[i]; });
    freeif(bytes);
    float maxh = -999999;
    for (float m : bandmax) maxh = std::max(maxh, m);
    wrint(RECIPEMAGIC2, f);
    // A stream keeps its error mark once it is set, so this one test covers the writes above. With
    // an error commit is not called at all.
    if (std::ferror(f) || g.commit() != 0) {
        char msg[RMPATHLEN + 40];
        std::snprintf(msg, sizeof msg, "Failed to write %s\n", path);
        fatalerror(msg);
    }
    dbg("SaveMapRecipe maxh = %f\n", maxh);
    if (activeplane >= 0 && activeplane < MAXPLANES) mystrcpy(bigmap[activeplane].imagepath, path, BIGMAPPATHLEN);
    return 1;
}

// A file is refused for its kind, its header, its number of provinces or its length before the
// plane, the picture size or a province record changes. The owner numbers and the closing magic
// can only be tested later; they are tested on fresh buffers, before these replace the grids of
// the generator.
int LPR(const char *path, int pnr, int flags)
{
    dbg("LoadPartialRecipe '%s' planenr %d\n", path, pnr);
    fatalif(pnr < 0 || pnr > 9, "LPR: bad pnr");
    struct stat st;
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) return maprefuse("'%.300s' is a dir", path);
    switch (checkfilefit(path, filekind::recipe)) {
    case filefit::notregular:
        return maprefuse("map recipe '%.300s' is no regular file", path);
    case filefit::toobig:
        return maprefuse("map recipe '%.300s' is larger than any map recipe can be", path);
    default:
        break;
    }
    std::unique_ptr<FILE, int (*)(FILE *)> in(openregular(path), std::fclose);
    if (!in) return maprefuse("Failed to open '%.300s'", path);
    FILE *f = in.get();
    // The length is asked of the opened stream and not of the path, so it belongs to the very file
    // that is read below.
    if (fstat(fileno(f), &st) != 0) return maprefuse("Failed to open '%.300s'", path);
    const long long flen = static_cast<long long>(st.st_size);
    const int magic = rdint_def(f, -1);
    if (magic != RECIPEMAGIC1) return maprefuse("LPR: bad magic1 (%d) in '%.300s'", magic, path);
    const int version = rdint(f);
    const int w = rdint(f);
    const int h = rdint(f);
    if (version < 1 || version > RECIPEVERSION)
        return maprefuse("map recipe '%.300s' has version %d, which this program does not read", path, version);
    if (w < 1 || h < 1 || w > BIGMAPMAXSIDE || h > BIGMAPMAXSIDE)
        return maprefuse("map recipe '%.300s' has a size of %d x %d pixels", path, w, h);
    if (version >= 2) rdint64(f);
    const float mindist = rdfixed(f);
    const int n = rdint(f);
    // Numbers follow on from the plane before, so the planes have to be loaded in rising order.
    // When plane 0 ends at 40, plane 1 starts at 41. A recipe without provinces gets last = first
    // - 1, an empty range, and the next plane then starts at the same number.
    const int first = pnr == 0 ? 1 : plane[pnr - 1].last + 1;
    if (n < 0 || first < 1 || static_cast<long long>(first) + n - 1 > LASTPROVINCE)
        return maprefuse("map recipe '%.300s' has %d provinces, more than the %d left for plane %d", path, n,
                         std::max(0, LASTPROVINCE - first + 1), pnr);
    // A version 3 header takes 16 + 8 + 6 + 4 = 34 bytes. With 100 provinces and 2048 x 1536
    // pixels the file must have 34 + 1200 + 12582912 + 4 = 12584150 bytes, two grids of two bytes
    // a pixel and the closing magic included.
    const long long headlen = 16 + (version >= 2 ? 8 : 0) + 6 + 4;
    const long long provlen = version >= 3 ? 12 : 4;
    const long long want = headlen + provlen * n + 4LL * w * h + 4;
    if (flen != want)
        return maprefuse("map recipe '%.300s' is cut or damaged: %lld bytes where its header promises %lld", path,
                         flen, want);
    bigmaprec &b = bigmap[pnr];
    // Both calls are made while the record still holds the old size.
    if (b.width != w || b.height != h) {
        FlushBigMap(pnr);
        freeoverlay(pnr);
        b.width = w;
        b.height = h;
    }
    const int last = first + n - 1;
    plane[pnr].first = first;
    plane[pnr].last = last;
    if (pnr > highestplane) highestplane = pnr;
    highestland = std::max(highestland, last);
    dbg("hl %d, highestland %d\n", n, highestland);
    landmap[0].x = landmap[0].y = 0;
    landmap[0].terrain = 0;
    for (int l = first; l <= last; l++) {
        landmap[l].x = rdshort(f);
        landmap[l].y = rdshort(f);
        // The terrain is read even without flag 2, or the next province would start at the wrong
        // byte. With the flag, a recipe older than version 3 sets the terrain to 0.
        const uint64_t t = version >= 3 ? static_cast<uint64_t>(rdint64(f)) : 0;
        if (flags & 2) landmap[l].terrain = t;
    }
    if (flags & 1) {
        if (std::strcmp(path, rm.loadedrecipe) == 0 && rmh && rmowner && rm.w == w && rm.h == h) {
            dbg("rmdata already loaded\n");
        } else {
            dbg("loading rmdata (old '%s', %d %d)\n", rm.loadedrecipe, rmh != nullptr, rmowner != nullptr);
            const long long npix = static_cast<long long>(w) * h;
            int16_t *buf = static_cast<int16_t *>(rmgridalloc(npix * 2));
            float *nh = static_cast<float *>(rmgridalloc(npix * 4));
            int16_t *no = static_cast<int16_t *>(rmgridalloc(npix * 2));
            get16(buf, npix, f);
            for (long long i = 0; i < npix; i++) nh[i] = static_cast<float>(buf[i]) / 16.0f;
            get16(buf, npix, f);
            // Holds the last owner number found outside 0 to n. Such a number is never 0 itself,
            // so 0 can stand for none found.
            int bad = 0;
            for (long long i = 0; i < npix; i++) {
                const int v = buf[i];
                if (v < 0 || v > n) bad = v;
                // Owner 3 of the file becomes 43 when the plane starts at 41; 0 stays nobody.
                no[i] = static_cast<int16_t>(v > 0 && v <= n ? first + v - 1 : 0);
            }
            freeif(buf);
            const int m2 = rdint_def(f, -1);
            if (bad || m2 != RECIPEMAGIC2) {
                freeif(nh);
                freeif(no);
                if (bad) return maprefuse("map recipe '%.300s' gives a pixel to province %d of %d", path, bad, n);
                return maprefuse("RMR: bad magic2 in '%.300s'", path);
            }
            // The new grids are complete and checked by now, so the old ones can go. Size, sea
            // level and path change together with them: the stored heights count from the sea
            // level, and the test above compares path and size to tell whether the grids can be
            // used again.
            freeif(rmh);
            freeif(rmowner);
            rmh = nh;
            rmowner = no;
            rm.w = w;
            rm.h = h;
            rm.sealevel = 0;
            rm.mindist = mindist;
            mystrcpy(rm.loadedrecipe, path, RMPATHLEN);
        }
    }
    clearcomsel();
    return 1;
}

// The wrap and flags of the plane go into rm before the recipe is loaded, and the picture is
// allocated after it, from the size LPR has set. Only flag 1 is passed, so the provinces keep the
// terrain that landmap already has.
int RMR(const char *path, int pnr, int progress)
{
    if (!settings.nothread) createworkthreads();
    initrmnoise();
    fatalif(pnr < 0, "RMR: bad plane");
    rm.genplane = pnr;
    // The wrap of the plane decides both ways: a recipe of a map that does
    // not wrap is painted without wrap whatever the last map made had.
    rm.hwrap = (plane[pnr].wrap & 1) ? 1 : 0;
    rm.vwrap = (plane[pnr].wrap & 2) ? 1 : 0;
    rm.lava = (plane[pnr].pflags & 1) ? 1 : 0;
    rm.dryseas = (plane[pnr].pflags & 2) ? 1 : 0;
    rm.noseaborders = (plane[pnr].pflags & 16) ? 1 : 0;
    dbg("RenderMapRecipe '%s' plane %d\n", path, pnr);
    if (LPR(path, pnr, 1) != 1) return MAPREFUSED;
    clearallscales();
    freeif(rmimage);
    const long long npix = static_cast<long long>(rm.w) * rm.h;
    rmimage = static_cast<uint8_t *>(rmgridalloc(npix * 4));
    rmgridclear(rmimage, npix * 4);
    initrmtrees();
    freebordhere();
    precalc(progress);
    dbg(" Drawing Rivers\n");
    timer_start();
    for (int i = std::max(plane[pnr].first, 1); i <= plane[pnr].last && i < MAXLAND; i++)
        for (int k = 0; k < MAXNBR && landmap[i].nbr[k] > 0; k++) {
            const int j = landmap[i].nbr[k];
            // Bit 16 marks a bridge, for which makebridges took the river flag away; the water
            // under it still has to be carved.
            if (!(landmap[i].nbrflag[k] & (2 | 16))) continue;
            if ((landmap[i].terrain & tmask(32)) && (landmap[j].terrain & tmask(32))) continue;
            checkkillfile();
            rmprogress(progress, 100 * i / std::max(highestland, 1), "Rivers");
            dbg("draw river %d - %d\n", i, j);
            dr(i, j);
        }
    timer_stop("DrawAllRivers");
    dbg(" Putting in some color\n");
    Height2Col(progress);
    Dirtify(progress);
    dbg(" Planting trees and grass\n");
    DrawAllTerrains(progress);
    DrawMountains(progress);
    dbg(" Drawing Bridges\n");
    drawbridges(progress);
    dbg(" Drawing borders\n");
    drawborders(progress, 0);
    dbg(" Drawing stuff\n");
    bubbletrees(progress);
    // The picture is turned upside down for DrawForReal and turned back after it, so the two flips
    // must stay a pair.
    flipimg32(rmimage, rm.w, rm.h);
    DrawForReal();
    freermtrees();
    flipimg32(rmimage, rm.w, rm.h);
    dbg(" Drawing top borders\n");
    drawborders(progress, 1);
    dbg(" Illuminating Map Edges\n");
    // Only a side that does not wrap has an edge to light: hwrap 0 passes 1 and hwrap 1 passes 0.
    IlluminateMapEdges(25, progress, 1 - rm.hwrap, 1 - rm.vwrap);
    dbg(" Drawing capitals\n");
    drawcapitaldots();
    hideunknown(progress, pnr);
    disownedges(progress);
    FadeUnknownTerr(progress);
    freebordercache();
    freebordhere();
    return 1;
}

// The width alone decides how often the picture is halved, and the height follows. A map 2048 wide
// goes to 1024, which is still above 1023, and then to 512.
uint8_t *makepreview(int *ow, int *oh)
{
    fatalif(!rmh, "SMR: no rmh");
    int w = rm.w, h = rm.h;
    uint8_t *img = static_cast<uint8_t *>(mymalloc(std::max(1LL, static_cast<long long>(w) * h * 4)));
    overrows(h, 64, [&](int y0, int y1) {
        for (int y = y0; y <= y1; y++)
            for (int x = 0; x < w; x++) {
                uint8_t *p = &img[rmidx(x, y) * 4];
                // A pixel exactly at the sea level counts as water.
                const bool dry = rmh[rmidx(x, y)] > rm.sealevel;
                p[0] = dry ? 75 : 25;
                p[1] = dry ? 125 : 25;
                p[2] = dry ? 25 : 155;
                p[3] = 255;
            }
    });
    // The first halving into a picture of its own, its rows on the work
    // threads: halving in place never reads a byte it wrote, so the two
    // give the same picture.
    if (w > 1023) {
        const int nw = w / 2, nh = h / 2;
        uint8_t *half = static_cast<uint8_t *>(mymalloc(std::max(1LL, static_cast<long long>(nw) * nh * 4)));
        overrows(nh, 32, [&](int y0, int y1) {
            // Each row of the half picture is made from two rows of the full one: the band of rows
            // 32 to 63 reads 64 rows, starting at row 64.
            halfimg32to(img + static_cast<size_t>(2 * y0) * w * 4, w, 2 * (y1 - y0 + 1), half + static_cast<size_t>(y0) * nw * 4);
        });
        freeif(img);
        img = half;
        w = nw;
        h = nh;
    }
    while (w > 1023) {
        // The picture shrinks inside its buffer, which keeps its size, so only w and h tell how
        // much of it is in use.
        halfimg32(img, w, h);
        w /= 2;
        h /= 2;
    }
    *ow = w;
    *oh = h;
    return img;
}

int SaveMapPreview(const char *path)
{
    dbg("SaveMapPreview '%s' (%dx%d)\n", path, rm.w, rm.h);
    int w = 0, h = 0;
    uint8_t *img = makepreview(&w, &h);
    // makepreview gives the top row first, and the rows are turned over before they go to the tga
    // writer.
    flipimg32(img, w, h);
    const int r = savetga(img, w, h, path);
    freeif(img);
    return r < 1 ? r : 1;
}
