/*
 * Copies one argument out of a text into the caller's buffer, ends it with a zero and returns its
 * length, 0 when nothing is found.
 */
#include "map/cmdread.h"

namespace {

bool lineend(char c) { return c == 0 || c == '\n' || c == '\r'; }

}  // namespace

// No size is passed, so buf must hold restoflinecap bytes; "  ab " gives "ab" and 2.
int getrestofline(const char *text, char *buf)
{
    buf[0] = 0;
    if (!text) return 0;
    const char *p = text;
    while (*p == ' ' || *p == '\t') p++;
    int n = 0;
    while (!lineend(*p) && n < restoflinecap - 1) buf[n++] = *p++;
    while (n > 0 && (buf[n - 1] == ' ' || buf[n - 1] == '\t')) n--;
    buf[n] = 0;
    return n;
}

// The opening quote must come before the line ends, but the quoted text may run past it, and a
// missing closing quote is accepted.
int getquoted(const char *text, char *buf, int size)
{
    if (size < 1) return 0;
    buf[0] = 0;
    if (!text) return 0;
    const char *p = text;
    while (!lineend(*p) && *p != '"') p++;
    if (*p != '"') return 0;
    p++;
    int n = 0;
    while (*p && *p != '"' && n < size - 1) buf[n++] = *p++;
    buf[n] = 0;
    return n;
}

// Unlike in getquoted, the opening quote may stand on a later line.
int getdescr(const char *text, char *buf, int size)
{
    if (size < 1) return 0;
    buf[0] = 0;
    if (!text) return 0;
    const char *p = text;
    while (*p && *p != '"') p++;
    if (*p != '"') return 0;
    p++;
    int n = 0;
    while (*p && *p != '"' && n < size - 1) buf[n++] = *p++;
    // A text cut by the buffer still counts; one cut by the end of the file
    // has lost its closing quote and is refused.
    if (!*p) {
        buf[0] = 0;
        return 0;
    }
    while (n > 0 && (buf[n - 1] == ' ' || buf[n - 1] == '\t' || buf[n - 1] == '\r' || buf[n - 1] == '\n')) n--;
    buf[n] = 0;
    return n;
}
