/*
 * Finds the known commands of a map text and reads their arguments. nextmapcmd moves the cursor in
 * mapscan and hands out a pointer behind the word; the number readers work from that pointer on a
 * copy of the line, so they never move the scan. plainmapname stands apart and judges a file name.
 */
#include "map/reader/mapscan.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "runtime/cmdread.h"

int nextmapcmd(mapscan &s, std::span<const std::string_view> words, const char **arg)
{
    while (s.pos < s.len) {
        const void *h = std::memchr(s.text + s.pos, '#', static_cast<size_t>(s.len - s.pos));
        if (!h) break;
        const int at = static_cast<int>(static_cast<const char *>(h) - s.text) + 1;
        const int left = s.len - at;
        for (size_t k = 0; k < words.size(); k++) {
            const std::string_view w = words[k];
            // The length is tested first, so a word cut off by the end of the text is never
            // compared past it.
            if (static_cast<int>(w.size()) <= left && std::memcmp(s.text + at, w.data(), w.size()) == 0) {
                s.pos = at + static_cast<int>(w.size());
                *arg = s.text + s.pos;
                return static_cast<int>(k);
            }
        }
        s.pos = at;
    }
    // Further calls keep answering -1.
    s.pos = s.len;
    *arg = s.text + s.len;
    return -1;
}

namespace {

// One number of a line: blanks first, then what strtoll takes, but never
// past the line's end (the copy made by getrestofline ends there).
const char *skipblanks(const char *p)
{
    while (*p == ' ' || *p == '\t') p++;
    return p;
}

}  // namespace

// Stops at the first thing that is no number: "12 x 7" with n 3 stores 12 and answers 1, leaving
// the rest of out untouched.
int mapints(const char *arg, int n, int *out)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    const char *p = line;
    int got = 0;
    while (got < n) {
        p = skipblanks(p);
        char *end = nullptr;
        errno = 0;
        const long long v = std::strtoll(p, &end, 10);
        if (end == p) break;
        // 3000000000 is stored as 2147483647.
        out[got++] = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
        p = end;
    }
    return got;
}

int mapint64(const char *arg, int64_t *out)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    const char *p = skipblanks(line);
    char *end = nullptr;
    const long long v = std::strtoll(p, &end, 10);
    if (end == p) return 0;
    *out = v;
    return 1;
}

int mapfloats(const char *arg, int n, float *out)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    const char *p = line;
    int got = 0;
    while (got < n) {
        p = skipblanks(p);
        char *end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p) break;
        out[got++] = v;
        p = end;
    }
    return got;
}

int plainmapname(const char *name)
{
    if (!name || !name[0]) return 0;
    const size_t n = std::strlen(name);
    if (n >= 256) return 0;
    // Two dots are refused anywhere, so "a..b" fails as well.
    if (std::strstr(name, "..")) return 0;
    for (size_t i = 0; i < n; i++) {
        // Unsigned, because where char is signed a byte above 127 would be negative and be refused
        // as below 32.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '/' || c == '\\' || c < 32 || c == 127) return 0;
    }
    return 1;
}
