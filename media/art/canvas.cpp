/*
 * Pixel work for the sprites: a canvas starts fully clear, and shapes are scan-filled into it by
 * testing pixel centres. Filled shapes, lines, halo dots, edges and digits end in putpx, which
 * drops points outside and keeps black out of the picture; groundshadow and blitscaled write the
 * bytes themselves because they need other rules. Clear pixels carry meaning between the calls:
 * glow and groundshadow fill only those, and outline looks for pixels that are not opaque beside
 * ones that are. The order of drawing therefore decides the result.
 */
#include "media/art/canvas.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t clamp8(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); }

// The light falls from the upper left: u, v in -1..1 across the shape.
rgb litcol(rgb col, double u, double v)
{
    // At the centre the factor is 1. At u = v = -0.7 it is 1 + 0.196 - 0.118, about 1.08, and at u
    // = v = 0.7 about 0.69. The squared term darkens the rim all round, which makes a flat shape
    // look rounded.
    const double f = 1.0 + 0.28 * (-u - v) * 0.5 - 0.12 * (u * u + v * v);
    return shade(col, f);
}

}  // namespace

rgb mixrgb(rgb a, rgb b, double t)
{
    // The fraction is cut, not rounded: 10 toward 20 by 0.25 is 12.5 and gives 12.
    return {clamp8(a.r + (b.r - a.r) * t), clamp8(a.g + (b.g - a.g) * t), clamp8(a.b + (b.b - a.b) * t)};
}

rgb shade(rgb c, double f) { return {clamp8(c.r * f), clamp8(c.g * f), clamp8(c.b * f)}; }

canvas newcanvas(int w, int h)
{
    canvas c;
    c.w = w;
    c.h = h;
    // Alpha 0 in each pixel marks it as clear. The cast comes first so that the product is
    // computed in size_t, not int.
    c.px.assign(static_cast<size_t>(w) * h * 4, 0);
    return c;
}

void putpx(canvas &c, int x, int y, rgb col, int alpha)
{
    if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
    uint8_t *p = &c.px[(static_cast<size_t>(y) * c.w + x) * 4];
    // Never pure black: the sprite file reads an opaque 0 as clear.
    if (col.r < 8 && col.g < 4 && col.b < 8) col.b = 8;
    // A clear pixel takes the colour outright with the given alpha. Blending there would mix in
    // the zero bytes beneath and darken it.
    if (alpha >= 255 || p[3] == 0) {
        p[0] = col.r;
        p[1] = col.g;
        p[2] = col.b;
        p[3] = static_cast<uint8_t>(alpha >= 255 ? 255 : alpha);
        return;
    }
    const double t = alpha / 255.0;
    p[0] = clamp8(p[0] + (col.r - p[0]) * t);
    p[1] = clamp8(p[1] + (col.g - p[1]) * t);
    p[2] = clamp8(p[2] + (col.b - p[2]) * t);
    // Alpha never falls here, so a half-seen stroke over an opaque pixel tints it and leaves it
    // opaque.
    p[3] = std::max<uint8_t>(p[3], static_cast<uint8_t>(alpha));
}

void fillellipse(canvas &c, double cx, double cy, double rx, double ry, rgb col, bool lit)
{
    // The radii are divisors below, so an empty ellipse has to leave here.
    if (rx <= 0 || ry <= 0) return;
    const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            // Taken at the pixel's centre: with cx 5 and rx 2, pixels 3 to 6 give u from -0.75 to
            // 0.75 and are drawn, while pixel 7 gives 1.25 and is not.
            const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v > 1.0) continue;
            putpx(c, x, y, lit ? litcol(col, u, v) : col);
        }
}

void fillrect(canvas &c, double x0, double y0, double x1, double y1, rgb col, bool lit)
{
    // The corners go round the ring, as fillpoly joins each point to the next and the last to the
    // first.
    const double xy[] = {x0, y0, x1, y0, x1, y1, x0, y1};
    fillpoly(c, xy, 4, col, lit);
}

void fillpoly(canvas &c, const double *xy, int n, rgb col, bool lit)
{
    if (n < 3) return;
    double minx = xy[0], maxx = xy[0], miny = xy[1], maxy = xy[1];
    for (int i = 1; i < n; i++) {
        minx = std::min(minx, xy[2 * i]);
        maxx = std::max(maxx, xy[2 * i]);
        miny = std::min(miny, xy[2 * i + 1]);
        maxy = std::max(maxy, xy[2 * i + 1]);
    }
    const double mx = (minx + maxx) / 2, my = (miny + maxy) / 2;
    // Half the extent scales the light to -1..1. The floor of 0.5 keeps a polygon of no width or
    // height from dividing by zero.
    const double hx = std::max((maxx - minx) / 2, 0.5), hy = std::max((maxy - miny) / 2, 0.5);
    for (int y = static_cast<int>(std::floor(miny)); y <= static_cast<int>(std::ceil(maxy)); y++) {
        const double sy = y + 0.5;
        // Room for 16 crossings in a row. The loop stops at that number, so an outline crossing a
        // row more often is not followed further.
        double xs[16];
        int k = 0;
        for (int i = 0; i < n && k < 16; i++) {
            const double ax = xy[2 * i], ay = xy[2 * i + 1];
            const double bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) xs[k++] = ax + (sy - ay) / (by - ay) * (bx - ax);
        }
        // Sorted crossings pair up as entry and exit. Between 2.2 and 5.7 the pixels 2 to 5 are
        // filled, whose centres lie at 2.5 to 5.5.
        std::sort(xs, xs + k);
        for (int i = 0; i + 1 < k; i += 2)
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1]; x++)
                putpx(c, x, y, lit ? litcol(col, (x + 0.5 - mx) / hx, (sy - my) / hy) : col);
    }
}

void thickline(canvas &c, double x0, double y0, double x1, double y1, double width, rgb col)
{
    const double len = std::hypot(x1 - x0, y1 - y0);
    // Discs sit about half a pixel apart so that no gaps show: a length of 10 takes 21 of them. A
    // line of no length still gets its dot, since steps is at least 1.
    const int steps = std::max(1, static_cast<int>(len * 2));
    const double r = std::max(width / 2, 0.5);
    for (int i = 0; i <= steps; i++) {
        const double t = static_cast<double>(i) / steps;
        fillellipse(c, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, r, col, false);
    }
}

void glow(canvas &c, double cx, double cy, double r, rgb col, int alpha)
{
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); y++)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); x++) {
            if (x < 0 || y < 0 || x >= c.w || y >= c.h) continue;
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            if (d >= 1) continue;
            uint8_t *p = &c.px[(static_cast<size_t>(y) * c.w + x) * 4];
            if (p[3] != 0) continue;
            // Dithered so that a packed sprite keeps its soft edge without
            // an alpha channel.
            const int a = static_cast<int>(alpha * (1 - d));
            // The position alone feeds the hash, so the dots fall alike on each run. With alpha
            // 160, halfway out a is 80 and roughly 80 of 255 pixels are set, each of them opaque.
            if (static_cast<int>(arthash(x, y, 77) % 255) < a) putpx(c, x, y, mixrgb(col, {255, 255, 255}, 0.2 * (1 - d)));
        }
}

void outline(canvas &c, rgb col)
{
    // Edge pixels are collected first and painted afterwards. Painted at once, they would count as
    // drawn neighbours and the edge would creep outward during the scan.
    std::vector<uint8_t> edge(static_cast<size_t>(c.w) * c.h, 0);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            if (c.px[(static_cast<size_t>(y) * c.w + x) * 4 + 3] == 255) continue;
            static constexpr int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int k = 0; k < 4; k++) {
                const int nx = x + dx[k], ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= c.w || ny >= c.h) continue;
                const uint8_t *q = &c.px[(static_cast<size_t>(ny) * c.w + nx) * 4];
                if (q[3] == 255 && !(q[0] == 0 && q[1] == 0 && q[2] == 0)) edge[static_cast<size_t>(y) * c.w + x] = 1;
            }
        }
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++)
            if (edge[static_cast<size_t>(y) * c.w + x]) putpx(c, x, y, col);
}

void groundshadow(canvas &c, double cx, double cy, double rx, double ry)
{
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); y++)
        for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); x++) {
            if (x < 0 || y < 0 || x >= c.w || y >= c.h) continue;
            const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v > 1) continue;
            uint8_t *p = &c.px[(static_cast<size_t>(y) * c.w + x) * 4];
            if (p[3] != 0) continue;
            // Written directly, because putpx would lift this black to a dark blue. Drawn pixels
            // were skipped above, so the shadow stays behind the figure.
            p[0] = p[1] = p[2] = 0;
            p[3] = 128;
        }
}

void blit(canvas &dst, const canvas &src, int x, int y) { blitscaled(dst, src, x, y, 1); }

void blitscaled(canvas &dst, const canvas &src, int x, int y, int factor)
{
    for (int sy = 0; sy < src.h; sy++)
        for (int sx = 0; sx < src.w; sx++) {
            const uint8_t *p = &src.px[(static_cast<size_t>(sy) * src.w + sx) * 4];
            if (p[3] == 0) continue;
            for (int fy = 0; fy < factor; fy++)
                for (int fx = 0; fx < factor; fx++) {
                    const int dx = x + sx * factor + fx, dy = y + sy * factor + fy;
                    if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h) continue;
                    uint8_t *q = &dst.px[(static_cast<size_t>(dy) * dst.w + dx) * 4];
                    const int a = p[3];
                    // Mixed by the source's alpha: a shadow pixel, 0 at alpha 128, over a value of
                    // 100 leaves 49. Unlike putpx, this also mixes with the zeros of a clear
                    // target.
                    for (int k = 0; k < 3; k++) q[k] = static_cast<uint8_t>((p[k] * a + q[k] * (255 - a)) / 255);
                    q[3] = std::max(q[3], p[3]);
                }
        }
}

void drawnumber(canvas &c, int x, int y, long v, rgb col)
{
    // Each digit five rows of three bits, top row first.
    static constexpr uint16_t face[10] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};
    char buf[24];
    int n = 0;
    bool neg = v < 0;
    unsigned long u = neg ? static_cast<unsigned long>(-v) : static_cast<unsigned long>(v);
    // Runs at least once, so that zero still prints a digit. Twenty digits and a sign fit the
    // buffer.
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u && n < 20);
    if (neg) buf[n++] = '-';
    // The digits were gathered lowest first, hence the walk backwards. Each step is three pixels
    // of face and one of gap.
    for (int i = n - 1, cx = x; i >= 0; i--, cx += 4) {
        if (buf[i] == '-') {
            for (int k = 0; k < 3; k++) putpx(c, cx + k, y + 2, col);
            continue;
        }
        const uint16_t g = face[buf[i] - '0'];
        // Bit 14 is the top left pixel and the rest follow row by row: row 1, column 2 is bit 14 -
        // 5 = 9.
        for (int r = 0; r < 5; r++)
            for (int b = 0; b < 3; b++)
                if (g & (1u << (14 - (r * 3 + b)))) putpx(c, cx + b, y + r, col);
    }
}

uint32_t arthash(uint32_t a, uint32_t b, uint32_t c)
{
    // Unsigned wrap-around is part of the mixing. Other constants here would change the looks and
    // scatter that callers draw from the hash.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    return h ^ (h >> 15);
}
