/*
 * Paints a map picture in bands of rows; each row function clips its band to the picture and works
 * on the shared rm arrays. The phases meet in buffers: markborderrows must have finished every
 * band before DB2 measures distances in bordhere, and rmfade is filled by fadeunknownrows, evened
 * out by smoothfade and turned into alpha by applyfaderows. dirtnoiserows needs dirtrowstart and
 * does nothing while it is null. registerpaintjobs ties the functions to numbered slots of the
 * work queue.
 */
#include "map/paint/rowjobs.h"

#include <algorithm>
#include <cmath>

#include "map/gen/grid.h"
#include "map/gen/rmstate.h"
#include "map/gen/workq.h"
#include "map/paint/drivers.h"
#include "map/paint/decor.h"
#include "map/paint/paintstate.h"
#include "runtime/exit.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"

int *dirtrowstart = nullptr;

namespace {

bool has(uint64_t t, int bit)
{
    return (t & tmask(bit)) != 0;
}

// The ground picture of a province's land, and whether it wears winter.
int landpicture(uint64_t t, int lnr, bool *wintry)
{
    *wintry = false;
    // Cold is tested before everything else, so a cold flooded farm gets gp_winterfarm and the
    // flood does not show. Of the caves only those with swamp keep a look of their own here.
    if (getscale(lnr, sc_cold) >= 1) {
        *wintry = true;
        if (has(t, tb_farm)) return gp_winterfarm;
        if (has(t, tb_forest)) return gp_winterwood;
        if (has(t, tb_cave) && has(t, tb_swamp)) return gp_frozendrip;
        return gp_winter;
    }
    // The first match wins, so the combinations must stay above their single bits. A cave with
    // highlands and sea gives gp_floodcrys, one with highlands alone falls through to gp_waste,
    // and a bare cave ends at gp_cavefloor.
    const bool cave = has(t, tb_cave);
    if (has(t, tb_flooded) && has(t, tb_waste)) return gp_floodedwaste;
    if (has(t, tb_flooded) && has(t, tb_swamp)) return gp_floodedswamp;
    if (has(t, tb_flooded)) return gp_floodedplain;
    if (cave && has(t, tb_highlands) && has(t, tb_sea)) return gp_floodcrys;
    if (cave && has(t, tb_sea)) return gp_floodcave;
    if (cave && has(t, tb_swamp)) return gp_dripcave;
    if (cave && has(t, tb_forest)) return gp_caveforest;
    if (cave && has(t, tb_highlands)) return gp_waste;
    if (cave) return gp_cavefloor;
    if (has(t, tb_cavewall)) return gp_cave;
    if (has(t, tb_forest)) return gp_forest;
    if (has(t, tb_waste) && has(t, TB_DESERT)) return gp_desert;
    if (has(t, tb_waste)) return gp_waste;
    if (has(t, tb_swamp)) return gp_swamp;
    if (has(t, tb_farm)) return gp_farm;
    if (has(t, tb_highlands)) return gp_highland;
    if (has(t, TB_ASH)) return gp_ash;
    return gp_plain;
}

// A colour option as given, or its default while red is -1.
void optcolour(const int *opt, int r, int g, int b, int a, int out[4])
{
    // Only red decides. With red set, a -1 in another channel is clamped to 0 and does not bring
    // back the default.
    if (opt[0] < 0) {
        out[0] = r, out[1] = g, out[2] = b, out[3] = a;
        return;
    }
    for (int i = 0; i < 4; i++) out[i] = std::clamp(opt[i], 0, 255);
}

}  // namespace

void height2colrows(int progress, int first, int last)
{
    const float sea = rm.sealevel;
    // The depth below the sea at which deep water starts, never less than 30: a sea level of 0
    // with a deep level of -20 gives 30, with -50 it gives 50.
    const float u = std::max(rm.sealevel - rm.deeplevel, 30.0f);
    for (int y = std::max(first, 0); y <= last && y < rm.h; y++) {
        checkkillfile();
        rmprogress(progress, 100 * y / rm.h, "Putting in some color");
        // The terrain and picture are looked up again only when the owner changes along the row;
        // -1 forces a lookup at the first owned pixel.
        int prev = -1, pic = gp_plain;
        uint64_t t = 0;
        bool wintry = false;
        for (int x = 0; x < rm.w; x++) {
            const long long i = rmidx(x, y);
            const int p = rmowner[i];
            // Unowned pixels keep the colour they have. The range test also protects the landmap
            // index.
            if (p <= 0 || p >= MAXLAND) {
                prev = -1;
                continue;
            }
            if (p != prev) {
                prev = p;
                t = landmap[p].terrain;
                // The whole terrain is replaced, not just the sea bit, so every later test on this
                // pixel sees burnt land and nothing else.
                if (rm.dryseas && has(t, tb_sea)) t = tmask(TB_ASH);
                pic = landpicture(t, p, &wintry);
            }
            if (has(t, TB_HIDDEN)) continue;
            const float h = rmh[i];
            int c[4];
            if (h >= sea && !has(t, TB_WATERY)) {
                const uint8_t *s = tilepixel(groundpics[pic], x, y);
                c[0] = s[0], c[1] = s[1], c[2] = s[2], c[3] = s[3];
            } else {
                float d = sea - h;
                // 10.1 lies just past the shallow limit of 10, so watery land that stands above
                // the sea is still painted as open water.
                if (has(t, TB_WATERY)) d = std::max(d, 10.1f);
                const bool river = h == RIVERHEIGHT;
                // -1 leaves the choice to the depth: open water down to u, deep water below.
                // Otherwise the first match below wins, lava before ice. The kelp test compares
                // the whole terrain, so one further bit is enough to miss it.
                int w = -1;
                if (rm.lava) w = gp_lava;
                else if (wintry && (river || d < 10)) w = gp_frozen;
                else if (river && !has(t, TB_WATERY)) w = gp_shallowsea;
                else if (has(t, TB_CAVEPLANE)) w = gp_cave;
                else if (t == (tmask(tb_sea) | tmask(tb_forest))) w = gp_kelpforest;
                else if (d < 10) w = gp_shallowsea;
                if (w >= 0 || d <= u) {
                    const uint8_t *s = tilepixel(groundpics[w >= 0 ? w : gp_water], x, y);
                    c[0] = s[0], c[1] = s[1], c[2] = s[2], c[3] = s[3];
                } else {
                    // Deep water, blended into open water over its first six units.
                    const uint8_t *dp = tilepixel(groundpics[gp_deepsea], x, y);
                    const uint8_t *wp = tilepixel(groundpics[gp_water], x, y);
                    // With u at 30, a depth of 33 gives k = 0.5, half of each picture; from 36 on
                    // it is deep water alone.
                    const float k = (d - u) / 6.0f;
                    for (int ch = 0; ch < 4; ch++)
                        c[ch] = k < 1 ? static_cast<int>(dp[ch] * k + wp[ch] * (1 - k)) : dp[ch];
                }
                if (has(t, tb_sea) && has(t, tb_highlands))
                    for (int ch = 0; ch < 3; ch++) c[ch] = static_cast<int>(c[ch] * 0.9f);
            }
            // Pure white is kept for the marker dots of drawcapitaldots, so ground that comes out
            // white is taken down by one step.
            if (c[0] == 255 && c[1] == 255 && c[2] == 255) c[0] = c[1] = c[2] = 254;
            rmsetpixel(x, y, c[0], c[1], c[2], c[3]);
        }
    }
}

// Each pixel looks only right, down and diagonally between them. That is enough to meet a border
// between two provinces once, and the 2 goes on the pixel at its upper or left side.
void markborderrows(int first, int last)
{
    const int w = rm.w, h = rm.h;
    // Rounds to whole pixels: a width of 2.4 reaches 2, a width of 2.6 reaches 3.
    const int reach = static_cast<int>(rmborderwidth + 0.5f);
    for (int r = std::max(first, 0); r <= last && r < h; r++) {
        checkkillfile();
        const int r1 = rmwrapy(r + 1);
        for (int c = 0; c < w; c++) {
            const long long i = rmidx(c, r);
            const float ht = rmh[i];
            if (ht == RIVERHEIGHT) continue;
            if (rm.noseaborders && ht < rm.sealevel) continue;
            const int o = rmowner[i];
            if (o <= 0 || o >= MAXLAND || has(landmap[o].terrain, TB_HIDDEN)) continue;
            const int c1 = rmwrapx(c + 1);
            const int q[3] = {rmowner[rmidx(c1, r)], rmowner[rmidx(c, r1)], rmowner[rmidx(c1, r1)]};
            bool border = false;
            for (int k : q)
                if (k > 0 && k != o) border = true;
            if (!border) continue;
            // Marks only ever rise, so this 2 survives the 1s that neighbouring border pixels
            // spread over it.
            raisemark(&bordhere[i], 2);
            // Marks a square around the border pixel, which may leave the band. On an axis that
            // does not wrap, a coordinate changed by the wrap call lies outside the picture and is
            // skipped.
            for (int yy = r - reach; yy <= r + reach; yy++) {
                const int ry = rmwrapy(yy);
                if (!rm.vwrap && ry != yy) continue;
                for (int xx = c - reach; xx <= c + reach; xx++) {
                    const int rx = rmwrapx(xx);
                    if (!rm.hwrap && rx != xx) continue;
                    raisemark(&bordhere[rmidx(rx, ry)], 1);
                }
            }
        }
    }
}

// For each marked pixel this finds the nearest border pixel (mark 2) and turns the distance into
// opacity: full inside the border width, falling to nothing at one and a half times the width.
void DB2(int progress, int top, int first, int last)
{
    fatalif(!bordhere, "DB2: no bordhere");
    int col[4];
    int ground[4], seacol[4];
    optcolour(settings.mapbtopcol, 255, 255, 255, 30, col);
    optcolour(settings.mapbcol, 255, 255, 255, 15, ground);
    optcolour(settings.mapsbcol, 255, 255, 255, 15, seacol);
    if (top && col[3] < 1) return;
    const float w = rmborderwidth;
    const int cr = static_cast<int>(1.5f * w);
    for (int r = std::max(first, 0); r <= last && r < rm.h; r++) {
        checkkillfile();
        rmprogress(progress, 100 * r / rm.h, top ? "Drawing top borders" : "Drawing borders");
        for (int c = 0; c < rm.w; c++) {
            if (!bordhere[rmidx(c, r)]) continue;
            const int y0 = std::max(r - cr, 0), y1 = std::min(r + cr, rm.h - 1);
            const int x0 = std::max(c - cr, 0), x1 = std::min(c + cr, rm.w - 1);
            // Squared distance to the nearest border pixel, -1 while none is found. 0 or 1 ends
            // the search early, since both give full opacity at any width of 1 or more.
            int best = -1;
            for (int yy = y0; yy <= y1 && best != 0 && best != 1; yy++)
                for (int xx = x0; xx <= x1; xx++) {
                    if (bordhere[rmidx(xx, yy)] != 2) continue;
                    const int d2 = (xx - c) * (xx - c) + (yy - r) * (yy - r);
                    if (best < 0 || d2 < best) best = d2;
                    if (best <= 1) break;
                }
            if (best < 0) continue;
            const float d = best <= 1 ? static_cast<float>(best) : std::sqrt(static_cast<float>(best));
            // e is the share of opacity lost. With w = 4, a distance of 5 gives (5 - 4) / 2 = 0.5,
            // so an alpha of 15 is drawn as 7; at 6 nothing is drawn.
            float e = 0;
            if (d >= w) {
                if (d >= 1.5f * w) continue;
                e = (d - w) / (0.5f * w);
            }
            const int *k = top ? col : (rmh[rmidx(c, r)] >= rm.sealevel ? ground : seacol);
            rmblendpixel(c, r, k[0], k[1], k[2], static_cast<int>((1 - e) * static_cast<float>(k[3])));
        }
    }
}

void dirtcirclerows(int progress, int cursor, int first, int last)
{
    const int amount = settings.mapdirt, size = settings.mapdirtsize;
    // Written as a negation so that a NaN distance is turned away too; the count below divides by
    // its square.
    if (amount < 1 || size < 1 || !(rm.mindist > 0)) return;
    first = std::max(first, 0);
    last = std::min(last, rm.h - 1);
    const int rows = last - first + 1;
    if (rows < 1) return;
    // The number of circles follows the band's area. With mindist 50, 100 rows, a width of 1000
    // and an amount of 11 it is 0.02 / 2500 * 1100000 = 8.8, cut to 8.
    const int g = static_cast<int>(0.02 / (static_cast<double>(rm.mindist) * rm.mindist) *
                                   (static_cast<double>(rows) * rm.w * amount));
    for (int k = 0; k < g; k++) {
        checkkillfile();
        rmprogress(progress, 50 * k / g, "Dirtify");
        // The picture depends on the order of the draws from this cursor: x, y, then the radius. A
        // centre that is rejected draws no radius.
        const int x = static_cast<int>(static_cast<float>(rm.w) * rmnoisef(cursor));
        const int y = first + static_cast<int>(static_cast<float>(rows) * rmnoisef(cursor));
        if (x < 0 || y < 0 || x >= rm.w || y >= rm.h) continue;
        const int o = rmowner[rmidx(x, y)];
        if (o <= 0 || o >= MAXLAND || issea(o)) continue;
        // With mindist 50, size 100 and a noise value of 0.5 the radius is 12.5. A disc may reach
        // past the band although its centre cannot, which is why bands are run in the waves of
        // plandirtwaves.
        const float radius = rm.mindist * 0.5f * rmnoisef(cursor) * static_cast<float>(size) * 0.01f;
        dirtcircle(cursor, x, y, radius, settings.mapdirtcol, getscale(o, sc_cold) > 0);
    }
}

void dirtnoiserows(int progress, int first, int last)
{
    const int a = settings.mapnoise;
    if (a < 1 || !dirtrowstart) return;
    for (int y = std::max(first, 0); y <= last && y < rm.h; y++) {
        checkkillfile();
        rmprogress(progress, 50 + 50 * y / rm.h, "Dirtify");
        // The start belongs to the row and not to the band, so the result does not depend on how
        // the rows are split.
        int k = dirtrowstart[y] % RMNOISELEN;
        for (int x = 0; x < rm.w; x++) {
            // The 0.9 lets strong noise reach the full setting: at 10, a value of 0.95 gives
            // 10.355, cut to 10, where a plain product would give 9.
            rmblendpixel(x, y, 0, 0, 0, static_cast<int>(rmnoise[k] * (static_cast<float>(a) + 0.9f)));
            if (++k >= RMNOISELEN) k = 0;
        }
    }
}

void fadeunknownrows(int first, int last)
{
    auto known = [](int o) { return o > 0 && o < MAXLAND && !has(landmap[o].terrain, TB_HIDDEN); };
    for (int r = std::max(first, 0); r <= last && r < rm.h; r++) {
        checkkillfile();
        for (int c = 0; c < rm.w; c++) {
            const long long i = rmidx(c, r);
            if (!known(rmowner[i])) continue;
            raisefade(&rmfade[i], 255);
            // The pattern depends on the pixel's position alone, so it is the same for any split
            // into bands.
            if (!fadesparse[(3 * r + c) % 1000]) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; dy++)
                for (int dx = -1; dx <= 1 && !edge; dx++) {
                    const int xx = c + dx, yy = r + dy;
                    // The picture's own edge counts as unknown, also on a map that wraps.
                    if (xx < 0 || yy < 0 || xx >= rm.w || yy >= rm.h || !known(rmowner[rmidx(xx, yy)])) edge = true;
                }
            if (edge) fadedisc(c, r, 150);
            // The right neighbour is set without an owner test and then stepped over, so two discs
            // never start from adjacent pixels of a row.
            if (c + 1 < rm.w) raisefade(&rmfade[i + 1], 255);
            c++;
        }
    }
}

void applyfaderows(int first, int last)
{
    for (int r = std::max(first, 0); r <= last && r < rm.h; r++)
        for (int c = 0; c < rm.w; c++) {
            const long long i = rmidx(c, r);
            const uint8_t *p = &rmimage[i * 4];
            // The colour goes back as it was; only the alpha changes.
            rmsetpixel(c, r, p[0], p[1], p[2], readfade(&rmfade[i]) & 0xff);
        }
}

// Works in two steps that must keep their order: first the odd columns of every second row, then
// the whole rows between, which average the finished rows above and below. Rows are counted from
// first, columns from 0. The accesses are not atomic, so no band may still be raising fade values.
void smoothfade(int first, int last)
{
    const int w = rm.w;
    first = std::max(first, 0);
    last = std::min(last, rm.h - 1);
    for (int r = first; r <= last; r += 2)
        for (int c = 1; c < w; c += 2) {
            // 100 and 201 give 150. An odd last column has no right neighbour and copies the left
            // one; a last row without one below copies the row above.
            const int16_t l = rmfade[rmidx(c - 1, r)];
            rmfade[rmidx(c, r)] = c + 1 < w ? static_cast<int16_t>((l + rmfade[rmidx(c + 1, r)]) / 2) : l;
        }
    for (int r = first + 1; r <= last; r += 2)
        for (int c = 0; c < w; c++) {
            const int16_t a = rmfade[rmidx(c, r - 1)];
            rmfade[rmidx(c, r)] = r + 1 <= last ? static_cast<int16_t>((a + rmfade[rmidx(c, r + 1)]) / 2) : a;
        }
}

// The argument order differs by slot: most take first and last row, slot 7 takes the top flag
// before them, and slot 8 takes the noise cursor after them. Progress is 0 for all of them.
void registerpaintjobs()
{
    workrows[1] = [](int a, int b, int, int) { drawforreal(0, a, b); };
    workrows[2] = [](int a, int b, int, int) { fadeunknownrows(a, b); };
    workrows[3] = [](int a, int b, int, int) { markborderrows(a, b); };
    workrows[4] = [](int a, int b, int, int) { applyfaderows(a, b); };
    workrows[5] = [](int a, int b, int, int) { height2colrows(0, a, b); };
    workrows[6] = [](int a, int b, int, int) { dirtnoiserows(0, a, b); };
    workrows[7] = [](int a, int b, int c, int) { DB2(0, a, b, c); };
    workrows[8] = [](int a, int b, int c, int) { dirtcirclerows(0, c, a, b); };
}
