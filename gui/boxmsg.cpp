#include "gui/boxmsg.h"

#include <cstdarg>
#include <cstdio>

#include "runtime/log.h"

// Without the window toolkit the box is its text on standard output.
void boxmsg(const char *fmt, ...)
{
    char buf[5000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    dbg("boxmsg: %s\n", buf);
    std::printf("%s\n", buf);
    std::fflush(stdout);
}
