// Guarded heap blocks and whole-file loads. Every dynamic buffer of the
// program (loaded files, images, samples, packets) comes from here; game
// state itself lives in fixed tables. A block carries its size and guard
// bytes on both sides, so overruns and double releases stop the program
// with a message instead of corrupting memory silently.
#pragma once

// Bytes of the last whole-file load (the padded length for loadmallocpad).
extern long long myloadsize;

// n data bytes; a refusal of the C heap is fatal.
void *mymalloc(long long n);
// As mymalloc, but null (and no message) when the C heap refuses.
void *trymalloc(long long n);
void myfree(void *p);
// A block of the new size holding the old contents (same pointer when the
// size is unchanged).
void *myrealloc(void *p, long long m);
// Checks the guards of a live block and answers its size.
long long mymemcheck(void *p);
// Heap-wide check: empty in this build, always 0.
int mymemcheckall();

// Whole file into a block (not terminated; myloadsize is its length).
// A missing, empty or unreadable file is fatal.
void *myloadmalloc(const char *path);
void *myloadmallocf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Null when the file is missing or empty; fatal only when it exists but
// cannot be opened.
void *tryloadmalloc(const char *path);
// As tryloadmalloc, but the length comes back through *len (0 on failure)
// instead of the shared myloadsize, so threads loading at once each get
// their own.
void *tryloadmalloclen(const char *path, long long *len);
// Zero-filled block of file size + extra (extra below 1 adds nothing).
void *loadmallocpad(const char *path, long long extra);

// Statistics for the out-of-memory message and the tests.
int heapallocs();          // successful allocations so far
int heapfrees();           // releases so far
long long heapinuse();     // data bytes in live blocks
