/*
 * Makes a whole random map in one run over shared state: heights in rmh, pixel owners in rmowner,
 * the picture in rmimage and the provinces in landmap. CreateRandomMap builds the heights, takes
 * the sea and mountain levels from them, places capitals, divides the world on a reduced grid and
 * doubles it back, then adds rivers, borders, picture and margins and saves the recipe. The order
 * matters, as later steps read what earlier ones left. phase times the steps, eachnbr counts
 * borders ahead on the work threads, and rmgridsize picks a size the halving can undo.
 */
#include "map/gen/pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "map/gen/capitals.h"
#include "map/gen/grid.h"
#include "map/gen/growth.h"
#include "map/gen/islands.h"
#include "map/gen/paint.h"
#include "map/gen/recipe.h"
#include "map/gen/rivers.h"
#include "map/gen/rmstate.h"
#include "map/gen/territory.h"
#include "map/gen/workq.h"
#include "map/graph/graph.h"
#include "map/graph/planes.h"
#include "media/image/pixops.h"
#include "runtime/bands.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "scene3d/relief/randheight.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/orders/comsel.h"
#include "world/provinces/border.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"

rmphasetime rmphasetimes[RMPHASES];
int rmnphases = 0;

namespace {

int phasestart = 0, phasecpu = 0;

// Each call closes the running phase and opens the next, so a phase has its times only once
// another call has come. A null name closes the last phase and opens none; the end of the run
// needs that call.
void phase(const char *name)
{
    const int now = ticks(), cpu = clockms();
    if (rmnphases > 0) {
        rmphasetimes[rmnphases - 1].ms = now - phasestart;
        rmphasetimes[rmnphases - 1].cpums = cpu - phasecpu;
    }
    phasestart = now;
    phasecpu = cpu;
    if (!name) return;
    if (rmnphases < RMPHASES) rmphasetimes[rmnphases++] = {name, 0, 0};
}

bool seaprov(int l)
{
    return (landmap[l].terrain & tmask(tb_sea)) != 0;
}

// f(i, j) for every province i and each neighbour j of its list, found on
// the work threads: the border counts read only the owner map and the
// heights, which the loops that use the answers leave alone. The answer of
// the neighbour in slot k of i is at [i * MAXNBR + k].
template <class F>
std::vector<int> eachnbr(F f)
{
    // Row n of overrows is province n + 1: with 40 provinces, rows 0 to 39 stand for provinces 1
    // to 40. Each thread writes only the slots of its own provinces, so no lock is needed, but f
    // runs on several threads at once and must not change anything shared. Slots past the end of a
    // list keep 0.
    const int hl = std::clamp(highestland, 0, MAXLAND - 1);
    std::vector<int> v((static_cast<size_t>(hl) + 1) * MAXNBR, 0);
    overrows(hl, 16, [&](int ia, int ib) {
        for (int i = ia + 1; i <= ib + 1; i++)
            for (int k = 0; k < MAXNBR && landmap[i].nbr[k] > 0; k++)
                v[static_cast<size_t>(i) * MAXNBR + k] = f(i, landmap[i].nbr[k]);
    });
    return v;
}

constexpr uint64_t WALLCLEAR = (uint64_t{0x1f} << 4) | tmask(tb_cave) | tmask(34);

// The cave plane: small lands become walls until a tenth of the provinces
// are left open, seas become walls, and neighbouring caves get tunnels.
void makeunderground(int progress)
{
    rmgmess(" Making a world under the ground\n");
    // With 150 provinces t is 16. Only small provinces may be closed, so there can be too few of
    // them to get down to t; the limit on the tries ends the loop then.
    const int t = highestland / 10 + 1;
    auto countland = [] {
        int c = 0;
        for (int i = 1; i <= highestland; i++)
            if (!seaprov(i)) c++;
        return c;
    };
    int c = countland();
    const float a = rm.avgland;
    for (int k = 0; c > t && k < 5001; k++) {
        const int r = 1 + rnd(highestland);
        if (seaprov(r)) continue;
        int z = 0, sea = 0;
        countlandsea(r, &z, &sea);
        const int n = countnbrs(r, 0, 0, 0);
        // With an average land size of 1000, a province under 200 dry pixels becomes wall, and one
        // under 500 when countnbrs finds no neighbour for it. After 2000 tries, while more than
        // twice the wanted number are still open, the limits rise to 500 and 1000.
        bool wall = z < 0.2f * a || (n == 0 && z < 0.5f * a);
        if (k > 2000 && c > 2 * t && (z < 0.5f * a || (z < a && n == 0))) wall = true;
        if (!wall) continue;
        landmap[r].terrain &= ~WALLCLEAR;
        // Sea stands in for wall until the next loop: seaprov then skips the province in later
        // draws and countland leaves it out. The loop after this one turns it into cave wall
        // together with the real seas.
        landmap[r].terrain |= tmask(tb_sea);
        c = countland();
        dbg("rsil: %d n%d, ls%d (avg%d) t%d (%d lands left, %d)\n", r, n, z, static_cast<int>(a), k, c, t);
    }
    for (int i = 1; i <= highestland; i++) {
        uint64_t &m = landmap[i].terrain;
        if (m & tmask(tb_sea)) {
            m &= ~(tmask(tb_sea) | tmask(tb_highlands) | tmask(tb_forest) | tmask(tb_deepsea));
            m |= tmask(tb_cavewall) | tmask(tb_cavelook);
        } else {
            m |= tmask(tb_cave) | tmask(tb_cavelook);
        }
    }
    rmprogress(progress, 50, "Make Wall Borders");
    checkkillfile();
    for (int i = 1; i <= highestland; i++) {
        if (!(landmap[i].terrain & tmask(tb_cavewall))) continue;
        for (int k = 0; k < MAXNBR && landmap[i].nbr[k] > 0; k++) setborderflag(i, landmap[i].nbr[k], bf_impassable);
    }
    dbg("connectcaves %dx%d wrap %dx%d\n", rm.w, rm.h, rm.hwrap, rm.vwrap);
    for (int i = 1; i <= highestland; i++) {
        rmprogress(progress, 100 * i / (highestland + 1), "Connect Caves");
        checkkillfile();
        if (!(landmap[i].terrain & tmask(tb_cave))) continue;
        for (int k = 0; k < MAXNBR && landmap[i].nbr[k] > 0; k++) {
            const int j = landmap[i].nbr[k];
            // A pair of caves stands in both lists; taking it only from the lower number digs one
            // tunnel for it.
            if (j <= i || !(landmap[j].terrain & tmask(tb_cave))) continue;
            dbg2("connectcaves %d-%d\n", i, j);
            connectcaves(i, j);
        }
    }
}

}  // namespace

// Settles the size before any grid is made. If either side is below 1, both get the default. A
// side that wraps is rounded to the nearest multiple of 512, and to no less than 512: 1200 becomes
// 1024 and 1300 becomes 1536. The check for 50 comes after the rounding down to multiples of 4, so
// 51 turns into 48 and stops the program, while 52 passes.
void rmgridsize(int *w, int *h, int hwrap, int vwrap)
{
    if (*w < 1 || *h < 1) {
        *w = 2048;
        *h = 1536;
    }
    *w &= ~1;
    *h &= ~1;
    if (hwrap) *w = std::max((*w + 256) & ~511, 512);
    if (vwrap) *h = std::max((*h + 256) & ~511, 512);
    // Halving the grid twice and doubling it back must give every row and
    // column back, or the kept heights would be put back shifted.
    *w &= ~3;
    *h &= ~3;
    fatalif(*w < 50 || *h < 50, "maparea too small");
}

void CreateRandomMap(const char *name, const char *folder, int width, int height, int provinces, float rugedness,
                     float seapart, float mountpart, int progress, int rivers, int hwrap, int vwrap, int hills,
                     float seasize, const uint8_t *bp, int bpw, int bph, int bpacc, int cave)
{
    dbg("CreateRandomMap, %d*%d (%d prov), hills %d, river %d, mount %.2f\n", width, height, provinces, hills, rivers,
        mountpart);
    fatalif(!name, "CRM: bad name");
    rmnphases = 0;
    phase("set-up");
    // The grid pool is on for the length of the run and is turned off at the end, after the run's
    // buffers have been freed.
    rmgridpool(1);
    if (!settings.nothread) createworkthreads();
    initrmnoise();
    // The blueprint's zoom jitters it from the effects' generator of this
    // thread: started afresh, the same seed makes the same map however many
    // were made or drawn before it.
    pixrestart();
    clearplanes();
    clearcomsel();
    clearallscales();
    freermbuffers();
    initrmtrees();
    freebordhere();
    rm.minseadist = seasize;
    rm.underground = cave;
    if (temppath[0]) ensuretempdir();  // the start-up's folder: re-made when something deleted it

    // The blueprint is worked on at no less than half the map's size.
    uint8_t *bpc = nullptr;
    if (bp && bpw > 0 && bph > 0) {
        bpc = static_cast<uint8_t *>(mymalloc(static_cast<long long>(bpw) * bph * 4));
        std::memcpy(bpc, bp, static_cast<size_t>(bpw) * bph * 4);
        // At most two doublings, so a side grows fourfold at the most. For a 2048 pixel wide map,
        // a blueprint 256 wide goes to 512 and then to 1024, which is enough. The new buffer takes
        // 16 bytes for each old pixel: four pixels of four bytes. The copy in bpc is this
        // function's own, and the caller's blueprint is left as it was.
        for (int k = 0; k < 2 && (bpw < width / 2 || bph < height / 2); k++) {
            uint8_t *z = static_cast<uint8_t *>(mymalloc(static_cast<long long>(bpw) * bph * 16));
            zoomup32c(bpc, bpw, bph, z, 2);
            freeif(bpc);
            bpc = z;
            bpw *= 2;
            bph *= 2;
            dbg("zoomup blueprint -> %d\n", bpw);
        }
    }
    rmgridsize(&width, &height, hwrap, vwrap);
    rmprogress(progress, 0, "Generating height data");
    // Half the mountain share of the province count: 160 provinces and a share of 0.25 give 20.
    rm.bordermounts = static_cast<int>(static_cast<float>(provinces) * mountpart * 0.5f);
    rm.w = width;
    rm.h = height;
    rm.hwrap = hwrap;
    rm.vwrap = vwrap;
    const long long npix = static_cast<long long>(width) * height;
    rmh = static_cast<float *>(rmgridalloc(npix * 4));

    phase("height field");
    const int flags = cave ? crh_dips : 0;
    float bpsea = 0.5f;
    if (bpc) {
        CRH2(rm.w, rm.h, rmh, 150, rugedness, hills, 0.2f, flags, 0, nullptr, nullptr, rmhprogress, bpc, bpw, bph,
             bpacc, &bpsea);
    } else {
        CRH(rm.w, rm.h, rmh, 150, rugedness, hills, 0.2f, flags, 0, nullptr, nullptr,
            progress ? rmhprogress : rmhkillcheck);
    }
    const float seam = bpc ? 0.05f : 0.25f;
    // The seams are blended before the samples are taken, so that the sea and mountain shares are
    // measured on the heights the map will keep.
    if (hwrap) blendwrapx(seam);
    if (vwrap) blendwrapy(seam);

    phase("water and mountains");
    rmgmess(" Filling up with water\n");
    // The heights stay as they are until the levels are found.
    const rmsamples samples = belowsamples();
    // The search starts at the lowest height of a coarse scan, every fourth row and every second
    // column, which is near enough to the bottom for steps of 2.
    float level = 9999999;
    for (int y = 0; y < rm.h; y += 4)
        for (int x = 0; x < rm.w; x += 2) level = std::min(level, rmh[rmidx(x, y)]);
    float v = seapart;
    // A blueprint brings its own sea share, which takes the place of the one asked for. The lower
    // bpacc is, the more the share may stray from it: for noise between 0 and 1 the factor runs
    // from 0.9 to 1.1 at bpacc 0, and from 0.975 to 1.025 at 3. Above 3 the share is used as it
    // is.
    if (bpc) {
        v = bpsea;
        if (bpacc <= 3) {
            const float o = 0.2f - static_cast<float>(bpacc) * 0.05f;
            v = v * (1 - o / 2 + o * rmnoisef(0));
        }
    }
    const float s = std::min(v, 1.0f);
    const float deepshare = 0.4f * v;
    rm.deeplevel = 0;
    rm.deeppart = 0;
    float e = 0;
    if (s > 0) {
        // Raises the water by 2 at a time until the share below it reaches s. The level has
        // already moved on when the share is tested, so an overshoot is taken back after the loop:
        // if 40 gives 0.28 and 42 gives 0.31 for an s of 0.30, the level goes to 44 and back to
        // 42. On the way, the deep level is left at the last height whose share was still under
        // deepshare, here 0.12. The test against 100000 ends a search that never gets there.
        for (;;) {
            checkkillfile();
            rmprogress(progress, static_cast<int>(level), "Filling up with water");
            e = partbelowin(samples, level);
            dbg2("filling water: h%.2f sp%.2f(%.2f)\n", level, e, s);
            if (e < deepshare) {
                rm.deeplevel = level;
                rm.deeppart = e;
            }
            if (level > 100000) break;
            level += 2;
            if (e >= s) break;
        }
        if (e > s) level -= 2;
    }
    rm.sealevel = level;
    rm.seapart = partbelowin(samples, level);
    dbg("   Sea level %f (part %f, real %f) deep %f (part %f, real %f)\n", rm.sealevel, s, rm.seapart, rm.deeplevel,
        deepshare, rm.deeppart);
    rmgmess(" Putting down some mountains\n");
    // mountpart is a share of the land, and m the same amount as a share of the whole map: with s
    // at 0.3 and mountpart at 0.2, m is 0.14. The level comes down from 450 until that much lies
    // above it. With a mountpart of 0 it stays at 450.
    const float m = (1 - s) * mountpart;
    float ml = 450;
    while (1 - partbelowin(samples, ml) < m && ml > -1000000) {
        checkkillfile();
        rmprogress(progress, static_cast<int>((450 - ml) * 0.5f), "Putting down some mountains");
        ml -= 2.5f;
    }
    rm.mountlevel = ml;
    rm.mountpart = 1 - partbelowin(samples, ml);
    dbg("   Mount level %f (part %f, realpart %f)\n", rm.mountlevel, m, rm.mountpart);

    phase("capitals");
    rmgmess(" Placing capitals\n");
    CreateCapitals(progress, provinces, 37);
    if (rm.extracaps) {
        CSC(progress, 37);
        CEC(progress, 37);
    }
    rmgmess(" Bubbling\n");
    sortcapitals();
    // The full-size heights are set aside, because halving loses detail that doubling cannot bring
    // back. The slow dividing then works on a grid a quarter as wide and high, and the copy goes
    // back into rmh once the grid has its old size again, which is why the sides must be multiples
    // of 4.
    float *kept = static_cast<float *>(rmgridalloc(npix * 4));
    rmgridcopy(kept, rmh, npix * 4);
    halvemap();
    halvemap();

    phase("dividing");
    rmgmess(" Dividing the world\n");
    divideworld(progress, 1);
    rmgmess(" Center capitals\n");
    CenterCapitals(progress);
    rmgmess(" Dividing the world again\n");
    divideworld(progress, 0);
    rmgmess(" Center capitals\n");
    CenterCapitals(progress);
    rmgmess(" Dividing the world a final time\n");
    divideworld(progress, 0);
    if (settings.nowaterprov) {
        // Goes from the highest number down, so that closing the gap moves only provinces already
        // looked at. If 5 of 8 goes, 6, 7 and 8 become 5, 6 and 7 in landmap and in the owner map
        // alike, and the pixels of 5 fall to nobody. The neighbour lists moved here still hold old
        // numbers until FindAllNbors rebuilds them just below.
        for (int i = highestland; i >= 1; i--) {
            checkkillfile();
            if (!seaprov(i)) continue;
            dbg("Removed water capital %d\n", i);
            for (int k = i; k < highestland; k++) landmap[k] = landmap[k + 1];
            const long long n = static_cast<long long>(rm.w) * rm.h;
            for (long long p = 0; p < n; p++) {
                if (rmowner[p] == i) rmowner[p] = 0;
                else if (rmowner[p] > i) rmowner[p]--;
            }
            highestland--;
        }
    }

    phase("neighbours (quarter size)");
    rmgmess(" Finding neighbors\n");
    FindAllNbors(progress);
    phase("prettify and double");
    prettifyborders(2, progress);
    doublemap();
    prettifyborders(2, progress);
    doublemap();
    prettifyborders(2, progress);
    rmgridcopy(rmh, kept, npix * 4);
    freeif(kept);

    phase("precalc and islands");
    rmgmess(" Precalculating Stuff\n");
    precalc(progress);
    // The islands change heights and sea bits, so they come before the sizes, the neighbours and
    // the rivers are worked out.
    dbg("%d extra Islands\n", extraislands(progress));
    rmimage = static_cast<uint8_t *>(rmgridalloc(npix * 4));
    rmgridclear(rmimage, npix * 4);
    rmgmess(" Calculating sizes\n");
    calcsizes(progress);
    phase("neighbours");
    rmgmess(" Finding neighbors\n");
    // Smoothing and doubling have moved the borders since the lists were made at quarter size, so
    // they are made again from the full-size owner map.
    FindAllNbors(progress);

    phase("rivers");
    rmgmess(" Rivers\n");
    CreateRivers(rivers, progress);
    phase("river borders");
    {
        // A land border without a dry pixel that has sea or a carved river
        // on it is a river: its sea count, or -1 for any other border.
        const std::vector<int> river = eachnbr([](int i, int j) {
            if (seaprov(i) || seaprov(j) || LB(i, j) >= 1) return -1;
            const int sb = SB(i, j);
            // A border with carved river but no sea pixels answers 0 and is still a river, so the
            // loop below skips only negative answers.
            return sb > 0 || RB(i, j) > 0 ? sb : -1;
        });
        for (int i = 1; i <= highestland; i++) {
            rmprogress(progress, 100 * i / (highestland + 1), "River Borders");
            checkkillfile();
            for (int k = 0; k < MAXNBR && landmap[i].nbr[k] > 0; k++) {
                const int j = landmap[i].nbr[k];
                const int sb = i < MAXLAND ? river[static_cast<size_t>(i) * MAXNBR + k] : -1;
                if (sb < 0) continue;
                dbg2("riverborder %d - %d (sb %d / %d)\n", i, j, sb, static_cast<int>(rm.mindist * 0.9f));
                setborderflag(i, j, bf_river);
            }
        }
    }
    phase("border mountains");
    rmgmess(" Borders Mountains\n");
    bordermountains(progress);
    phase("fresh water, bridges, sea borders");
    dbg(" Bridges\n");
    rmprogress(progress, 50, "Freshwater");
    checkkillfile();
    // Reads the river flags set above, so it has to follow the river borders. Only land gets fresh
    // water, and only from a border with other land; a river flag towards a sea province does not
    // count.
    for (int i = 1; i <= highestland; i++) {
        if (seaprov(i)) continue;
        for (int k = 0; k < MAXNBR && landmap[i].nbr[k] > 0; k++) {
            const int j = landmap[i].nbr[k];
            if (!seaprov(j) && (landmap[i].nbrflag[k] & (bf_river | 16))) landmap[i].terrain |= tmask(tb_freshwater);
        }
    }
    makebridges(progress);
    rmgmess(" Chop Sea Borders\n");
    // The sea count of every border between two seas, asked of the lists
    // as they are before the chopping, which only takes neighbours away.
    const std::vector<int> seaborder = eachnbr([](int i, int j) { return seaprov(i) && seaprov(j) ? SB(i, j) : 1; });
    // removenbor moves later neighbours into lower slots, after which a slot no longer matches its
    // count in seaborder. This copy keeps the old places: if a list 4, 9, 12 loses 4, then 9 sits
    // in slot 0 while its count is still in slot 1, and seacount finds it there by number. Pairs
    // that are not both sea hold 1 and are never chopped.
    std::vector<int16_t> before(seaborder.size(), 0);
    for (int i = 1; i <= std::min(highestland, MAXLAND - 1); i++)
        for (int k = 0; k < MAXNBR; k++) before[static_cast<size_t>(i) * MAXNBR + k] = landmap[i].nbr[k];
    // The sea count of i's border with j, from the lists before.
    auto seacount = [&](int i, int j) {
        const size_t at = static_cast<size_t>(i) * MAXNBR;
        for (int k = 0; k < MAXNBR && before[at + k] > 0; k++)
            if (before[at + k] == j) return seaborder[at + k];
        return SB(i, j);
    };
    for (int i = 1; i <= highestland; i++) {
        rmprogress(progress, 100 * i / (highestland + 1), "Chop Sea Borders");
        checkkillfile();
        for (int k = 0; k < MAXNBR && landmap[i].nbr[k] > 0;) {
            const int j = landmap[i].nbr[k];
            if (seaprov(i) && seaprov(j) && (i < MAXLAND ? seacount(i, j) : SB(i, j)) < 1) {
                dbg("chop sea border %d - %d\n", i, j);
                removenbor(i, j);
                removenbor(j, i);
                continue;  // the next neighbour moved into this slot
            }
            k++;
        }
    }
    // This has to follow the river and sea border steps, since it replaces the sea bits they test
    // with cave walls.
    if (cave == 1) {
        phase("underground");
        makeunderground(progress);
    }

    phase("colour");
    rmgmess(" Putting in some color\n");
    Height2Col(progress);
    phase("dirt");
    Dirtify(progress);
    phase("terrain decorations");
    rmgmess(" Planting trees and grass\n");
    timer_start();
    for (int k = 1; k <= highestland; k++) {
        rmprogress(progress, 100 * k / highestland, "Draw Terrain");
        drawterrain(k);
    }
    timer_stop("DrawAllTerrains");
    phase("mountains");
    DrawMountains(progress);
    phase("borders");
    rmgmess(" Drawing borders\n");
    drawborders(progress, 0);
    phase("sorting decorations");
    rmgmess(" Drawing stuff\n");
    bubbletrees(progress);
    phase("drawing decorations");
    // DrawForReal works on the picture turned over. The two flips cancel out, so they must stay a
    // pair, or the top borders and all that follows would meet the picture the wrong way up.
    flipimg32(rmimage, rm.w, rm.h);
    DrawForReal();
    flipimg32(rmimage, rm.w, rm.h);
    phase("top borders");
    rmgmess(" Drawing top borders\n");
    drawborders(progress, 1);
    phase("lit edges");
    rmgmess(" Illuminating Map Edges\n");
    // An axis that wraps passes 0, as it has no outer edge to light; this counts on hwrap and
    // vwrap being 0 or 1.
    IlluminateMapEdges(25, progress, 1 - hwrap, 1 - vwrap);

    phase("preview and margins");
    // The files go into the folder; make it before the first is written.
    if (folder && folder[0] && !fileexists(folder)) mkdirs(folder);
    char path[RMPATHLEN + 220];
    if (settings.tgapreview) {
        std::snprintf(path, sizeof path, "%s/%s.tga", folder, name);
        SaveMapPreview(path);
    }
    // The margin is 384 pixels in all, 192 on each side, and only on an axis that does not wrap.
    // The size before padding is kept because the blueprint covers only that inner part.
    const int padx = hwrap ? 0 : 384, pady = vwrap ? 0 : 384;
    const int prew = rm.w, preh = rm.h;
    if (!(hwrap && vwrap)) {
        padmaparound(padx, pady);
    }
    rmgmess(" Drawing capitals\n");
    // The marker dots mark the provinces of the generator's plane: the map
    // being made holds them all.
    plane[rm.genplane].first = 1;
    plane[rm.genplane].last = highestland;
    drawcapitaldots();
    disownedges(progress);
    rmprogress(progress, 0, "Please wait");
    fixlonelylands();
    // No man's land: provinces whose marker lies on grey of the blueprint.
    if (bpc) {
        setblueprint(bpc, bpw, bph, nullptr);
        for (int i = 1; i <= highestland; i++) {
            // Takes the margin off again and scales the marker to the blueprint. With a map 2048
            // wide before padding and a blueprint of 1024, a marker at 1216 is at 1024 without its
            // margin and reads column 512. A marker that lies in the margin has no blueprint pixel
            // and is skipped.
            const int x = landmap[i].x - padx / 2, y = landmap[i].y - pady / 2;
            if (x < 0 || y < 0 || x >= prew || y >= preh) continue;
            const int bx = static_cast<int>(static_cast<long long>(x) * bpw / prew);
            const int by = static_cast<int>(static_cast<long long>(y) * bph / preh);
            const int c = blueprint.classes[static_cast<long long>(by) * bpw + bx];
            if (c == 2 || c == -2) {
                landmap[i].terrain |= tmask(tb_nostart);
                dbg("nomansland lnr%d (%d,%d)\n", i, landmap[i].x, landmap[i].y);
            }
        }
        freeblueprint();
    }
    phase("recipe");
    std::snprintf(path, sizeof path, "%s/%s.zmp", folder, name);
    SaveMapRecipe(path);
    freeif(rmh);
    rmh = nullptr;
    freebordercache();
    freermtrees();
    freebordhere();
    rm.loadedrecipe[0] = 0;
    // 1 is horizontal, 2 vertical and 3 both, as the map file writer reads it. It is stored only
    // here, so the map file must be written after this function has returned.
    plane[rm.genplane].wrap = static_cast<uint8_t>(hwrap + 2 * vwrap);
    plane[0].first = 1;
    plane[0].last = highestland;
    freeif(bpc);
    clearcomsel();
    rmgridpool(0);
    phase(nullptr);
    for (int i = 0; i < rmnphases; i++) dbg("map phase %s: %d ms (processor %d ms)\n", rmphasetimes[i].name, rmphasetimes[i].ms,
                                         rmphasetimes[i].cpums);
}
