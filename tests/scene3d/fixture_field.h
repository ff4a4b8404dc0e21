// Small height fields and terrain grids for the relief and terrain tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "runtime/rng.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/relief/shading.h"
#include "scene3d/terrain/terrgrid.h"

namespace fieldfx {

// A field of n x n cells with elevations from f (flat 0 without one), a
// fresh colour buffer, no tints and shadows to be computed.
inline void field(int n, const std::function<float(int, int)> &f = nullptr)
{
    hfdata.w = hfdata.h = n;
    for (int x = 0; x < n; x++)
        for (int y = 0; y < n; y++) hfat(x, y) = f ? f(x, y) : 0;
    hfdata.shadowok = 0;
    sundir = 1;
    droptints();
    allocworldcolors();
    for (long i = 0; i < static_cast<long>(n) * n * 4; i++) hfdata.rgba[i] = 0;
}

inline uint32_t fnv(const void *p, size_t n, uint32_t h = 2166136261u)
{
    const auto *b = static_cast<const unsigned char *>(p);
    for (size_t i = 0; i < n; i++) {
        h ^= b[i];
        h *= 16777619u;
    }
    return h;
}

inline uint32_t colorhash()
{
    return fnv(hfdata.rgba, static_cast<size_t>(hfdata.w) * hfdata.h * 4);
}

inline uint32_t gridhash()
{
    return fnv(terr.tile, static_cast<size_t>(terr.tw) * terr.th * sizeof(int16_t));
}

inline uint32_t heighthash(const float *v, size_t n)
{
    return fnv(v, n * sizeof(float));
}

inline const uint8_t *cell(int x, int y)
{
    return hfdata.rgba + (static_cast<long>(x) + static_cast<long>(y) * hfdata.w) * 4;
}

}  // namespace fieldfx
