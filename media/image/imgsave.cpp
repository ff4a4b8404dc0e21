// The image writers. Each builds the whole file in memory and writes it in
// one go.
#include <lodepng.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "media/image/imgfile.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/exit.h"

namespace {

using bytes = std::vector<uint8_t>;

// Shifts put the low byte first on any host: 300 goes out as 44, 1. The field has 16 bits, so v
// has to lie in 0 to 65535.
void put16le(bytes &b, int v)
{
    b.push_back(static_cast<uint8_t>(v & 255));
    b.push_back(static_cast<uint8_t>((v >> 8) & 255));
}

// High byte first, which the SGI header and savetru16 need: 300 goes out as 1, 44.
void put16be(bytes &b, int v)
{
    b.push_back(static_cast<uint8_t>((v >> 8) & 255));
    b.push_back(static_cast<uint8_t>(v & 255));
}

// Overwrites four bytes that b already has instead of appending, so the SGI tables can be filled
// in while row data grows behind them. The caller must have sized b to at least at + 4.
void set32be(bytes &b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v >> 24);
    b[at + 1] = static_cast<uint8_t>(v >> 16);
    b[at + 2] = static_cast<uint8_t>(v >> 8);
    b[at + 3] = static_cast<uint8_t>(v);
}

// -1 when the file cannot be created; otherwise the number of bytes written.
// Written beside and renamed into place: a link planted at the name is
// replaced, never written through.
long long writeout(const char *path, const bytes &b)
{
    char temp[4200];
    // A null path counts as a failed open. temp is filled here and handed on to closereplace, so
    // it has to live until the close.
    FILE *f = path ? openreplace(path, temp, sizeof temp) : nullptr;
    if (!f) return -1;
    const long long n = static_cast<long long>(std::fwrite(b.data(), 1, b.size(), f));
    // stdio may hold back buffered bytes until the close, so a full fwrite alone proves nothing; a
    // failure here gives -1 whatever n says.
    if (closereplace(f, temp, path) != 0) return -1;
    return n;
}

// The header comes to 18 bytes (3 + 9 + 4 + 2), and with no id and no colour map the pixels start
// right behind it.
void tgahead(bytes &b, int type, int w, int h, int bits, int descriptor)
{
    b.push_back(0);  // no image id
    b.push_back(0);  // no colour map
    b.push_back(static_cast<uint8_t>(type));
    for (int i = 0; i < 9; i++) b.push_back(0);  // colour map and origin
    put16le(b, w);
    put16le(b, h);
    b.push_back(static_cast<uint8_t>(bits));
    b.push_back(static_cast<uint8_t>(descriptor));
}

void putbgra(bytes &b, const uint8_t *p)
{
    b.push_back(p[2]);
    b.push_back(p[1]);
    b.push_back(p[0]);
    b.push_back(p[3]);
}

bool samepix(const uint8_t *row, int a, int c) { return std::memcmp(row + a * 4, row + c * 4, 4) == 0; }

// One row of run-length tga packets; packets never cross rows.
void tgarow(bytes &b, const uint8_t *row, int w)
{
    int x = 0;
    while (x < w) {
        int j = 1;
        while (x + j < w && samepix(row, x, x + j)) j++;
        if (j >= 2) {
            // The low 7 bits hold the count minus one, so a packet covers 1 to 128 pixels: 300
            // equal pixels become packets of 128, 128 and 44.
            const int n = j < 128 ? j : 128;
            b.push_back(static_cast<uint8_t>((n - 1) | 0x80));
            putbgra(b, row + x * 4);
            x += n;
            continue;
        }
        int n = 1;
        while (x + n < w && n < 128) {
            const int k = x + n;
            // A literal packet ends ahead of three equal pixels, while a mere pair stays inside
            // it. The row A B B B gives a literal of one pixel (header 0), then a run of three
            // (header 0x82).
            if (k + 2 < w && samepix(row, k, k + 1) && samepix(row, k, k + 2)) break;
            n++;
        }
        b.push_back(static_cast<uint8_t>(n - 1));
        for (int i = 0; i < n; i++) putbgra(b, row + (x + i) * 4);
        x += n;
    }
}

// One row of one channel as SGI run-length packets, closed by a 0 byte.
void sgirow(bytes &b, const uint8_t *chan, int w)
{
    int x = 0;
    while (x < w) {
        int k = 1;
        while (x + k < w && chan[x + k] == chan[x]) k++;
        if (k >= 3) {
            // The count is stored as it is, not minus one, because a 0 byte closes the row; hence
            // the limit of 127. The row 7 7 7 9 becomes 3, 7, 0x81, 9, 0.
            const int n = k < 127 ? k : 127;
            b.push_back(static_cast<uint8_t>(n));
            b.push_back(chan[x]);
            x += n;
            continue;
        }
        int n = 1;
        while (x + n < w && n < 127) {
            const int i = x + n;
            if (i + 2 < w && chan[i] == chan[i + 1] && chan[i] == chan[i + 2]) break;
            n++;
        }
        // Here the high bit marks a literal, the reverse of tga, where it marks a run.
        b.push_back(static_cast<uint8_t>(n | 0x80));
        for (int i = 0; i < n; i++) b.push_back(chan[x + i]);
        x += n;
    }
    b.push_back(0);
}

}  // namespace

int savetga32(const uint8_t *pixels, int w, int h, const char *path, int compress)
{
    mess("Saving tga32 image: %dx%d, compr %d\n", w, h, compress);
    bytes b;
    // Type 10 is run-length true colour and 2 is raw. In the descriptor 0x20 means top row first
    // and the low bits give 8 bits of alpha.
    tgahead(b, compress ? 10 : 2, w, h, 32, 0x28);
    for (int y = 0; y < h; y++) {
        const uint8_t *row = pixels + static_cast<size_t>(y) * w * 4;
        if (compress) tgarow(b, row, w);
        else
            for (int x = 0; x < w; x++) putbgra(b, row + x * 4);
    }
    return writeout(path, b) < 0 ? -1 : 1;
}

int savetga(const uint8_t *pixels, int w, int h, const char *path) { return savetga32(pixels, w, h, path, 1); }

int savetga16(const uint16_t *pixels, int w, int h, const char *path)
{
    mess("Saving tga image w%d h%d\n", w, h);
    bytes b;
    tgahead(b, 2, w, h, 24, 0x20);
    for (long long i = 0, n = static_cast<long long>(w) * h; i < n; i++) {
        const int v = pixels[i];
        // Bytes go out blue, green, red, each channel moved to the top of its byte with zero low
        // bits: 0xFFFF becomes 248, 252, 248.
        b.push_back(static_cast<uint8_t>(v << 3));
        b.push_back(static_cast<uint8_t>((v >> 3) & 0xFC));
        b.push_back(static_cast<uint8_t>((v >> 8) & 0xF8));
    }
    return writeout(path, b) < 0 ? -1 : 1;
}

int savetga24(const uint8_t *rgb, int w, int h, const char *path)
{
    mess("Saving tga image w%d h%d\n", w, h);
    bytes b;
    tgahead(b, 2, w, h, 24, 0x20);
    for (long long i = 0, n = static_cast<long long>(w) * h; i < n; i++) {
        b.push_back(rgb[i * 3 + 2]);
        b.push_back(rgb[i * 3 + 1]);
        b.push_back(rgb[i * 3]);
    }
    return writeout(path, b) < 0 ? -1 : 1;
}

int savesgi32(const uint8_t *pixels, int w, int h, const char *path, int storage)
{
    mess("Saving sgi32 image w%d h%d\n", w, h);
    fatalif(storage != 0 && storage != 1, "unsupported compression type");
    // Tested again so that nothing is written should fatalif return.
    if (storage != 0 && storage != 1) return -1;
    bytes b;
    put16be(b, 474);
    b.push_back(static_cast<uint8_t>(storage));
    b.push_back(1);
    put16be(b, 3);
    put16be(b, w);
    put16be(b, h);
    put16be(b, 4);
    // The header has a fixed size of 512 bytes; the zero fill also supplies the fields not set
    // here. Offset 16 holds the largest pixel value.
    b.resize(512, 0);
    set32be(b, 16, 255);
    std::vector<uint8_t> chan(static_cast<size_t>(w > 0 ? w : 1)), prev(chan.size());
    // SGI stores whole channel planes one after another, so each row is picked out of the
    // interleaved pixels one channel at a time.
    auto channelrow = [&](int c, int y, std::vector<uint8_t> &out) {
        for (int x = 0; x < w; x++) out[x] = pixels[(static_cast<size_t>(y) * w + x) * 4 + c];
    };
    if (storage == 0) {
        for (int c = 0; c < 4; c++)
            for (int y = 0; y < h; y++) {
                channelrow(c, y, chan);
                b.insert(b.end(), chan.begin(), chan.begin() + w);
            }
        return writeout(path, b) < 0 ? -1 : 1;
    }
    // Two tables of 4 * h entries, 4 bytes each, stand between header and data. With h = 10 the
    // offsets start at 512, the lengths at 672 and the first row data at 832.
    b.resize(512 + 32 * static_cast<size_t>(h), 0);
    for (int c = 0; c < 4; c++) {
        // Both live outside the row loop so that a repeated row can enter the previous row's
        // values again. Row 0 of each channel writes its own data, so nothing is shared between
        // channels.
        uint32_t off = 0, len = 0;
        for (int y = 0; y < h; y++) {
            channelrow(c, y, chan);
            // A row that repeats the one below it shares that row's data.
            if (!(y > 0 && std::memcmp(chan.data(), prev.data(), static_cast<size_t>(w)) == 0)) {
                off = static_cast<uint32_t>(b.size());
                sgirow(b, chan.data(), w);
                len = static_cast<uint32_t>(b.size()) - off;
            }
            // Entries run through the rows of channel 0, then channel 1 and so on: with h = 10,
            // channel 2 and row 3 give entry 23.
            const size_t entry = static_cast<size_t>(c) * h + y;
            set32be(b, 512 + 4 * entry, off);
            set32be(b, 512 + 16 * static_cast<size_t>(h) + 4 * entry, len);
            // Swapping keeps this row for the next comparison without a copy; channelrow then
            // refills the other buffer.
            chan.swap(prev);
        }
    }
    return writeout(path, b) < 0 ? -1 : 1;
}

int rgba32_2_pngfile(const uint8_t *pixels, int w, int h, const char *path)
{
    mess("make pngfile %d*%d\n", w, h);
    const unsigned err = lodepng_encode32_file(path, pixels, static_cast<unsigned>(w), static_cast<unsigned>(h));
    // lodepng returns 0 on success; any other code, from encoding or from writing the file, ends
    // as -1.
    if (err) {
        std::printf("rgba32_2_pngfile error %u: %s\n", err, lodepng_error_text(err));
        return -1;
    }
    return 1;
}

int g2pngfile(const uint8_t *grey, int w, int h, const char *path)
{
    mess("make pngfile %d*%d from 8bit data\n", w, h);
    const long long n = static_cast<long long>(w) * h;
    // The 4 spare bytes keep the request above zero when the picture is empty.
    auto *rgba = static_cast<uint8_t *>(mymalloc(n * 4 + 4));
    for (long long i = 0; i < n; i++) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = grey[i];
        rgba[i * 4 + 3] = 255;
    }
    const int r = rgba32_2_pngfile(rgba, w, h, path);
    myfree(rgba);
    return r;
}

int r4444tga(const uint16_t *pixels, int w, int h, const char *path)
{
    const long long n = static_cast<long long>(w) * h;
    auto *rgba = static_cast<uint8_t *>(mymalloc(n * 4 + 4));
    for (long long i = 0; i < n; i++) {
        const int v = pixels[i];
        // Red sits in the top four bits and alpha in the lowest. Times 17 spreads 0..15 over the
        // full 0..255: 8 becomes 136 and 15 becomes 255.
        rgba[i * 4] = static_cast<uint8_t>(((v >> 12) & 15) * 17);
        rgba[i * 4 + 1] = static_cast<uint8_t>(((v >> 8) & 15) * 17);
        rgba[i * 4 + 2] = static_cast<uint8_t>(((v >> 4) & 15) * 17);
        rgba[i * 4 + 3] = static_cast<uint8_t>((v & 15) * 17);
    }
    const int r = savetga32(rgba, w, h, path, 1);
    myfree(rgba);
    return r;
}

int savetru16(const uint16_t *pixels, int w, int h, int widen, const char *path)
{
    bytes b = {'t', 'r', 'u', '?'};
    put16be(b, w);
    put16be(b, h);
    const long long n = static_cast<long long>(w) * h;
    for (long long i = 0; i < n; i++) {
        int v = pixels[i];
        // Moves red and green of an RGB555 pixel up one bit, leaving green's new lowest bit 0:
        // 0x7FFF becomes 0xFFDF.
        if (widen) v = ((v >> 5) << 6) | (v & 31);
        put16be(b, v);
    }
    const long long got = writeout(path, b);
    if (got < 0) return -1;
    // The first 8 bytes are the tag and the size, so what is left is compared with two bytes per
    // pixel.
    return got - 8 < 2 * n ? -2 : 1;
}
