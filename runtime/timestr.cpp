/*
 * Breaks a millisecond count into one or two units of text; timestr only lends its static buffer
 * to timestrbuf, which does the work.
 */
#include "runtime/timestr.h"

#include <cstdint>
#include <cstdio>

char *timestrbuf(int ms, char *buf, int n)
{
    if (!buf || n <= 0) return buf;
    constexpr int64_t second = 1000, minute = 60 * second, hour = 60 * minute, day = 24 * hour;
    const int64_t t = ms < 0 ? 0 : ms;
    if (t >= day) {
        snprintf(buf, n, "%d days and %d hours", int(t / day), int(t % day / hour));
    } else if (t >= hour) {
        snprintf(buf, n, "%d hours and %d minutes", int(t / hour), int(t % hour / minute));
    } else if (t >= minute) {
        // Adding half a unit before dividing rounds to the nearest: 90000 ms gives (90000 + 30000)
        // / 60000 = 2 minutes.
        const int m = int((t + minute / 2) / minute);
        snprintf(buf, n, m == 1 ? "%d minute" : "%d minutes", m);
    } else {
        const int s = int((t + second / 2) / second);
        snprintf(buf, n, s == 1 ? "%d second" : "%d seconds", s);
    }
    return buf;
}

const char *timestr(int ms)
{
    static char text[64];
    return timestrbuf(ms, text, sizeof text);
}
