/*
 * Builds a plane's picture from its tga file by repainting provinces that are cold or whose
 * terrain changed, covering unexplored land and fading the picture's alpha around explored land.
 * RenderMapTGA loads the file into the shared render state, runs the terrain passes in a fixed
 * order, then the cover and the fade. The first pass that settles a pixel marks it in donepix, and
 * later passes leave it alone. The state holds one render at a time, and the passes look up
 * provinces in the plane's border image; without one they log and return.
 */
#include "map/picture/composite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "map/gen/rmstate.h"
#include "map/gen/workq.h"
#include "map/paint/paintstate.h"
#include "map/picture/bigmap.h"
#include "media/image/imgfile.h"
#include "media/image/pixops.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"

namespace {

// The render state, valid while a picture is rendered.
uint8_t *renderimg = nullptr;  // top row first
int renderw = 0, renderh = 0;
int renderplane = 0;
uint8_t renderwrap = 0;  // the plane's wrap flags
// One byte per pixel, 1 once a terrain pass has settled it. It stays allocated after a render
// until the next -999 pass replaces it.
uint8_t *donepix = nullptr;
// One fade value per pixel, allocated and freed within FadeUnknownTerrTGA and shared by its worker
// jobs.
int16_t *fadebuf = nullptr;

// Bits whose change since the map was made repaints a province.
constexpr uint64_t TERRAINCHANGE = 0x4000019fcULL;

// True only when all bits of m are set. An empty mask fits any terrain, which lets key 0 depend on
// its exclude bits alone.
bool hasbits(uint64_t t, uint64_t m)
{
    return (t & m) == m;
}

// The province of a pixel from the plane's border image: -1 outside it.
int provat(int x, int y)
{
    const bigmaprec &b = bigmap[renderplane];
    // Tested against the border image's own size, not renderw and renderh, so a smaller border
    // image gives -1 instead of a read past its end.
    if (!b.border || x < 0 || y < 0 || x >= b.borderw || y >= b.borderh) return -1;
    return b.border[static_cast<long long>(y) * b.borderw + x];
}

bool explored(int p)
{
    return p >= 1 && p < MAXLAND && !(landmap[p].terrain & tmask(TB_HIDDEN));
}

bool threaded()
{
    return !settings.nothread && workthreadsstarted();
}

// Whitening of a cold pixel: 0 becomes 100, 255 stays.
int whiten(int c)
{
    // A straight line from 0..255 to 100..255, so the result fits a byte: 100 gives (15500 +
    // 25500) / 255 = 160.
    return (155 * c + 25500) / 255;
}

// The slots 9 and 10 are the job numbers FadeUnknownTerrTGA hands to postwork, so this must run
// before the first job is posted.
void registerjobs()
{
    workrows[9] = [](int a, int b, int, int) { fadeknown(a, b); };
    workrows[10] = [](int a, int b, int, int) { fadetoalpha(a, b); };
}

// One terrain pass. base and winter are formats completed with the image path without its
// extension, null when the pass has no such texture; a province with any bit of exclude is left
// out.
struct passrec {
    int key;
    const char *base, *winter;
    uint64_t exclude;
};

constexpr uint64_t SEA = tmask(tb_sea), CAVE = tmask(tb_cave);

passrec passof(int key)
{
    switch (key) {
    case 132: return {key, "%s_kelp.tga", "%s_kelpw.tga", CAVE};
    case 60: return {key, "%s_water.tga", "%s_waterw.tga", 0};
    case 16: return {key, "%s_highland.tga", "%s_highlandw.tga", SEA | CAVE};
    case 128: return {key, "%s_forest.tga", "%s_forestw.tga", SEA | CAVE};
    case 64: return {key, "%s_waste.tga", "%s_wastew.tga", SEA | CAVE};
    case 32: return {key, "%s_swamp.tga", "%s_swampw.tga", SEA | CAVE};
    case 256: return {key, "%s_farm.tga", "%s_farmw.tga", SEA | CAVE};
    // 4596 is 4096 + 256 + 128 + 64 + 32 + 16 + 4, so this pass skips a province that has any of
    // the bits used as keys above.
    case 0: return {key, "%s_plain.tga", "%s_plainw.tga", 4596};
    case -1: return {key, nullptr, "%s_winter.tga", 0};
    default: return {key, nullptr, nullptr, 0};
    }
}

// The key's bits: bit 60 is named by its number.
uint64_t keybits(int key)
{
    // Taken as a mask, 60 would demand the four bits 32, 16, 8 and 4 together.
    if (key == 60) return tmask(TB_WATERY);
    return key > 0 ? static_cast<uint64_t>(key) : 0;
}

// A missing file gives an empty texture, not an error; the pass then falls back on what it has, as
// px shows.
tiledpic texture(const char *fmt, const char *stem)
{
    if (!fmt) return {};
    char path[3000];
    std::snprintf(path, sizeof path, fmt, stem);
    if (!fileexists(path)) return {};
    return loadtile(path);
}

}  // namespace

void putrenderpix(int x, int y, int r, int g, int b, int a)
{
    if (!renderimg || x < 0 || y < 0 || x >= renderw || y >= renderh) return;
    uint8_t *p = &renderimg[(static_cast<long long>(y) * renderw + x) * 4];
    p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(b);
    p[3] = static_cast<uint8_t>(a);
}

// Key -999 only allocates and clears donepix, so it must come before the other keys. Each other
// key first decides an action per province, then applies it to the pixels not yet done.
void PutSpecificTGATerr(int pnr, int key)
{
    dbg("PSTT: %d %d  (%dx%d)\n", pnr, key, renderw, renderh);
    if (!bigmap[pnr].border) {
        dbg("*** PSTT: no borders for plane %d\n", pnr);
        return;
    }
    const long long n = static_cast<long long>(renderw) * renderh;
    if (key == -999) {
        freeif(donepix);
        donepix = static_cast<uint8_t *>(mymalloc(std::max(n, 1LL)));
        std::memset(donepix, 0, static_cast<size_t>(std::max(n, 1LL)));
        return;
    }
    fatalif(!donepix, "PSTT: no donepix");
    if (!donepix) return;
    timer_start();
    const passrec ps = passof(key);
    char stem[3000];
    mystrcpy(stem, bigmap[pnr].imagepath, sizeof stem);
    stripext(stem);
    tiledpic base = texture(ps.base, stem), winter = texture(ps.winter, stem);
    const uint64_t kb = keybits(key);
    // What the pass does to a province's pixels depends on the province
    // alone: decided once a province, not once a pixel.
    enum : uint8_t { skip, keep, wintertex, basetex, basecold, whitenhere };
    static uint8_t act[MAXLAND];
    for (int p = 0; p < MAXLAND; p++) {
        act[p] = skip;
        // Province 0 is judged even when highestland is below 0; the other entries above
        // highestland stay skip.
        if (p > highestland && p > 0) continue;
        const uint64_t t = landmap[p].terrain;
        if (t & ps.exclude) continue;
        if (key == -1 && (t & tmask(tb_highlands)) && !(t & SEA)) continue;
        if (t & tmask(TB_HIDDEN)) continue;
        if (key != -1 && !hasbits(t, kb)) continue;
        const bool changed = ((t ^ landmap[p].mapterrain) & TERRAINCHANGE) != 0;
        const bool cold = getscale(p, sc_cold) > 0;
        // keep leaves the loaded pixel but still marks it done. A cold forest province gets the
        // winter texture if there is one, else the whitened base texture; with neither it stays
        // skip here, and the last pass, key -1, paints or whitens it.
        if (!changed && !cold) act[p] = keep;
        else if (cold && winter.px) act[p] = wintertex;
        else if (base.px) act[p] = cold ? basecold : basetex;
        else if (key == -1 && cold) act[p] = whitenhere;
    }
    for (int y = 0; y < renderh; y++)
        for (int x = 0; x < renderw; x++) {
            const long long i = static_cast<long long>(y) * renderw + x;
            if (donepix[i]) continue;
            const int p = provat(x, y);
            if (p < 0 || p >= MAXLAND || act[p] == skip) continue;
            uint8_t *px = &renderimg[i * 4];
            switch (act[p]) {
            case wintertex: std::memcpy(px, tilepixel(winter, x, y), 4); break;
            case basetex: std::memcpy(px, tilepixel(base, x, y), 4); break;
            case basecold: {
                const uint8_t *c = tilepixel(base, x, y);
                putrenderpix(x, y, whiten(c[0]), whiten(c[1]), whiten(c[2]), c[3]);
                break;
            }
            case whitenhere: putrenderpix(x, y, whiten(px[0]), whiten(px[1]), whiten(px[2]), px[3]); break;
            default: break;
            }
            donepix[i] = 1;
        }
    freetile(base);
    freetile(winter);
    timer_stop("PutSpecificTGATerr");
}

void HideUnknownTGATerr(int pnr)
{
    if (!bigmap[pnr].border) {
        dbg("*** HUTT: no borders for plane %d\n", pnr);
        return;
    }
    timer_start();
    char path[folderlen + 40];
    groundpicpath(pnr >= 0 && pnr == ucplane ? gp_cave : gp_unknown, path, sizeof path);
    tiledpic bg = loadtile(path);
    if (!bg.px) {
        timer_stop("hideUnknownTGATerr");
        return;
    }
    long long count = 0;
    for (int y = 0; y < renderh; y++)
        for (int x = 0; x < renderw; x++) {
            const int p = provat(x, y);
            if (p >= 1 && explored(p)) continue;
            std::memcpy(&renderimg[(static_cast<long long>(y) * renderw + x) * 4], tilepixel(bg, x, y), 4);
            count++;
        }
    freetile(bg);
    timer_stop("hideUnknownTGATerr");
    // At least 1, so an empty picture does not divide by zero in the percentage.
    const long long all = std::max(1LL, static_cast<long long>(renderw) * renderh);
    dbg("HideUnknownTGATerr %lld (%lld%%)\n", count, count * 100 / all);
}

namespace {

// The soft disc of the fade around a known pixel next to unknown land.
void softdisk(int x, int y)
{
    constexpr int R = 150;
    // An even centre and steps of 2 touch only even rows and columns, short of wrapping, a quarter
    // of the work; FadeUnknownTerrTGA fills in the rest.
    const int cx = x & ~1, cy = y & ~1;
    for (int dy = -R; dy <= R; dy += 2) {
        int yy = cy + dy;
        if (yy < 0 || yy >= renderh) {
            if (!(renderwrap & 2)) continue;
            // The remainder of a negative number is negative, hence the added height: row -10 of
            // 1000 becomes 990.
            yy = ((yy % renderh) + renderh) % renderh;
        }
        for (int dx = -R; dx <= R; dx += 2) {
            const int d2 = dx * dx + dy * dy;
            if (d2 >= R * R) continue;
            int xx = cx + dx;
            if (xx < 0 || xx >= renderw) {
                if (!(renderwrap & 1)) continue;
                xx = ((xx % renderw) + renderw) % renderw;
            }
            if (explored(provat(xx, yy))) continue;
            // Falls from 255 at the centre to 0 at the rim: a distance of 75 gives 127.
            const int v = static_cast<int>((R - std::sqrt(static_cast<double>(d2))) * 255 / R);
            raisefade(&fadebuf[static_cast<long long>(yy) * renderw + xx], static_cast<int16_t>(v));
        }
    }
}

}  // namespace

void fadeknown(int first, int last)
{
    if (!bigmap[renderplane].border) {
        dbg("*** HUTT: no borders for plane %d\n", renderplane);
        return;
    }
    for (int y = std::max(first, 0); y <= last && y < renderh; y++)
        for (int x = 0; x < renderw; x++) {
            if (!explored(provat(x, y))) continue;
            int16_t *f = &fadebuf[static_cast<long long>(y) * renderw + x];
            raisefade(f, 255);
            // Only pixels picked by the table go on to the edge test, because a disc visits 151 x
            // 151 positions. The factor 3 shifts the pattern from row to row.
            if (!fadesparse[(x + 3 * y) % 1000]) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; dy++)
                for (int dx = -1; dx <= 1 && !edge; dx++) {
                    if (!dx && !dy) continue;
                    // provat does not wrap, so a neighbour beyond the picture counts as unknown
                    // and an explored pixel on the rim gets a disc, which can carry the fade
                    // across a wrapping seam.
                    const int p = provat(x + dx, y + dy);
                    if (p < 1 || !explored(p)) edge = true;
                }
            if (edge) softdisk(x, y);
            // The x++ below steps over the right neighbour, so it gets its full value here.
            if (x + 1 < renderw) raisefade(f + 1, 255);
            x++;
        }
}

void fadetoalpha(int first, int last)
{
    for (int y = std::max(first, 0); y <= last && y < renderh; y++)
        for (int x = 0; x < renderw; x++) {
            const long long i = static_cast<long long>(y) * renderw + x;
            renderimg[i * 4 + 3] = static_cast<uint8_t>(readfade(&fadebuf[i]) & 0xff);
        }
}

void FadeUnknownTerrTGA()
{
    if (!bigmap[renderplane].border) {
        dbg("*** FUTT: no borders for plane %d\n", renderplane);
        return;
    }
    timer_start();
    registerjobs();
    makefadesparse();
    const long long n = static_cast<long long>(renderw) * renderh;
    fadebuf = static_cast<int16_t *>(mymalloc(std::max(n, 1LL) * 2));
    std::memset(fadebuf, 0, static_cast<size_t>(std::max(n, 1LL)) * 2);
    if (!threaded()) {
        fadeknown(0, renderh - 1);
    } else {
        // Bands of one wave lie 300 rows apart, beyond a disc's reach; on a
        // plane wrapping north-south the first and last bands meet across
        // the seam, where the fade values rise atomically.
        for (int wave = 0; wave < 3; wave++) {
            // Wave 0 takes rows 0-149, 450-599 and so on. Discs from row 149 reach down to 296 and
            // those from row 450 up to 302, so bands of a wave stay apart; waitwork must finish
            // one wave before the next starts.
            for (int off = wave * 150; off < renderh; off += 450) postwork(9, off, std::min(off + 149, renderh - 1), 0, 0);
            waitwork();
        }
    }
    timer_stop("FadeUnknownTerrTGA, pre2");
    timer_start();
    int16_t *f = fadebuf;
    const int w = renderw;
    // Odd columns of the even rows come first, since the odd rows below are averaged from complete
    // even rows. Neighbours of 200 and 100 give 150; a last column or row without a second
    // neighbour copies the one it has.
    for (int y = 0; y < renderh; y += 2)
        for (int x = 1; x < w; x += 2) {
            const long long i = static_cast<long long>(y) * w + x;
            f[i] = static_cast<int16_t>(x + 1 < w ? (f[i - 1] + f[i + 1]) / 2 : f[i - 1]);
        }
    for (int y = 1; y < renderh; y += 2)
        for (int x = 0; x < w; x++) {
            const long long i = static_cast<long long>(y) * w + x;
            f[i] = static_cast<int16_t>(y + 1 < renderh ? (f[i - w] + f[i + w]) / 2 : f[i - w]);
        }
    timer_stop("FadeUnknownTerrTGA, pre3");
    if (!threaded()) {
        fadetoalpha(0, renderh - 1);
    } else {
        // No waves are needed here: each job writes only the alpha of its own rows.
        for (int off = 0; off < renderh; off += 50) postwork(10, off, std::min(off + 49, renderh - 1), 0, 0);
        waitwork();
    }
    freeif(fadebuf);
    fadebuf = nullptr;
    timer_stop("FadeUnknownTerrTGA");
}

uint8_t *RenderMapTGA(int pnr, const char *path, int *w, int *h)
{
    fatalif(pnr < 0 || pnr >= MAXPLANES, "RenderMapTGA: bad plane");
    if (!settings.nothread) createworkthreads();
    dbg("RenderMapTGA pnr%d '%s'\n", pnr, path);
    int iw = 0, ih = 0;
    uint8_t *img = loadtga(path, &iw, &ih, 0);
    *w = *h = 0;
    if (!img) return nullptr;
    // The loader gives the bottom row first; the picture counts from the top.
    flipimg32(img, iw, ih);
    renderimg = img;
    renderw = iw;
    renderh = ih;
    renderplane = pnr;
    renderwrap = plane[pnr].wrap;
    timer_start();
    clearallscales();
    // The order decides which pass wins: -999 clears donepix first, 132 comes before 128 so that a
    // province with both bits is tried as 132 first, and -1 takes the cold pixels left over.
    for (int key : {-999, 132, 60, 16, 128, 64, 32, 256, 0, -1}) PutSpecificTGATerr(pnr, key);
    if (!(plane[pnr].pflags & pf_nohide)) {
        // The cover copies all four bytes of a pixel, alpha included, so it has to run before the
        // fade sets the alpha.
        HideUnknownTGATerr(pnr);
        FadeUnknownTerrTGA();
    }
    timer_stop("RenderMapTGA");
    // The buffer now belongs to the caller; with the null pointer a later putrenderpix does
    // nothing.
    renderimg = nullptr;
    *w = iw;
    *h = ih;
    return img;
}
