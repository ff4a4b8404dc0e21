/*
 * Reads and writes the binary file formats one element at a time on a caller's stream. Nearly
 * every fixed-width integer passes through rdle and wrle, and the array, list and sparse forms are
 * layered on those plus the compact integers, so a change to either helper changes all the
 * formats. Each reader must consume exactly the bytes its writer produced, in the same order, even
 * when the destination is too small; otherwise everything after it is misread. Problems either end
 * the program through fatal, fall back to a default or set the per-thread binreadfailed flag.
 */
#include "runtime/binio.h"

#include <cmath>
#include <cstring>

#include "runtime/scramble.h"
#include "runtime/exit.h"

thread_local int binreadfailed = 0;
thread_local int binsoftread = 0;

// Byte at a time without the stream lock: a game file is always read or
// written by the one thread that opened it, and the lock would cost more
// than the byte.

namespace {

// Reads `width` bytes little-endian into v; false (v untouched) when the
// file ends before the last of them.
bool rdle(FILE *f, int width, uint64_t &v)
{
    // Collected in r rather than v, so a failed read leaves the caller's preset value intact;
    // getmany and getarray rely on that to get 0.
    uint64_t r = 0;
    for (int k = 0; k < width; k++) {
        int c = getc_unlocked(f);
        if (c == EOF)
            return false;
        // Widened before the shift, which reaches 56 for 8-byte values. Bytes 34 12 (hex) give
        // 0x1234.
        r |= (uint64_t)(uint8_t)c << (8 * k);
    }
    v = r;
    return true;
}

// Counts only the bytes the stream accepted and carries on after a failure, so a short total is
// how the caller learns of a write error.
int wrle(uint64_t v, int width, FILE *f)
{
    int n = 0;
    for (int k = 0; k < width; k++)
        if (putc_unlocked((int)((v >> (8 * k)) & 0xff), f) != EOF)
            n++;
    return n;
}

int wrbe(uint64_t v, int width, FILE *f)
{
    int n = 0;
    for (int k = width - 1; k >= 0; k--)
        if (putc_unlocked((int)((v >> (8 * k)) & 0xff), f) != EOF)
            n++;
    return n;
}

bool goodwidth(int size)
{
    return size == 1 || size == 2 || size == 4 || size == 8;
}

// One element of a run, as stored in memory by the caller.
uint64_t loadel(const void *buf, int size, int k)
{
    // The offset is computed in size_t, so a large index times the width does not overflow int.
    const uint8_t *p = (const uint8_t *)buf + (size_t)size * k;
    switch (size) {
    case 1: return *p;
    // memcpy lets the caller's buffer have any alignment. The value is zero-extended: an int16_t
    // of -1 loads as 0xffff, which is enough because wrle writes just the low bytes.
    case 2: { uint16_t v; memcpy(&v, p, 2); return v; }
    case 4: { uint32_t v; memcpy(&v, p, 4); return v; }
    default: { uint64_t v; memcpy(&v, p, 8); return v; }
    }
}

void storeel(void *buf, int size, int k, uint64_t v)
{
    uint8_t *p = (uint8_t *)buf + (size_t)size * k;
    switch (size) {
    case 1: *p = (uint8_t)v; break;
    case 2: { uint16_t w = (uint16_t)v; memcpy(p, &w, 2); break; }
    case 4: { uint32_t w = (uint32_t)v; memcpy(p, &w, 4); break; }
    default: memcpy(p, &v, 8); break;
    }
}

}  // namespace

int rdbyte(FILE *f)
{
    return rdbyte_def(f, 0);
}

int rdbyte_def(FILE *f, int def)
{
    int c = getc_unlocked(f);
    return c == EOF ? def : c;
}

int rdbyte_eof(FILE *f)
{
    // -1 lies outside 0..255, so the end of the file cannot be confused with a stored byte.
    return rdbyte_def(f, -1);
}

int16_t rdshort(FILE *f)
{
    return rdshort_def(f, 0);
}

int16_t rdshort_def(FILE *f, int def)
{
    uint64_t v;
    if (!rdle(f, 2, v))
        return (int16_t)def;
    // The narrowing restores the sign: stored 0xffff comes back as -1, where rdushort gives 65535.
    return (int16_t)(uint16_t)v;
}

int rdushort(FILE *f)
{
    uint64_t v;
    if (!rdle(f, 2, v))
        return 0;
    return (int)v;
}

int32_t rdint(FILE *f)
{
    return rdint_def(f, 0);
}

int32_t rdint_def(FILE *f, int32_t def)
{
    uint64_t v;
    if (!rdle(f, 4, v))
        return def;
    return (int32_t)(uint32_t)v;
}

int64_t rdint64(FILE *f)
{
    uint64_t v;
    if (!rdle(f, 8, v))
        return 0;
    return (int64_t)v;
}

float rdfixed(FILE *f)
{
    // The fraction is stored ahead of the whole part, so these two reads must keep this order. 3.5
    // is 32768 followed by 3.
    int frac = rdushort(f);
    int32_t whole = rdint(f);
    return (float)whole + (float)frac / 65536.0f;
}

// The first byte is either the value itself (-126..127) or an escape: -127 announces 16 bits, -128
// announces 32. At the end of the file it answers -1, which getsparse takes as its terminator and
// getarray as an empty array.
int32_t rdcompact(FILE *f)
{
    int c = getc_unlocked(f);
    if (c == EOF)
        return -1;
    int8_t b = (int8_t)(uint8_t)c;
    if (b >= -126)
        return b;
    uint64_t v;
    if (b == -127)
        return rdle(f, 2, v) ? (int16_t)(uint16_t)v : 0;
    return rdle(f, 4, v) ? (int32_t)(uint32_t)v : 0;
}

void fskip(int count, FILE *f)
{
    if (count <= 0)
        return;
    fseek(f, count, SEEK_CUR);
}

int wrbyte(int value, FILE *f)
{
    // A negative value sign-extends to 64 bits here; wrle keeps the low byte, so -1 is written as
    // 0xff.
    return wrle((uint64_t)value, 1, f);
}

int wrshort(int value, FILE *f)
{
    return wrle((uint64_t)value, 2, f);
}

int wrint(int32_t value, FILE *f)
{
    return wrle((uint64_t)(uint32_t)value, 4, f);
}

int wrint64(int64_t value, FILE *f)
{
    return wrle((uint64_t)value, 8, f);
}

int wrshort_be(int value, FILE *f)
{
    return wrbe((uint64_t)value, 2, f);
}

int wrint_be(int32_t value, FILE *f)
{
    return wrbe((uint64_t)(uint32_t)value, 4, f);
}

int wrzeros(int count, FILE *f)
{
    int n = 0;
    for (int k = 0; k < count; k++)
        if (putc_unlocked(0, f) != EOF)
            n++;
    return n;
}

// The fraction is always the distance up from the floor, so negative values
// keep their fraction positive: -1.25 is -2 and 49152/65536.
int wrfixed(float value, FILE *f)
{
    double x = value;
    double whole = 0.0;
    double frac = 0.0;
    // NaN is stored as 0, and values beyond the 32-bit range are pinned to its ends with no
    // fraction, because converting them to int32_t below would be undefined.
    if (std::isnan(x)) {
        x = 0.0;
    } else if (x >= 2147483647.0) {
        whole = 2147483647.0;
    } else if (x < -2147483648.0) {
        whole = -2147483648.0;
    } else {
        whole = std::floor(x);
        frac = (x - whole) * 65536.0;
    }
    int fr = (int)frac;
    // The subtraction can round up to a full 1.0: for -1e-20 the floor is -1 and the fraction
    // becomes 65536, which would wrap to 0 in 16 bits.
    if (fr > 65535)
        fr = 65535;
    int n = wrshort(fr, f);
    return n + wrint((int32_t)whole, f);
}

int wrcompact(int32_t value, FILE *f)
{
    // The range stops at -126 because the bytes for -127 (0x81) and -128 (0x80) are the escapes.
    // 200 is written as 81 c8 00 in hex.
    if (value >= -126 && value <= 127)
        return wrbyte(value, f);
    if (value >= -32768 && value <= 32767)
        return wrbyte(0x81, f) + wrshort(value, f);
    return wrbyte(0x80, f) + wrint(value, f);
}

int putmany(const void *buf, int size, int count, FILE *f)
{
    if (count < 1)
        return 0;
    if (!goodwidth(size))
        fatal("putmany: bad size");
    // Single bytes have no byte order, so the run can go out in one call.
    if (size == 1)
        return (int)fwrite(buf, 1, (size_t)count, f);
    int n = 0;
    for (int k = 0; k < count; k++)
        n += wrle(loadel(buf, size, k), size, f);
    return n;
}

int getmany(void *buf, int size, int count, FILE *f)
{
    if (count < 1)
        return 0;
    if (!goodwidth(size))
        fatal("getmany: bad size");
    int n = 0;
    for (int k = 0; k < count; k++) {
        uint64_t v = 0;
        // A partly read element counts nothing and is stored as 0, like the ones after it.
        if (rdle(f, size, v))
            n += size;
        storeel(buf, size, k, v);
    }
    return n;
}

int putarray(const void *buf, int size, int count, FILE *f)
{
    // The width byte goes out even for an empty array, since getarray reads it before the count.
    int n = wrbyte(size, f);
    if (count < 1)
        return n + wrcompact(0, f);
    if (!goodwidth(size))
        fatal("putarray: bad size");
    // Trailing zero elements are not written. The tables written this way
    // are long and mostly empty: the zero end is found a block at a time,
    // then element by element within the last block that holds a value.
    static const unsigned char zeros[4096] = {};
    const unsigned char *bytes = static_cast<const unsigned char *>(buf);
    size_t end = (size_t)size * (size_t)count;
    while (end > 0) {
        // The first step takes the odd remainder, so later ones are whole blocks: 10000 bytes are
        // tested as 1808, 4096 and 4096.
        const size_t block = end % sizeof zeros ? end % sizeof zeros : sizeof zeros;
        if (memcmp(bytes + end - block, zeros, block) != 0)
            break;
        end -= block;
    }
    int used = (int)((end + (size_t)size - 1) / (size_t)size);
    // An array of zeros reaches 0 here and is stored as just the width byte and a count of 0.
    while (used > 0 && loadel(buf, size, used - 1) == 0)
        used--;
    n += wrcompact(used, f);
    for (int k = 0; k < used; k++)
        n += wrle(loadel(buf, size, k), size, f);
    return n;
}

void getarray(void *buf, int size, int capacity, FILE *f)
{
    if (size < 1)
        fatal("getarray: bad size");
    // Cleared before anything is read, so elements trimmed by putarray, and the whole array on an
    // early return, are 0.
    if (capacity > 0)
        memset(buf, 0, (size_t)size * (size_t)capacity);
    int fsize = rdbyte_eof(f);
    if ((fsize < 1 || fsize > 8) && binsoftread) {
        binreadfailed = 1;
        return;
    }
    if (fsize < 1 || fsize > 8)
        fatal("getarray: bad fsize");
    int32_t n = rdcompact(f);
    if (n < 1)
        return;
    if (!goodwidth(size))
        fatal("getarray: bad size");
    int keep = n < capacity ? n : (capacity > 0 ? capacity : 0);
    for (int k = 0; k < keep; k++) {
        uint64_t v = 0;
        // The result can be ignored: past the end of the file v stays 0.
        rdle(f, size, v);
        storeel(buf, size, k, v);
    }
    if (keep == n)
        return;
    // More than the destination holds: the file is not one this table can
    // take. Read past the rest so the stream stays in step, and let the
    // file's reader refuse it.
    binreadfailed = 1;
    for (int32_t k = keep; k < n; k++) {
        uint64_t v;
        // Stopping at the end of the file keeps a damaged, huge count from spinning through
        // billions of failed reads.
        if (!rdle(f, size, v))
            break;
    }
}

int put_string(const char *s, FILE *f)
{
    // The bounded scan looks at no more than 10000 bytes, even if s has no terminator.
    size_t len = strnlen(s, 10000);
    if (len >= 10000)
        fatal("put_string: string too long");
    int n = 0;
    for (size_t k = 0; k < len; k++)
        if (putc_unlocked((uint8_t)s[k] ^ STRINGKEY, f) != EOF)
            n++;
    // The terminator is 0 xor the key, which is the key itself.
    if (putc_unlocked(STRINGKEY, f) == EOF)
        fatal("Can't write to file! Disc full???");
    return n + 1;
}

void get_string_cap(char *buf, int cap, FILE *f)
{
    int len = 0;
    bool cut = false;
    for (int got = 1;; got++) {
        int c = getc_unlocked(f);
        if (c == EOF)
            fatal("getstring failed");
        char ch = (char)((uint8_t)c ^ STRINGKEY);
        if (ch == 0)
            break;
        // put_string writes up to 9999 characters; every one of them must
        // read back, so only a longer run is refused.
        if (got > 9999)
            fatal("get_string: string too long");
        // One byte is held back for the terminator: cap 10 keeps 9 characters. The loop still
        // reads the rest, so the stream ends up just after the string.
        if (len < cap - 1)
            buf[len++] = ch;
        else
            cut = true;
    }
    if (cap > 0)
        buf[len] = 0;
    if (cut)
        binreadfailed = 1;
}

namespace {

// Shared by getnstring and trygetnstring: false when the file ends first.
bool readnstring(char *buf, FILE *f, int cap)
{
    int len = 0;
    bool ok = true;
    for (;;) {
        int c = getc_unlocked(f);
        if (c == EOF) {
            ok = false;
            break;
        }
        char ch = (char)((uint8_t)c ^ STRINGKEY);
        if (ch == 0)
            break;
        if (len < cap - 1)
            buf[len++] = ch;
    }
    // Also done when the file ended early, so the caller can use the part that was read.
    if (cap > 0)
        buf[len] = 0;
    return ok;
}

}  // namespace

void getnstring(char *buf, FILE *f, int cap)
{
    if (!readnstring(buf, f, cap))
        fatal("getnstring %d failed", cap);
}

int trygetnstring(char *buf, FILE *f, int cap)
{
    return readnstring(buf, f, cap) ? 1 : 0;
}

namespace {

// Byte arrays keep their values in one byte; wider ones in the compact form.
template <class T>
int putsparse(const T *buf, int count, FILE *f)
{
    int n = 0;
    for (int k = 0; k < count; k++) {
        if constexpr (sizeof(T) == 1) {
            // Jumps straight to the next set byte; the loop's own k++ then steps past it.
            k = nextnonzero(reinterpret_cast<const uint8_t *>(buf), count, k);
            if (k >= count)
                break;
        }
        if (buf[k] == 0)
            continue;
        // In a byte array, index 300 holding 5 becomes 81 2c 01 05 in hex: three bytes of compact
        // index, one of value.
        n += wrcompact(k, f);
        if constexpr (sizeof(T) == 1)
            n += wrbyte(buf[k], f);
        else
            n += wrcompact(buf[k], f);
    }
    // No index is negative, so -1 can end the list; an array of zeros is this one byte.
    return n + wrcompact(-1, f);
}

template <class T>
void getsparse(T *buf, int cap, FILE *f)
{
    for (;;) {
        int32_t idx = rdcompact(f);
        if (idx == -1)
            return;
        if (idx < 0)
            continue;
        int32_t v;
        // The value's form must match the one putsparse chose for the same element type.
        if constexpr (sizeof(T) == 1)
            v = rdbyte(f);
        else
            v = rdcompact(f);
        // Tested after the value is read, so a dropped element still leaves the stream at the next
        // index.
        if (idx < cap)
            buf[idx] = (T)v;
    }
}

}  // namespace

int nextnonzero(const uint8_t *buf, int count, int from)
{
    int k = from < 0 ? 0 : from;
    // Each pass narrows the search without moving past a hit. With 64 bytes and only byte 45 set,
    // this loop stops at 32, the next at 40, and the last finds 45. The k + 32 and k + 8 tests
    // keep the wide reads inside the buffer.
    for (; k + 32 <= count; k += 32) {
        uint64_t w[4];
        std::memcpy(w, buf + k, sizeof w);
        if ((w[0] | w[1] | w[2] | w[3]) != 0)
            break;
    }
    for (; k + 8 <= count; k += 8) {
        uint64_t w;
        std::memcpy(&w, buf + k, sizeof w);
        if (w != 0)
            break;
    }
    for (; k < count; k++)
        if (buf[k] != 0)
            return k;
    return count;
}

int putsparse_u8(const uint8_t *buf, int count, FILE *f)
{
    return putsparse(buf, count, f);
}

void getsparse_u8(uint8_t *buf, int cap, FILE *f)
{
    getsparse(buf, cap, f);
}

int putsparse_i16(const int16_t *buf, int count, FILE *f)
{
    return putsparse(buf, count, f);
}

void getsparse_i16(int16_t *buf, int cap, FILE *f)
{
    getsparse(buf, cap, f);
}

int putsparse_i32(const int32_t *buf, int count, FILE *f)
{
    return putsparse(buf, count, f);
}

void getsparse_i32(int32_t *buf, int cap, FILE *f)
{
    getsparse(buf, cap, f);
}

int wrlist16(const int16_t *buf, int count, int end, FILE *f)
{
    int n = 0;
    // end is compared as 16 bits, the way it is stored, so 65535 and -1 are the same terminator.
    for (int k = 0; k < count && buf[k] != (int16_t)end; k++)
        n += wrshort(buf[k], f);
    return n + wrshort(end, f);
}

void rdlist16(int16_t *buf, int cap, int end, FILE *f)
{
    for (int pos = 0;; pos++) {
        uint64_t raw;
        if (!rdle(f, 2, raw)) {
            // A list cut off by the end of the file: the file is damaged.
            binreadfailed = 1;
            return;
        }
        int16_t v = (int16_t)(uint16_t)raw;
        // With cap 3, a list of three values fills the buffer and its terminator is not stored, so
        // callers cannot count on finding one.
        if (pos < cap)
            buf[pos] = v;
        if (v == (int16_t)end)
            return;
    }
}
