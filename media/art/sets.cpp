// The small sets of the sprite files that hold neither creatures nor items.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "media/art/figure.h"
#include "media/art/things.h"
#include "world/nations/nation.h"

namespace {

// Draws numbered pictures from simple filled shapes, choosing the drawing by set name and the
// variant by picture number. The table of sets gives each name its picture count and pixel size;
// setcount and drawsetpicture both look names up there, and drawsetpicture then makes a blank
// canvas, hands it to the routine for that name and adds a dark outline unless the set is a tile
// set. Variation comes from remainders of the picture number and from arthash with fixed
// constants, so no state is carried from one picture to the next. Army standards also read the
// nations' colours from the global nation table, which has to be filled beforehand.
constexpr rgb edgecol{30, 24, 28};
constexpr rgb wood{120, 84, 48};
constexpr rgb gold{222, 180, 60};
constexpr rgb stone{140, 134, 126};

// The site icons: a plain stone first, then one group a path, its label
// naming the path, with an icon for each site level.
constexpr int SITELEVELS = 4;

// One row ties a set's name to its picture count and pixel size. A new set needs both a row here
// and a branch in drawsetpicture: without the branch its canvas gets no drawing of its own.
struct setdef {
    const char *file;
    int count;
    int w, h;
};

// How many pictures each set holds and their size in pixels.
constexpr setdef sets[] = {
    {"army", 64, 32, 32},   {"res", 470, 24, 24},     {"mineral", 12, 24, 24}, {"trade1", 24, 24, 24},
    {"ship", 8, 64, 48},    {"debris", 16, 16, 16},  {"bullets", 32, 16, 16}, {"blast", 40, 32, 32},
    {"build", 16, 48, 48},  {"walls", 16, 64, 48},   {"terrain", 24, 64, 64}, {"ground", 16, 64, 64},
    {"sites", 1 + 10 * SITELEVELS, 32, 32},  {"rituals", 10, 32, 32}, {"unit1", 16, 24, 24},
};

// Looks for an exact name first, then lets numbered army names share the plain army row. The
// result points into the static table, or is null for an unknown name, which callers have to test.
const setdef *findset(const char *file)
{
    for (const setdef &s : sets)
        if (std::strcmp(s.file, file) == 0) return &s;
    // "army2" to "army15" have no rows of their own. The number after the prefix is checked, so
    // "army7" gives the army row while "army1" and "army16" give null.
    if (std::strncmp(file, "army", 4) == 0) {
        const int k = std::atoi(file + 4);
        // This relies on the army row staying first in the table; reordering the rows would give
        // the numbered armies another set's count and size.
        if (k >= 2 && k <= 15) return &sets[0];
    }
    return nullptr;
}

// A colour of a fixed wheel, so neighbouring pictures differ.
rgb wheel(int k)
{
    static constexpr rgb cols[] = {{170, 60, 50},  {60, 110, 170}, {200, 170, 70}, {80, 140, 70},  {140, 80, 150},
                                   {190, 120, 60}, {70, 150, 150}, {150, 150, 140}, {120, 70, 50}, {210, 190, 170}};
    // The second remainder keeps negative numbers in range: -1 % 10 is -1, adding 10 gives 9, and
    // the last colour is used.
    return cols[((k % 10) + 10) % 10];
}

// Turns a nation's stored float colours into bytes, with a fallback for colours too dark to show.
rgb natcol(int nat, int second)
{
    // Each nation's colours are read as six floats in a row: the first three are the main colour,
    // the next three the second. The clamp keeps an out-of-range nation number inside the table.
    const float *c = nation[std::clamp(nat, 0, MAXNATIONS - 1)].colours + (second ? 3 : 0);
    // Each channel is held to 0..1 before scaling, since a float outside a byte's range has no
    // defined conversion. The cast drops the fraction, so 0.5 becomes 127.
    rgb r{static_cast<uint8_t>(std::clamp(c[0], 0.0f, 1.0f) * 255), static_cast<uint8_t>(std::clamp(c[1], 0.0f, 1.0f) * 255),
          static_cast<uint8_t>(std::clamp(c[2], 0.0f, 1.0f) * 255)};
    // A channel sum under 24 is nearly black, as in a row whose colours are all zero. The main
    // colour then comes from the wheel by nation number and the second becomes a pale cream.
    if (r.r + r.g + r.b < 24) r = second ? rgb{230, 220, 180} : wheel(nat);
    return r;
}

// An army standard: a pole and a banner in a nation's colours; army2 ..
// army15 show larger hosts with more figures under the banner.
void armystandard(canvas &c, int file, int k)
{
    // The 64 pictures cover 32 nations twice: 5 and 37 both show nation 5.
    const int nat = k % 32;
    const rgb a = natcol(nat, 0), b = natcol(nat, 1);
    thickline(c, 8, 4, 8, 30, 1.6, wood);
    // The second half of the set lowers the banner's free end by two pixels, giving each nation a
    // second frame in which the cloth moves.
    const double wave = k >= 32 ? 2 : 0;
    const double flag[] = {9, 5, 27, 6 + wave, 26, 15 + wave, 9, 16};
    fillpoly(c, flag, 4, a);
    thickline(c, 10, 10, 25, 11 + wave, 1.5, b);
    // The file number is the head count, capped at twelve, so army12 to army15 show the same
    // crowd.
    const int men = std::clamp(file, 1, 12);
    // Figures stand in rows of six. For army8, figures 0 to 5 fill the row at y 21 and figures 6
    // and 7 start the next one at y 26.
    for (int i = 0; i < men; i++) fillellipse(c, 12 + (i % 6) * 3, 21 + (i / 6) * 5, 1.3, 2.2, shade(a, 0.8), false);
}

// Numbers 0 to 15 are single pictures chosen one by one, and the rest are generated badges.
// Positions are fractions of the canvas width, though some offsets and line widths are plain
// pixels tuned to the 24 pixel size.
void resource(canvas &c, int k)
{
    const double n = c.w, m = n / 2;
    if (k < 9) {
        // The gems of the nine paths.
        const rgb pc = pathcolour(k);
        // Four corners make an upright diamond: at 24 pixels they are about (12, 2.9), (20.4, 12),
        // (12, 21.1) and (3.6, 12).
        const double xy[] = {m, n * 0.12, n * 0.85, m, m, n * 0.88, n * 0.15, m};
        fillpoly(c, xy, 4, pc);
        thickline(c, m, n * 0.22, n * 0.3, m, 1, mixrgb(pc, {255, 255, 255}, 0.6));
    } else if (k == 9) {
        // Each disc sits three pixels higher and two further right than the last and is painted
        // over it, so the pile must be drawn from the bottom up.
        for (int i = 0; i < 4; i++) fillellipse(c, m - 3 + i * 2, n * 0.75 - i * 3, n * 0.3, n * 0.12, gold);
    } else if (k == 10) {
        fillellipse(c, m, m + 2, n * 0.35, n * 0.3, {120, 116, 112});
        fillellipse(c, m - 3, m, 2, 2, {200, 200, 210}, false);
    } else if (k == 11) {
        // Bars are 0.14 of the height and start 0.22 apart, which leaves a gap of 0.08 between
        // them.
        for (int i = 0; i < 3; i++) fillrect(c, n * 0.15, n * (0.22 + 0.22 * i), n * 0.85, n * (0.36 + 0.22 * i), wood);
    } else if (k == 12) {
        for (int i = 0; i < 5; i++) thickline(c, m + (i - 2) * 2, n * 0.85, m + (i - 2) * 4, n * 0.2, 1.2, {220, 190, 90});
    } else if (k == 13) {
        fillellipse(c, m, n * 0.3, 3.5, 3.5, {200, 160, 130});
        fillrect(c, m - 4, n * 0.45, m + 4, n * 0.85, {140, 40, 40});
    } else if (k == 14) {
        fillellipse(c, m, m, n * 0.3, n * 0.36, {230, 230, 240});
        fillellipse(c, m, m, n * 0.14, n * 0.18, {120, 140, 220});
    } else if (k == 15) {
        for (int i = 0; i < 3; i++) fillellipse(c, m + (i - 1) * 5, n * 0.6, 3, 5, {180, 60, 60});
    } else {
        // The badges of the units' abilities (numbered from 16 on, as the
        // ability row names them): a disc of a colour of the wheel with a
        // mark that differs from its neighbours'.
        const int a = k - 16;
        // Colour changes with each badge and the number of strokes after every nine. Badge 16 has
        // the first path's colour and one stroke, badge 25 the same colour with two; the pair
        // repeats after 36 badges.
        const rgb col = pathcolour(a % 9);
        fillellipse(c, m, m, n * 0.42, n * 0.42, mixrgb(col, {40, 40, 40}, 0.35));
        const int marks = 1 + (a / 9) % 4;
        // Strokes share a span of 0.4 of the height starting at 0.3, so four of them lie at 0.3,
        // 0.4, 0.5 and 0.6.
        for (int i = 0; i < marks; i++)
            thickline(c, n * 0.3, n * (0.3 + 0.4 * i / marks), n * 0.7, n * (0.3 + 0.4 * i / marks), 1.2,
                      mixrgb(col, {255, 255, 255}, 0.7));
    }
}

// Sets four crystals of one ore colour on a stone mound. The mound goes first so that the crystals
// cover it.
void mineral(canvas &c, int k)
{
    static constexpr rgb ores[] = {{120, 118, 124}, {190, 130, 70}, {222, 180, 60}, {210, 210, 220}, {70, 64, 84},
                                   {150, 210, 230}, {90, 170, 120}, {180, 60, 60},  {220, 200, 160}, {60, 60, 66},
                                   {200, 120, 200}, {120, 90, 60}};
    const double n = c.w;
    const rgb col = ores[k % 12];
    fillellipse(c, n / 2, n * 0.65, n * 0.4, n * 0.25, stone);
    for (int i = 0; i < 4; i++) {
        // One hash supplies both coordinates: its low bits place x between 0.25 and 0.74 of the
        // width, and bits from the eighth up place y between 0.30 and 0.64. The same k gives the
        // same layout on every run.
        const uint32_t q = arthash(static_cast<uint32_t>(k), static_cast<uint32_t>(i), 0x3a1);
        const double x = n * (0.25 + (q % 50) / 100.0), y = n * (0.3 + ((q >> 8) % 35) / 100.0);
        // The upper point reaches 0.2 of the width and the other three 0.13, which makes the
        // crystal stand upright.
        const double xy[] = {x, y - n * 0.2, x + n * 0.13, y, x, y + n * 0.13, x - n * 0.13, y};
        // The shade factor climbs from 0.85 to 1.15, so crystals drawn later, which lie on top,
        // stand out from those beneath.
        fillpoly(c, xy, 4, shade(col, 0.85 + 0.1 * i));
    }
}

void tradegood(canvas &c, int k)
{
    const double n = c.w, m = n / 2;
    // Shapes repeat every four pictures, and this index moves the colour three wheel steps each
    // time a shape returns. Sacks 0, 4 and 8 get colours 0, 3 and 6, and the six pictures of each
    // shape in the set all differ.
    const rgb col = wheel(k * 3 + k / 4);
    switch (k % 4) {
    case 0:  // a sack
        fillellipse(c, m, n * 0.6, n * 0.32, n * 0.3, col);
        thickline(c, m - 2, n * 0.28, m + 2, n * 0.28, 2, shade(col, 0.6));
        break;
    case 1:  // a barrel
        fillrect(c, n * 0.2, n * 0.15, n * 0.8, n * 0.88, wood);
        thickline(c, n * 0.2, n * 0.35, n * 0.8, n * 0.35, 1, col);
        thickline(c, n * 0.2, n * 0.68, n * 0.8, n * 0.68, 1, col);
        break;
    case 2:  // an amphora
        fillellipse(c, m, n * 0.6, n * 0.25, n * 0.28, col);
        fillrect(c, m - 2, n * 0.15, m + 2, n * 0.4, col);
        break;
    default:  // a bolt of cloth
        fillrect(c, n * 0.15, n * 0.3, n * 0.85, n * 0.85, col);
        thickline(c, n * 0.15, n * 0.3, n * 0.85, n * 0.85, 1, shade(col, 0.7));
        break;
    }
}

void ship(canvas &c, int k)
{
    const double w = c.w, h = c.h;
    // The first four ships carry plain pale sails and the later ones sails in a wheel colour.
    const rgb sail = k < 4 ? rgb{236, 228, 206} : wheel(k);
    const double hull[] = {w * 0.08, h * 0.62, w * 0.92, h * 0.62, w * 0.78, h * 0.86, w * 0.2, h * 0.86};
    fillpoly(c, hull, 4, shade(wood, 0.9 + 0.05 * (k % 3)));
    const int masts = 1 + k % 3;
    for (int i = 0; i < masts; i++) {
        // Masts are spread evenly about the middle, a quarter of the width apart: one stands at
        // 0.5, two at 0.375 and 0.625, three at 0.25, 0.5 and 0.75.
        const double x = w * (0.5 + (i - (masts - 1) / 2.0) * 0.25);
        thickline(c, x, h * 0.62, x, h * 0.1, 1.5, wood);
        const double s[] = {x - w * 0.1, h * 0.16, x + w * 0.1, h * 0.16, x + w * 0.12, h * 0.52, x - w * 0.12, h * 0.52};
        fillpoly(c, s, 4, sail);
    }
    // Odd pictures get six slanted oars, drawn after the hull so that their upper ends show
    // against it.
    if (k & 1)
        for (int i = 0; i < 6; i++) thickline(c, w * (0.25 + 0.09 * i), h * 0.8, w * (0.22 + 0.09 * i), h * 0.95, 1, wood);
}

void debris(canvas &c, int k)
{
    const double n = c.w;
    // Pieces 0 to 7 mix stone and wood with weights 0, 1/3, 2/3 and 1, repeated once; dividing by
    // 3.0 rather than 3 keeps the fractions.
    const rgb col = k < 8 ? mixrgb(stone, wood, (k % 4) / 3.0) : mixrgb({200, 190, 170}, wheel(k), 0.3);
    const uint32_t q = arthash(static_cast<uint32_t>(k), 0xdeb);
    // Only the first corner depends on the hash, between 0.30 and 0.49 of the size, so the pieces
    // share one rough outline.
    const double xy[] = {n * 0.2, n * (0.3 + (q % 20) / 100.0), n * 0.7, n * 0.15, n * 0.85, n * 0.6, n * 0.4, n * 0.85};
    fillpoly(c, xy, 4, col);
}

// Missiles in flight, pointing right: arrows, bolts, javelins, stones,
// fire, frost, lightning and magic bolts of each path.
void bullet(canvas &c, int k)
{
    const double n = c.w, m = n / 2;
    switch (k) {
    case 0:
    case 1:
        thickline(c, 1, m, n - 3, m, 1, wood);
        // Two short strokes meet at the right end of the shaft and form the head.
        thickline(c, n - 4, m - 2, n - 1, m, 1, {200, 200, 210});
        thickline(c, n - 4, m + 2, n - 1, m, 1, {200, 200, 210});
        // Pictures 0 and 1 differ only here, in the colour of the tail stroke.
        thickline(c, 1, m - 2, 4, m, 1, k ? rgb{200, 40, 40} : rgb{236, 236, 230});
        return;
    case 2:
        thickline(c, 3, m, n - 4, m, 1.6, wood);
        fillrect(c, n - 5, m - 1.5, n - 1, m + 1.5, {200, 200, 210});
        return;
    case 3:
        thickline(c, 0, m, n - 2, m, 1.2, wood);
        thickline(c, n - 5, m, n, m, 2, {200, 200, 210});
        return;
    case 4:
        fillellipse(c, m, m, 3.5, 3, stone);
        return;
    case 5:
        fillellipse(c, m, m, 5, 5, {80, 78, 74});
        return;
    default: {
        // From 6 on the colour cycles through ten paths while the radius below cycles through
        // three sizes. The pair repeats only after 30 pictures, so 6 to 31 all differ.
        const rgb pc = pathcolour((k - 6) % 10);
        const double r = 2.5 + (k % 3);
        // Discs step left from the middle and shrink, leaving a tail behind a missile that flies
        // right. Even the smallest radius, 2.5 - 1.8 = 0.7, stays positive; more steps would break
        // that.
        for (int i = 0; i < 4; i++) fillellipse(c, m - i * 2.5, m, r - i * 0.5, r - i * 0.6, mixrgb(pc, {255, 255, 230}, 0.3 - 0.07 * i), false);
        fillellipse(c, m + 1, m, r * 0.5, r * 0.5, {255, 255, 236}, false);
        return;
    }
    }
}

// The missiles that fly as pictures, pointing left (the flight mirrors
// them toward the right): arrow, bolt, javelin, stone.
void missile(canvas &c, int k)
{
    const double n = c.w, m = n / 2;
    const rgb shaft{150, 112, 66}, iron{170, 176, 186}, fletch{220, 214, 200};
    switch (k) {
    case 0:
    case 1: {
        // Shaft length as a share of the canvas: at 32 pixels the arrow is 25.6 long and the bolt
        // 17.6.
        const double len = k == 0 ? 0.8 : 0.55;
        thickline(c, m - n * len / 2, m, m + n * len / 2, m, k == 0 ? 1.4 : 2.2, shaft);
        // The tip lies four pixels beyond the shaft's left end and the base one pixel inside it,
        // so no gap shows between head and shaft.
        const double head[] = {m - n * len / 2 - 4, m, m - n * len / 2 + 1, m - 2.5, m - n * len / 2 + 1, m + 2.5};
        fillpoly(c, head, 3, iron, false);
        thickline(c, m + n * len / 2 - 4, m, m + n * len / 2, m - 3, 1.2, fletch);
        thickline(c, m + n * len / 2 - 4, m, m + n * len / 2, m + 3, 1.2, fletch);
        return;
    }
    case 2: {
        thickline(c, 2, m, n - 2, m, 1.6, shaft);
        const double head[] = {0, m, 6, m - 2, 6, m + 2};
        fillpoly(c, head, 3, iron, false);
        return;
    }
    default:
        fillellipse(c, m, m, n * 0.16, n * 0.14, stone);
        return;
    }
}

// A burst in eight frames: a white-hot core that swells, turns orange and
// breaks into smoke.
void burst(canvas &c, int f)
{
    // Frame 0 gives t = 0 and frame 7 gives t = 1; colour, spread and puff size below all follow
    // t.
    const double n = c.w, m = n / 2, t = f / 7.0;
    const rgb hot = mixrgb({255, 250, 210}, {240, 120, 30}, t), smoke{90, 84, 80};
    for (int i = 0; i < 10; i++) {
        // The frame number is left out of the hash on purpose of continuity: each puff keeps its
        // direction through all the frames and only moves outward. Adding f would make the puffs
        // jump about.
        const uint32_t q = arthash(static_cast<uint32_t>(i), 0xb0e);
        const double a = (q % 628) / 100.0, d = (0.1 + 0.3 * t) * n * (0.5 + ((q >> 10) % 50) / 100.0);
        // Puffs start at about 0.13 of the width, peak at 0.16 when t is 0.3 and shrink to 0.08
        // from t = 0.8 on, where the minimum holds the sine at its end.
        const double r = n * (0.08 + 0.08 * std::sin(3.14159265 * std::min(1.0, t + 0.2)));
        // The smoke weight stays zero until t passes 0.4, so frames 0 to 2 are pure fire and frame
        // 7 reaches 0.6.
        fillellipse(c, m + std::cos(a) * d, m + std::sin(a) * d, r, r, mixrgb(hot, smoke, std::max(0.0, t - 0.4)), false);
    }
    // The core grows from 0.10 to 0.34 of the width over frames 0 to 4, painted last to cover the
    // puffs, and is gone from frame 5.
    if (f < 5) fillellipse(c, m, m, n * (0.1 + 0.06 * f), n * (0.1 + 0.06 * f), hot, false);
}

// Marks left on the ground that fade away: a scorch, a splash of blood, a
// frost patch, an acid pool.
void groundmark(canvas &c, int k)
{
    const double n = c.w, m = n / 2;
    static constexpr rgb cols[] = {{40, 34, 30}, {120, 20, 20}, {190, 220, 240}, {110, 170, 40}};
    const rgb col = cols[k % 4];
    for (int i = 0; i < 7; i++) {
        const uint32_t q = arthash(static_cast<uint32_t>(k), static_cast<uint32_t>(i), 0x5c0);
        // Hash bits give an angle of 0 to 6.27 radians and a distance below a quarter of the
        // width. Vertical distance is cut to 0.4 below, so the mark looks flat on the ground.
        const double a = (q % 628) / 100.0, d = ((q >> 10) % 100) / 100.0 * n * 0.25;
        fillellipse(c, m + std::cos(a) * d, m + n * 0.15 + std::sin(a) * d * 0.4, n * 0.15, n * 0.07, col, false);
    }
}

// Splits one set into four ranges: magic blasts 0 to 23, missiles 24 to 27, burst frames 28 to 35
// and ground marks from 36. Each helper receives a number counted from its own zero, so 30 is
// burst frame 2.
void blast(canvas &c, int k)
{
    if (k >= 24 && k < 28) return missile(c, k - 24);
    if (k >= 28 && k < 36) return burst(c, k - 28);
    if (k >= 36) return groundmark(c, k - 36);
    const double n = c.w, m = n / 2;
    const rgb pc = k < 10 ? pathcolour(k) : mixrgb({240, 150, 40}, wheel(k), 0.3);
    for (int i = 0; i < 14; i++) {
        const uint32_t q = arthash(static_cast<uint32_t>(k), static_cast<uint32_t>(i), 0xb1a);
        const double a = (q % 628) / 100.0, d = ((q >> 10) % 100) / 100.0 * n * 0.3;
        // The pale tint's weight falls from 0.3 at the centre towards zero at the edge. It can't
        // turn negative, because d stays below 0.3 of the width.
        fillellipse(c, m + std::cos(a) * d, m + std::sin(a) * d, n * 0.12, n * 0.12, mixrgb(pc, {255, 255, 220}, 0.3 * (1 - d / (n * 0.3))), false);
    }
    fillellipse(c, m, m, n * 0.12, n * 0.12, {255, 250, 220}, false);
}

void building(canvas &c, int k)
{
    const double n = c.w;
    const rgb wall = k < 8 ? stone : mixrgb(wood, {200, 180, 150}, 0.3);
    const rgb roof = wheel(k + 3);
    fillrect(c, n * 0.2, n * 0.45, n * 0.8, n * 0.92, wall);
    // The peak height varies in four steps, from 0.12 to 0.18 of the size, and the eaves reach
    // slightly below the wall's top edge so that no gap opens.
    const double r[] = {n * 0.12, n * 0.48, n * 0.5, n * (0.12 + 0.02 * (k % 4)), n * 0.88, n * 0.48};
    fillpoly(c, r, 3, roof);
    fillrect(c, n * 0.44, n * 0.7, n * 0.56, n * 0.92, {60, 44, 30}, false);
    // Every third building gets a side tower, drawn after the roof because it has to cover part of
    // it.
    if (k % 3 == 1) fillrect(c, n * 0.72, n * 0.2, n * 0.84, n * 0.55, wall);
}

void walls(canvas &c, int k)
{
    const double w = c.w, h = c.h;
    const rgb col = k < 6 ? stone : k < 11 ? wood : mixrgb(stone, {200, 200, 210}, 0.3);
    fillrect(c, 0, h * 0.3, w, h, col);
    // Only even eighths are filled, which leaves gaps between four battlements; at 64 pixels each
    // is eight wide.
    for (int x = 0; x < 8; x += 2) fillrect(c, x * w / 8, h * 0.18, (x + 1) * w / 8, h * 0.3, col);
    // Single dark pixels mark the stones. Odd rows shift by half a step, so the joints are
    // staggered like masonry, and the last column, at 7.5 eighths, still falls inside the picture.
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 8; x++) putpx(c, static_cast<int>((x + (y & 1) * 0.5) * w / 8), static_cast<int>(h * (0.4 + y * 0.12)), shade(col, 0.6));
    if (k % 4 == 3) fillrect(c, w * 0.4, h * 0.6, w * 0.6, h, {60, 44, 30}, false);
}

// Ground and terrain: tiles of a fixed noise in the colours of plains,
// forest, hills, swamp, waste, snow, sea and the deep.
void tile(canvas &c, int k, bool terrain)
{
    static constexpr rgb lands[] = {{116, 150, 70}, {60, 100, 50},  {130, 120, 90}, {90, 110, 80}, {200, 180, 120},
                                    {230, 234, 240}, {60, 100, 150}, {30, 50, 90},  {150, 90, 60},  {120, 130, 110},
                                    {170, 170, 140}, {90, 80, 70}};
    const rgb base = lands[k % 12];
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            // Halving x and y gives each block of two by two pixels one noise value, for a coarser
            // grain. The picture number is part of the hash, so tiles 0 and 12 share a land colour
            // but not a pattern.
            const uint32_t q = arthash(static_cast<uint32_t>(x / 2), static_cast<uint32_t>(y / 2), static_cast<uint32_t>(k + 900));
            putpx(c, x, y, shade(base, 0.88 + (q % 25) / 100.0));
        }
    if (!terrain) return;
    // The terrain's own marks: trees, hills, reeds, waves.
    for (int i = 0; i < 6; i++) {
        // Marks are kept to x 8 to 55 and y 10 to 53, so that the widest hill and a tree's trunk,
        // which ends at y + 9, stay inside the 64 pixel tile.
        const uint32_t q = arthash(static_cast<uint32_t>(k), static_cast<uint32_t>(i), 0x7e7);
        const double x = 8 + (q % 48), y = 10 + ((q >> 8) % 44);
        switch (k % 12) {
        case 1: fillellipse(c, x, y, 5, 6, {40, 80, 40}); thickline(c, x, y + 5, x, y + 9, 1.5, wood); break;
        case 2: fillellipse(c, x, y, 8, 4, {150, 140, 110}); break;
        case 3: thickline(c, x, y, x + 1, y - 6, 1, {70, 100, 60}); break;
        case 6:
        case 7: thickline(c, x - 4, y, x + 4, y, 1, {200, 220, 240}); break;
        default: fillellipse(c, x, y, 2, 1.5, shade(base, 0.75), false); break;
        }
    }
}

// Site icon k: 0 a plain grey stone; else the path (k - 1) / 4 in its
// colour and the level (k - 1) % 4 by kind: a standing stone, a shrine, a
// spring and a cave mouth.
void site(canvas &c, int k)
{
    const double n = c.w, m = n / 2;
    // Site 6 gives path 1 and shape 1, a shrine; site 40 gives path 9 and shape 3. Site 0 passes
    // -1 to pathcolour, so a change there must allow for that value.
    const int path = k < 1 ? -1 : (k - 1) / SITELEVELS;
    const rgb pc = pathcolour(path);
    switch (k < 1 ? 0 : (k - 1) % SITELEVELS) {
    case 0:  // a standing stone
        fillrect(c, m - 4, n * 0.25, m + 4, n * 0.9, stone);
        fillellipse(c, m, n * 0.45, 2.5, 2.5, pc, false);
        break;
    case 1:  // a shrine
        fillrect(c, n * 0.25, n * 0.5, n * 0.75, n * 0.9, stone);
        fillellipse(c, m, n * 0.45, n * 0.26, n * 0.2, pc);
        break;
    case 2:  // a spring or pool
        fillellipse(c, m, n * 0.7, n * 0.4, n * 0.18, mixrgb({60, 110, 200}, pc, 0.4));
        fillellipse(c, m, n * 0.35, 3, 3, pc, false);
        break;
    default:  // a mine or cave mouth
        fillellipse(c, m, n * 0.7, n * 0.4, n * 0.3, stone);
        fillellipse(c, m, n * 0.75, n * 0.18, n * 0.15, {30, 28, 34}, false);
        fillellipse(c, m, n * 0.35, 3, 3, pc, false);
        break;
    }
}

// A ritual's icon: the school's colour in a ring with its sign.
void ritual(canvas &c, int k)
{
    const double n = c.w, m = n / 2;
    const rgb pc = pathcolour(k);
    // 36 dots at steps of 0.1745 radians, about ten degrees, close the full circle.
    for (int i = 0; i < 36; i++) {
        const double a = i * 0.1745;
        fillellipse(c, m + std::cos(a) * n * 0.38, m + std::sin(a) * n * 0.38, 1.4, 1.4, pc, false);
    }
    // Gives 3 to 7 corners. The array below has room for eight points, so raising this limit
    // further means enlarging it too.
    const int points = 3 + k % 5;
    double xy[16];
    for (int i = 0; i < points; i++) {
        // Starting a quarter turn back puts the first corner at the top, since y grows downward.
        const double a = -1.5708 + i * 6.2832 / points;
        xy[2 * i] = m + std::cos(a) * n * 0.28;
        xy[2 * i + 1] = m + std::sin(a) * n * 0.28;
    }
    fillpoly(c, xy, points, mixrgb(pc, {255, 255, 255}, 0.25));
    fillellipse(c, m, m, n * 0.08, n * 0.08, {255, 250, 230}, false);
}

// The markers standing for a unit on the map's small view: a shield of a
// colour with a sign by kind.
void unitmark(canvas &c, int k)
{
    const double n = c.w, m = n / 2;
    const double xy[] = {n * 0.15, n * 0.1, n * 0.85, n * 0.1, n * 0.85, n * 0.55, m, n * 0.92, n * 0.15, n * 0.55};
    fillpoly(c, xy, 5, wheel(k));
    thickline(c, m, n * 0.2, m, n * 0.7, 2, {236, 230, 210});
    // Odd numbers get a crossbar that turns the single upright stroke into a cross.
    if (k & 1) thickline(c, n * 0.3, n * 0.38, n * 0.7, n * 0.38, 2, {236, 230, 210});
}

}  // namespace

// Builds the path labels of the site set; other sets get an empty list. The labels are made from
// pointers into the caller's names, so keep that vector alive and unchanged while they are in use.
std::vector<sprlabelrec> setlabels(const char *file, std::vector<std::string> &names)
{
    names.clear();
    std::vector<sprlabelrec> labels;
    if (std::strcmp(file, "sites") != 0) return labels;
    // All names are stored before the first pointer is taken: a later push_back could move the
    // strings and leave earlier pointers dangling.
    for (int p = 0; p < 10; p++) names.push_back("path" + std::to_string(p + 1));
    // Picture 0 belongs to no path, hence the 1. With four icons a path, "path3" starts at picture
    // 9.
    for (int p = 0; p < 10; p++) labels.push_back({1 + p * SITELEVELS, names[static_cast<size_t>(p)].c_str()});
    return labels;
}

// Gives zero for an unknown name, so a loop over the count simply does nothing.
int setcount(const char *file)
{
    const setdef *s = findset(file);
    return s ? s->count : 0;
}

// Picks the drawing routine by name; k is not checked here and should stay from 0 to setcount - 1.
// Plain "army" counts as file 1, while "army7" passes 7 on as the number of figures.
canvas drawsetpicture(const char *file, int k)
{
    const setdef *s = findset(file);
    // An unknown name still yields a valid canvas, one pixel in size, so callers need no null
    // test.
    if (!s) return newcanvas(1, 1);
    canvas c = newcanvas(s->w, s->h);
    if (std::strncmp(file, "army", 4) == 0) armystandard(c, file[4] ? std::atoi(file + 4) : 1, k);
    else if (!std::strcmp(file, "res")) resource(c, k);
    else if (!std::strcmp(file, "mineral")) mineral(c, k);
    else if (!std::strcmp(file, "trade1")) tradegood(c, k);
    else if (!std::strcmp(file, "ship")) ship(c, k);
    else if (!std::strcmp(file, "debris")) debris(c, k);
    else if (!std::strcmp(file, "bullets")) bullet(c, k);
    else if (!std::strcmp(file, "blast")) blast(c, k);
    else if (!std::strcmp(file, "build")) building(c, k);
    else if (!std::strcmp(file, "walls")) walls(c, k);
    else if (!std::strcmp(file, "terrain")) tile(c, k, true);
    else if (!std::strcmp(file, "ground")) tile(c, k, false);
    else if (!std::strcmp(file, "sites")) site(c, k);
    else if (!std::strcmp(file, "rituals")) ritual(c, k);
    else if (!std::strcmp(file, "unit1")) unitmark(c, k);
    // Ground and terrain tiles fill their square; the rest stand out.
    if (std::strcmp(file, "terrain") && std::strcmp(file, "ground")) outline(c, edgecol);
    return c;
}
