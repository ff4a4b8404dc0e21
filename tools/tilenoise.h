// Value noise that tiles: the picture generators' shared ground. A lattice
// of hashed values repeating every period cells, smoothed between cells, and
// four octaves of it over a picture (u, v in 0..1). The seed mix lets each
// generator keep the pictures it has always made.
#pragma once

#include <cmath>
#include <cstdint>

namespace tilenoise {

inline uint32_t hash2(int x, int y, uint32_t seed, uint32_t mix)
{
    uint32_t h = seed * mix ^ (static_cast<uint32_t>(x) * 374761393u) ^ (static_cast<uint32_t>(y) * 668265263u);
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

inline double lattice(int x, int y, int period, uint32_t seed, uint32_t mix)
{
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return (hash2(x, y, seed, mix) & 0xFFFF) / 65535.0;
}

inline double smooth(double t) { return t * t * (3 - 2 * t); }

inline double noise(double x, double y, int period, uint32_t seed, uint32_t mix)
{
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = smooth(x - x0), fy = smooth(y - y0);
    const double a = lattice(x0, y0, period, seed, mix), b = lattice(x0 + 1, y0, period, seed, mix);
    const double c = lattice(x0, y0 + 1, period, seed, mix), d = lattice(x0 + 1, y0 + 1, period, seed, mix);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

inline double fbm(double u, double v, int base, uint32_t seed, uint32_t mix)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0, p = base; o < 4; o++, p *= 2, amp *= 0.5) {
        sum += amp * noise(u * p, v * p, p, seed + static_cast<uint32_t>(o) * 7919u, mix);
        norm += amp;
    }
    return sum / norm;
}

}  // namespace tilenoise
