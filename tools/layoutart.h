// The random-map layouts drawn for mkmapart: for each layout a few
// blueprints that the random-map generator follows (blue water or rock,
// green land or cave, light grey land and dark grey water where no one may
// start) and a small button picture of the layout.
//
// A layout is a signed field over the picture, land where it is above 0,
// made of a shape of the layout's own and value noise; the grey field marks
// the provinces no nation may start in. Every choice comes from the
// variant's fixed seed, so a rerun writes the same bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/tilenoise.h"

namespace layoutart {

constexpr uint32_t seedmix = 2246822519u;

// A small generator of its own for the shapes' numbers.
struct dice {
    uint32_t s;
    explicit dice(uint32_t seed) : s(seed * 747796405u + 2891336453u) {}
    double next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xFFFFFF) / 16777216.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
};

enum class kind { world, cave };

// What the field says of one point: land (or cave) and whether a nation
// may start there.
struct cell {
    double land;  // above 0 land
    bool forbidden;
};

// Blueprints are drawn at this size; the button pictures smaller.
constexpr int BPW = 360, BPH = 240;
constexpr int THUMBW = 120, THUMBH = 80;
constexpr int VARIANTS = 3;

struct blob {
    double x, y, rx, ry;
};

// Distance-like measure of (x, y) from a blob's rim: below 0 inside.
inline double blobrim(const blob &b, double x, double y)
{
    const double dx = (x - b.x) / b.rx, dy = (y - b.y) / b.ry;
    return std::sqrt(dx * dx + dy * dy) - 1;
}

// Blobs placed apart from each other inside the margins (coordinates in
// units of the picture's height: x in 0..1.5, y in 0..1).
inline std::vector<blob> scatter(dice &d, int count, double rlo, double rhi, double gap)
{
    std::vector<blob> out;
    for (int tries = 0; tries < 4000 && static_cast<int>(out.size()) < count; tries++) {
        const double r = d.range(rlo, rhi);
        blob b{d.range(r + 0.05, 1.5 - r - 0.05), d.range(r + 0.05, 1 - r - 0.05), r * d.range(0.9, 1.3), r};
        bool apart = true;
        for (const blob &o : out)
            if (std::hypot(o.x - b.x, o.y - b.y) < o.rx + b.rx + gap) apart = false;
        if (apart) out.push_back(b);
    }
    return out;
}

// The shapes. x, y in units of the picture's height; n the noise around 0.
struct shape {
    int layout;
    kind k;
    dice d;
    std::vector<blob> blobs;
    double a = 0, b = 0, c = 0;

    shape(kind kk, int l, uint32_t seed) : layout(l), k(kk), d(seed)
    {
        if (k == kind::world) {
            switch (layout) {
            case 1: a = d.range(0.16, 0.22), b = d.range(0.40, 0.46); break;
            case 2: blobs = scatter(d, 3 + static_cast<int>(d.next() * 4), 0.07, 0.11, 0.08); break;
            case 3: blobs = {{d.range(0.6, 0.9), d.range(0.42, 0.58), d.range(0.42, 0.5), d.range(0.28, 0.34)}}; break;
            case 4: {
                const double t = d.range(0.2, 0.35);
                blobs = {{0.42, 0.5 - t * 0.5, d.range(0.26, 0.32), d.range(0.18, 0.22)},
                         {1.08, 0.5 + t * 0.5, d.range(0.26, 0.32), d.range(0.18, 0.22)}};
                if (d.next() < 0.5) std::swap(blobs[0].y, blobs[1].y);
                break;
            }
            case 5: a = d.range(0.05, 0.07), b = d.next() * 2 * M_PI, c = d.next() < 0.5 ? 1 : -1; break;
            case 6: a = d.range(0.30, 0.36); break;
            case 7: a = d.range(0.26, 0.32); break;
            default: break;
            }
        } else {
            switch (layout) {
            case 1: blobs = scatter(d, 2 + static_cast<int>(d.next() * 3), 0.08, 0.2, 0.06); break;
            case 2: blobs = scatter(d, 4 + static_cast<int>(d.next() * 3), 0.07, 0.11, 0.06); break;
            case 3: blobs = {{d.range(0.65, 0.85), d.range(0.45, 0.55), d.range(0.48, 0.56), d.range(0.3, 0.36)}}; break;
            case 4: {
                const double t = d.range(0.0, 0.2);
                blobs = {{0.4, 0.5 - t, d.range(0.25, 0.3), d.range(0.22, 0.27)},
                         {1.1, 0.5 + t, d.range(0.25, 0.3), d.range(0.22, 0.27)}};
                break;
            }
            case 5: a = d.range(0.22, 0.27), b = d.range(0.38, 0.43); break;
            default: break;
            }
        }
    }

    // Distance from the centre, the ellipse stretched over the picture.
    static double ring(double x, double y) { return std::hypot((x - 0.75) / 1.5, (y - 0.5)) * 2; }

    cell at(double x, double y, double n) const
    {
        cell out{0, false};
        if (k == kind::world) {
            switch (layout) {
            case 0: out.land = n * 2.2 + 0.05; break;
            case 1: {
                // A ring of land round a sea in the middle, ocean beyond.
                const double r = ring(x, y) * 0.5;
                out.land = std::min(r - a, b - r) + n * 0.35;
                break;
            }
            case 2: {
                double l = 0.25;
                for (const blob &o : blobs) l = std::min(l, blobrim(o, x, y) * 0.12);
                out.land = l + n * 0.12;
                // No ocean at the rim: the lakes are the water.
                break;
            }
            case 3:
            case 4: {
                double l = 0.3;
                for (const blob &o : blobs) l = std::min(l, blobrim(o, x, y) * 0.25);
                out.land = l + n * 0.35;
                break;
            }
            case 5: {
                // A sea winding out from the middle in a spiral arm.
                const double dx = x - 0.75, dy = y - 0.5;
                const double r = std::hypot(dx, dy);
                double th = c * std::atan2(dy, dx) + b;
                th = std::fmod(th + 4 * M_PI, 2 * M_PI);
                const double pitch = 0.17;
                double best = 1;
                for (int turn = 0; turn < 4; turn++) {
                    const double sr = 0.04 + pitch * (th / (2 * M_PI) + turn);
                    if (sr > 0.52) break;
                    best = std::min(best, std::fabs(r - sr));
                }
                const double core = r - 0.07;
                out.land = std::min(best - a, core) + n * 0.18;
                if (r > 0.56) out.land = std::min(out.land, 0.56 - r + 0.15 + n * 0.18);
                break;
            }
            case 6: {
                // Land with a few inland seas; only the west and east edges
                // may hold a start.
                out.land = n * 1.6 + 0.12;
                const double edge = a + n * 0.15;
                out.forbidden = x > edge && x < 1.5 - edge;
                break;
            }
            case 7: {
                out.land = n * 1.6 + 0.12;
                out.forbidden = ring(x, y) * 0.5 < a + n * 0.12;
                break;
            }
            default: break;
            }
        } else {
            switch (layout) {
            case 0: out.land = -1; break;
            case 1:
            case 2:
            case 3:
            case 4: {
                double l = -1;
                for (const blob &o : blobs) l = std::max(l, -blobrim(o, x, y) * 0.2);
                out.land = l + n * (layout == 2 ? 0.12 : 0.3);
                break;
            }
            case 5: {
                const double r = ring(x, y) * 0.5;
                out.land = std::min(r - a, b - r) + n * 0.3;
                break;
            }
            default: break;
            }
        }
        return out;
    }
};

inline double noiseat(int px, int py, int w, int h, uint32_t seed)
{
    const double u = static_cast<double>(px) / w, v = static_cast<double>(py) / h;
    return tilenoise::fbm(u, v, 4, seed, seedmix) - 0.5;
}

// Run-length tga of 24 bits, row 0 at the top; runs never cross a row.
inline bool savetgarle(const std::vector<uint8_t> &rgb, int w, int h, const std::string &path)
{
    std::vector<uint8_t> out = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(w & 255),
                                static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h & 255),
                                static_cast<uint8_t>(h >> 8), 24, 0x20};
    auto px = [&](int x, int y) { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; };
    auto same = [&](int x1, int x2, int y) {
        const uint8_t *a = px(x1, y), *b = px(x2, y);
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    };
    auto put = [&](const uint8_t *p) { out.insert(out.end(), {p[2], p[1], p[0]}); };
    for (int y = 0; y < h; y++) {
        int x = 0;
        while (x < w) {
            int run = 1;
            while (x + run < w && run < 128 && same(x, x + run, y)) run++;
            if (run > 1) {
                out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
                put(px(x, y));
                x += run;
                continue;
            }
            // Raw pixels up to the next pair that repeats.
            int raw = 1;
            while (x + raw < w && raw < 128 && !(x + raw + 1 < w && same(x + raw, x + raw + 1, y))) raw++;
            out.push_back(static_cast<uint8_t>(raw - 1));
            for (int i = 0; i < raw; i++) put(px(x + i, y));
            x += raw;
        }
    }
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

inline uint32_t variantseed(kind k, int layout, int variant)
{
    return (k == kind::world ? 1000u : 2000u) + static_cast<uint32_t>(layout) * 37u + static_cast<uint32_t>(variant) * 7u;
}

// The blueprint in the generator's colours.
inline std::vector<uint8_t> blueprint(kind k, int layout, int variant, int w, int h)
{
    const uint32_t seed = variantseed(k, layout, variant);
    const shape s(k, layout, seed);
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const cell c = s.at(x / static_cast<double>(h), y / static_cast<double>(h), noiseat(x, y, w, h, seed));
            uint8_t *p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            const bool land = c.land > 0;
            uint8_t col[3];
            if (c.forbidden) {
                col[0] = col[1] = col[2] = land ? 150 : 40;
            } else if (land) {
                col[0] = 40, col[1] = 170, col[2] = 50;
            } else {
                col[0] = 30, col[1] = 60, col[2] = 200;
            }
            std::copy(col, col + 3, p);
        }
    return rgb;
}

// The button picture: the first variant drawn in a map's colours with a
// coast, depth and grey shading over the forbidden ground; cave layout 0
// plain rock crossed out.
inline std::vector<uint8_t> thumbnail(kind k, int layout, int w, int h)
{
    const uint32_t seed = variantseed(k, layout, 0);
    const shape s(k, layout, seed);
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // The same field as the blueprint's, sampled at its scale.
            const int bx = x * BPW / w, by = y * BPH / h;
            const cell c = s.at(bx / static_cast<double>(BPH), by / static_cast<double>(BPH),
                                noiseat(bx, by, BPW, BPH, seed));
            const double fine = tilenoise::lattice(x, y, 256, seed + 5, seedmix) - 0.5;
            double r, g, b;
            if (k == kind::world) {
                if (c.land > 0.02) {
                    const double t = std::clamp(c.land * 4, 0.0, 1.0);
                    r = 78 + 40 * t, g = 134 - 10 * t, b = 60 + 10 * t;
                } else if (c.land > 0) {
                    r = 196, g = 184, b = 130;
                } else {
                    const double t = std::clamp(-c.land * 3, 0.0, 1.0);
                    r = 50 - 25 * t, g = 110 - 50 * t, b = 160 - 40 * t;
                }
            } else {
                if (c.land > 0) {
                    r = 150, g = 128, b = 96;
                } else {
                    const double t = std::clamp(-c.land * 3, 0.0, 1.0);
                    r = 70 - 25 * t, g = 64 - 24 * t, b = 60 - 22 * t;
                }
            }
            if (c.forbidden) {
                const double grey = (r + g + b) / 3;
                const bool stripe = ((x + y) / 3) % 2 == 0;
                r = g = b = grey * (stripe ? 1.1 : 0.85);
            }
            r += fine * 12, g += fine * 12, b += fine * 12;
            if (k == kind::cave && layout == 0) {
                // Crossed out: no plane below.
                const double d1 = std::fabs(y - static_cast<double>(x) * h / w);
                const double d2 = std::fabs(y - (h - 1 - static_cast<double>(x) * h / w));
                if (std::min(d1, d2) < 3.5 && x > 8 && x < w - 8) r = 200, g = 40, b = 30;
            }
            // A thin dark frame.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) r = g = b = 24;
            uint8_t *p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
            p[1] = static_cast<uint8_t>(std::clamp(g, 0.0, 255.0));
            p[2] = static_cast<uint8_t>(std::clamp(b, 0.0, 255.0));
        }
    return rgb;
}

// Writes every blueprint and button picture into dir; false at the first
// file that cannot be written.
inline bool makelayouts(const std::string &dir)
{
    struct set {
        kind k;
        const char *stem;
        int count, firstblueprint;
    };
    const set sets[] = {{kind::world, "maplayout", 8, 1}, {kind::cave, "cavelayout", 6, 2}};
    for (const set &st : sets)
        for (int l = 0; l < st.count; l++) {
            if (!savetgarle(thumbnail(st.k, l, THUMBW, THUMBH), THUMBW, THUMBH,
                            dir + "/" + st.stem + std::to_string(l) + ".tga"))
                return false;
            if (l < st.firstblueprint) continue;
            for (int v = 0; v < VARIANTS; v++)
                if (!savetgarle(blueprint(st.k, l, v, BPW, BPH), BPW, BPH,
                                dir + "/" + st.stem + std::to_string(l) + "-" + std::to_string(v) + ".tga"))
                    return false;
        }
    return true;
}

}  // namespace layoutart
