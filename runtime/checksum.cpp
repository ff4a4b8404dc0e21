#include "runtime/checksum.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/fileops.h"
#include "runtime/exit.h"

namespace {

constexpr uint32_t rotl32(uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }
// One byte of the checksum at position i (from 0). Only the low 32 bits of
// the added product count, so long buffers wrap.
constexpr uint32_t ckstep(uint32_t c, unsigned char b, uint64_t i)
{
    c = rotl32(c, 6) ^ b;
    return c + static_cast<uint32_t>((b + 1ull) * (i + 1) * 256ull);
}
constexpr uint16_t rotl16(uint16_t v, int k)
{
    return static_cast<uint16_t>((v << k) | (v >> (16 - k)));
}

// One step of the name hash; c is the character already widened to 16 bits.
struct hashstate {
    uint16_t h = 0, s = 0;
    void add(uint16_t c)
    {
        uint16_t t = rotl16(static_cast<uint16_t>(c ^ s), 3);
        if (((t >> 4) ^ (t >> 6)) & 1) t ^= 1;
        s = t;
        uint16_t nh = rotl16(static_cast<uint16_t>(c ^ h), 1);
        if (s & 0x02) nh ^= 0x0400;
        if (s & 0x08) nh ^= 0x1000;
        if (s & 0x40) nh ^= 0x2000;
        h = nh;
    }
    uint32_t result() const
    {
        return (static_cast<uint32_t>(h) + s) ^ (static_cast<uint32_t>(h) << 16);
    }
};

}  // namespace

uint32_t checksum(const void *buf, int64_t n)
{
    if (!buf || n <= 0) return 0;
    const unsigned char *b = static_cast<const unsigned char *>(buf);
    uint32_t c = 0;
    for (int64_t i = 0; i < n; i++) c = ckstep(c, b[i], static_cast<uint64_t>(i));
    return c;
}

uint32_t strchecksum(const char *text)
{
    if (!text) return 0;
    return checksum(text, static_cast<int64_t>(std::strlen(text)));
}

uint32_t filechecksum(const char *fmt, ...)
{
    char path[5000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(path, sizeof path, fmt, ap);
    va_end(ap);

    // Read in pieces rather than loading the whole file: mod and map files
    // can be large, and a caller's pending whole-file load count is left
    // alone. The refusals are those of the whole-file loader.
    if (filesize(path) <= 0) fatal("myloadmalloc: can't open %s", path);
    FILE *f = openregular(path);
    if (!f) fatal("error opening %s", path);
    unsigned char block[16384];
    uint32_t c = 0;
    int64_t pos = 0;
    for (;;) {
        size_t got = std::fread(block, 1, sizeof block, f);
        for (size_t k = 0; k < got; k++, pos++) c = ckstep(c, block[k], static_cast<uint64_t>(pos));
        if (got < sizeof block) break;
    }
    std::fclose(f);
    if (pos < 1) fatal("myloadmalloc: %s was empty", path);
    return c;
}

uint32_t strhash(const char *text)
{
    if (!text) return 0;
    hashstate st;
    for (const char *p = text; *p; p++)
        st.add(static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(*p))));
    return st.result();
}

uint32_t bufhash(const void *buf, int n)
{
    if (!buf || n <= 0) return 0;
    const unsigned char *b = static_cast<const unsigned char *>(buf);
    hashstate st;
    for (int i = 0; i < n; i++) st.add(b[i]);
    return st.result();
}
