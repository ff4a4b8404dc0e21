#include "runtime/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/arith.h"
#include "runtime/platform.h"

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
        // Never through a link: one planted in a shared working folder
        // would turn the log into a write to any file the user may change.
        const int fd = open(logname, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) {
            static std::atomic<bool> told{false};
            if (errno == ELOOP && !told.exchange(true))
                std::fprintf(stderr, "%s is a link; the log is not written through it\n", logname);
            return;
        }
        size_t len = std::strlen(line);
        const char *p = line;
        while (len > 0) {
            const ssize_t w = write(fd, p, len);
            if (w <= 0) break;
            p += w;
            len -= static_cast<size_t>(w);
        }
        close(fd);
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

void warn(const char *fmt, ...)
{
    char buf[5000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    std::fputs(buf, stderr);
    std::fflush(stderr);
    if (debuglevel >= 1 && logtofile) writeline(buf, false);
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

// ---------------------------------------------------------------- timers
//
// Profiling output is written whatever the debug level, and only while the
// profiling switch is on: the battle, map and frame-loop code switch it on
// around their own work.

namespace {

constexpr int maxdepth = 8;
constexpr int accslots = 16;

int timerdepth = -1;            // nesting of open section timers; may pass 7
int timerstart[maxdepth];       // start of each reported level
int accmark[accslots];
int acctotal[accslots];

int accslot(int slot) { return iclamp(slot, 0, accslots - 1); }

}  // namespace

void timer_start()
{
    if (!profiling) return;
    timerdepth++;
    if (timerdepth < maxdepth) timerstart[timerdepth] = ticks();
}

void timer_stop(const char *name)
{
    if (!profiling) return;
    if (timerdepth < 0) return;
    // Timers nested deeper than the stack holds are counted, not reported.
    if (timerdepth >= maxdepth) {
        timerdepth--;
        return;
    }
    int elapsed = ticks() - timerstart[timerdepth];
    char line[500];
    int pos = 0;
    for (int i = 0; i < timerdepth; i++) {
        line[pos++] = ' ';
        line[pos++] = ' ';
    }
    std::snprintf(line + pos, sizeof line - pos, "%s: %d ms\n", name, elapsed);
    writeline(line, false);
    timerdepth--;
}

void timer_accreset(int slot)
{
    if (!profiling) return;
    acctotal[accslot(slot)] = 0;
}

void timer_accstart(int slot)
{
    if (!profiling) return;
    accmark[accslot(slot)] = ticks();
}

void timer_accstop(int slot)
{
    if (!profiling) return;
    slot = accslot(slot);
    int d = ticks() - accmark[slot];
    if (d < 0) d = 0;
    acctotal[slot] += d;
}

void timer_accprint(int slot, const char *name)
{
    if (!profiling) return;
    slot = accslot(slot);
    // One level deeper than the innermost open section timer's own line.
    char indent[16];
    int width = 2 * (timerdepth + 1);
    if (width > 15) width = 15;
    std::memset(indent, ' ', sizeof indent);
    indent[width < 0 ? 0 : width] = 0;
    char line[100];
    std::snprintf(line, sizeof line, "%s%s: %d ms\n", indent, name, acctotal[slot]);
    writeline(line, false);
    acctotal[slot] = 0;
}
