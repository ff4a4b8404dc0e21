/*
 * The checks here funnel into fatalerror, where an empty text exits with 0 and any other is
 * printed, logged and exits with 1.
 */
#include "startup/exit.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "runtime/log.h"

int nocrashbox = 0;

namespace {
int entries = 0;
}

void fatalerror(const char *msg)
{
    if (entries >= 5) return;
    entries++;
    if (msg[0]) {
        std::fprintf(stderr, "Något gick fel!\n%s\n", msg);
        dbg("Något gick fel!\n");
        dbg("%s\n", msg);
        std::exit(1);
    }
    std::exit(0);
}

void fatalif(int cond, const char *msg)
{
    if (static_cast<short>(cond)) fatalerror(msg);
}

void bugcheck(int cond, const char *fmt, ...)
{
    // The cast keeps the low 16 bits, so a cond of 65536 counts as false.
    if (!static_cast<short>(cond)) return;
    char buf[5000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    fatalerror(buf);
}

void fatal(const char *fmt, ...)
{
    char buf[5000];
    va_list ap;
    va_start(ap, fmt);
    // Text past 4999 characters is cut.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    fatalerror(buf);
}

void errorbox(const char *) {}
