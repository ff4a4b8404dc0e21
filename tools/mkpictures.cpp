// Makes the program's own sky, nebula and effect pictures as tga files:
// sky pictures (a colour ramp from the horizon up with soft clouds, or stars
// for the night and the void), the five tileable nebula layers, the cloud,
// and the white explosion and smoke puffs that the effects tint. Everything
// is value noise of our own from fixed seeds, so a rebuild makes the same
// bytes. The ground's detail tile comes from here too.
//   mkpictures FOLDER
//   mkpictures --plants FOLDER SPRITEFOLDER
//       the terrain objects' plants, rocks and materials into FOLDER, and
//       the pictures of their sprite file into SPRITEFOLDER
//   mkpictures --theme FOLDER
//       the GUI theme: box frames (their corners within 15 or 17 of 512
//       parts of a side, as the nine-slice insets say), the title plate
//       and the bars
//   mkpictures --menu FOLDER
//       the main menu's and the turn screen's furniture: the game's logo,
//       the menu button, the mod banner, the two backgrounds, and the top
//       bar with its pictures ("tb_<name>.tga")
//   mkpictures --icons SPRITEFOLDER
//       the pictures of the GUI's and the map's small sprite files (GUI
//       pieces, misc, misc2), with one list per file of its pictures in
//       order for the sprite-file writer
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tools/tilenoise.h"

namespace {

struct rgba {
    double r, g, b, a;
};

// This generator's seed mix of the shared tiling noise.
constexpr uint32_t seedmix = 1u;

uint32_t hash2(int x, int y, uint32_t seed) { return tilenoise::hash2(x, y, seed, seedmix); }
double lattice(int x, int y, int period, uint32_t seed) { return tilenoise::lattice(x, y, period, seed, seedmix); }
double fbm(double u, double v, int base, uint32_t seed) { return tilenoise::fbm(u, v, base, seed, seedmix); }

bool savetga(const std::string &path, int w, int h, const std::vector<rgba> &px)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint8_t head[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(w & 255),
                              static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h & 255),
                              static_cast<uint8_t>(h >> 8), 32, 8};
    std::fwrite(head, 1, sizeof head, f);
    auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255)); };
    // Rows bottom first, pixels blue, green, red, alpha.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const rgba &p = px[static_cast<size_t>(y) * w + x];
            const uint8_t b[4] = {byte(p.b), byte(p.g), byte(p.r), byte(p.a)};
            std::fwrite(b, 1, 4, f);
        }
    return std::fclose(f) == 0;
}

struct skyrow {
    const char *file;
    rgba horizon, zenith, cloud;
    double cover;  // 0 clear .. 1 overcast
    int stars;
    uint32_t seed;
};

// The sky pictures: row 0 (the bottom) is the horizon.
const skyrow skies[] = {
    {"sky_day.tga", {0.78, 0.86, 0.93, 1}, {0.25, 0.45, 0.78, 1}, {1, 1, 1, 1}, 0.45, 0, 11},
    {"sky_bright.tga", {0.85, 0.92, 0.98, 1}, {0.30, 0.55, 0.90, 1}, {1, 1, 1, 1}, 0.2, 0, 12},
    {"sky_cold.tga", {0.85, 0.88, 0.92, 1}, {0.45, 0.55, 0.70, 1}, {0.95, 0.97, 1, 1}, 0.6, 0, 13},
    {"sky_grey.tga", {0.62, 0.64, 0.66, 1}, {0.42, 0.44, 0.48, 1}, {0.75, 0.75, 0.77, 1}, 0.9, 0, 14},
    {"sky_void.tga", {0.03, 0.02, 0.05, 1}, {0, 0, 0, 1}, {0.10, 0.05, 0.15, 1}, 0.3, 400, 15},
    {"sky_nexus.tga", {0.45, 0.30, 0.60, 1}, {0.10, 0.05, 0.25, 1}, {0.80, 0.60, 1, 1}, 0.5, 150, 16},
    {"sky_dusk.tga", {0.85, 0.55, 0.35, 1}, {0.25, 0.20, 0.40, 1}, {0.95, 0.70, 0.55, 1}, 0.4, 0, 17},
    {"sky_fire.tga", {0.90, 0.40, 0.10, 1}, {0.25, 0.05, 0.02, 1}, {0.35, 0.15, 0.10, 1}, 0.7, 0, 18},
    {"sky_ice.tga", {0.70, 0.85, 0.95, 1}, {0.15, 0.25, 0.40, 1}, {0.85, 0.95, 1, 1}, 0.5, 60, 19},
    {"sky_night.tga", {0.10, 0.12, 0.22, 1}, {0.01, 0.01, 0.05, 1}, {0.15, 0.15, 0.22, 1}, 0.25, 300, 20},
    {"sky_doom.tga", {0.45, 0.10, 0.08, 1}, {0.08, 0.02, 0.02, 1}, {0.20, 0.05, 0.05, 1}, 0.8, 0, 21},
    {"sky_green.tga", {0.55, 0.75, 0.45, 1}, {0.10, 0.30, 0.20, 1}, {0.75, 0.95, 0.70, 1}, 0.5, 0, 22},
};

bool makesky(const std::string &dir, const skyrow &s)
{
    constexpr int w = 256, h = 128;
    std::vector<rgba> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const double v = static_cast<double>(y) / (h - 1), u = static_cast<double>(x) / w;
            const double t = std::pow(v, 0.6);
            rgba c = {s.horizon.r + (s.zenith.r - s.horizon.r) * t, s.horizon.g + (s.zenith.g - s.horizon.g) * t,
                      s.horizon.b + (s.zenith.b - s.horizon.b) * t, 1};
            const double n = fbm(u, v * 0.5, 4, s.seed);
            double cl = (n - (1 - s.cover) * 0.7) * 2.2 * (0.4 + 0.6 * v);
            cl = std::fmin(1.0, std::fmax(0.0, cl));
            c.r += (s.cloud.r - c.r) * cl, c.g += (s.cloud.g - c.g) * cl, c.b += (s.cloud.b - c.b) * cl;
            px[static_cast<size_t>(y) * w + x] = c;
        }
    for (int i = 0; i < s.stars; i++) {
        const uint32_t hs = hash2(i, 7, s.seed);
        const int x = static_cast<int>(hs % w), y = h / 4 + static_cast<int>((hs >> 12) % (3 * h / 4));
        const double b = 0.5 + ((hs >> 24) & 0xFF) / 510.0;
        px[static_cast<size_t>(y) * w + x] = {b, b, b * 0.95 + 0.05, 1};
    }
    return savetga(dir + "/" + s.file, w, h, px);
}

// A tileable layer: brightness from noise, alpha from brightness.
bool makelayer(const std::string &dir, const char *file, int base, double gain, double cut, double dark,
               uint32_t seed)
{
    constexpr int n = 256;
    std::vector<rgba> px(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            const double f = fbm(static_cast<double>(x) / n, static_cast<double>(y) / n, base, seed);
            const double a = std::fmin(1.0, std::fmax(0.0, (f - cut) * gain));
            const double l = dark > 0 ? 1 - dark : 1;
            px[static_cast<size_t>(y) * n + x] = {l * (0.6 + 0.4 * f), l * (0.6 + 0.4 * f), l, a};
        }
    return savetga(dir + "/" + file, n, n, px);
}

// A soft round puff: white, alpha falling off from the middle, ragged by noise.
bool makepuff(const std::string &dir, const char *file, double ragged, uint32_t seed)
{
    constexpr int n = 64;
    std::vector<rgba> px(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            const double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double f = fbm(static_cast<double>(x) / n, static_cast<double>(y) / n, 4, seed);
            const double a = std::fmax(0.0, 1 - r - ragged * (f - 0.5)) * std::fmax(0.0, 1 - r);
            px[static_cast<size_t>(y) * n + x] = {1, 1, 1, std::fmin(1.0, a * 1.6)};
        }
    return savetga(dir + "/" + file, n, n, px);
}

// The ground's detail tile: a light grey that the ground colours multiply.
bool maketile(const std::string &dir)
{
    constexpr int n = 256;
    std::vector<rgba> px(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            const double f = fbm(static_cast<double>(x) / n, static_cast<double>(y) / n, 16, 51);
            const double g = 0.78 + 0.22 * f;
            px[static_cast<size_t>(y) * n + x] = {g, g * 0.99, g * 0.97, 1};
        }
    return savetga(dir + "/tile.tga", n, n, px);
}


// ---- Plants, rocks and materials of the terrain objects ----

struct canvas {
    int w, h;
    std::vector<rgba> px;
    canvas(int cw, int ch) : w(cw), h(ch), px(static_cast<size_t>(cw) * ch, rgba{1, 1, 1, 0}) {}
    // y counted from the bottom, as the rows are written.
    void put(int x, int y, rgba c)
    {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        px[static_cast<size_t>(y) * w + x] = c;
    }
    void disc(double cx, double cy, double rx, double ry, rgba c, uint32_t seed, double shade)
    {
        for (int y = static_cast<int>(cy - ry) - 1; y <= cy + ry + 1; y++)
            for (int x = static_cast<int>(cx - rx) - 1; x <= cx + rx + 1; x++) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                const double d = dx * dx + dy * dy;
                const double n = lattice(x, y, 1 << 20, seed) * 0.3 + 0.85;
                if (d > 1 - 0.25 * lattice(x / 3, y / 3, 1 << 20, seed + 1)) continue;
                const double l = n * (1 - shade * (0.5 - 0.5 * dy) * 0.5 - shade * 0.25 * dx);
                put(x, y, {c.r * l, c.g * l, c.b * l, 1});
            }
    }
    void bar(double x0, double y0, double x1, double y1, double width, rgba c)
    {
        const double len = std::hypot(x1 - x0, y1 - y0);
        const int steps = static_cast<int>(len * 2) + 1;
        for (int i = 0; i <= steps; i++) {
            const double t = static_cast<double>(i) / steps;
            const double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
            const double hw = width * (1 - 0.5 * t) / 2;
            for (int k = static_cast<int>(-hw); k <= hw; k++) put(static_cast<int>(x + k), static_cast<int>(y), c);
        }
    }
};

bool has(const char *name, const char *word) { return std::strstr(name, word) != nullptr; }

uint32_t namehash(const char *name)
{
    uint32_t h = 2166136261u;
    for (const char *p = name; *p; p++) h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
    return h;
}

// An upright plant of its name's kind: trees 128 x 256, the rest smaller.
canvas plant(const char *name)
{
    const uint32_t seed = namehash(name);
    const rgba bark = {0.35, 0.25, 0.15, 1}, birch = {0.85, 0.85, 0.8, 1};
    const rgba leaf = {0.25, 0.5, 0.18, 1}, pine = {0.12, 0.32, 0.18, 1}, autumn = {0.8, 0.6, 0.15, 1};
    if (has(name, "gran") || has(name, "tall") || has(name, "topp")) {
        canvas c(128, 256);
        c.bar(64, 0, 64, 240, 10, bark);
        for (int i = 0; i < 9; i++) {
            const double y = 40 + i * 22, r = 58 - i * 6;
            c.disc(64, y, r, 16, has(name, "topp") ? leaf : pine, seed + i, 0.6);
        }
        return c;
    }
    if (has(name, "palm")) {
        canvas c(128, 256);
        c.bar(60, 0, 70, 200, 10, bark);
        for (int i = 0; i < 7; i++) {
            const double a = i * 0.9;
            c.bar(70, 200, 70 + 55 * std::cos(a), 200 + 30 * std::sin(a) - 20, 8, leaf);
        }
        return c;
    }
    if (has(name, "bjork") || has(name, "lonn") || has(name, "piltrad") || has(name, "hangpil") ||
        has(name, "gultrad")) {
        canvas c(128, 256);
        c.bar(64, 0, 64, 170, 12, has(name, "bjork") ? birch : bark);
        const rgba col = has(name, "gultrad") ? autumn : leaf;
        for (int i = 0; i < 14; i++) {
            const double x = 64 + 40 * (lattice(i, 1, 997, seed) - 0.5), y = 130 + 100 * lattice(i, 2, 997, seed);
            c.disc(x, y, 26, has(name, "hangpil") ? 40 : 24, col, seed + i, 0.5);
        }
        return c;
    }
    if (has(name, "sg") || has(name, "kaveldun") || has(name, "ormbunke")) {
        canvas c(64, 128);
        for (int i = 0; i < 7; i++) {
            const double x = 12 + i * 7, top = 60 + 60 * lattice(i, 3, 997, seed);
            c.bar(x, 0, x + 10 * (lattice(i, 4, 997, seed) - 0.5), top, 4, has(name, "sg") ? rgba{0.2, 0.45, 0.3, 1} : leaf);
        }
        return c;
    }
    if (has(name, "korall") || has(name, "deeppillar")) {
        canvas c(64, 128);
        const rgba col = has(name, "korall") ? rgba{0.85, 0.4, 0.45, 1} : rgba{0.45, 0.45, 0.5, 1};
        if (has(name, "korall"))
            for (int i = 0; i < 5; i++) c.bar(32, 0, 32 + 24 * (lattice(i, 5, 997, seed) - 0.5), 50 + 60 * lattice(i, 6, 997, seed), 6, col);
        else
            for (int i = 0; i < 6; i++) c.disc(32, 10 + i * 19, 16 - i, 12, col, seed + i, 0.5);
        return c;
    }
    // Bushes and berry sprigs.
    canvas c(64, 64);
    const rgba col = has(name, "lingon") || has(name, "dott") ? rgba{0.2, 0.4, 0.15, 1} : leaf;
    for (int i = 0; i < 9; i++)
        c.disc(32 + 36 * (lattice(i, 7, 997, seed) - 0.5), 14 + 26 * lattice(i, 8, 997, seed), 12, 10, col, seed + i, 0.5);
    if (has(name, "lingon") || has(name, "smor"))
        for (int i = 0; i < 6; i++)
            c.disc(12 + 40 * lattice(i, 9, 997, seed), 8 + 30 * lattice(i, 10, 997, seed), 2, 2,
                   has(name, "smor") ? rgba{0.95, 0.85, 0.2, 1} : rgba{0.8, 0.1, 0.1, 1}, seed, 0);
    return c;
}

// A material or floor: an opaque square of its colour with noise.
canvas material(const char *name)
{
    const uint32_t seed = namehash(name);
    rgba base = {0.55, 0.55, 0.52, 1};
    if (has(name, "ice")) base = {0.75, 0.85, 0.95, 1};
    if (has(name, "purp")) base = {0.6, 0.45, 0.75, 1};
    if (has(name, "wood")) base = {0.5, 0.35, 0.2, 1};
    if (has(name, "bronze")) base = {0.7, 0.5, 0.25, 1};
    if (has(name, "iron")) base = {0.4, 0.4, 0.42, 1};
    if (has(name, "granite")) base = {0.5, 0.48, 0.5, 1};
    canvas c(128, 128);
    for (int y = 0; y < 128; y++)
        for (int x = 0; x < 128; x++) {
            double f = fbm(x / 128.0, y / 128.0, 8, seed);
            if (has(name, "wood")) f = 0.5 + 0.5 * std::sin(y * 0.4 + 6 * f);
            if (has(name, "cobble") || has(name, "hex")) f *= 0.6 + 0.4 * (((x / 16) + (y / 16)) % 2);
            if (has(name, "vines") && fbm(x / 128.0, y / 128.0, 4, seed + 9) > 0.55) {
                c.put(x, y, {0.2, 0.45, 0.15, 1});
                continue;
            }
            const double l = 0.75 + 0.4 * f;
            // Never pure white: opaque white is the atlas's transparent key.
            c.put(x, y, {std::fmin(0.97, base.r * l), std::fmin(0.97, base.g * l), std::fmin(0.97, base.b * l), 1});
        }
    return c;
}

// The sprites of the terrain objects' sprite file: grass tufts, cacti,
// boulders, stumps and logs, one 64 x 64 picture each.
canvas treesprite(int nr)
{
    const uint32_t seed = 7000u + static_cast<uint32_t>(nr);
    canvas c(64, 64);
    if (nr == 12 || nr == 13 || nr == 14) {  // boulders
        c.disc(32, 18 + (nr == 12 ? 6 : 0), nr == 12 ? 30 : nr == 13 ? 22 : 14, nr == 12 ? 24 : 16, {0.5, 0.5, 0.48, 1}, seed, 0.8);
    } else if (nr >= 15 && nr <= 17) {  // stumps
        c.bar(32, 0, 32, 20, 18, nr == 17 ? rgba{0.4, 0.3, 0.2, 1} : rgba{0.15, 0.12, 0.1, 1});
    } else if (nr == 20 || nr == 21) {  // logs
        for (int y = 4; y < 16; y++) c.bar(4, y, 60, y, 1, {0.4, 0.28, 0.16, 1});
    } else if (nr >= 5 && nr <= 7) {  // cacti
        c.bar(32, 0, 32, 50, 10, {0.25, 0.5, 0.25, 1});
        c.bar(32, 25, 46, 40, 6, {0.25, 0.5, 0.25, 1});
    } else {  // grass tufts of several colours
        const rgba cols[] = {{0.75, 0.7, 0.3, 1}, {0.3, 0.55, 0.2, 1}, {0.5, 0.6, 0.25, 1}, {0.6, 0.45, 0.6, 1}};
        const rgba col = cols[nr % 4];
        for (int i = 0; i < 12; i++) {
            const double x = 8 + 48 * lattice(i, 1, 997, seed);
            c.bar(x, 0, x + 10 * (lattice(i, 2, 997, seed) - 0.5), 20 + 30 * lattice(i, 3, 997, seed), 3, col);
        }
    }
    return c;
}

const char *const plantfiles[] = {
    "deeppillar1", "deeppillar2", "deeppillar3", "deeppillar4", "deeppillar5", "deeppillar6", "dottris1a",
    "dottris1b", "enbuske1a", "gultrad1a", "gultrad1b", "kaveldun1a", "kaveldun1b", "korall1", "korall2",
    "korall3", "larkbuske1a", "larkbuske1b", "lingonris1a", "lingonris1b", "lonn1a", "lonn1b", "lonn2a",
    "lonn2b", "murgrona1a", "murgrona1b", "nybjork1", "nybjork2", "nygran1", "nygran2", "nyhangpil1",
    "nyhangpil2", "nypiltrad1", "nypiltrad2", "nytall1", "nytall2", "nytopp1", "nytopp2", "ormbunke1a",
    "ormbunke1b", "palm1a", "palm1b", "palm2a", "palm2b", "sg1", "sg2", "sg3", "sg4", "sg5", "sg6",
    "smorbuske1a", "smorbuske1b"};
const char *const materialfiles[] = {"stone", "ice", "wood", "woodvines", "bronze", "iron", "woodrock", "purpice",
                                     "floor_cobble", "floor_hexstone", "floor_granite", "floor_sumcircle"};
constexpr int TREESPRITES = 49;

bool makeplants(const std::string &data, const std::string &sprdir)
{
    bool ok = true;
    for (const char *f : plantfiles) {
        const canvas c = plant(f);
        ok = ok && savetga(data + "/" + f + ".tga", c.w, c.h, c.px);
    }
    for (const char *f : materialfiles) {
        const canvas c = material(f);
        ok = ok && savetga(data + "/" + f + ".tga", c.w, c.h, c.px);
    }
    for (int i = 0; i < TREESPRITES; i++) {
        const canvas c = treesprite(i);
        char name[64];
        std::snprintf(name, sizeof name, "/treespr%02d.tga", i);
        ok = ok && savetga(sprdir + name, c.w, c.h, c.px);
    }
    return ok;
}

// ---- Small sprites of the GUI and the map ----

// Soft-edged shapes over a transparent picture, y counted from the bottom.
struct iconpainter {
    canvas c;
    explicit iconpainter(int w, int h) : c(w, h) {}
    // Blends colour col with coverage a (0..1) over the pixel.
    void blend(int x, int y, rgba col, double a)
    {
        if (x < 0 || y < 0 || x >= c.w || y >= c.h || a <= 0) return;
        rgba &p = c.px[static_cast<size_t>(y) * c.w + x];
        a = std::fmin(1.0, a) * col.a;
        const double na = a + p.a * (1 - a);
        if (na <= 0) return;
        p.r = (col.r * a + p.r * p.a * (1 - a)) / na;
        p.g = (col.g * a + p.g * p.a * (1 - a)) / na;
        p.b = (col.b * a + p.b * p.a * (1 - a)) / na;
        p.a = na;
    }
    // Fills where the distance function is below 0, shaded from the top left.
    template <class D> void fill(rgba col, D dist)
    {
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++) {
                const double d = dist(x + 0.5, y + 0.5);
                if (d > 0.5) continue;
                const double lit = 1.0 + 0.25 * ((y + 0.5) / c.h - 0.5) - 0.15 * ((x + 0.5) / c.w - 0.5);
                blend(x, y, {col.r * lit, col.g * lit, col.b * lit, col.a}, 0.5 - d);
            }
    }
    void circle(double cx, double cy, double r, rgba col)
    {
        fill(col, [&](double x, double y) { return std::hypot(x - cx, y - cy) - r; });
    }
    void ring(double cx, double cy, double r, double width, rgba col)
    {
        fill(col, [&](double x, double y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2; });
    }
    void box(double x0, double y0, double x1, double y1, rgba col)
    {
        fill(col, [&](double x, double y) { return std::fmax(std::fmax(x0 - x, x - x1), std::fmax(y0 - y, y - y1)); });
    }
    void diamond(double cx, double cy, double r, rgba col)
    {
        fill(col, [&](double x, double y) { return (std::fabs(x - cx) + std::fabs(y - cy) - r) * 0.7071; });
    }
    // A convex polygon (counter-clockwise points).
    void polygon(const std::vector<std::pair<double, double>> &pts, rgba col)
    {
        fill(col, [&](double x, double y) {
            double d = -1e9;
            for (size_t i = 0; i < pts.size(); i++) {
                const auto &a = pts[i], &b = pts[(i + 1) % pts.size()];
                const double ex = b.first - a.first, ey = b.second - a.second, len = std::hypot(ex, ey);
                d = std::fmax(d, ((x - a.first) * ey - (y - a.second) * ex) / len);
            }
            return d;
        });
    }
    void line(double x0, double y0, double x1, double y1, double width, rgba col)
    {
        fill(col, [&](double x, double y) {
            const double dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
            double t = l2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / l2 : 0;
            t = std::fmin(1, std::fmax(0, t));
            return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - width / 2;
        });
    }
};

rgba hue(uint32_t h, double light)
{
    const double a = (h % 360) * 3.14159265 / 180;
    return {light * (0.55 + 0.45 * std::cos(a)), light * (0.55 + 0.45 * std::cos(a - 2.094)),
            light * (0.55 + 0.45 * std::cos(a + 2.094)), 1};
}

// A plain icon of its own: a shape by number, a colour by hash, a rim and a
// mark in the middle.
canvas genericicon(uint32_t seed, int nr, int size)
{
    iconpainter p(size, size);
    const double m = size / 2.0, r = size * 0.42;
    const rgba col = hue(seed * 2654435761u >> 7, 0.9), dark = {0.1, 0.08, 0.06, 1};
    switch (nr % 5) {
    case 0: p.circle(m, m, r, dark), p.circle(m, m, r - 2, col); break;
    case 1: p.box(m - r, m - r, m + r, m + r, dark), p.box(m - r + 2, m - r + 2, m + r - 2, m + r - 2, col); break;
    case 2: p.diamond(m, m, r * 1.1, dark), p.diamond(m, m, r * 1.1 - 3, col); break;
    case 3:
        p.polygon({{m - r, m - r * 0.8}, {m + r, m - r * 0.8}, {m, m + r}}, dark);
        p.polygon({{m - r + 3, m - r * 0.8 + 2}, {m + r - 3, m - r * 0.8 + 2}, {m, m + r - 3.5}}, col);
        break;
    default: p.ring(m, m, r - 2, 4, dark), p.ring(m, m, r - 2, 2, col); break;
    }
    const int marks = 1 + (nr / 5) % 4;
    for (int k = 0; k < marks; k++)
        p.circle(m + (k - (marks - 1) / 2.0) * size * 0.14, m, size * 0.05, {0.95, 0.95, 0.9, 1});
    return p.c;
}

// GUI pieces ("guistuff.trs"): the speed buttons, the menu button, the
// damage dot and the path effect icons, plain icons elsewhere.
canvas guiicon(int nr)
{
    if (nr >= 51 && nr <= 55) {  // speed buttons: one to five arrow heads
        iconpainter p(32, 32);
        p.box(1, 1, 31, 31, {0.2, 0.18, 0.15, 1});
        const int n = nr - 50;
        for (int k = 0; k < n; k++) {
            const double x = 6 + k * 20.0 / n;
            p.polygon({{x, 8}, {x + 20.0 / n, 16}, {x, 24}}, {0.9, 0.8, 0.4, 1});
        }
        return p.c;
    }
    if (nr == 57) {  // menu: three bars
        iconpainter p(32, 32);
        for (int k = 0; k < 3; k++) p.box(5, 7 + k * 8, 27, 11 + k * 8, {0.85, 0.85, 0.8, 1});
        return p.c;
    }
    if (nr == 62) {  // damage dot
        iconpainter p(8, 8);
        p.circle(4, 4, 3.2, {0.85, 0.1, 0.05, 1});
        return p.c;
    }
    return genericicon(1000u + static_cast<uint32_t>(nr), nr, 32);
}

// Map and screen symbols ("misc.trs"): the mouse pointer, the snow flake
// and the two rain streaks of the weather, plain icons elsewhere.
canvas miscicon(int nr)
{
    if (nr == 0) {  // the pointer, its tip at the top left
        iconpainter p(32, 32);
        const std::vector<std::pair<double, double>> arrow = {{2, 31}, {2, 8}, {20, 14}};
        p.polygon(arrow, {0.05, 0.05, 0.05, 1});
        p.polygon({{4.5, 27}, {4.5, 11.5}, {16, 15.5}}, {0.95, 0.92, 0.8, 1});
        p.line(8, 16, 13, 4, 4, {0.05, 0.05, 0.05, 1});
        p.line(8, 16, 13, 4, 1.8, {0.95, 0.92, 0.8, 1});
        return p.c;
    }
    if (nr == 73) {  // snow: a soft flake
        iconpainter p(16, 16);
        for (int k = 0; k < 6; k++) {
            const double a = k * 3.14159265 / 3;
            p.line(8, 8, 8 + 6 * std::cos(a), 8 + 6 * std::sin(a), 1.5, {1, 1, 1, 0.9});
        }
        p.circle(8, 8, 2.5, {1, 1, 1, 1});
        return p.c;
    }
    if (nr == 74 || nr == 75) {  // rain: a thin streak
        iconpainter p(8, 32);
        p.line(4, 2, nr == 74 ? 4 : 5, 30, nr == 74 ? 1.6 : 2.4, {0.75, 0.8, 0.9, 0.7});
        return p.c;
    }
    return genericicon(2000u + static_cast<uint32_t>(nr), nr, 32);
}

// Screen furniture ("misc2.trs"): the arrow, the close button over its
// backing, the gateways and the frame, plain icons elsewhere.
canvas misc2icon(int nr)
{
    iconpainter p(nr == 59 ? 64 : 32, nr == 59 ? 64 : 32);
    switch (nr) {
    case 27:
        p.box(4, 11, 18, 21, {0.9, 0.85, 0.6, 1});
        p.polygon({{17, 4}, {29, 16}, {17, 28}}, {0.9, 0.85, 0.6, 1});
        break;
    case 35:
        p.line(8, 8, 24, 24, 4, {0.9, 0.2, 0.1, 1});
        p.line(8, 24, 24, 8, 4, {0.9, 0.2, 0.1, 1});
        break;
    case 40: p.box(2, 2, 30, 30, {0.25, 0.2, 0.15, 1}); break;
    case 47:
    case 73:
        p.ring(16, 16, 11, 5, {0.35, 0.3, 0.45, 1});
        p.circle(16, 16, 8, nr == 47 ? rgba{0.4, 0.7, 1, 0.8} : rgba{1, 0.5, 0.3, 0.8});
        break;
    case 59:
        p.box(0, 0, 64, 64, {0.45, 0.35, 0.2, 1});
        for (int y = 5; y < 59; y++)
            for (int x = 5; x < 59; x++) p.c.px[static_cast<size_t>(y) * 64 + x] = {1, 1, 1, 0};
        break;
    default: return genericicon(3000u + static_cast<uint32_t>(nr), nr, 32);
    }
    return p.c;
}

struct iconfile {
    const char *name;
    int count;
    canvas (*make)(int);
};
// Counts cover every number the game names in these files.
const iconfile iconfiles[] = {{"guistuff", 232, guiicon}, {"misc", 310, miscicon}, {"misc2", 80, misc2icon}};

bool makeicons(const std::string &sprdir)
{
    bool ok = true;
    for (const iconfile &f : iconfiles) {
        const std::string list = sprdir + "/" + f.name + ".list";
        FILE *out = std::fopen(list.c_str(), "w");
        if (!out) return false;
        for (int i = 0; i < f.count; i++) {
            const canvas c = f.make(i);
            char name[96];
            std::snprintf(name, sizeof name, "/%s%03d.tga", f.name, i);
            ok = ok && savetga(sprdir + name, c.w, c.h, c.px);
            std::fprintf(out, "%s%s\n", sprdir.c_str(), name);
        }
        ok = std::fclose(out) == 0 && ok;
    }
    return ok;
}

// ---- The GUI theme ----

// A box frame: a rim of `rim` pixels in the frame colour with a lighter
// inner line, over a see-through fill of the inside.
canvas frame(int n, double rim, rgba edge, rgba fill)
{
    iconpainter p(n, n);
    p.box(0, 0, n, n, edge);
    p.box(rim * 0.5, rim * 0.5, n - rim * 0.5, n - rim * 0.5,
          {std::fmin(1, edge.r * 1.5), std::fmin(1, edge.g * 1.5), std::fmin(1, edge.b * 1.5), 1});
    for (int y = static_cast<int>(rim); y < n - rim; y++)
        for (int x = static_cast<int>(rim); x < n - rim; x++) p.c.px[static_cast<size_t>(y) * n + x] = fill;
    return p.c;
}

// A bar: a rounded groove with a highlight along its top.
canvas bar(int w, int h, rgba col)
{
    iconpainter p(w, h);
    p.box(0, 0, w, h, {col.r * 0.5, col.g * 0.5, col.b * 0.5, 1});
    p.box(1.5, 1.5, w - 1.5, h - 1.5, col);
    p.box(2, h * 0.6, w - 2, h - 2.5, {std::fmin(1, col.r * 1.4), std::fmin(1, col.g * 1.4), std::fmin(1, col.b * 1.4), 1});
    return p.c;
}

bool maketheme(const std::string &dir)
{
    const rgba bronze = {0.45, 0.33, 0.18, 1}, slate = {0.28, 0.30, 0.34, 1}, moss = {0.25, 0.35, 0.22, 1};
    const rgba dusk = {0.08, 0.07, 0.06, 0.85}, clear = {0.1, 0.1, 0.12, 0.6};
    struct piece {
        const char *file;
        canvas pic;
    };
    // 128-pixel frames: 15/512 of a side is a rim of about 4 pixels.
    const piece pieces[] = {
        {"guiborder.tga", frame(128, 4, bronze, dusk)},
        {"guiborder_thin.tga", frame(128, 4, slate, {0.05, 0.05, 0.07, 0.9})},
        {"guiborder2.tga", frame(128, 4, {0.75, 0.7, 0.6, 1}, {0.92, 0.88, 0.78, 0.95})},
        {"guiborder3.tga", frame(128, 4, slate, clear)},
        {"guiborder4.tga", frame(128, 4, moss, clear)},
        {"guiborder6.tga", frame(128, 4, {0.4, 0.15, 0.12, 1}, clear)},
        {"guiborder9.tga", frame(128, 4, {0.55, 0.5, 0.3, 1}, dusk)},
        {"guiborder10.tga", frame(128, 4, {0.3, 0.25, 0.45, 1}, clear)},
        {"guititle.tga", frame(256, 6, bronze, {0.6, 0.48, 0.3, 1})},
        {"guibar.tga", bar(256, 32, {0.55, 0.45, 0.25, 1})},
        {"guisbar.tga", bar(64, 16, {0.55, 0.45, 0.25, 1})},
        {"guibar_dark.tga", bar(256, 32, {0.22, 0.2, 0.18, 1})},
        {"guihbar.tga", bar(32, 256, {0.55, 0.45, 0.25, 1})},
        // The rim laid over a message's map preview; the map shows through.
        {"frame.tga", frame(128, 6, bronze, {0, 0, 0, 0})},
    };
    bool ok = true;
    for (const piece &p : pieces) ok = ok && savetga(dir + "/" + p.file, p.pic.w, p.pic.h, p.pic.px);
    return ok;
}

// ---- The menus' furniture ----

// The game's logo: a bronze ring round a six-pointed star of two triangles,
// with a bar to either side, on a clear ground.
canvas logo()
{
    iconpainter p(512, 128);
    const rgba bronze = {0.72, 0.52, 0.26, 1}, pale = {0.95, 0.86, 0.62, 1}, dark = {0.18, 0.12, 0.08, 0.9};
    p.box(40, 54, 200, 74, dark);
    p.box(312, 54, 472, 74, dark);
    p.box(44, 58, 196, 70, bronze);
    p.box(316, 58, 468, 70, bronze);
    p.circle(256, 64, 58, dark);
    p.ring(256, 64, 52, 7, bronze);
    auto tri = [](double cx, double cy, double r, double turn) {
        return [=](double x, double y) {
            double d = -1e9;
            for (int k = 0; k < 3; k++) {
                const double a = turn + k * 2.0943951;
                d = std::fmax(d, (x - cx) * std::cos(a) + (y - cy) * std::sin(a) - r * 0.5);
            }
            return d;
        };
    };
    p.fill(pale, tri(256, 64, 70, 1.5707963));
    p.fill(bronze, tri(256, 64, 70, -1.5707963));
    p.circle(256, 64, 9, dark);
    return p.c;
}

// A plate with a darker rim and a lighter top edge.
canvas plate(int w, int h, rgba col, double rim)
{
    iconpainter p(w, h);
    p.box(0, 0, w, h, {col.r * 0.45, col.g * 0.45, col.b * 0.45, 1});
    p.box(rim, rim, w - rim, h - rim, col);
    p.box(rim, h * 0.55, w - rim, h - rim, {std::fmin(1, col.r * 1.25), std::fmin(1, col.g * 1.25),
                                               std::fmin(1, col.b * 1.25), col.a});
    return p.c;
}

// A dark ground of soft noise that tiles.
canvas ground(int n, rgba col, uint32_t seed)
{
    canvas c(n, n);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            const double v = 0.7 + 0.6 * fbm(static_cast<double>(x) / n, static_cast<double>(y) / n, 4, seed);
            c.put(x, y, {col.r * v, col.g * v, col.b * v, col.a});
        }
    return c;
}

// ---- The turn screen's top bar ----

// Its pictures, each made as "tb_<name>.tga".
constexpr const char *TOPBARPICTURES[] = {"spring",   "summer",   "autumn",     "winter",  "army",     "recruit",
                                          "mercs",    "chronicle", "messages",  "send",    "overview", "scores",
                                          "fame",     "pretenders", "research", "enchant", "treasury", "items",
                                          "thrones",  "options",  "gem",        "blood",   "plane"};

using pts = std::vector<std::pair<double, double>>;

// A convex polygon in either winding.
void shape(iconpainter &p, pts v, rgba col)
{
    double area = 0;
    for (size_t i = 0; i < v.size(); i++) {
        const auto &a = v[i], &b = v[(i + 1) % v.size()];
        area += a.first * b.second - b.first * a.second;
    }
    if (area < 0) std::reverse(v.begin(), v.end());
    p.polygon(v, col);
}

// The bar behind the title, the buttons, the treasury and the gems: a dark
// grained wood with a bronze edge along its foot and a pale line at its top.
canvas topbar()
{
    canvas c(1024, 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 1024; x++) {
            const double grain = 0.75 + 0.35 * fbm(x / 1024.0, y / 256.0, 8, 61) + 0.1 * std::sin(y * 0.9 + x * 0.004);
            const double lift = 0.85 + 0.3 * y / 63.0;
            rgba col = {0.16 * grain * lift, 0.12 * grain * lift, 0.08 * grain * lift, 0.94};
            if (y < 5) col = {0.55 - y * 0.05, 0.40 - y * 0.04, 0.20 - y * 0.02, 1};
            if (y == 5) col = {0.08, 0.06, 0.04, 1};
            if (y >= 62) col = {0.70, 0.60, 0.42, 0.9};
            c.put(x, y, col);
        }
    return c;
}

// The bar's small pictures, 32 pixels a side with y counted upward.
canvas barpicture(const char *what)
{
    iconpainter p(32, 32);
    const rgba ink = {0.10, 0.08, 0.06, 1}, bronze = {0.78, 0.58, 0.28, 1}, pale = {0.95, 0.90, 0.75, 1};
    const rgba leaf = {0.35, 0.75, 0.25, 1}, steel = {0.70, 0.74, 0.80, 1}, gold = {0.95, 0.80, 0.25, 1};
    const rgba red = {0.75, 0.12, 0.08, 1}, blue = {0.35, 0.55, 0.95, 1};
    const std::string w = what;
    if (w == "spring") {
        p.line(16, 4, 16, 20, 3, {0.30, 0.55, 0.20, 1});
        shape(p, {{16, 18}, {5, 24}, {9, 29}}, leaf);
        shape(p, {{16, 18}, {27, 24}, {23, 29}}, leaf);
        p.box(8, 2, 24, 6, {0.40, 0.28, 0.15, 1});
    } else if (w == "summer") {
        for (int k = 0; k < 8; k++) {
            const double a = k * 3.14159265 / 4;
            p.line(16, 16, 16 + 14 * std::cos(a), 16 + 14 * std::sin(a), 2.5, {1, 0.75, 0.2, 1});
        }
        p.circle(16, 16, 8, gold);
    } else if (w == "autumn") {
        p.line(16, 3, 16, 12, 2, {0.45, 0.28, 0.12, 1});
        p.diamond(16, 18, 12, {0.85, 0.42, 0.12, 1});
        p.line(16, 8, 16, 27, 1.2, {0.55, 0.25, 0.08, 1});
    } else if (w == "winter") {
        for (int k = 0; k < 3; k++) {
            const double a = k * 3.14159265 / 3;
            p.line(16 - 13 * std::cos(a), 16 - 13 * std::sin(a), 16 + 13 * std::cos(a), 16 + 13 * std::sin(a), 2.5,
                   {0.85, 0.92, 1, 1});
        }
        p.circle(16, 16, 3.5, {1, 1, 1, 1});
    } else if (w == "army") {  // a shield
        shape(p, {{5, 28}, {27, 28}, {27, 14}, {16, 3}, {5, 14}}, ink);
        shape(p, {{7.5, 26}, {24.5, 26}, {24.5, 15}, {16, 6}, {7.5, 15}}, blue);
        p.line(16, 8, 16, 25, 2.5, pale);
    } else if (w == "recruit") {  // a helmet
        p.circle(16, 15, 11, steel);
        p.box(4, 4, 28, 15, {0, 0, 0, 0});
        p.box(3, 12, 29, 16, steel);
        p.box(14.5, 6, 17.5, 14, steel);
    } else if (w == "mercs") {  // a stack of coins
        for (int k = 0; k < 4; k++) p.box(7, 5 + k * 5, 25, 9 + k * 5, k % 2 ? gold : bronze);
        p.circle(16, 26, 6, gold);
    } else if (w == "chronicle") {  // a scroll
        p.box(8, 6, 24, 26, pale);
        p.circle(8, 16, 3, bronze), p.circle(24, 16, 3, bronze);
        p.box(5, 4, 27, 7, bronze), p.box(5, 25, 27, 28, bronze);
        for (int k = 0; k < 4; k++) p.line(11, 10 + k * 4, 21, 10 + k * 4, 1, ink);
    } else if (w == "messages") {  // a sealed letter
        p.box(4, 8, 28, 24, pale);
        p.line(4, 24, 16, 14, 1.5, ink), p.line(28, 24, 16, 14, 1.5, ink);
        p.circle(16, 14, 3, red);
    } else if (w == "send") {  // a quill
        shape(p, {{26, 29}, {22, 29}, {8, 8}, {10, 6}}, pale);
        p.line(9, 7, 5, 2, 2, ink);
    } else if (w == "overview") {  // a crown
        shape(p, {{5, 8}, {27, 8}, {27, 16}, {5, 16}}, gold);
        for (int k = 0; k < 3; k++) shape(p, {{5.0 + k * 8, 15}, {13.0 + k * 8, 15}, {9.0 + k * 8, 27}}, gold);
        p.circle(16, 12, 2, red);
    } else if (w == "scores") {  // rising bars
        const double hs[] = {8, 14, 11, 22};
        for (int k = 0; k < 4; k++) p.box(5 + k * 6, 4, 9 + k * 6, 4 + hs[k], k == 3 ? gold : bronze);
    } else if (w == "fame") {  // a star
        pts star;
        for (int k = 0; k < 5; k++) {
            const double a = 1.5708 + k * 2 * 3.14159265 / 5;
            star.push_back({16 + 13 * std::cos(a), 15 + 13 * std::sin(a)});
        }
        shape(p, {star[0], star[2], star[4]}, gold);
        shape(p, {star[1], star[3], star[0]}, gold);
        shape(p, {star[2], star[4], star[1]}, gold);
    } else if (w == "pretenders") {  // an eye
        p.fill(pale, [](double x, double y) { return std::hypot((x - 16) / 13, (y - 16) / 7) * 7 - 7; });
        p.circle(16, 16, 5, blue);
        p.circle(16, 16, 2, ink);
    } else if (w == "research") {  // an open book
        shape(p, {{3, 8}, {15, 6}, {15, 26}, {3, 28}}, pale);
        shape(p, {{17, 6}, {29, 8}, {29, 28}, {17, 26}}, pale);
        p.line(16, 5, 16, 27, 2, bronze);
    } else if (w == "enchant") {  // a globe in a ring
        p.circle(16, 16, 10, {0.45, 0.30, 0.70, 1});
        p.ring(16, 16, 13, 2, {0.80, 0.70, 1, 1});
        p.line(6, 16, 26, 16, 1.2, pale);
        p.line(16, 6, 16, 26, 1.2, pale);
    } else if (w == "treasury") {  // a chest
        p.box(5, 5, 27, 18, bronze);
        p.box(5, 18, 27, 25, {0.60, 0.42, 0.20, 1});
        p.box(5, 17, 27, 19, ink);
        p.box(14, 13, 18, 21, gold);
    } else if (w == "items") {  // a ring with a stone
        p.ring(16, 13, 8, 3, gold);
        p.diamond(16, 23, 5, red);
    } else if (w == "thrones") {  // a throne
        p.box(9, 12, 23, 29, bronze);
        p.box(6, 10, 26, 14, {0.60, 0.42, 0.20, 1});
        p.box(7, 3, 10, 10, bronze), p.box(22, 3, 25, 10, bronze);
        p.box(12, 16, 20, 26, red);
    } else if (w == "options") {  // a cog
        for (int k = 0; k < 8; k++) {
            const double a = k * 3.14159265 / 4;
            p.line(16, 16, 16 + 13 * std::cos(a), 16 + 13 * std::sin(a), 5, steel);
        }
        p.circle(16, 16, 9.5, steel);
        p.circle(16, 16, 4, {0, 0, 0, 0.9});
    } else if (w == "gem") {  // a cut stone in white, tinted by the game
        p.diamond(16, 16, 13, {0.85, 0.85, 0.85, 1});
        p.diamond(16, 18, 7, {1, 1, 1, 1});
    } else if (w == "blood") {  // a drop
        p.circle(16, 12, 9, red);
        shape(p, {{8, 14}, {24, 14}, {16, 29}}, red);
    } else if (w == "plane") {  // an orb in white, tinted by the game
        p.circle(16, 16, 12, {0.9, 0.9, 0.9, 1});
        p.ring(16, 16, 12, 2, {1, 1, 1, 1});
        p.circle(12, 20, 3.5, {1, 1, 1, 0.8});
    }
    return p.c;
}

bool makemenu(const std::string &dir)
{
    struct piece {
        const char *file;
        canvas pic;
    };
    const piece pieces[] = {
        {"vrn6logo.tga", logo()},
        {"butt512x64w.tga", plate(512, 64, {0.42, 0.30, 0.16, 0.95}, 4)},
        {"modbanner.tga", plate(256, 32, {0.24, 0.27, 0.32, 0.95}, 3)},
        {"buttbg.tga", plate(128, 32, {0.16, 0.14, 0.12, 0.9}, 2)},
        {"combg.tga", ground(128, {0.12, 0.11, 0.10, 0.92}, 51)},
    };
    bool ok = true;
    for (const piece &p : pieces) ok = ok && savetga(dir + "/" + p.file, p.pic.w, p.pic.h, p.pic.px);
    ok = ok && [&] {
        const canvas bar = topbar();
        return savetga(dir + "/gui_topbar.tga", bar.w, bar.h, bar.px);
    }();
    for (const char *what : TOPBARPICTURES) {
        const canvas c = barpicture(what);
        ok = ok && savetga(dir + "/tb_" + what + ".tga", c.w, c.h, c.px);
    }
    return ok;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "--plants") return makeplants(argv[2], argv[3]) ? 0 : 1;
    if (argc == 3 && std::string(argv[1]) == "--icons") return makeicons(argv[2]) ? 0 : 1;
    if (argc == 3 && std::string(argv[1]) == "--theme") return maketheme(argv[2]) ? 0 : 1;
    if (argc == 3 && std::string(argv[1]) == "--menu") return makemenu(argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkpictures FOLDER | --plants FOLDER SPRITEFOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    for (const skyrow &s : skies) ok = ok && makesky(dir, s);
    ok = ok && makelayer(dir, "bglight1.tga", 2, 1.6, 0.35, 0, 31);
    ok = ok && makelayer(dir, "darkcloud.tga", 4, 2.0, 0.40, 0.8, 32);
    ok = ok && makelayer(dir, "bglight2.tga", 3, 1.8, 0.45, 0, 33);
    ok = ok && makelayer(dir, "bgscreen1.tga", 8, 1.2, 0.30, 0.3, 34);
    ok = ok && makelayer(dir, "cloud.tga", 4, 2.2, 0.45, 0, 35);
    ok = ok && maketile(dir);
    ok = ok && makepuff(dir, "expl_white.tga", 0.3, 41);
    ok = ok && makepuff(dir, "smoke_white.tga", 0.8, 42);
    if (!ok) {
        std::fprintf(stderr, "mkpictures: cannot write the pictures in %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
