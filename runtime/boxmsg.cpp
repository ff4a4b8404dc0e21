/*
 * Formats a message, then hands it to the hook if one is set, or else to dbg2 and standard output.
 * Both variadic entries share one helper and differ only in the alignment flag.
 */
#include "runtime/boxmsg.h"

#include <cstdarg>
#include <cstdio>

#include "runtime/log.h"

int (*boxmsghook)(const char *text, int leftalign) = nullptr;

int boxmsgprint(const char *text)
{
    const int r = std::printf("%s\n", text);
    std::fflush(stdout);
    return r;
}

namespace {

int door(int leftalign, const char *fmt, va_list ap)
{
    char text[5000];
    // Longer text is cut to 4999 characters.
    std::vsnprintf(text, sizeof text, fmt, ap);
    if (boxmsghook) return boxmsghook(text, leftalign);
    dbg2("boxmsg: %s\n", text);
    return boxmsgprint(text);
}

}  // namespace

int boxmsg(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int r = door(0, fmt, ap);
    va_end(ap);
    return r;
}

int boxmsgc(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int r = door(1, fmt, ap);
    va_end(ap);
    return r;
}
