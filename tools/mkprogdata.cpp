// Makes the program's own data files into a folder: the window icon
// "vrn6icon.bmp", the Void's map "nexus.map" with its picture "nexus.tga",
// and the terrain objects' models (walls, towers, stairs, palisades, bramble
// hedges and arena pieces) as OBJ files with their MTL material libraries. Every shape is simple geometry of our own design,
// built from boxes, prisms and pyramids; one model unit is half a cell.
//   mkprogdata FOLDER
//   mkprogdata --placeholder FILE.tga
//       a small picture for the sprite files no later part has filled yet
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct vec {
    float x, y, z;
};

struct mesh {
    std::vector<vec> v;
    std::vector<std::vector<int>> faces;  // vertex indices from 0, counter-clockwise seen from outside
    std::vector<std::string> facemtl;
    std::string mtl = "stone";

    int add(vec p)
    {
        v.push_back(p);
        return static_cast<int>(v.size()) - 1;
    }
    void face(std::vector<int> f) { faces.push_back(std::move(f)), facemtl.push_back(mtl); }

    // An axis-aligned box from (x0, y0, z0) to (x1, y1, z1).
    void box(float x0, float y0, float z0, float x1, float y1, float z1)
    {
        const int a = add({x0, y0, z0}), b = add({x1, y0, z0}), c = add({x1, y0, z1}), d = add({x0, y0, z1});
        const int e = add({x0, y1, z0}), f = add({x1, y1, z0}), g = add({x1, y1, z1}), h = add({x0, y1, z1});
        face({a, b, c, d}), face({e, h, g, f});           // bottom, top
        face({a, e, f, b}), face({d, c, g, h});           // back, front
        face({a, d, h, e}), face({b, f, g, c});           // left, right
    }
    // A prism of n sides around (cx, cz) from y0 to y1, its top radius r1.
    void prism(float cx, float cz, float r0, float r1, float y0, float y1, int n)
    {
        std::vector<int> lo, hi;
        for (int i = 0; i < n; i++) {
            const float a = 6.2831853f * i / n;
            lo.push_back(add({cx + r0 * std::cos(a), y0, cz + r0 * std::sin(a)}));
            hi.push_back(add({cx + r1 * std::cos(a), y1, cz + r1 * std::sin(a)}));
        }
        for (int i = 0; i < n; i++) {
            const int j = (i + 1) % n;
            face({lo[i], hi[i], hi[j], lo[j]});
        }
        face(std::vector<int>(lo.begin(), lo.end()));
        face(std::vector<int>(hi.rbegin(), hi.rend()));
    }
    // A pyramid of n sides with its tip at (cx, y1, cz).
    void spike(float cx, float cz, float r, float y0, float y1, int n)
    {
        const int tip = add({cx, y1, cz});
        std::vector<int> lo;
        for (int i = 0; i < n; i++) {
            const float a = 6.2831853f * i / n;
            lo.push_back(add({cx + r * std::cos(a), y0, cz + r * std::sin(a)}));
        }
        for (int i = 0; i < n; i++) face({lo[i], tip, lo[(i + 1) % n]});
        face(std::vector<int>(lo.begin(), lo.end()));
    }
};

// A small fixed wobble for the rough shapes, the same every build.
float wob(int i) { return ((i * 7919) % 97) / 97.0f - 0.5f; }

struct material {
    const char *name;
    float r, g, b;
};
constexpr material materials[] = {
    {"stone", 0.72f, 0.70f, 0.66f}, {"darkstone", 0.50f, 0.48f, 0.46f}, {"wood", 0.55f, 0.40f, 0.25f},
    {"roof", 0.55f, 0.22f, 0.16f},  {"rock", 0.45f, 0.43f, 0.40f},      {"thorn", 0.30f, 0.36f, 0.18f},
    {"crystal", 0.60f, 0.66f, 0.90f}, {"sand", 0.80f, 0.72f, 0.52f},
};

void crenellate(mesh &m, float x0, float x1, float z0, float z1, float y, int n)
{
    const float w = (x1 - x0) / (2 * n - 1);
    for (int i = 0; i < n; i++) m.box(x0 + 2 * i * w, y, z0, x0 + (2 * i + 1) * w, y + 0.5f, z1);
}

void stairs(mesh &m, int steps, float width, float height, bool rough)
{
    for (int i = 0; i < steps; i++) {
        const float z0 = -1 + 2.0f * i / steps, z1 = -1 + 2.0f * (i + 1) / steps;
        const float top = height * (steps - i) / steps + (rough ? 0.15f * wob(i) : 0);
        m.box(-width, 0, z0, width, top, z1);
    }
}

mesh wall() { mesh m; m.box(-1, 0, -0.4f, 1, 3, 0.4f); crenellate(m, -1, 1, -0.4f, 0.4f, 3, 3); return m; }
mesh wall2() { mesh m; m.box(-1, 0, -0.5f, 1, 3.4f, 0.5f); m.mtl = "darkstone"; crenellate(m, -1, 1, -0.5f, 0.5f, 3.4f, 2); return m; }
mesh stairsm() { mesh m; stairs(m, 5, 0.9f, 3, false); return m; }
mesh tower() { mesh m; m.prism(0, 0, 1.3f, 1.2f, 0, 5, 8); m.mtl = "darkstone"; m.prism(0, 0, 1.4f, 1.4f, 5, 5.6f, 8); return m; }
mesh dbltower()
{
    mesh m;
    m.prism(-0.5f, 0, 0.9f, 0.8f, 0, 5.5f, 8);
    m.prism(0.6f, 0.2f, 0.7f, 0.6f, 0, 4, 8);
    m.mtl = "roof";
    m.spike(-0.5f, 0, 1.0f, 5.5f, 7.5f, 8);
    return m;
}
mesh brokenwall()
{
    mesh m;
    for (int i = 0; i < 5; i++) m.box(-1 + 0.4f * i, 0, -0.4f, -0.6f + 0.4f * i, 1.2f + 1.4f * (wob(i) + 0.5f), 0.4f);
    return m;
}
mesh rooftower() { mesh m; m.prism(0, 0, 1.2f, 1.1f, 0, 4.5f, 8); m.mtl = "roof"; m.spike(0, 0, 1.5f, 4.5f, 7, 8); return m; }
mesh palisade()
{
    mesh m;
    m.mtl = "wood";
    for (int i = 0; i < 5; i++) {
        const float x = -0.8f + 0.4f * i;
        m.prism(x, 0, 0.18f, 0.18f, 0, 2.6f, 6);
        m.spike(x, 0, 0.18f, 2.6f, 3.1f, 6);
    }
    m.box(-1, 1.6f, -0.3f, 1, 1.8f, -0.2f);
    return m;
}
mesh palstairs() { mesh m; m.mtl = "wood"; stairs(m, 4, 0.9f, 2.2f, false); return m; }
mesh paltower()
{
    mesh m;
    m.mtl = "wood";
    for (float x : {-0.9f, 0.9f})
        for (float z : {-0.9f, 0.9f}) m.box(x - 0.12f, 0, z - 0.12f, x + 0.12f, 3.6f, z + 0.12f);
    m.box(-1.1f, 2.6f, -1.1f, 1.1f, 2.8f, 1.1f);
    m.mtl = "roof";
    m.spike(0, 0, 1.5f, 3.6f, 4.8f, 4);
    return m;
}
mesh brokenpal()
{
    mesh m;
    m.mtl = "wood";
    for (int i = 0; i < 5; i++) {
        const float x = -0.8f + 0.4f * i, top = 0.8f + 2 * (wob(i + 3) + 0.5f);
        m.prism(x, 0, 0.18f, 0.15f, 0, top, 6);
    }
    return m;
}
mesh rockwall()
{
    mesh m;
    m.mtl = "rock";
    for (int i = 0; i < 4; i++) {
        const float x0 = -1 + 0.5f * i;
        m.box(x0, 0, -0.6f + 0.2f * wob(i), x0 + 0.55f, 2.2f + 0.8f * wob(i + 5), 0.6f + 0.2f * wob(i + 9));
    }
    return m;
}
mesh rockstairs() { mesh m; m.mtl = "rock"; stairs(m, 5, 1, 2.6f, true); return m; }
mesh bramblewall()
{
    mesh m;
    m.mtl = "thorn";
    for (int i = 0; i < 7; i++) {
        const float x = -0.9f + 0.3f * i;
        m.prism(x, 0.15f * wob(i), 0.12f, 0.03f, 0, 2.2f + 0.6f * wob(i + 2), 5);
    }
    m.box(-1, 0, -0.35f, 1, 1.2f, 0.35f);
    return m;
}
mesh bramblestairs() { mesh m; m.mtl = "thorn"; stairs(m, 4, 0.9f, 2, true); return m; }
mesh brambletower()
{
    mesh m;
    m.mtl = "thorn";
    m.prism(0, 0, 1.2f, 0.9f, 0, 4, 7);
    for (int i = 0; i < 7; i++) {
        const float a = 6.2831853f * i / 7;
        m.spike(std::cos(a), std::sin(a), 0.15f, 4, 5 + 0.5f * wob(i), 4);
    }
    return m;
}
mesh asttow()
{
    mesh m;
    m.mtl = "crystal";
    m.prism(0, 0, 0.9f, 0.5f, 0, 6, 6);
    m.spike(0, 0, 0.5f, 6, 8.5f, 6);
    return m;
}
mesh arenacube() { mesh m; m.mtl = "sand"; m.box(-0.9f, 0, -0.9f, 0.9f, 1.8f, 0.9f); return m; }
mesh arenadie()
{
    mesh m;
    m.mtl = "sand";
    m.box(-0.7f, 0, -0.7f, 0.7f, 1.4f, 0.7f);
    m.mtl = "darkstone";
    for (int i = 0; i < 3; i++) m.box(-0.45f + 0.35f * i, 1.4f, -0.1f, -0.3f + 0.35f * i, 1.5f, 0.1f);
    return m;
}
mesh arenaspikes()
{
    mesh m;
    m.mtl = "darkstone";
    for (int i = 0; i < 5; i++) m.spike(-0.7f + 0.35f * i, 0.4f * wob(i), 0.22f, 0, 1.2f + 0.5f * wob(i + 1), 4);
    return m;
}
mesh arenatile() { mesh m; m.mtl = "sand"; m.box(-1, 0, -1, 1, 0.15f, 1); return m; }

struct modelrow {
    const char *name;
    mesh (*make)();
};
constexpr modelrow models[] = {
    {"wall", wall},           {"wall2", wall2},           {"stairs", stairsm},      {"tower", tower},
    {"dbltower", dbltower},   {"brokenwall", brokenwall}, {"rooftower", rooftower}, {"palisade", palisade},
    {"palstairs", palstairs}, {"paltower", paltower},     {"brokenpal", brokenpal}, {"rockwall", rockwall},
    {"rockstairs", rockstairs}, {"bramblewall", bramblewall}, {"bramblestairs", bramblestairs},
    {"brambletower", brambletower}, {"asttow", asttow}, {"arenacube", arenacube}, {"arenadie", arenadie},
    {"arenaspikes", arenaspikes}, {"arenatile", arenatile},
};

bool writemodel(const std::string &dir, const modelrow &row, const mesh &m)
{
    const std::string base = dir + "/" + row.name;
    FILE *mt = std::fopen((base + ".mtl").c_str(), "w");
    if (!mt) return false;
    std::fprintf(mt, "# Materials of %s\n", row.name);
    for (const material &x : materials) {
        std::fprintf(mt, "newmtl %s\nKa %.2f %.2f %.2f\nKd %.2f %.2f %.2f\nKs 0.05 0.05 0.05\nNs 8\n\n", x.name,
                     x.r * 0.5f, x.g * 0.5f, x.b * 0.5f, x.r, x.g, x.b);
    }
    std::fclose(mt);
    FILE *f = std::fopen((base + ".obj").c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "# %s: terrain object model, one unit half a cell, y up\nmtllib %s.mtl\n", row.name, row.name);
    for (const vec &p : m.v) std::fprintf(f, "v %.4f %.4f %.4f\n", p.x, p.y, p.z);
    // Texture coordinates from the side view: x across, y up.
    for (const vec &p : m.v) std::fprintf(f, "vt %.4f %.4f\n", (p.x + p.z) * 0.25f + 0.5f, p.y * 0.125f);
    std::string cur;
    for (size_t i = 0; i < m.faces.size(); i++) {
        if (m.facemtl[i] != cur) {
            cur = m.facemtl[i];
            std::fprintf(f, "g %s\nusemtl %s\n", cur.c_str(), cur.c_str());
        }
        std::fprintf(f, "f");
        for (int k : m.faces[i]) std::fprintf(f, " %d/%d", k + 1, k + 1);
        std::fprintf(f, "\n");
    }
    return std::fclose(f) == 0;
}

void le16(FILE *f, int v) { std::fputc(v & 255, f), std::fputc((v >> 8) & 255, f); }
void le32(FILE *f, uint32_t v) { le16(f, v & 0xffff), le16(f, v >> 16); }

// The window icon: a grey keep with a red banner on a blue field, 32 x 32.
bool writeicon(const std::string &dir)
{
    FILE *f = std::fopen((dir + "/vrn6icon.bmp").c_str(), "wb");
    if (!f) return false;
    constexpr int w = 32, h = 32, row = w * 3, size = row * h;
    std::fputc('B', f), std::fputc('M', f);
    le32(f, 54 + size), le32(f, 0), le32(f, 54);
    le32(f, 40), le32(f, w), le32(f, h), le16(f, 1), le16(f, 24), le32(f, 0), le32(f, size);
    le32(f, 2835), le32(f, 2835), le32(f, 0), le32(f, 0);
    for (int y = 0; y < h; y++)  // bottom row first
        for (int x = 0; x < w; x++) {
            int r = 30, g = 60, b = 120;
            const bool keep = x >= 9 && x <= 22 && y >= 3 && y <= 19;
            const bool merlon = y >= 20 && y <= 23 && (x == 9 || x == 10 || x == 14 || x == 15 || x == 21 || x == 22 ||
                                                        x == 17 || x == 18);
            const bool pole = x == 16 && y >= 20 && y <= 29;
            const bool banner = x >= 17 && x <= 23 && y >= 25 && y <= 29;
            const bool gate = x >= 14 && x <= 17 && y >= 3 && y <= 9;
            if (keep || merlon) r = g = b = 170;
            if (gate) r = 60, g = 40, b = 25;
            if (pole) r = g = b = 90;
            if (banner) r = 200, g = 30, b = 30;
            std::fputc(b, f), std::fputc(g, f), std::fputc(r, f);
        }
    return std::fclose(f) == 0;
}

// An 8 x 8 picture in the uncompressed 32-bit TGA layout: a grey square with
// a darker border, bottom row first.
bool writeplaceholder(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const unsigned char head[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 32, 8};
    std::fwrite(head, 1, sizeof head, f);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            const int v = (x == 0 || y == 0 || x == 7 || y == 7) ? 90 : 160;
            std::fputc(v, f), std::fputc(v, f), std::fputc(v, f), std::fputc(255, f);
        }
    return std::fclose(f) == 0;
}

// The Void's own map: seven provinces around a central one, as a picture
// "nexus.tga" (a dim violet haze, each province its own shade, a pure white
// marker dot at each province's centre; uncompressed 24-bit, top row first)
// and its map file "nexus.map". The markers are listed in reading order
// (top row first), which is the order the map numbers its provinces.
struct voidprov {
    int x, y;
    long long terrain;
};
constexpr voidprov voidprovs[] = {
    {256, 60, 0}, {120, 130, 128}, {392, 130, 64}, {256, 192, 0}, {120, 254, 16}, {392, 254, 32}, {256, 324, 0},
};
constexpr int voidlinks[][2] = {
    {1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}, {2, 5}, {3, 6}, {4, 5}, {4, 6}, {4, 7}, {5, 7}, {6, 7},
};
constexpr int voidw = 512, voidh = 384;

bool writenexus(const std::string &dir)
{
    FILE *f = std::fopen((dir + "/nexus.tga").c_str(), "wb");
    if (!f) return false;
    const unsigned char head[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, voidw & 255, voidw >> 8, voidh & 255, voidh >> 8, 24, 0x20};
    std::fwrite(head, 1, sizeof head, f);
    constexpr int n = static_cast<int>(std::size(voidprovs));
    for (int y = 0; y < voidh; y++)
        for (int x = 0; x < voidw; x++) {
            int best = 0;
            long long bd = -1, sd = -1;
            for (int i = 0; i < n; i++) {
                const long long dx = x - voidprovs[i].x, dy = y - voidprovs[i].y, d = dx * dx + dy * dy;
                if (bd < 0 || d < bd) sd = bd, bd = d, best = i;
                else if (sd < 0 || d < sd) sd = d;
            }
            // Darker towards the borders between provinces, a little swirl
            // of light inside them.
            const double edge = std::sqrt(static_cast<double>(sd)) - std::sqrt(static_cast<double>(bd));
            const double lit = std::min(1.0, edge / 40.0);
            const double swirl = 0.5 + 0.5 * std::sin(x * 0.05 + y * 0.03 + best);
            int r = static_cast<int>(40 + 50 * lit + 20 * swirl + best * 6);
            int g = static_cast<int>(20 + 25 * lit + 10 * swirl);
            int b = static_cast<int>(70 + 80 * lit + 30 * swirl - best * 4);
            // Pure white is kept for the marker dots alone.
            r = std::min(r, 250), g = std::min(g, 250), b = std::min(b, 250);
            if (x == voidprovs[best].x && y == voidprovs[best].y) r = g = b = 255;
            std::fputc(b, f), std::fputc(g, f), std::fputc(r, f);
        }
    if (std::fclose(f) != 0) return false;
    FILE *m = std::fopen((dir + "/nexus.map").c_str(), "w");
    if (!m) return false;
    std::fprintf(m, "-- The Void: the realm between the planes, where the mages of every land meet\n");
    std::fprintf(m, "#vrn2title The Void\n#planename The Void\n#imagefile nexus.tga\n#mapsize %d %d\n#mapnohide\n", voidw, voidh);
    for (const auto &l : voidlinks) std::fprintf(m, "#neighbour %d %d\n", l[0], l[1]);
    for (int i = 0; i < n; i++) std::fprintf(m, "#terrain %d %lld\n", i + 1, voidprovs[i].terrain);
    return std::fclose(m) == 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--placeholder") return writeplaceholder(argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkprogdata FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const modelrow &r : models)
        if (!writemodel(dir, r, r.make())) {
            std::fprintf(stderr, "mkprogdata: cannot write %s in %s\n", r.name, dir.c_str());
            return 1;
        }
    if (!writenexus(dir)) {
        std::fprintf(stderr, "mkprogdata: cannot write the Void's map in %s\n", dir.c_str());
        return 1;
    }
    if (!writeicon(dir)) {
        std::fprintf(stderr, "mkprogdata: cannot write the icon in %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
