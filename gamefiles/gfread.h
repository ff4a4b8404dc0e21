// How the record readers refuse what they read. A world or turn file that
// breaks a rule ends the program with the reader's message, as a damaged
// game cannot be played on. The order-file merge instead validates a file
// before it merges it: with gfsoftrefuse set a refusal is logged, remembered
// and marked in binreadfailed, and the reader goes on with bounded values,
// so the caller can drop the file for that nation alone.
#pragma once

extern thread_local int gfsoftrefuse;
// With gfdryrun set the readers read and check everything but store
// nothing into the world.
extern thread_local int gfdryrun;
// The first refusal since gfclearrefusal, empty when none.
extern thread_local char gfrefusal[200];

// The game file that rfh opened last on this thread (empty when its last
// open failed): a fatal refusal names it, so the admin knows which file of
// the folder is damaged.
extern thread_local char gfreadfile[2600];
// " (<that file>)" for the end of a message, or "" when none is known.
const char *gfwhere();

void gfclearrefusal();
// Ends the program with the message, or records it in soft mode.
void gfrefuse(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

#include <cstdio>

// A scrambled string (put_string form) keeping at most cap - 1 characters;
// the end of the file inside it is refused with "getnstring %d failed".
void gfgetstr(char *buf, FILE *f, int cap);
// getarray that, while an order file is checked, refuses a damaged array
// instead of ending the program.
void gfgetarray(void *buf, int size, int capacity, FILE *f);
// A list index of a record list: -1 ends the list, 0..max is a slot. A cut
// file is refused with truncmsg, any other value outside the table with
// badmsg; both answer -1.
int gflistindex(FILE *f, int max, const char *truncmsg, const char *badmsg);
