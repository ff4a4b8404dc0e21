#include "media/art/flagart.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "media/sprite/sprwrite.h"

namespace {

constexpr double S = ARTFLAGSIZE;
constexpr rgb white{255, 255, 255};
constexpr rgb pole{104, 74, 44};
constexpr rgb cap{214, 176, 70};

// The cloth: a rectangle that swings a little along a sine, between the
// pole at the left and the fly at the right.
constexpr double clothx0 = 14, clothx1 = 122, clothy0 = 12, clothy1 = 84;

double swing(double x) { return 3.0 * std::sin((x - clothx0) / (clothx1 - clothx0) * 3.14159265 * 1.5); }

bool incloth(double x, double y)
{
    const double s = swing(x);
    return x >= clothx0 && x < clothx1 && y >= clothy0 + s && y < clothy1 + s;
}

// The pole and its knob, and the cloth in a grey that the layers cover.
canvas base()
{
    canvas c = newcanvas(ARTFLAGSIZE, ARTFLAGSIZE);
    for (int y = 0; y < ARTFLAGSIZE; y++)
        for (int x = 0; x < ARTFLAGSIZE; x++)
            if (incloth(x, y)) putpx(c, x, y, {150, 150, 150});
    fillrect(c, 8, 6, 14, S - 2, pole);
    fillellipse(c, 11, 6, 5, 5, cap);
    return c;
}

// The first colour covers the whole cloth with a soft fold shading, so the
// tint keeps the folds.
canvas layerone()
{
    canvas c = newcanvas(ARTFLAGSIZE, ARTFLAGSIZE);
    for (int y = 0; y < ARTFLAGSIZE; y++)
        for (int x = 0; x < ARTFLAGSIZE; x++) {
            if (!incloth(x, y)) continue;
            const double fold = 0.86 + 0.14 * std::cos((x - clothx0) / (clothx1 - clothx0) * 3.14159265 * 3);
            putpx(c, x, y, shade(white, fold));
        }
    return c;
}

// The second colour: a border round the cloth and a band along its foot.
canvas layertwo()
{
    canvas c = newcanvas(ARTFLAGSIZE, ARTFLAGSIZE);
    for (int y = 0; y < ARTFLAGSIZE; y++)
        for (int x = 0; x < ARTFLAGSIZE; x++) {
            if (!incloth(x, y)) continue;
            const double s = swing(x);
            const bool border = x < clothx0 + 5 || x >= clothx1 - 5 || y < clothy0 + s + 5 || y >= clothy1 + s - 5;
            const bool band = y >= clothy1 + s - 20 && y < clothy1 + s - 12;
            if (border || band) putpx(c, x, y, white);
        }
    return c;
}

// A nation's emblem in the middle of the cloth: one of eight shapes in one
// of six colours, turned or doubled by the nation's number, with a dark rim.
canvas emblem(int n)
{
    canvas c = newcanvas(ARTFLAGSIZE, ARTFLAGSIZE);
    static constexpr rgb inks[] = {{240, 214, 90}, {30, 28, 34}, {236, 236, 228}, {170, 40, 36}, {52, 96, 168}, {60, 128, 64}};
    const uint32_t h = arthash(static_cast<uint32_t>(n), 0xf1a6);
    const rgb ink = inks[h % 6];
    const int shape = static_cast<int>((h >> 4) % 8);
    const double cx = 66, cy = 44, r = 17 + (h >> 8) % 5;
    const double turn = ((h >> 12) % 8) * 3.14159265 / 8;
    switch (shape) {
    case 0: fillellipse(c, cx, cy, r, r, ink); break;
    case 1: {
        // A star of five points.
        double xy[20];
        for (int i = 0; i < 10; i++) {
            const double a = turn + i * 3.14159265 / 5, rr = i % 2 ? r * 0.45 : r;
            xy[2 * i] = cx + std::sin(a) * rr;
            xy[2 * i + 1] = cy - std::cos(a) * rr;
        }
        fillpoly(c, xy, 10, ink);
        break;
    }
    case 2: {
        const double d[] = {cx, cy - r, cx + r, cy, cx, cy + r, cx - r, cy};
        fillpoly(c, d, 4, ink);
        break;
    }
    case 3:
        thickline(c, cx - r, cy - r, cx + r, cy + r, 7, ink);
        thickline(c, cx - r, cy + r, cx + r, cy - r, 7, ink);
        break;
    case 4: {
        // A crescent: a disc with a bite out of it.
        fillellipse(c, cx, cy, r, r, ink);
        for (int y = 0; y < ARTFLAGSIZE; y++)
            for (int x = 0; x < ARTFLAGSIZE; x++) {
                const double dx = x - (cx + r * 0.45), dy = y - cy;
                if (dx * dx + dy * dy < r * r * 0.7) c.px[(static_cast<size_t>(y) * c.w + x) * 4 + 3] = 0;
            }
        break;
    }
    case 5: {
        const double t[] = {cx, cy - r, cx + r, cy + r * 0.8, cx - r, cy + r * 0.8};
        fillpoly(c, t, 3, ink);
        break;
    }
    case 6:
        fillrect(c, cx - r * 0.3, cy - r, cx + r * 0.3, cy + r, ink);
        fillrect(c, cx - r, cy - r * 0.3, cx + r, cy + r * 0.3, ink);
        break;
    default:
        // Three discs in a row, leaning with the turn.
        for (int i = -1; i <= 1; i++)
            fillellipse(c, cx + i * r * 0.8 * std::cos(turn), cy + i * r * 0.8 * std::sin(turn), r * 0.4, r * 0.4, ink);
        break;
    }
    outline(c, {20, 16, 18});
    return c;
}

// A plain banner where a composed flag will go.
canvas plainbanner(int k)
{
    canvas c = base();
    const canvas one = layerone();
    blit(c, one, 0, 0);
    // Nations 0..4 keep these: each a grey of its own so they tell apart.
    const int g = 110 + (k % 6) * 22;
    for (size_t i = 0; i < c.px.size(); i += 4)
        if (one.px[i + 3]) {
            c.px[i] = static_cast<uint8_t>(c.px[i] * g / 255);
            c.px[i + 1] = static_cast<uint8_t>(c.px[i + 1] * g / 255);
            c.px[i + 2] = static_cast<uint8_t>(c.px[i + 2] * g / 255);
        }
    return c;
}

}  // namespace

canvas flagpicture(int k)
{
    if (k == ARTFLAGBASE) return base();
    if (k == ARTFLAGBASE + 1) return layerone();
    if (k == ARTFLAGBASE + 2) return layertwo();
    if (k >= ARTFLAGEMBLEMS + ARTFLAGFIRSTEMBLEM && k <= ARTFLAGEMBLEMS + ARTFLAGLASTEMBLEM)
        return emblem(k - ARTFLAGEMBLEMS);
    if (k > ARTFLAGEMBLEMS) return newcanvas(ARTFLAGSIZE, ARTFLAGSIZE);
    return plainbanner(k);
}

long long writeflagfile(const char *folder, long long *sprites)
{
    std::vector<canvas> pics;
    std::vector<sprpic> sp;
    pics.reserve(ARTFLAGCOUNT);
    for (int k = 0; k < ARTFLAGCOUNT; k++) pics.push_back(flagpicture(k));
    for (int k = 0; k < ARTFLAGCOUNT; k++) {
        const bool flag = k <= ARTFLAGEMBLEMS;
        sp.push_back({pics[k].px.data(), pics[k].w, pics[k].h, 0, flag ? sprstore::raw : sprstore::packed});
    }
    const std::vector<uint8_t> file = buildtrs(4, sp.data(), ARTFLAGCOUNT, nullptr, 0, 0);
    const std::string path = std::string(folder) + "/flag.trs";
    if (savetrs(path.c_str(), file) < 0) {
        std::fprintf(stderr, "mkart: cannot write %s\n", path.c_str());
        return -1;
    }
    if (sprites) *sprites += ARTFLAGCOUNT;
    return static_cast<long long>(file.size());
}
