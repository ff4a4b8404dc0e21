// Name sanitizers, display copies, number words and small sorts.
#include "runtime/sanitize.h"

#include <cstring>

#include "runtime/strutil.h"

namespace {

// Length of the part a sanitizer may touch; terminates at n - 1 when the
// buffer holds no terminator.
int sanitizedlen(char *buf, int n)
{
    // strnlen never reads past n, so len equal to n means no terminator was found. With n = 4 and
    // "abcd" in the buffer, buf[3] becomes 0 and 3 is returned. Callers rule out n <= 0 first,
    // since n - 1 must be a valid index.
    int len = (int)strnlen(buf, (size_t)n);
    if (len >= n) {
        buf[n - 1] = 0;
        len = n - 1;
    }
    return len;
}

int iscontrol(unsigned char c)
{
    return c < 32 || c == 127;
}

// The characters no file name of ours may hold on any platform.
int badfilechar(unsigned char c)
{
    // strchr also finds the terminating zero, so a zero byte would count as bad; the loop in
    // filesanitize stops before the terminator and never passes one.
    return strchr("%&*/:;?\\|~", c) != nullptr || iscontrol(c);
}

// "." and ".." name the folder itself or its parent, never a new file.
void nodotnames(char *buf)
{
    // Only the whole name counts: "..." or "a.." passes through unchanged.
    if (strcmp(buf, ".") == 0 || strcmp(buf, "..") == 0)
        for (char *p = buf; *p; p++) *p = '_';
}

void filesanitize(char *buf, int n, int spaces, int dots)
{
    if (!buf || n <= 0) return;
    int len = sanitizedlen(buf, n);
    for (int i = 0; i < len; i++) {
        unsigned char c = (unsigned char)buf[i];
        if (badfilechar(c) || (spaces && c == ' ') || (dots && c == '.')) buf[i] = '_';
    }
    // Runs last, on the finished text, because with dots zero a "." or ".." survives the loop
    // above.
    nodotnames(buf);
}

char sharedcopy[250];  // capitalized and lowercased
// Separate from sharedcopy, so this result outlives a later call of capitalized or lowercased.
char spacedcopy[250];
char maskedcopy[250];

// Passes repeat until one makes no swap. Descending, keys 1, 3, 2 become 3, 1, 2 and then 3, 2, 1
// in the first pass, and the second pass ends the sort.
void bubble(int *keys, int *vals, int *vals2, int count, int descending)
{
    if (!keys || count <= 1) return;
    int swapped = 1;
    while (swapped) {
        swapped = 0;
        for (int i = 1; i < count; i++) {
            // The comparison must stay strict: if equal keys counted as out of order they would
            // swap on every pass and the loop would never end.
            int out = descending ? keys[i - 1] < keys[i] : keys[i - 1] > keys[i];
            if (!out) continue;
            int t = keys[i - 1];
            keys[i - 1] = keys[i];
            keys[i] = t;
            if (vals) {
                t = vals[i - 1];
                vals[i - 1] = vals[i];
                vals[i] = t;
            }
            if (vals2) {
                t = vals2[i - 1];
                vals2[i - 1] = vals2[i];
                vals2[i] = t;
            }
            swapped = 1;
        }
    }
}

}  // namespace

void safename(char *buf, int n, int flags)
{
    if (!buf || n <= 0) return;
    int len = sanitizedlen(buf, n);
    for (int i = 0; i < len; i++) {
        unsigned char c = (unsigned char)buf[i];
        if (isletter(c) || isdigitchar(c) || c == ',' || c == '.' || c == '_') continue;
        if ((flags & 1) && c == ' ') continue;
        if ((flags & 2) && (c == '(' || c == ')' || c == '[' || c == ']')) continue;
        buf[i] = '_';
    }
    nodotnames(buf);
}

void safefilename(char *buf, int n) { filesanitize(buf, n, 1, 0); }
void safefilename2(char *buf, int n) { filesanitize(buf, n, 0, 0); }
void safefilename3(char *buf, int n, int spaces, int dots) { filesanitize(buf, n, spaces, dots); }

void saferelpath(char *buf, int n)
{
    if (!buf || n <= 0) return;
    int len = sanitizedlen(buf, n);
    // Done ahead of the loop, which lets separators stand and so would keep a leading one.
    if (buf[0] == '/' || buf[0] == '\\') buf[0] = '_';
    for (int i = 0; i < len && i <= n - 2; i++) {
        unsigned char c = (unsigned char)buf[i];
        if (strchr("%&*:;?|~", c) || iscontrol(c)) buf[i] = '_';
        // Pairs are taken from the left, so "../x" becomes "__/x" and "a...b" becomes "a__.b".
        // Reading buf[i + 1] is in bounds because i is at most n - 2.
        if (c == '.' && buf[i + 1] == '.') {
            buf[i] = '_';
            buf[i + 1] = '_';
            i++;
        }
    }
}

void nopercent(char *buf, int n)
{
    if (!buf || n <= 0) return;
    int len = sanitizedlen(buf, n);
    for (int i = 0; i < len; i++)
        if (buf[i] == '%') buf[i] = '_';
}

void spacestounderscores(char *s)
{
    for (; *s; s++)
        if (*s == ' ' || *s == '\t') *s = '_';
}

void lastcompunderscores(char *path)
{
    // Walks back from the end and stops at the last '/', leaving folder names alone; an empty path
    // starts at -1 and does nothing.
    for (int i = (int)strlen(path) - 1; i >= 0 && path[i] != '/'; i--)
        if (path[i] == ' ' || path[i] == '\t') path[i] = '_';
}

const char *capitalized(const char *s)
{
    mystrcpy(sharedcopy, s ? s : "", sizeof sharedcopy);
    sharedcopy[0] = (char)upperchar(sharedcopy[0]);
    return sharedcopy;
}

const char *lowercased(const char *s)
{
    mystrcpy(sharedcopy, s ? s : "", sizeof sharedcopy);
    for (char *p = sharedcopy; *p; p++) *p = (char)lowerchar(*p);
    return sharedcopy;
}

const char *underscorestospaces(const char *s)
{
    mystrcpy(spacedcopy, s ? s : "", sizeof spacedcopy);
    for (char *p = spacedcopy; *p; p++)
        if (*p == '_') *p = ' ';
    return spacedcopy;
}

const char *maskedtext(const char *s)
{
    if (!s) return nullptr;
    // Limited to 249 so the terminator still fits.
    int len = (int)strnlen(s, sizeof maskedcopy - 1);
    memset(maskedcopy, '*', (size_t)len);
    maskedcopy[len] = 0;
    return maskedcopy;
}

const char *ordinalword(int n)
{
    static constexpr const char *words[] = {"zeroth", "first",   "second", "third", "fourth",
                                            "fifth",  "sixth",   "seventh", "eighth", "ninth",
                                            "tenth",  "eleventh", "twelfth"};
    if (n < 0 || n > 12) return "high numbered";
    return words[n];
}

const char *compassname(float x)
{
    // Each word covers 45 degrees, and an edge belongs to the sector nearer east: 22.5 is east,
    // 67.5 north east.
    if (x >= -22.5f && x <= 22.5f) return "east";
    if (x > 22.5f && x <= 67.5f) return "north east";
    if (x > 67.5f && x <= 112.5f) return "north";
    if (x > 112.5f && x <= 147.5f) return "north west";
    if (x >= -67.5f && x < -22.5f) return "south east";
    if (x >= -112.5f && x < -67.5f) return "south";
    if (x >= -147.5f && x < -112.5f) return "south west";
    // Everything beyond 147.5 either way lands here. Angles are not wrapped, so callers must pass
    // -180 to 180: 270 would give west, not south.
    return "west";
}

void sortints_desc(int *keys, int *vals, int count) { bubble(keys, vals, nullptr, count, 1); }
void sortints_asc(int *keys, int *vals, int count) { bubble(keys, vals, nullptr, count, 0); }
void sortints_asc2(int *keys, int *vals, int *vals2, int count) { bubble(keys, vals, vals2, count, 0); }
