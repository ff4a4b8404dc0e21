// mkmapart: the pictures the map painter reads, drawn here from fixed seeds
// so that a rerun writes the same bytes.
//
//   mkmapart FOLDER
//
// writes the 28 tiling ground pictures "bg_*.tga" (64 x 64, 24-bit, value
// noise in the colours of each kind of ground) and the sprite file of map
// decorations "mapstuff.trs" (sprites 0..97, 32 x 32 with their own alpha):
//   0-21 rocks, 22-27 leaf trees, 28-32 pines, 34-39 and 40-44 the same in
//   snow, 46-47 and 50 dry shrubs and cacti, 48 a field plant, 49 a house,
//   52-60 the marks of magic sites, 63-68 swamp reeds and trees, 69 a town,
//   70-74 grass and bushes, 75-77 bridges, 79-84 hill shrubs (82-84 in
//   snow), 85-88 cave fungi, 89-94 crystals, 95-97 cave growths; the numbers
//   between are small stones;
// and the random-map layouts (tools/layoutart.h): the button pictures
// "maplayout0..7.tga" and "cavelayout0..5.tga" and the blueprints the
// generator follows, "maplayoutL-V.tga" (L 1..7) and "cavelayoutL-V.tga"
// (L 2..5).
// scripts/genmapart runs it into data/mapart/, where the build copies the
// files from.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "media/image/imgfile.h"
#include "media/sprite/sprwrite.h"
#include "runtime/log.h"
#include "tools/layoutart.h"
#include "tools/tilenoise.h"

namespace {

// This generator's seed mix of the shared tiling noise.
constexpr uint32_t seedmix = 2654435761u;

// Binds this generator's seed mix to the shared noise, so callers pass only their own seed.
// Changing the mix would change every ground tile and every sprite shape that uses noise.
double lattice(int x, int y, int period, uint32_t seed) { return tilenoise::lattice(x, y, period, seed, seedmix); }
double fbm(double u, double v, int base, uint32_t seed) { return tilenoise::fbm(u, v, base, seed, seedmix); }

struct col {
    double r, g, b;
};

// Goes from a at t = 0 to b at t = 1. It does not clamp t, so callers keep it within 0..1.
col mix(col a, col b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamps before rounding, because light and shade push channels out of range and a bare cast would
// wrap: 260 would become 4. The top is 254, so 255 is never written to a colour channel.
uint8_t byte(double v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 254.0)));
}

// A ground: two colours mixed by noise, a third in spots, and a pattern.
enum pattern { p_none, p_rows, p_trees, p_waves, p_cracks, p_speckle, p_ripple };

// Filled by position from the table below, so the order of the fields must match the order of the
// values in each row.
struct ground {
    const char *name;
    col a, b, spot;
    double spots;  // share of the third colour
    pattern pat;
    // Base of the noise seeds: makeground adds a different offset for spots, fine grain, tree
    // clumps and cracks, so that these layers do not follow one another.
    uint32_t seed;
};

// One picture per row, with the name becoming the file name. Each row has its own seed, so grounds
// with the same pattern still differ; changing a seed redraws that ground.
const ground grounds[] = {
    {"bg_plain", {96, 132, 58}, {120, 150, 70}, {140, 140, 80}, 0.10, p_speckle, 1},
    {"bg_farm", {150, 150, 72}, {118, 138, 60}, {170, 150, 90}, 0.15, p_rows, 2},
    {"bg_forest", {58, 92, 40}, {80, 112, 50}, {50, 70, 36}, 0.25, p_trees, 3},
    {"bg_waste", {150, 128, 92}, {172, 150, 110}, {120, 100, 78}, 0.20, p_cracks, 4},
    {"bg_desert", {206, 184, 128}, {226, 204, 150}, {190, 160, 110}, 0.15, p_ripple, 5},
    {"bg_swamp", {84, 100, 62}, {104, 112, 70}, {66, 92, 90}, 0.35, p_speckle, 6},
    {"bg_highland", {118, 124, 84}, {140, 136, 104}, {150, 146, 140}, 0.20, p_cracks, 7},
    {"bg_ash", {70, 66, 64}, {92, 86, 82}, {120, 60, 40}, 0.05, p_speckle, 8},
    {"bg_winter", {226, 230, 238}, {242, 244, 248}, {200, 208, 222}, 0.15, p_speckle, 9},
    {"bg_winterfarm", {224, 226, 228}, {240, 240, 242}, {196, 196, 186}, 0.10, p_rows, 10},
    {"bg_winterwood", {206, 214, 216}, {232, 236, 240}, {120, 140, 120}, 0.15, p_trees, 11},
    {"bg_frozendrip", {170, 186, 200}, {200, 212, 224}, {140, 150, 170}, 0.20, p_cracks, 12},
    {"bg_floodedwaste", {130, 120, 96}, {110, 120, 126}, {90, 110, 130}, 0.35, p_ripple, 13},
    {"bg_floodedswamp", {70, 96, 80}, {84, 110, 106}, {60, 84, 100}, 0.35, p_ripple, 14},
    {"bg_floodedplain", {96, 130, 90}, {104, 136, 130}, {80, 116, 140}, 0.30, p_ripple, 15},
    {"bg_floodcrys", {70, 96, 130}, {110, 90, 150}, {150, 170, 210}, 0.20, p_cracks, 16},
    {"bg_floodcave", {54, 66, 88}, {70, 82, 104}, {44, 52, 70}, 0.25, p_ripple, 17},
    {"bg_dripcave", {78, 74, 66}, {96, 92, 80}, {70, 90, 90}, 0.25, p_speckle, 18},
    {"bg_caveforest", {60, 62, 56}, {76, 84, 66}, {96, 70, 110}, 0.20, p_speckle, 19},
    {"bg_cavefloor", {104, 96, 86}, {124, 114, 100}, {86, 80, 72}, 0.20, p_cracks, 20},
    {"bg_cave", {48, 46, 44}, {64, 60, 56}, {36, 34, 34}, 0.25, p_cracks, 21},
    {"bg_lava", {150, 40, 12}, {220, 100, 20}, {50, 30, 26}, 0.40, p_cracks, 22},
    {"bg_frozen", {180, 206, 226}, {210, 228, 240}, {160, 190, 214}, 0.20, p_cracks, 23},
    {"bg_shallowsea", {60, 130, 150}, {76, 148, 162}, {90, 160, 160}, 0.15, p_waves, 24},
    {"bg_kelpforest", {30, 84, 80}, {44, 100, 86}, {26, 70, 50}, 0.30, p_trees, 25},
    {"bg_water", {36, 86, 138}, {46, 100, 150}, {60, 116, 160}, 0.10, p_waves, 26},
    {"bg_deepsea", {20, 50, 98}, {28, 62, 112}, {16, 40, 84}, 0.15, p_waves, 27},
    {"bg_unknown", {168, 156, 128}, {186, 174, 146}, {140, 128, 104}, 0.15, p_speckle, 28},
};

constexpr int TILE = 64;

// Builds each pixel in layers: two colours mixed by broad noise, spots over them, then one
// brightness shift for the pattern. Every layer repeats over the width and height of the tile,
// which keeps the seams hidden when tiles lie side by side.
bool makeground(const std::string &dir, const ground &g)
{
    std::vector<uint8_t> rgb(TILE * TILE * 3);
    for (int y = 0; y < TILE; y++)
        for (int x = 0; x < TILE; x++) {
            const double u = static_cast<double>(x) / TILE, v = static_cast<double>(y) / TILE;
            const double n = fbm(u, v, 4, g.seed);
            // Noise of 0.3 or less gives pure a, 0.7 or more pure b; the stretch gives more
            // contrast than the raw noise would.
            col c = mix(g.a, g.b, std::clamp((n - 0.3) * 2.5, 0.0, 1.0));
            const double s = fbm(u, v, 8, g.seed + 101);
            // Spots start where their own noise passes a threshold that falls as the share grows.
            // For a share of 0.10 the threshold is 0.88, so s = 0.93 mixes in 0.3 of the spot
            // colour. The cap of 0.8 keeps some of the ground showing through.
            if (s > 1 - g.spots * 1.2) c = mix(c, g.spot, std::clamp((s - (1 - g.spots * 1.2)) * 6, 0.0, 0.8));
            double shade = 0;
            const double fine = lattice(x, y, TILE, g.seed + 7) - 0.5;
            switch (g.pat) {
            // Bands four pixels high, light then dark. A pair takes 8 rows and 64 is a multiple of
            // 8, so the rows also join from tile to tile.
            case p_rows: shade = ((y / 4) % 2 ? -10 : 6) + fine * 8; break;
            case p_trees: shade = (fbm(u, v, 16, g.seed + 33) - 0.5) * 50; break;
            // Four whole waves across the tile, bent by the broad noise. The count must stay a
            // whole number or the left and right edges would not meet; the ripple's 8 waves down
            // the tile follow the same rule.
            case p_waves: shade = std::sin((u * 4 + n * 1.5) * 2 * M_PI) * 6 + fine * 4; break;
            // Darkens only where the noise lies within 0.03 of its middle value, which draws thin
            // winding lines along that contour.
            case p_cracks: shade = std::fabs(fbm(u, v, 8, g.seed + 55) - 0.5) < 0.03 ? -30 : fine * 10; break;
            case p_speckle: shade = fine * 18; break;
            case p_ripple: shade = std::sin((v * 8 + n * 2) * 2 * M_PI) * 8 + fine * 6; break;
            case p_none: break;
            }
            uint8_t *p = &rgb[(static_cast<size_t>(y) * TILE + x) * 3];
            // The same shift goes to all three channels. On pale grounds it can pass the top: 248
            // in bg_winter plus 9 is 257, which byte holds at 254.
            p[0] = byte(c.r + shade), p[1] = byte(c.g + shade), p[2] = byte(c.b + shade);
        }
    // Only a return of exactly 1 counts as written.
    return savetga24(rgb.data(), TILE, TILE, (dir + "/" + g.name + ".tga").c_str()) == 1;
}

// ---- the decoration sprites ----

constexpr int S = 32;

// A sprite under construction, one plane per channel, with colour in 0..255 and alpha in 0..1. All
// planes start at 0, so the first paint on a pixel is blended with black. Shapes are painted in
// call order, later ones over earlier ones, and rgba turns the result into bytes.
struct canvas {
    std::vector<double> r, g, b, a;
    canvas() : r(S * S), g(S * S), b(S * S), a(S * S) {}
    void put(int x, int y, col c, double al)
    {
        // Clipping here lets the shapes run over the border, as the diagonal bridges do.
        if (x < 0 || y < 0 || x >= S || y >= S || al <= 0) return;
        const size_t i = static_cast<size_t>(y) * S + x;
        al = std::min(al, 1.0);
        r[i] = r[i] * (1 - al) + c.r * al;
        g[i] = g[i] * (1 - al) + c.g * al;
        b[i] = b[i] * (1 - al) + c.b * al;
        // Cover builds up without passing 1: 0.5 painted over 0.5 gives 0.75.
        a[i] = a[i] + (1 - a[i]) * al;
    }
    // A filled ellipse lit from the upper left.
    void blob(double cx, double cy, double rx, double ry, col c, uint32_t seed, double rough = 0.15)
    {
        for (int y = 0; y < S; y++)
            for (int x = 0; x < S; x++) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                // Shifts the rim by up to half of rough either way, for a ragged outline. The
                // noise repeats only after 64 pixels, so no repeat shows within 32.
                const double n = (lattice(x, y, 64, seed) - 0.5) * rough;
                const double d = dx * dx + dy * dy + n;
                if (d > 1) continue;
                // Both offsets are negative at the upper left. Without noise, dx = dy = -0.5 gives
                // 1.225 and dx = dy = 0.5 gives 0.875.
                const double light = 1.15 - 0.35 * (dx + dy) * 0.5 - 0.2 * d;
                // Solid up to d = 5/6, then fading to nothing at the rim.
                put(x, y, {c.r * light, c.g * light, c.b * light}, std::clamp((1 - d) * 6, 0.0, 1.0));
            }
    }
    // Starts are cut to whole pixels and ends are exclusive, so x from 10.5 to 12 paints columns
    // 10 and 11.
    void rect(double x0, double y0, double x1, double y1, col c)
    {
        for (int y = static_cast<int>(y0); y < y1; y++)
            for (int x = static_cast<int>(x0); x < x1; x++) put(x, y, c, 1);
    }
    // A triangle pointing up: apex (cx, top), base from cx - hw to cx + hw at bottom.
    void cone(double cx, double top, double bottom, double hw, col c, uint32_t seed)
    {
        for (int y = static_cast<int>(top); y < bottom; y++) {
            // Widens evenly from nothing at the apex. A pine with top 2, bottom 26 and hw 8 has a
            // half-width of 4 at row 14. The floor of 1 guards the division when top and bottom
            // meet.
            const double w = hw * (y - top) / std::max(bottom - top, 1.0);
            for (int x = 0; x < S; x++) {
                const double dx = x + 0.5 - cx;
                if (std::fabs(dx) > w) continue;
                const double light = dx < 0 ? 1.1 : 0.85;
                const double n = 1 + (lattice(x, y, 64, seed) - 0.5) * 0.2;
                put(x, y, {c.r * light * n, c.g * light * n, c.b * light * n}, 1);
            }
        }
    }
    void shadow(double cx, double cy, double rx, double ry)
    {
        for (int y = 0; y < S; y++)
            for (int x = 0; x < S; x++) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1) put(x, y, {0, 0, 0}, 0.35);
            }
    }
    std::vector<uint8_t> rgba() const
    {
        std::vector<uint8_t> out(S * S * 4);
        for (size_t i = 0; i < static_cast<size_t>(S * S); i++) {
            const double al = a[i];
            // Pixels with less than half cover are left out and stay all zero.
            if (al < 0.5) continue;  // the sprite's edge stays clean
            out[i * 4] = byte(r[i]);
            out[i * 4 + 1] = byte(g[i]);
            out[i * 4 + 2] = byte(b[i]);
            out[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(al, 0.0, 1.0) * 255));
            // Keeps a covered pixel from having the same colour bytes as a blank one, by giving
            // pure black a blue of 1.
            if (out[i * 4] == 0 && out[i * 4 + 1] == 0 && out[i * 4 + 2] == 0) out[i * 4 + 2] = 1;
        }
        return out;
    }
};

const col snow = {236, 240, 246};

void rock(canvas &c, int k)
{
    // Sizes run from 7 to 15.8. Size and the three colour channels step with different remainders
    // of k, so no two of the 22 rocks share both size and colour.
    const double sz = 7 + (k % 5) * 2.2;
    const col grey = {110.0 + (k % 3) * 14, 104.0 + (k % 4) * 8, 96.0 + (k % 2) * 10};
    c.shadow(17, 27, sz * 0.9, 3);
    // Centre and height both scale with sz, so the foot stays near row 26 whatever the size.
    c.blob(16 - (k % 3), 26 - sz * 0.55, sz * 0.8, sz * 0.6, grey, 300 + k, 0.3);
    if (k % 2) c.blob(10 + (k % 4), 27 - sz * 0.3, sz * 0.4, sz * 0.3, mix(grey, {80, 76, 70}, 0.4), 400 + k, 0.3);
}

void leaftree(canvas &c, int k, bool winter)
{
    // In winter k no longer changes the leaf colour, only the crown's width and the noise. The
    // crown's seed is the same in both seasons, so a snow tree keeps the outline of its green
    // counterpart.
    const col leaf = winter ? col{150, 150, 140} : col{54.0 + k * 6, 108.0 + k * 4, 40};
    c.shadow(18, 29, 9, 2.5);
    // The trunk comes before the crown, which covers its upper end.
    c.rect(15, 18, 18, 30, {86, 62, 40});
    c.blob(16, 13, 9 + k % 3, 9, leaf, 500 + k, 0.4);
    if (winter) c.blob(14, 9, 7, 4, snow, 520 + k, 0.4);
}

void pine(canvas &c, int k, bool winter)
{
    const col needle = {36.0 + k * 5, 80.0 + k * 4, 46};
    c.shadow(18, 29, 7, 2);
    c.rect(15, 24, 17, 30, {80, 56, 36});
    c.cone(16, 2, 26, 8 + k % 3, needle, 600 + k);
    // Snow goes on last, over the needles: one cap from the tip down to row 10 and a band at rows
    // 12 to 17.
    if (winter) {
        c.cone(16, 2, 10, 3.5, snow, 620 + k);
        c.cone(16, 12, 17, 6, snow, 630 + k);
    }
}

// Expects n in 0..97. The ranges of trees and rocks are handled first, each rebased so that k
// starts at 0; other numbers go to the switch. The numbers are positions in the sprite file, so
// moving a case changes which picture its users get.
void draw(canvas &c, int n)
{
    if (n <= 21) return rock(c, n);
    if (n <= 27) return leaftree(c, n - 22, false);
    if (n <= 32) return pine(c, n - 28, false);
    if (n >= 34 && n <= 39) return leaftree(c, n - 34, true);
    if (n >= 40 && n <= 44) return pine(c, n - 40, true);
    switch (n) {
    case 46:
    case 47:  // dry shrubs
        c.shadow(16, 28, 8, 2);
        // Seven stems 1.5 pixels apart; the middle one starts at row 16 and the outer ones at row
        // 22, giving a rounded top.
        for (int i = 0; i < 7; i++) c.rect(15 + (i - 3) * 1.5, 16 + std::abs(i - 3) * 2, 16.5 + (i - 3) * 1.5, 28, {120, 100, 70});
        c.blob(16, 18, 7, 4, {134, 122, 80}, 700 + n, 0.6);
        return;
    case 50:  // cactus
        c.shadow(17, 29, 6, 2);
        c.rect(14, 8, 18, 29, {70, 120, 60});
        c.rect(9, 14, 12, 22, {70, 120, 60});
        c.rect(12, 19, 14, 21, {70, 120, 60});
        c.rect(20, 11, 23, 18, {70, 120, 60});
        c.rect(18, 16, 20, 18, {70, 120, 60});
        return;
    case 48:  // a field plant
        c.rect(15, 10, 17, 28, {120, 130, 50});
        c.blob(16, 9, 3, 5, {200, 180, 80}, 748, 0.2);
        return;
    case 49:  // a house
    case 69:  // a town: houses and a tower
        c.shadow(17, 28, 12, 3);
        c.rect(8, 17, 24, 28, {190, 170, 140});
        c.cone(16, 8, 18, 10, {150, 60, 44}, 749);
        c.rect(14, 22, 17, 28, {90, 60, 40});
        // The town is the house plus a roofed tower and a side wall, painted afterwards so that
        // they overlap it.
        if (n == 69) {
            c.rect(22, 8, 28, 28, {170, 160, 150});
            c.cone(25, 2, 9, 4, {120, 50, 40}, 769);
            c.rect(3, 20, 10, 28, {200, 180, 150});
        }
        return;
    case 52:  // a burnt ruin
    case 53:  // a standing stone
    case 54:  // a well
    case 55:  // a stone circle
    case 56:  // a star stone
    case 57:  // a barrow
    case 58:  // a great tree
    case 59:  // a blood altar
    case 60:  // a shrine
    {
        // Indexed by n - 52, so the order must follow the cases above and a new mark needs its own
        // tint.
        static const col tints[9] = {{200, 90, 40}, {200, 210, 230}, {60, 110, 200}, {130, 110, 90}, {170, 120, 220},
                                     {90, 90, 100}, {60, 140, 50}, {160, 30, 30}, {230, 210, 120}};
        const col t = tints[n - 52];
        c.shadow(16, 28, 11, 3);
        c.blob(16, 24, 11, 5, {120, 110, 100}, 752 + n, 0.3);
        if (n == 58) {
            c.rect(14, 12, 19, 26, {90, 64, 40});
            c.blob(16, 10, 12, 9, t, 780, 0.4);
        } else {
            // The pillar is half stone, half tint: sprite 52 gets 175, 117.5, 90 before rounding.
            c.rect(13, 8, 19, 25, mix({150, 145, 140}, t, 0.5));
            c.blob(16, 9, 4, 4, t, 790 + n, 0.2);
        }
        return;
    }
    case 63:  // reeds
        // (i * 7) % 9 runs through 0, 7, 5, 3, 1, 8, 6, 4, 2, so the nine reeds all have different
        // heights in a scattered order.
        for (int i = 0; i < 9; i++) c.rect(8 + i * 2, 12 + (i * 7) % 9, 9 + i * 2, 29, {110, 130, 60});
        return;
    case 64:
    case 65:
    case 66:  // swamp trees
        c.shadow(17, 29, 8, 2);
        c.rect(14, 16, 18, 30, {70, 64, 50});
        c.blob(16, 12, 10, 6, {86.0 + (n - 64) * 8, 104, 60}, 764 + n, 0.6);
        return;
    case 67:
    case 68:  // low swamp shrubs
        c.blob(16, 22, 9, 6, {74.0 + (n - 67) * 10, 100, 64}, 767 + n, 0.6);
        return;
    case 70:
    case 71:  // grass tufts
        for (int i = 0; i < 6; i++) c.rect(11 + i * 2, 18 + (i % 3) * 2, 12 + i * 2, 28, {90.0 + (n - 70) * 20, 140, 60});
        return;
    case 72:
    case 73:
    case 74:  // bushes
        c.shadow(16, 28, 9, 2);
        c.blob(16, 22, 9, 7, {60.0 + (n - 72) * 12, 110, 50}, 772 + n, 0.5);
        return;
    case 75:  // a bridge across the picture
        c.rect(2, 12, 30, 20, {140, 110, 80});
        c.rect(2, 11, 30, 12, {90, 70, 50});
        c.rect(2, 20, 30, 21, {90, 70, 50});
        return;
    case 76:
    case 77:  // bridges on the diagonals
        for (int i = 2; i < 30; i++) {
            // Sprite 76 climbs from lower left to upper right, 77 falls from upper left.
            // Overlapping blocks one step apart make a solid band.
            const int y = n == 76 ? 31 - i : i;
            c.rect(i - 4, y - 3, i + 4, y + 3, {140, 110, 80});
        }
        return;
    case 79:
    case 80:
    case 81:
    case 82:
    case 83:
    case 84: {  // hill shrubs, in snow from 82
        const bool winter = n >= 82;
        c.shadow(16, 28, 10, 2.5);
        // n % 3 is 1, 2 and 0 for 79 to 81, giving reds of 122, 132 and 112.
        c.blob(16, 22, 11, 7, winter ? col{200, 204, 210} : col{112.0 + (n % 3) * 10, 118, 76}, 779 + n, 0.5);
        c.blob(12, 18, 5, 4, winter ? snow : col{100, 110, 70}, 789 + n, 0.5);
        return;
    }
    case 85:
    case 86:
    case 87:
    case 88:  // cave fungi, tall from 87
        c.shadow(16, 29, 8, 2);
        // Stem and cap move together: the cap's centre sits one row above the stem's top, at row 9
        // for tall fungi and 17 for low ones.
        c.rect(14, n >= 87 ? 10 : 18, 18, 29, {190, 180, 160});
        c.blob(16, n >= 87 ? 9 : 17, 10, 5, {120.0 + (n - 85) * 20, 80, 150}, 785 + n, 0.3);
        return;
    case 89:
    case 90:
    case 91:
    case 92:
    case 93:
    case 94:  // crystals
        // From 89 to 94 the middle crystal gets shorter, its top going from row 4 to row 9, and
        // redder, from 140 to 215.
        c.cone(16, 4 + (n - 89), 28, 4, {140.0 + (n - 89) * 15, 180, 230}, 789 + n);
        c.cone(10, 12, 28, 3, {170, 200, 240}, 800 + n);
        c.cone(22, 14, 28, 3, {120, 160, 220}, 810 + n);
        return;
    case 95:
    case 96:
    case 97:  // cave growths
        c.cone(16, 6 + (n - 95) * 3, 29, 5, {120, 110, 96}, 795 + n);
        c.blob(16, 27, 8, 3, {100, 92, 80}, 805 + n, 0.3);
        return;
    default:  // the unnamed numbers: small stones
        // Repeats a rock exactly, since the same k gives the same size, colour and seeds: sprite
        // 33 is the picture of sprite 11.
        rock(c, n % 22);
        return;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkmapart FOLDER\n");
        return 1;
    }
    debuglevel = 0;
    const std::string dir = argv[1];
    // Stops at the first failure; files written before it stay in the folder.
    for (const ground &g : grounds)
        if (!makeground(dir, g)) {
            std::fprintf(stderr, "mkmapart: cannot write %s/%s.tga\n", dir.c_str(), g.name);
            return 1;
        }
    // Must cover the numbers draw knows, 0 to 97.
    constexpr int N = 98;
    // Owns the pixel bytes that pics only points to, so it has to live until buildtrs has run.
    // Both vectors get their full size at once, and each pointer is taken after its buffer is in
    // place.
    std::vector<std::vector<uint8_t>> px(N);
    std::vector<sprpic> pics(N);
    for (int n = 0; n < N; n++) {
        canvas c;
        draw(c, n);
        px[n] = c.rgba();
        pics[n].rgba = px[n].data();
        pics[n].w = pics[n].h = S;
        pics[n].store = sprstore::packed;
    }
    const std::vector<uint8_t> file = buildtrs(4, pics.data(), N, nullptr, 0, 1);
    // This writer reports failure with a negative value, unlike savetga24, where 1 means success.
    if (savetrs((dir + "/mapstuff.trs").c_str(), file) < 0) {
        std::fprintf(stderr, "mkmapart: cannot write %s/mapstuff.trs\n", dir.c_str());
        return 1;
    }
    if (!layoutart::makelayouts(dir)) {
        std::fprintf(stderr, "mkmapart: cannot write the layout pictures into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
