#include "runtime/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int debuglevel = 1;
int logtofile = 0;
int profiling = 0;

namespace {

constexpr const char *logname = "log.txt";

// The log file is opened and closed for every line, so the log is complete
// up to the last line even when the process dies, and several processes in
// one folder can share it.
void writeline(const char *line, bool alsostderr)
{
    if (logtofile) {
        FILE *f = std::fopen(logname, "ab");
        if (!f) return;
        std::fwrite(line, 1, std::strlen(line), f);
        std::fclose(f);
        return;
    }
    std::fputs(line, stdout);
    if (alsostderr) std::fputs(line, stderr);
    std::fflush(stdout);
}

void vprint(int level, bool alsostderr, const char *fmt, va_list ap)
{
    if (debuglevel < level) return;
    char buf[5000];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    writeline(buf, alsostderr);
}

}  // namespace

void mess(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vprint(1, true, fmt, ap);
    va_end(ap);
}

void dbg(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vprint(1, false, fmt, ap);
    va_end(ap);
}

void dbg2(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vprint(2, false, fmt, ap);
    va_end(ap);
}

void dbg3(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vprint(3, false, fmt, ap);
    va_end(ap);
}

void startlogfile()
{
#ifdef _WIN32
    std::remove(logname);
#endif
    logtofile = 1;
}

// Section and accumulating timers: completed with the clock functions.
void timer_start() {}
void timer_stop(const char *) {}
void timer_accreset(int) {}
void timer_accstart(int) {}
void timer_accstop(int) {}
void timer_accprint(int, const char *) {}
