#include "mods/parsers/parseutil.h"

#include <cstdio>
#include <cstring>

#include "runtime/cmdread.h"
#include "mods/core/modcmd.h"
#include "runtime/log.h"
#include "world/game/settings.h"

namespace {

bool isdigitc(char c) { return c >= '0' && c <= '9'; }

// The signed number at s, or def; *end behind it.
int64_t readnum(const char *s, int64_t def, const char **end)
{
    while (*s == ' ') s++;
    const char *p = s;
    bool neg = false;
    if (*p == '-' || *p == '+') neg = *p++ == '-';
    if (!isdigitc(*p)) {
        *end = s;
        return def;
    }
    int64_t v = 0;
    constexpr int64_t cap = INT64_MAX / 10 - 10;
    for (; isdigitc(*p); p++) v = v < cap ? v * 10 + (*p - '0') : cap;
    *end = p;
    return neg ? -v : v;
}

}  // namespace

int64_t modoptnum(const char *arg, int64_t def)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    const char *end = nullptr;
    return readnum(line, def, &end);
}

int64_t modreqnum(const char *arg, const char *msg)
{
    char line[restoflinecap];
    if (getrestofline(arg, line) == 0) modfatal("%s", msg);
    const char *end = nullptr;
    return readnum(line, 0, &end);
}

void modtwonums(const char *arg, int64_t *a, int64_t *b)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    const char *end = nullptr;
    *a = readnum(line, 0, &end);
    *b = end != line ? readnum(end, 0, &end) : 0;
}

int modloadsprites(const modsource &m) { return !m.builtin && !settings.textonly; }

int modboostkey(int64_t path)
{
    if (path >= 0 && path <= 9) return static_cast<int>(10 + path);
    if (path >= 51 && path <= 53) return static_cast<int>(20 + path - 51);
    return 0;
}

int modrowarg(const modrowkind &k, const char *arg, bool lognonexisting)
{
    char name[restoflinecap];
    int64_t num = 0;
    if (modnameornum(arg, name, sizeof name, &num)) {
        const int r = k.find(name);
        if (r < 0 && lognonexisting) dbg("Nonexisting %s type: %s\n", k.word, name);
        return r;
    }
    const int64_t n = modoptnum(arg, -1);
    return n >= 0 && n < k.cap ? static_cast<int>(n) : -1;
}

namespace {

int selectrow(const modrowkind &k, const char *arg)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    const int r = modrowarg(k, arg, true);
    if (r < 0) modfatal("Bad #select%s command [%s]", k.word, line);
    k.touch();
    return r;
}

int newrow(const modrowkind &k, const modsource &m, const char *arg)
{
    char line[restoflinecap];
    getrestofline(arg, line);
    const int64_t n = modoptnum(arg, -1);
    const int64_t lo = m.builtin ? 1 : k.modfirst;
    if (n != -1 && (n < lo || n >= k.cap)) modfatal("Bad #new%s command [%s]", k.word, line);
    k.touch();
    const int r = n == -1 ? k.freenbr() : static_cast<int>(n);
    if (r < 0) return -1;
    k.clear(r, 1);
    return r;
}

}  // namespace

int modopenrow(const modrowkind &k, const modsource &m, const char *p, int cur)
{
    // Asked at every '#' of every text: only "select..." and "new..." open
    // a row, and the rest of the word must be the table's own.
    // The walk moves on by modcmdlen: a command that opens nothing must not
    // leave the length of the last word matched (an #end's), or the walk
    // jumps over a '#' close behind.
    const bool select = modprefix(p, "select");
    const int verb = select ? 6 : modprefix(p, "new") ? 3 : 0;
    if (verb == 0 || !modcmd(p + verb, k.word)) {
        modcmdlen = 0;
        return cur;
    }
    modcmdlen += verb;
    return select ? selectrow(k, p + modcmdlen) : newrow(k, m, p + modcmdlen);
}
