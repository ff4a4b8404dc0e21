/*
 * Decides what happens when file content cannot be accepted. gfrefuse passes the message to fatal
 * or, while gfsoftrefuse is set, keeps it in gfrefusal and raises binreadfailed for the caller to
 * check. The reading helpers report through it, and the switches and texts are per thread.
 */
#include "gamefiles/gfread.h"

#include <cstdarg>
#include <cstdio>

#include "runtime/binio.h"
#include "runtime/log.h"
#include "runtime/exit.h"

thread_local int gfsoftrefuse = 0;
thread_local int gfdryrun = 0;
thread_local char gfrefusal[200];
thread_local char gfreadfile[2600];

const char *gfwhere()
{
    static thread_local char where[sizeof gfreadfile + 4];
    where[0] = 0;
    if (gfreadfile[0])
        snprintf(where, sizeof where, " (%s)", gfreadfile);
    return where;
}

void gfclearrefusal()
{
    gfrefusal[0] = 0;
}

void gfrefuse(const char *fmt, ...)
{
    char buf[200];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (!gfsoftrefuse) {
        fatal("%s%s", buf, gfwhere());
        return;
    }
    dbg("refused: %s\n", buf);
    // The first reason is kept, since later refusals may merely follow from it.
    if (!gfrefusal[0])
        snprintf(gfrefusal, sizeof gfrefusal, "%s", buf);
    binreadfailed = 1;
}

void gfgetstr(char *buf, FILE *f, int cap)
{
    if (!trygetnstring(buf, f, cap))
        gfrefuse("getnstring %d failed", cap);
}

int gflistindex(FILE *f, int max, const char *truncmsg, const char *badmsg)
{
    // No list index is this far below -1, so reading it means the file ended.
    constexpr int TRUNCATED = -999;
    int idx = rdint_def(f, TRUNCATED);
    if (idx == TRUNCATED) {
        gfrefuse("%s", truncmsg);
        return -1;
    }
    // max is itself a valid index, and -1 passes through; a soft refusal also answers -1.
    if (idx < -1 || idx > max) {
        gfrefuse("%s", badmsg);
        return -1;
    }
    return idx;
}

void gfgetarray(void *buf, int size, int capacity, FILE *f)
{
    // Saved and restored so that the soft mode lasts for this one call.
    int was = binsoftread;
    if (gfsoftrefuse)
        binsoftread = 1;
    getarray(buf, size, capacity, f);
    binsoftread = was;
    if (gfsoftrefuse && binreadfailed && !gfrefusal[0])
        gfrefuse("getarray: bad array");
}
