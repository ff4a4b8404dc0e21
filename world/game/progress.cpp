#include "world/game/progress.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "runtime/platform.h"
#include "runtime/strutil.h"
#include "world/game/settings.h"

namespace {

struct progressrec {
    std::mutex lock;
    char text[200];
    int pct;
    std::atomic<int> recordonly{0};
    char lastprinted[200];
    int lastprinttime;
    int printedonce;
};
progressrec pb;

void store(const char *text, int pct)
{
    std::lock_guard<std::mutex> g(pb.lock);
    if (text[0]) mystrcpy(pb.text, text, sizeof pb.text);
    pb.pct = pct;
}

}  // namespace

void progressbox(int mode, const char *title, int pct, const char *fmt, ...)
{
    char text[5000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt ? fmt : "", ap);
    va_end(ap);
    if (pct < 0) pct = 0;
    if (pct > 100) pct = 100;
    if (mode == 2) return;
    if (mode == 0 || pb.recordonly.load(std::memory_order_acquire)) {
        store(text, pct);
        return;
    }
    if (mode != 1) return;
    store(text, pct);
    if (!settings.textonly || settings.quiet) return;
    const int now = ticks();
    if (pb.printedonce && std::strncmp(pb.lastprinted, text, sizeof pb.lastprinted - 1) == 0 &&
        now - pb.lastprinttime < 1000)
        return;
    mystrcpy(pb.lastprinted, text, sizeof pb.lastprinted);
    pb.lastprinttime = now;
    pb.printedonce = 1;
    std::printf("%s, %s [%d]\n", title ? title : "", text, pct);
    std::fflush(stdout);
}

void progressrecordonly(int on)
{
    pb.recordonly.store(on, std::memory_order_release);
}

void progressread(char *text, int n, int *pct)
{
    std::lock_guard<std::mutex> g(pb.lock);
    if (text && n > 0) mystrcpy(text, pb.text, n);
    if (pct) *pct = pb.pct;
}
