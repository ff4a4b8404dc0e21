#include "runtime/cmdread.h"

#include <cstring>

namespace {

bool lineend(char c) { return c == 0 || c == '\n' || c == '\r'; }

}  // namespace

int getrestofline(const char *text, char *buf) { return getrestofline(text, buf, restoflinecap); }

int getrestofline(const char *text, char *buf, int size)
{
    if (size < 1) return 0;
    buf[0] = 0;
    if (!text) return 0;
    const char *p = text;
    while (*p == ' ' || *p == '\t') p++;
    int n = 0;
    while (!lineend(*p) && n < size - 1) buf[n++] = *p++;
    while (n > 0 && (buf[n - 1] == ' ' || buf[n - 1] == '\t')) n--;
    buf[n] = 0;
    return n;
}

int getquoted(const char *text, char *buf, int size)
{
    if (size < 1) return 0;
    buf[0] = 0;
    if (!text) return 0;
    const char *p = text;
    while (*p && *p != '\n' && *p != '"') p++;
    if (*p != '"') return 0;
    p++;
    int n = 0;
    while (*p && *p != '"' && n < size - 1) buf[n++] = *p++;
    buf[n] = 0;
    return n;
}

int getquotedname(const char *text, char *buf) { return getquoted(text, buf, quotednamecap); }

const char *descropen(const char *text, descrmemo *memo)
{
    if (!text) return nullptr;
    // A search that began at or before text and found its quote at or after
    // it answers for text too: no quote lies between.
    if (memo && memo->from && memo->from <= text && (!memo->quote || text <= memo->quote)) return memo->quote;
    const char *q = std::strchr(text, '"');
    if (memo) {
        memo->from = text;
        memo->quote = q;
    }
    return q;
}

int getdescription(const char *text, char *buf, int size, descrmemo *memo)
{
    if (size < 1) return 0;
    buf[0] = 0;
    if (!text) return 0;
    const char *open = descropen(text, memo);
    if (!open) return 0;
    // Every command before a quote whose text is never closed finds that
    // same quote: the copy that failed once is not made again.
    if (memo && open == memo->unclosed) return 0;
    const char *p = open + 1;
    int n = 0;
    while (*p && *p != '"' && n < size - 1) buf[n++] = *p++;
    // A text cut by the buffer still counts; one cut by the end of the file
    // has lost its closing quote and is refused.
    if (!*p) {
        buf[0] = 0;
        if (memo) memo->unclosed = open;
        return 0;
    }
    while (n > 0 && (buf[n - 1] == ' ' || buf[n - 1] == '\t' || buf[n - 1] == '\r' || buf[n - 1] == '\n')) n--;
    buf[n] = 0;
    return n;
}
