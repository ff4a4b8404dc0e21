/*
 * Writes maps as text commands, one a line. savemapfile writes a plane of an edited map, with its
 * border runs and the per-province extras, and numbers the provinces from 1 within the plane.
 * createmapfile writes the generated map with its global numbers and no border runs, and reads the
 * sizes, wrap, neighbours and terrain the generator left in rm, plane and landmap, so it has to
 * run after the generator. Both write through a replacedfile and count as done only when its
 * commit succeeds; the first reports failure to its caller, the second ends in fatalerror.
 */
#include "map/gen/mapwrite.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <vector>

#include <unistd.h>

#include "map/border/borderimg.h"
#include "map/gen/rmstate.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/folders.h"
#include "world/provinces/contsize.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr const char *MAKERADDR = "-- https://quellvane.example/varnholde6";

// Terrain masks are written as signed 64-bit decimals.
void terrainline(FILE *f, int n, uint64_t mask)
{
    std::fprintf(f, "#terrain %d %" PRId64 "\n", n, static_cast<int64_t>(mask));
}

// Bit 1 is the horizontal wrap and bit 2 the vertical one, the way the generator stores them in
// the plane. Callers mask with 3 first; 0 writes no line, which means a map without wrap.
void wrapline(FILE *f, int wrap)
{
    if (wrap == 3) std::fputs("#wraparound\n", f);
    else if (wrap == 1) std::fputs("#hwraparound\n", f);
    else if (wrap == 2) std::fputs("#vwraparound\n", f);
}

// Packs each row's border pixels into runs of one province: column, row, length, number. A run
// ends at a change of province or at the row's end, so none goes on into the next row. With an
// offset of 200, four pixels of province 205 from column 10 of row 3 become "#pb 10 3 4 5".
int borderruns(int p, FILE *f, int offset)
{
    const bigmaprec &b = bigmap[p];
    int lines = 0;
    for (int y = 0; y < b.height; y++)
        for (int x = 0; x < b.width;) {
            const int d = getborderpix(p, x, y);
            if (d <= 0) {
                x++;
                continue;
            }
            int n = 1;
            while (x + n < b.width && getborderpix(p, x + n, y) == d) n++;
            std::fprintf(f, "#pb %d %d %d %d\n", x, y, n, d - offset);
            lines++;
            x += n;
        }
    return lines;
}

}  // namespace

int b2mf(int pnr, FILE *f)
{
    fatalif(pnr < 0 || pnr >= MAXPLANES, "b2mf: bad pn");
    return borderruns(pnr, f, plane[pnr].first - 1);
}

int savemapfile(const char *name, int pnr)
{
    fatalif(pnr < 0 || pnr >= MAXPLANES, "savemapfile: bad pn");
    char path[folderlen + 1200];
    if (pnr == 0) std::snprintf(path, sizeof path, "%s/%s/%s.map", localmappath, name, name);
    else std::snprintf(path, sizeof path, "%s/%s/%s_plane%d.map", localmappath, name, name, pnr + 1);
    replacedfile g(path);
    if (!g.f) return -1;
    FILE *f = g.f;
    const planerec &pl = plane[pnr];
    // Taken off every province number written below, so that a plane's first province is 1 in its
    // own file. For a plane that starts at 201 the offset is 200, and province 215 is written as
    // 15.
    const int off = pnr == 0 ? 0 : pl.first - 1;
    std::fprintf(f, "-- \n-- Map file for Varnholde 6\n-- \n-- Quellvane Game Design\n%s\n-- \n", MAKERADDR);
    std::fputs("\n-- Title and image file\n", f);
    if (pnr == 0) {
        if (maptitle[0]) std::fprintf(f, "#vrn2title %s\n", maptitle);
        else std::fprintf(f, "#vrn2title A map based on %s.\n", name);
    }
    std::fprintf(f, "#imagefile %s\n", pl.text2);
    std::fprintf(f, "#mapsize %d %d\n", bigmap[pnr].width, bigmap[pnr].height);
    std::fprintf(f, "#vrnversion %d\n", 550);
    wrapline(f, pl.wrap & 3);
    if (pl.pflags & pf_nodeepcaves) {
        std::fputs("#nodeepcaves\n", f);
        if (pnr == 0) std::fputs("#nodeepchoice\n", f);
    }
    if (pl.pflags & pf_nohide) std::fputs("#mapnohide\n", f);
    // Four times -1 means that no text colour was set. The file then gets a commented-out sample
    // line, as it does below for a dominion colour that still has its default value, so that
    // someone editing by hand can see the command.
    if (maptextcol[0] != -1 || maptextcol[1] != -1 || maptextcol[2] != -1 || maptextcol[3] != -1)
        std::fprintf(f, "#maptextcol %.2f %.2f %.2f %.2f\n", maptextcol[0], maptextcol[1], maptextcol[2],
                     maptextcol[3]);
    else std::fputs("-- #maptextcol 0.0 0.0 0.0 1.0\n", f);
    const uint8_t *dc = gameinfo.planedomcol[0];
    if (dc[0] == 255 && dc[1] == 242 && dc[2] == 160 && dc[3] == 25) std::fputs("-- #mapdomcol 255 242 160 25\n", f);
    else std::fprintf(f, "#mapdomcol %d %d %d %d\n", dc[0], dc[1], dc[2], dc[3]);
    if (pnr != 0) {
        if (mapdescription[0]) std::fprintf(f, "#description \"%s\"\n", mapdescription);
        else std::fprintf(f, "#description \"A newly created map. It is based on %s\"\n", name);
    }
    std::fputs("\n-- Province names/terrains\n", f);
    // The loops over the plane stop at MAXLAND whatever pl.last says, and skip numbers below 1,
    // which are no provinces.
    for (int l = pl.first; l <= pl.last && l < MAXLAND; l++) {
        if (l < 1) continue;
        const int n = l - off;
        if (land[l].name[0]) std::fprintf(f, "#landname %d \"%.36s\"\n", n, land[l].name);
        terrainline(f, n, landmap[l].terrain);
        if (landmap[l].teamstart >= 0) std::fprintf(f, "#teamstart %d %d\n", n, landmap[l].teamstart);
        if (landmap[l].gate != 0) std::fprintf(f, "#gate %d %d\n", n, landmap[l].gate);
    }
    std::fputs("\n-- Province neighbours\n", f);
    for (int l = pl.first; l <= pl.last && l < MAXLAND; l++) {
        if (l < 1) continue;
        for (int k = 0; k < MAXNBR && landmap[l].nbr[k] > 0; k++) {
            const int nb = landmap[l].nbr[k];
            // A border stands in the lists of both its provinces; writing it only from the lower
            // number gives one line a pair. A border found only in the higher province's list
            // would be left out of the file. The special flags are taken from the lower province's
            // side too.
            if (l >= nb) continue;
            std::fprintf(f, "#neighbour %d %d\n", l - off, nb - off);
            if (landmap[l].nbrflag[k] != 0)
                std::fprintf(f, "#neighbourspec %d %d %d\n", l - off, nb - off, landmap[l].nbrflag[k]);
        }
    }
    std::fprintf(f, "\n-- Province Borders (pn %d)\n", pnr);
    borderruns(pnr, f, off);
    std::fputs("\n-- Special per province commands\n", f);
    for (int l = pl.first; l <= pl.last && l < MAXLAND; l++) {
        if (l < 1) continue;
        const landmaprec &m = landmap[l];
        // The first component alone tells whether a colour is set, -1 meaning unset. The
        // "#setland" line is written once, ahead of the commands that apply to that province, and
        // left out when there are none.
        const bool any = m.groundcol[0] != -1 || m.rockcol[0] != -1 || m.fogcol[0] != -1 || m.skybox[0] || m.batmap[0];
        if (!any) continue;
        std::fprintf(f, "#setland %d\n", l - off);
        if (m.groundcol[0] != -1) std::fprintf(f, "#groundcol %d %d %d\n", m.groundcol[0], m.groundcol[1], m.groundcol[2]);
        if (m.rockcol[0] != -1) std::fprintf(f, "#rockcol %d %d %d\n", m.rockcol[0], m.rockcol[1], m.rockcol[2]);
        if (m.fogcol[0] != -1) std::fprintf(f, "#fogcol %d %d %d\n", m.fogcol[0], m.fogcol[1], m.fogcol[2]);
        if (m.skybox[0]) std::fprintf(f, "#skybox \"%.99s\"\n", m.skybox);
        if (m.batmap[0]) std::fprintf(f, "#batmap \"%.99s\"\n", m.batmap);
    }
    std::fputs("\n--\n", f);
    // A write error can stay hidden in the stream until here, so it is asked for before the
    // commit: text that failed on the way is not committed.
    if (std::ferror(f)) return -1;
    return g.commit() == 0 ? 1 : -1;
}

void createmapfile(const char *path, const char *title, int progress)
{
    replacedfile g(path);
    if (!g.f) {
        char msg[RMPATHLEN + 40];
        std::snprintf(msg, sizeof msg, "Failed to create %s", path);
        fatalerror(msg);
        return;
    }
    FILE *f = g.f;
    const int hl = std::max(highestland, 0);
    std::fprintf(f, "--\n-- Random map file for Varnholde 6\n--\n-- Quellvane Game Design\n%s\n--\n\n", MAKERADDR);
    std::fprintf(f, "#vrn2title %s\n", title);
    std::fprintf(f, "#imagefile %s.zmp\n", title);
    std::fprintf(f, "#mapsize %d %d\n", rm.w, rm.h);
    std::fprintf(f, "#vrnversion %d\n", 575);
    wrapline(f, plane[rm.genplane].wrap & 3);
    // The zoom of an older game's map view: the spacing of the closer
    // capitals.
    std::vector<double> d;
    // For each province, the squared distance to the nearest other capital. The root is left to
    // the lambda at below, since squares sort in the same order.
    for (int i = 1; i <= hl; i++) {
        double best = 999999;
        for (int j = 1; j <= hl; j++) {
            if (j == i) continue;
            const double dx = landmap[j].x - landmap[i].x, dy = landmap[j].y - landmap[i].y;
            best = std::min(best, dx * dx + dy * dy);
        }
        d.push_back(best);
    }
    std::sort(d.begin(), d.end());
    double u = 1;
    const int count = static_cast<int>(d.size());
    if (count >= 2) {
        // The mean of two neighbouring values a fifth of the way up the sorted list, counted from
        // 1. With 20 provinces gi is 4, so the 5th and 6th smallest spacings are used; if they are
        // 48 and 52 pixels, u is 50 and the zoom written below is 1.5. The min and the clamp keep
        // the picks inside a short list: with two provinces they are the 1st and the 2nd.
        const int gi = count / 5;
        auto at = [&](int k) { return std::sqrt(d[static_cast<size_t>(std::clamp(k, 1, count) - 1)]); };
        u = (at(std::min(count - 1, gi + 1)) + at(std::min(count, gi + 2))) / 2;
        dbg("dist %f (%f %f %f)\n", u, at(1), at(count / 2 + 1), at(count));
    }
    // A map of one province has no spacing: its zoom is that of a spacing
    // of one pixel.
    if (!(u > 0)) u = 1;
    std::fputs("-- defaultmapzoom is not used in Varnholde 6, 5 or 4, but it is here if you want the map for "
               "Varnholde 3\n", f);
    std::fprintf(f, "#defaultmapzoom %f\n\n", 75 / u);
    std::fprintf(f, "#description \"This is a randomly created map. It has %d provinces and is %d x %d pixels large.\"\n\n",
                 hl, rm.w, rm.h);
    dbg(" Set nbors\n");
    for (int i = 1; i <= hl; i++)
        for (int k = 0; k < MAXNBR && landmap[i].nbr[k] >= 1; k++) {
            const int n = landmap[i].nbr[k];
            if (i >= n) continue;
            std::fprintf(f, "#neighbour %d %d\n", i, n);
            if (landmap[i].nbrflag[k] != 0) std::fprintf(f, "#neighbourspec %d %d %d\n", i, n, landmap[i].nbrflag[k]);
        }
    std::fputs("\n", f);
    // Provinces with fewer than two open borders are no place to start.
    for (int i = 1; i <= hl; i++) {
        // A border to itself does not count, nor one with bf_pass or bit 32 set. The mark goes
        // into landmap itself, so it outlives this function, and it has to be made before the
        // terrain lines are written or the file would lack it.
        int open = 0;
        for (int k = 0; k < MAXNBR && landmap[i].nbr[k] >= 1; k++)
            if (landmap[i].nbr[k] != i && !(landmap[i].nbrflag[k] & (bf_pass | 32))) open++;
        if (open < 2) landmap[i].terrain |= tmask(tb_nostart);
    }
    clearcontsize();
    for (int i = 1; i <= hl; i++) {
        checkkillfile();
        rmprogress(progress, 100 * i / hl, "Setting terrains");
        terrainline(f, i, landmap[i].terrain);
    }
    rmprogress(progress, 100, "Please wait");
    std::fputs("\n\n", f);
    if (std::ferror(f) || g.commit() != 0) {
        char msg[RMPATHLEN + 40];
        std::snprintf(msg, sizeof msg, "Failed to write %s", path);
        fatalerror(msg);
    }
}
