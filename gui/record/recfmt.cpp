#include "gui/record/recfmt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>

namespace {

// printf's %.Nf of v into out, the length. A number times 10^N up to 1000
// is exact in the 64-bit mantissa of the x87 long double, so the rounding
// (half to even on an exact tie, as printf rounds) is exact; anything else
// takes the library's fixed notation, which the standard defines as printf's.
int fixed(char *out, size_t size, double v, int decimals)
{
    static constexpr long long pow10[4] = {1, 10, 100, 1000};
    if (decimals <= 3 && std::fabs(v) < 1e15 && v == std::trunc(v)) {
        // Whole numbers, most of what a screen places: the digits and the
        // zeros.
        const auto r = std::to_chars(out, out + size - 8, static_cast<long long>(v));
        int len = static_cast<int>(r.ptr - out);
        if (v == 0 && std::signbit(v)) {
            out[0] = '-';
            out[1] = '0';
            len = 2;
        }
        if (decimals > 0) {
            out[len++] = '.';
            for (int i = 0; i < decimals; i++) out[len++] = '0';
        }
        return len;
    }
    if (std::numeric_limits<long double>::digits >= 64 && decimals <= 3 && std::isfinite(v) && std::fabs(v) < 1e15) {
        const long double scaled = static_cast<long double>(std::fabs(v)) * pow10[decimals];
        const long double whole = std::floor(scaled);
        const long double rest = scaled - whole;
        unsigned long long q = static_cast<unsigned long long>(whole);
        if (rest > 0.5L || (rest == 0.5L && (q & 1))) q++;
        char digits[32];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + q % 10);
            q /= 10;
        } while (q > 0 || n <= decimals);
        int len = 0;
        if (std::signbit(v)) out[len++] = '-';
        for (int i = n - 1; i >= 0; i--) {
            if (i == decimals - 1) out[len++] = '.';
            out[len++] = digits[i];
        }
        return len;
    }
    const auto r = std::to_chars(out, out + size, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? static_cast<int>(r.ptr - out) : 0;
}

// Writes the text through put(const char *, size_t); the arguments are
// read in the order the format names them. False, having written part of
// the text, at the first conversion the fast road does not take: the
// caller writes the whole text again the library's way.
template <class Put> bool walk(const char *fmt, va_list ap, Put put)
{
    char num[400];
    const char *run = fmt;
    for (const char *p = std::strchr(run, '%'); p; p = std::strchr(run, '%')) {
        if (p > run) put(run, static_cast<size_t>(p - run));
        if (p[1] == 'd') {
            const auto r = std::to_chars(num, num + sizeof num, va_arg(ap, int));
            put(num, static_cast<size_t>(r.ptr - num));
            run = p + 2;
        } else if (p[1] == 's') {
            const char *s = va_arg(ap, const char *);
            if (!s) s = "(null)";
            put(s, std::strlen(s));
            run = p + 2;
        } else if (p[1] == '%') {
            put("%", 1);
            run = p + 2;
        } else if (p[1] == '.' && p[2] >= '0' && p[2] <= '9' && p[3] == 'f') {
            const int n = fixed(num, sizeof num, va_arg(ap, double), p[2] - '0');
            put(num, static_cast<size_t>(n));
            run = p + 4;
        } else {
            return false;
        }
    }
    if (*run) put(run, std::strlen(run));
    return true;
}

}  // namespace

int recvformat(char *out, size_t size, const char *fmt, va_list ap)
{
    // One pass over the format: the fast road runs until it meets a
    // conversion it does not take, and only then is the text made again.
    va_list again;
    va_copy(again, ap);
    size_t len = 0;
    const bool fast = walk(fmt, ap, [&](const char *s, size_t n) {
        if (len + 1 < size) std::memcpy(out + len, s, std::min(n, size - 1 - len));
        len += n;
    });
    if (!fast) {
        const int n = std::vsnprintf(out, size, fmt, again);
        va_end(again);
        return n;
    }
    va_end(again);
    if (size > 0) out[std::min(len, size - 1)] = 0;
    return static_cast<int>(len);
}

int recformat(char *out, size_t size, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int n = recvformat(out, size, fmt, ap);
    va_end(ap);
    return n;
}

void recvappend(std::string &out, const char *fmt, va_list ap)
{
    const size_t at = out.size();
    va_list again;
    va_copy(again, ap);
    if (walk(fmt, ap, [&](const char *s, size_t n) { out.append(s, n); })) {
        va_end(again);
        return;
    }
    out.resize(at);
    va_list count;
    va_copy(count, again);
    const int n = std::vsnprintf(nullptr, 0, fmt, count);
    va_end(count);
    if (n > 0) {
        out.resize(at + static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data() + at, static_cast<size_t>(n) + 1, fmt, again);
        out.resize(at + static_cast<size_t>(n));
    }
    va_end(again);
}

void recappend(std::string &out, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    recvappend(out, fmt, ap);
    va_end(ap);
}
