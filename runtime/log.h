// The program's log: printf-style lines gated by the debug level, and the
// profiling timers whose results go to the same place.
#pragma once

extern int debuglevel;   // 0 logs nothing; each -d raises it by one
extern int logtofile;    // 0: console, 1: append to "log.txt" in the working folder
extern int profiling;    // timers do nothing while this is 0

void mess(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void dbg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void dbg2(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void dbg3(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// A note the host admin must see at any debug level (a file refused, a
// map link dropped): standard error, and the log as well from -d on.
void warn(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Traces compiled in but switched off: the arguments are not even formatted.
inline void nodbg(const char *, ...) {}
inline void nodbg2(const char *, ...) {}

void startlogfile();

void timer_start();
void timer_stop(const char *name);
void timer_accreset(int slot);
void timer_accstart(int slot);
void timer_accstop(int slot);
void timer_accprint(int slot, const char *name);
