// The single exit routine and the checks built on it. Every end of the
// program, orderly or fatal, goes through fatalerror.
#pragma once

extern int nocrashbox;  // --nocrashbox: no dialog on a fatal error

// An empty message is the orderly quit (exit code 0); any other message is a
// fatal error (exit code 1). Returns only when a sixth nested entry is refused.
void fatalerror(const char *msg);
// Only the low 16 bits of the condition count.
void fatalif(int cond, const char *msg);
void bugcheck(int cond, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void fatal(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void errorbox(const char *msg);
