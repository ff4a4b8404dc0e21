// The map work queue: a process-wide pool of 2 to 64 worker threads that
// paint bands of rows of a map picture. A poster posts every chunk of one
// phase and then waits, so phases never overlap.
#pragma once

constexpr int WORKQLEN = 2048;
constexpr int WORKTYPES = 13;
// The type of the bands of a loop run through runtime/bands.h.
constexpr int BANDWORK = 12;

// The row function of each job type (1..11), given the chunk's four values.
// The painting and the world map's fading and overlay fill their entries; a
// type without one is reported and skipped.
using workrowfn = void (*)(int a, int b, int c, int d);
extern workrowfn workrows[WORKTYPES];

// Workers for a processor count: the count within 2..64.
int workthreadcount(int cpus);
// Starts the workers once per process (unless they run already) and lends
// them to the row loops of runtime/bands.h while --nothread is off.
void createworkthreads();
int workthreadsstarted();
// Queues a chunk: 1, or 0 when the queue is full (reported in the log).
int addwork(int type, int a, int b, int c, int d);
// Queues a chunk and runs it on this thread when the queue is full, so that
// no band of a phase is left unpainted.
void postwork(int type, int a, int b, int c, int d);
// Returns when every chunk posted since the last wait is done.
void waitwork();
// The place of the chunk this thread runs in the order the workers took
// chunks from the queue (0, 1, 2 ... for the process; -1 on a poster).
int worktakenindex();
// Runs one chunk's row function on this thread.
void runwork(int type, int a, int b, int c, int d);
