#include "world/battle/batlog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/log.h"
#include "runtime/platform.h"

batlogline batloglines[BATLOGLINES];
std::atomic<int> batlog_last{-1};
int batlog_markpos = -1;
int batlog_marklevel = 0;
std::atomic<int> batlogshow{0};
std::atomic<int> batlogscroll{0};

namespace {

void addline(int actor, int other, int level, const char *text)
{
    int last = batlog_last.load(std::memory_order_relaxed);
    if (last >= BATLOGLINES - 1) {
        // A long battle keeps its newest lines: the oldest few go, so the
        // move happens only once every few lines.
        std::memmove(&batloglines[0], &batloglines[BATLOGDROP],
                     sizeof(batlogline) * (BATLOGLINES - BATLOGDROP));
        last = BATLOGLINES - 1 - BATLOGDROP;
        batlog_markpos -= BATLOGDROP;
    }
    const int i = last + 1;
    batlogline &l = batloglines[i];
    mystrcpy(l.text, text, BATLOGTEXT);
    l.actor = actor;
    l.other = other;
    l.level = static_cast<int8_t>(level);
    l.detail = (batlog_markpos >= 0 && l.level > batlog_marklevel) ? 1 : 0;
    // Published only when complete: the view reads up to this index.
    batlog_last.store(i, std::memory_order_release);
    dbg2("%s\n", l.text);
}

}  // namespace

void batlog(int actor, int other, int level, const char *fmt, ...)
{
    char buf[BATLOGFORMAT];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    addline(actor, other, level, buf);
}

void batlogf(const char *fmt, ...)
{
    char buf[BATLOGFORMAT];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    batlog(-1, -1, 1, "%s", buf);
}

void batlog_reset()
{
    batlog_last.store(-1, std::memory_order_release);
    batlogscroll = 0;
    batlog_markpos = -1;
}

void batlog_mark(int level)
{
    batlog_marklevel = level;
    batlog_markpos = batlog_last.load(std::memory_order_relaxed) + 1;
}

void batlog_swap(int a, int b)
{
    const int last = batlog_last.load(std::memory_order_relaxed);
    if (a < 0 || b < 0 || a > last || b > last) return;
    const batlogline t = batloglines[a];
    batloglines[a] = batloglines[b];
    batloglines[b] = t;
}

// The summary lines of the marked action (at or below the marked level) come
// first, its detail lines after them, each group in the order written.
void batlog_flush()
{
    if (batlog_markpos < 0) return;
    const int last = batlog_last.load(std::memory_order_relaxed);
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = batlog_markpos; i < last; i++) {
            if (batloglines[i].level > batlog_marklevel && batloglines[i + 1].level <= batlog_marklevel) {
                batlog_swap(i, i + 1);
                swapped = true;
            }
        }
    }
    batlog_markpos = -1;
}
