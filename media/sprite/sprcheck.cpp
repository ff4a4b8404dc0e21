/*
 * Walks a sprite file once, without decoding a pixel, and reports the first thing that would lead
 * a reader past its end. The header gives the sprite count and version; the version fixes the size
 * of a directory entry, whether a label table follows and which of the two walkers steps over
 * packed data. Both walkers move an offset forward and test it against the length before the next
 * read.
 */
#include "media/sprite/sprcheck.h"

#include <cstdio>

namespace {

char why[160];

// Formats into the shared buffer, so a later refusal overwrites an earlier text. Both numbers are
// long long to match %lld in the formats.
const char *refuse(const char *fmt, long long a = 0, long long b = 0)
{
    std::snprintf(why, sizeof why, fmt, a, b);
    return why;
}

unsigned be16(const uint8_t *p) { return static_cast<unsigned>(p[0] << 8 | p[1]); }
unsigned long be32(const uint8_t *p)
{
    return static_cast<unsigned long>(p[0]) << 24 | static_cast<unsigned long>(p[1]) << 16 |
           static_cast<unsigned long>(p[2]) << 8 | p[3];
}

// Walks packed data below version 4 from at; false when it runs past end.
bool oldpackfits(const uint8_t *d, long long at, long long end)
{
    if (at + 2 > end) return false;
    const long long runs = be16(d + at) + 1LL;
    at += 2;
    for (long long r = 0; r < runs; r++) {
        if (at + 4 > end) return false;
        const unsigned c = be16(d + at + 2);
        at += 4;
        // 0xFFFF marks a run without pixels; otherwise the count is stored one too low, so 2 means
        // 3 pixels and 6 bytes.
        if (c != 0xFFFF) at += 2LL * (c + 1);
        if (at > end) return false;
    }
    return true;
}

// A skip or a count of version 4 packing: one byte, or 255 and three more.
bool readnum(const uint8_t *d, long long &at, long long end, long long &v)
{
    if (at + 1 > end) return false;
    if (d[at] != 255) {
        v = d[at++];
        return true;
    }
    if (at + 4 > end) return false;
    // The three bytes come high byte first: 255, 0, 1, 44 reads as 300.
    v = static_cast<long long>(d[at + 1]) << 16 | d[at + 2] << 8 | d[at + 3];
    at += 4;
    return true;
}

bool newpackfits(const uint8_t *d, long long at, long long end)
{
    if (at + 4 > end) return false;
    const bool alpha = be16(d + at) == 1;
    const long long runs = be16(d + at + 2);
    at += 4;
    for (long long r = 0; r < runs; r++) {
        long long skip = 0, count = 0;
        if (!readnum(d, at, end, skip) || !readnum(d, at, end, count)) return false;
        // A pixel takes two colour bytes, plus one of alpha when the first word is 1. The count
        // has at most 24 bits, so the product cannot overflow.
        at += count * (alpha ? 3 : 2);
        if (at > end) return false;
    }
    return true;
}

}  // namespace

const char *checktrs(const uint8_t *d, long long len)
{
    if (!d || len < 10) return refuse("the file is cut short (%lld bytes)", len);
    if (d[0] != 'T' || d[1] != 'C' || d[2] != 'S') return "not a sprite file (no TCS header)";
    const long long n = be16(d + 4);
    const int version = static_cast<int>(be16(d + 6));
    // Several readers take the version from one signed byte.
    if (version > 127) return refuse("sprite file version %lld is not supported", version);
    const long long dir = version < 2 ? 10 : 12, entry = version < 2 ? 10 : 12;
    if (dir + entry * n > len) return refuse("the directory of %lld sprites runs past the end (%lld bytes)", n, len);
    if (version >= 3) {
        // The label list, right after the directory, ends at a number with its top bit set.
        long long at = dir + entry * n;
        for (;;) {
            if (at + 4 > len) return "the label table runs past the end of the file";
            if (d[at] & 0x80) break;
            at += 4;
            while (at < len && d[at]) at++;
            if (at >= len) return "a label's name runs past the end of the file";
            at++;
        }
    }
    for (long long k = 0; k < n; k++) {
        const uint8_t *e = d + dir + entry * k;
        const long long w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        const long long off = version < 2 ? 2 : 4;
        const unsigned long raw = be32(e + off), packed = be32(e + off + 4);
        if (raw) {
            // Raw data wins over packed data, as in the decoders, so only the data they would read
            // is checked. An entry with both offsets 0 passes.
            if (static_cast<long long>(raw) + w * h * 2 > len) return refuse("sprite %lld: its pixels run past the end of the file", k);
        } else if (packed) {
            const bool fits = version < 4 ? oldpackfits(d, static_cast<long long>(packed), len)
                                          : newpackfits(d, static_cast<long long>(packed), len);
            if (!fits) return refuse("sprite %lld: its packed data runs past the end of the file", k);
        }
    }
    return nullptr;
}
