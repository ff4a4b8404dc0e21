/*
 * Builds sprite files in memory and writes them out, starting from RGBA pictures. buildtrs turns
 * the packed pictures into runs, makes bytes of the runs and hands them to buildtrsdata, which
 * lays out header, directory, labels and pixel data; savetrs puts the finished bytes on disk. All
 * numbers of more than one byte are stored high byte first. Pixel data follows the directory, so
 * each directory offset is filled in once the place of its data is known. At the end,
 * makeplaceholders draws simple pictures and sends them down the same path.
 */
#include "media/sprite/sprwrite.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/exit.h"

namespace {

void put8(std::vector<uint8_t> &b, int v) { b.push_back(static_cast<uint8_t>(v)); }
void put16(std::vector<uint8_t> &b, int v)
{
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void put32(std::vector<uint8_t> &b, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}
// Overwrites four bytes that already exist, used for directory offsets; at + 3 must lie inside b,
// as nothing is grown here.
void set32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// A skip or a count of version 4: one byte below 255, else 255 and 24 bits.
void putcount(std::vector<uint8_t> &b, long long v)
{
    if (v < 255) {
        put8(b, static_cast<int>(v));
        return;
    }
    put8(b, 255);
    put8(b, static_cast<int>(v >> 16));
    put8(b, static_cast<int>(v >> 8));
    put8(b, static_cast<int>(v));
}

// Drops the low bits of each channel: 224, 186, 150 become 28, 46, 18 and together 0xE5D2.
uint16_t plain565(const uint8_t *p) { return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3)); }

}  // namespace

uint16_t sprvalue(const uint8_t *p)
{
    if (p[3] == 0) return 0;
    // The limits are the values that 565 cuts to zero: red and blue below 8, green below 4. Any
    // other partly transparent colour goes on as if opaque, since this format has no place for its
    // alpha.
    if (p[3] < 255 && p[0] < 8 && p[1] < 4 && p[2] < 8) return 0xF81F;
    const uint16_t v = plain565(p);
    // Opaque colours must not read back as the two keys.
    if (v == 0) return 0x0001;
    // The nearest neighbour is taken: blue falls from 31 to 30, a change of one step.
    if (v == 0xF81F) return 0xF81E;
    return v;
}

void packoldruns(std::vector<uint8_t> &out, const std::vector<oldrun> &runs)
{
    // The count is stored less one, so 65536 runs still fit into 16 bits as 65535, but an empty
    // list could not be told apart. oldrunsof therefore gives at least one run.
    fatalif(runs.empty() || runs.size() > 65536, "trs writer: bad run count");
    put16(out, static_cast<int>(runs.size()) - 1);
    for (const oldrun &r : runs) {
        put16(out, r.move);
        // The pixel count is stored less one too. 0xFFFF is taken by the empty run, so a run of
        // 65536 pixels must not be given; runs from oldrunsof end with their row and stay far
        // below that.
        put16(out, r.px.empty() ? 0xFFFF : static_cast<int>(r.px.size()) - 1);
        for (uint16_t v : r.px) put16(out, v);
    }
}

void packnewruns(std::vector<uint8_t> &out, int alphamode, const std::vector<newrun> &runs)
{
    // Here the count is stored as it is, so an empty list is valid and a fully transparent picture
    // needs no filler run.
    fatalif(runs.size() > 65535, "trs writer: bad run count");
    put16(out, alphamode);
    put16(out, static_cast<int>(runs.size()));
    for (const newrun &r : runs) {
        putcount(out, r.skip);
        putcount(out, static_cast<long long>(r.px.size()));
        for (size_t i = 0; i < r.px.size(); i++) {
            put16(out, r.px[i]);
            // In alpha mode 1 each pixel takes three bytes, value then alpha. A run with fewer
            // alpha bytes than pixels is filled up with 255, fully opaque.
            if (alphamode == 1) put8(out, i < r.alpha.size() ? r.alpha[i] : 255);
        }
    }
}

// Moves are counted in bytes on a screen 800 pixels wide with two bytes a pixel, starting from the
// end of the run before. The cursor cx, cy holds that end, and runs never cross a row.
std::vector<oldrun> oldrunsof(const uint8_t *rgba, int w, int h)
{
    std::vector<oldrun> runs;
    int cx = 0, cy = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w;) {
            if (!sprvalue(rgba + (static_cast<size_t>(y) * w + x) * 4)) {
                x++;
                continue;
            }
            oldrun r{0, {}};
            const int x0 = x;
            while (x < w) {
                const uint16_t v = sprvalue(rgba + (static_cast<size_t>(y) * w + x) * 4);
                if (!v) break;
                r.px.push_back(v);
                x++;
            }
            // A move reaches at most 40 lines down; farther goes by empty runs.
            while (y - cy > 40) {
                // Forty lines are 64000 bytes, and even with 255 pixels to the right the move is
                // 64510, which fits 16 bits; 41 lines would be 65600 and would not. The empty runs
                // go straight down, so cx stays.
                runs.push_back({2 * 800 * 40, {}});
                cy += 40;
            }
            // The step across may be negative on a lower line: from x 10, y 3 to x 4, y 5 it is
            // 800 * 2 - 6 = 1594 pixels, a move of 3188 bytes.
            const int s = y == cy ? x0 - cx : 800 * (y - cy) + (x0 - cx);
            r.move = 2 * s;
            runs.push_back(std::move(r));
            cx = x, cy = y;
        }
    // packoldruns refuses an empty list, so a fully transparent picture is one run without move or
    // pixels.
    if (runs.empty()) runs.push_back({0, {}});
    return runs;
}

// The picture is taken as one long row of w * h pixels, so a run may go on from the end of one
// line into the next. A skip counts the transparent pixels since the last run: a run ending before
// pixel 40 and the next starting at 50 give skip 10.
std::vector<newrun> newrunsof(const uint8_t *rgba, int w, int h, int alphamode)
{
    std::vector<newrun> runs;
    const long long area = static_cast<long long>(w) * h;
    long long pos = 0;
    // With alpha stored beside the pixel, only alpha 0 counts as unseen, and plain565 may give 0
    // for black. Without it the value itself must tell, so sprvalue keeps its two keys apart.
    auto seen = [&](long long i) {
        const uint8_t *p = rgba + i * 4;
        return alphamode == 1 ? p[3] != 0 : sprvalue(p) != 0;
    };
    for (long long i = 0; i < area;) {
        if (!seen(i)) {
            i++;
            continue;
        }
        newrun r{i - pos, {}, {}};
        while (i < area && seen(i)) {
            const uint8_t *p = rgba + i * 4;
            r.px.push_back(alphamode == 1 ? plain565(p) : sprvalue(p));
            if (alphamode == 1) r.alpha.push_back(p[3]);
            i++;
        }
        pos = i;
        runs.push_back(std::move(r));
    }
    return runs;
}

// packed must have an entry for every sprite whose store is packed, already in the packing of the
// version; the bytes are copied in without a check.
std::vector<uint8_t> buildtrsdata(int version, const sprpic *pics, int n, const sprlabelrec *labels, int nlabels,
                                  const std::vector<std::vector<uint8_t>> &packed)
{
    fatalif(version < 0 || version > 4, "trs writer: bad version");
    fatalif(n < 0 || n > 0xFFFF, "trs writer: bad sprite count");
    std::vector<uint8_t> b = {'T', 'C', 'S', 0};
    put16(b, n);
    put16(b, version);
    put16(b, 0);
    if (version >= 2) put16(b, 0);
    // An entry is width and height in a byte each, two bytes of flags from version 2, then two
    // offsets of four bytes: raw data first, packed data second.
    const size_t entrysize = version >= 2 ? 12 : 10;
    const size_t dir = b.size();
    // Entries start as zeros, so an offset that is not set below stays 0. A sprite with store none
    // keeps both at 0, and other sprites keep one.
    b.resize(dir + entrysize * n, 0);
    if (version >= 3) {
        for (int k = 0; k < nlabels; k++) {
            put32(b, static_cast<uint32_t>(labels[k].nr));
            for (const char *c = labels[k].name; *c; c++) put8(b, *c);
            put8(b, 0);
        }
        // Ends the label table, also when there are no labels; a label must therefore not have the
        // number -1.
        put32(b, 0xFFFFFFFFu);
    }
    for (int i = 0; i < n; i++) {
        const sprpic &s = pics[i];
        fatalif(s.w < 1 || s.w > 256 || s.h < 1 || s.h > 256, "trs writer: bad sprite size");
        // e points into b and is only good until b grows. All its writes come before the pixels
        // are appended; after that, the place is reached through the index rawat.
        uint8_t *e = b.data() + dir + entrysize * i;
        // A side of 256 does not fit into a byte and is stored as 0, which is free because a side
        // of 0 is refused above.
        e[0] = static_cast<uint8_t>(s.w & 255);
        e[1] = static_cast<uint8_t>(s.h & 255);
        if (version >= 2) {
            e[2] = static_cast<uint8_t>(s.flags >> 8);
            e[3] = static_cast<uint8_t>(s.flags);
        }
        const size_t rawat = dir + entrysize * i + (version >= 2 ? 4 : 2);
        if (s.store == sprstore::none) continue;
        // Offsets count from the start of the file, not from the end of the directory.
        const uint32_t off = static_cast<uint32_t>(b.size());
        if (s.store == sprstore::raw) {
            for (long long p = 0, np = static_cast<long long>(s.w) * s.h; p < np; p++) put16(b, sprvalue(s.rgba + p * 4));
            set32(b, rawat, off);
        } else {
            const std::vector<uint8_t> &d = packed[static_cast<size_t>(i)];
            b.insert(b.end(), d.begin(), d.end());
            set32(b, rawat + 4, off);
        }
    }
    return b;
}

std::vector<uint8_t> buildtrs(int version, const sprpic *pics, int n, const sprlabelrec *labels, int nlabels,
                              int alphamode)
{
    // A negative n gives an empty list here and is left to buildtrsdata to refuse.
    std::vector<std::vector<uint8_t>> packed(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; i++) {
        if (pics[i].store != sprstore::packed) continue;
        if (version >= 4) packnewruns(packed[i], alphamode, newrunsof(pics[i].rgba, pics[i].w, pics[i].h, alphamode));
        else packoldruns(packed[i], oldrunsof(pics[i].rgba, pics[i].w, pics[i].h));
    }
    return buildtrsdata(version, pics, n, labels, nlabels, packed);
}

int savetrs(const char *path, const std::vector<uint8_t> &file)
{
    FILE *f = path ? std::fopen(path, "wb") : nullptr;
    if (!f) return -1;
    const size_t n = std::fwrite(file.data(), 1, file.size(), f);
    // Buffered bytes may reach the disk only when the file is closed, so a full disk can show up
    // here first; both results must be good.
    const int closed = std::fclose(f);
    return n == file.size() && closed == 0 ? 1 : -1;
}

namespace {

constexpr int figw = 32, figh = 32;

void setpix(std::vector<uint8_t> &img, int w, int x, int y, int r, int g, int b, int a)
{
    uint8_t *p = img.data() + (static_cast<size_t>(y) * w + x) * 4;
    p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(b);
    p[3] = static_cast<uint8_t>(a);
}

// A standing figure: a round head over a cloaked body on a shadow, its
// cloak coloured by its number so that neighbouring pictures differ.
std::vector<uint8_t> figure(int k)
{
    std::vector<uint8_t> img(static_cast<size_t>(figw) * figh * 4, 0);
    // Each number turns the hue by 47 degrees, so neighbours lie well apart. The channels are
    // cosines about a third of a circle (2.1 radians) from each other and stay between 20 and 220.
    const double hue = (k * 47 % 360) * 3.14159265 / 180;
    const int cr = 120 + static_cast<int>(100 * std::cos(hue)), cg = 120 + static_cast<int>(100 * std::cos(hue - 2.1)),
              cb = 120 + static_cast<int>(100 * std::cos(hue + 2.1));
    for (int y = 0; y < figh; y++)
        for (int x = 0; x < figw; x++) {
            const double dx = x - 15.5;
            // The shadow is an ellipse 10 pixels wide and 2 high to each side of its centre. It is
            // half-transparent black, which sprvalue turns into the shadow key, and it is drawn
            // first so that the cloak covers it.
            if ((dx * dx) / 100 + (y - 29.0) * (y - 29.0) / 4 <= 1) setpix(img, figw, x, y, 0, 0, 0, 128);
            const double hy = y - 7.0;
            if (dx * dx + hy * hy <= 16) setpix(img, figw, x, y, 224, 186, 150, 255);
            const int half = 3 + (y - 11) / 3;
            if (y >= 11 && y <= 28 && std::abs(dx) <= half) setpix(img, figw, x, y, cr, cg, cb, 255);
        }
    return img;
}

// A blank banner on a pole; the nation's colours are written over it.
std::vector<uint8_t> banner()
{
    std::vector<uint8_t> img(static_cast<size_t>(figw) * figh * 4, 0);
    for (int y = 0; y < figh; y++)
        for (int x = 0; x < figw; x++) {
            if (x >= 4 && x <= 5) setpix(img, figw, x, y, 96, 72, 48, 255);
            else if (x > 5 && x < 28 && y >= 2 && y < 18) setpix(img, figw, x, y, 200, 200, 200, 255);
        }
    return img;
}

}  // namespace

int makeplaceholders(const char *folder)
{
    char path[2600];
    constexpr int figures = 48;
    std::vector<std::vector<uint8_t>> imgs;
    std::vector<sprpic> pics;
    for (int k = 0; k < figures; k++) imgs.push_back(figure(k));
    // The sprites only point at the pictures, so imgs must be complete before and live until
    // buildtrs is done. Flag value 2 goes to the last of each group of twelve, numbers 11, 23, 35
    // and 47.
    for (int k = 0; k < figures; k++) pics.push_back({imgs[k].data(), figw, figh, (k % 12 == 11) ? 2 : 0, sprstore::packed});
    const sprlabelrec labels[] = {{0, "foot"}, {12, "mounted"}, {24, "beasts"}, {36, "spirits"}};
    std::snprintf(path, sizeof path, "%s/monster.trs", folder);
    if (savetrs(path, buildtrs(4, pics.data(), figures, labels, 4, 0)) < 0) return -1;

    constexpr int flags = 64;
    const std::vector<uint8_t> cloth = banner();
    // All 64 sprites point at the same picture, but the file gets a copy of its pixels for each.
    std::vector<sprpic> fl(flags, sprpic{cloth.data(), figw, figh, 0, sprstore::raw});
    std::snprintf(path, sizeof path, "%s/flag.trs", folder);
    if (savetrs(path, buildtrs(3, fl.data(), flags, nullptr, 0, 0)) < 0) return -1;
    return 1;
}
