// Makes the program's own sky, nebula and effect pictures as tga files:
// sky pictures (a colour ramp from the horizon up with soft clouds, or stars
// for the night and the void), the five tileable nebula layers, the cloud,
// and the white explosion and smoke puffs that the effects tint. Everything
// is value noise of our own from fixed seeds, so a rebuild makes the same
// bytes. The ground's detail tile comes from here too.
//   mkpictures FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct rgba {
    double r, g, b, a;
};

uint32_t hash2(int x, int y, uint32_t seed)
{
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 374761393u) ^ (static_cast<uint32_t>(y) * 668265263u);
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double lattice(int x, int y, int period, uint32_t seed)
{
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return (hash2(x, y, seed) & 0xFFFF) / 65535.0;
}

double smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise that repeats every period cells.
double noise(double x, double y, int period, uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = smooth(x - x0), fy = smooth(y - y0);
    const double a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
    const double c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

// Four octaves, tileable over the picture (u, v in 0..1).
double fbm(double u, double v, int base, uint32_t seed)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0, p = base; o < 4; o++, p *= 2, amp *= 0.5) {
        sum += amp * noise(u * p, v * p, p, seed + static_cast<uint32_t>(o) * 7919u);
        norm += amp;
    }
    return sum / norm;
}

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

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkpictures FOLDER\n");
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
