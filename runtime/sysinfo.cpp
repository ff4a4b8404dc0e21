// System information and time texts (Linux forms).
#include "runtime/sysinfo.h"

#include <sched.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "runtime/seam.h"
#include "runtime/strutil.h"

static int cpucache = -1;

static int clampcpus(long v)
{
    if (v < 1) return 1;
    if (v > 64) return 64;
    return (int)v;
}

int cpusfromtext(const char *value)
{
    if (!value) {
        fprintf(stderr, "NUMBER_OF_PROCESSORS env var not found\n");
        return 4;
    }
    int v;
    if (sscanf(value, "%d", &v) != 1) return 4;
    return clampcpus(v);
}

int cpucount()
{
#ifdef _WIN32
    return cpusfromtext(getenv("NUMBER_OF_PROCESSORS"));
#else
    // The processors this process may run on: a run pinned to two cores
    // works with two threads, not with one for every core of the machine.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return clampcpus(CPU_COUNT(&set));
    long v = sysconf(_SC_NPROCESSORS_ONLN);
    // An unreadable count gets the same default as a missing one elsewhere.
    if (v < 0) return 4;
    return clampcpus(v);
#endif
}

int numcpus()
{
    if (cpucache >= 0) return cpucache;
    cpucache = cpucount();
    return cpucache;
}

int memorymb()
{
    struct sysinfo si;
    if (sysinfo(&si) != 0) {
        fprintf(stderr, "sysinfo failed\n");
        return 0;
    }
    const uint64_t mib = 1048576;
    uint64_t unit = si.mem_unit ? si.mem_unit : 1;
    uint64_t phys = (uint64_t)si.totalram * unit;
    uint64_t commit = phys + (uint64_t)si.totalswap * unit;
    uint64_t total = phys / mib + commit / mib;
    return total > 0x7fffffff ? 0x7fffffff : (int)total;
}

// A "Key:  value kB" line of the kernel's memory report, in kB; 0 when the
// line is missing or does not parse.
static long long meminfokb(const char *text, const char *key)
{
    size_t kl = strlen(key);
    for (const char *p = text; p && *p;) {
        if (strncmp(p, key, kl) == 0 && p[kl] == ':') {
            long long v = 0;
            if (sscanf(p + kl + 1, "%lld", &v) != 1) return 0;
            return v;
        }
        p = strchr(p, '\n');
        if (p) p++;
    }
    return 0;
}

int freememmb()
{
    // The kernel's own report gives the same available and free-swap numbers
    // as the "free -m" tool, without starting a child process.
    FILE *f = fopen("/proc/meminfo", "r");
    if (!f) {
        printf("free failed\n");
        return -1;
    }
    char text[8192];
    size_t got = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    text[got] = 0;
    if (got == 0) {
        printf("free failed\n");
        return -1;
    }
    long long avail = meminfokb(text, "MemAvailable") / 1024;
    long long swapfree = meminfokb(text, "SwapFree") / 1024;
    long long sum = avail + swapfree;
    return sum > 0x7fffffff ? 0x7fffffff : (int)sum;
}

int osrelease(const char *line)
{
    const char *p = line ? line : "";
    while (*p && (*p < '0' || *p > '9')) p++;
    if (!*p) {
        printf("*** no number in kern.osrelease\n");
        return -1;
    }
    int major = 0, minor = 0, patch = 0;
    sscanf(p, "%d.%d.%d", &major, &minor, &patch);
    return major * 10000 + minor * 100 + patch;
}

int osversion(char *out, int n)
{
    if (out && n > 0) out[0] = 0;
    struct utsname u;
    if (uname(&u) != 0) return -1;
    if (out && n > 0) {
        char text[sizeof u.sysname + sizeof u.release + 2];
        snprintf(text, sizeof text, "%s %s", u.sysname, u.release);
        mystrcpy(out, text, n);
        rtrim(out);
    }
    return osrelease(u.release);
}

// Renders the local time with one strftime field.
static void nowtext(const char *fmt, char *buf, int n)
{
    if (!buf || n <= 0) return;
    buf[0] = 0;
    time_t t = (time_t)seamclock();
    struct tm tmv;
    if (!localtime_r(&t, &tmv)) return;
    char tmp[64];
    if (strftime(tmp, sizeof tmp, fmt, &tmv) == 0) return;
    mystrcpy(buf, tmp, n);
}

static int nownumber(const char *fmt)
{
    char buf[32];
    nowtext(fmt, buf, sizeof buf);
    int v = 0;
    sscanf(buf, "%d", &v);
    return v;
}

int nowminute() { return nownumber("%M"); }
int nowhour() { return nownumber("%H"); }
int nowday() { return nownumber("%d"); }
int nowmonth() { return nownumber("%m"); }
int nowyear() { return nownumber("%Y"); }

void datestamp(char *buf, int n) { nowtext("%Y%m%d-%H:%M", buf, n); }
void datestamp_day(char *buf, int n) { nowtext("%Y%m%d", buf, n); }

const char *timespantext(int64_t t)
{
    static char text[100];
    const int64_t day = 86400000, hour = 3600000, minute = 60000;
    if (t >= day) {
        snprintf(text, sizeof text, "%lld days and %lld hours", (long long)(t / day),
                 (long long)((t % day) / hour));
    } else if (t >= hour) {
        snprintf(text, sizeof text, "%lld hours and %lld minutes", (long long)(t / hour),
                 (long long)((t % hour) / minute));
    } else if (t >= minute) {
        long long m = (t + 30000) / minute;
        snprintf(text, sizeof text, m == 1 ? "%lld minute" : "%lld minutes", m);
    } else {
        // Guard the rounding against the most negative duration.
        long long s = t < INT64_MIN + 500 ? t / 1000 : (t + 500) / 1000;
        snprintf(text, sizeof text, s == 1 ? "%lld second" : "%lld seconds", s);
    }
    return text;
}
