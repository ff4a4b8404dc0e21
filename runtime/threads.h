// Threads and semaphores. Every thread of the game starts through
// createthread; every lock and every work signal between threads is a
// semaphore: a lock is one created with count 1, a work signal one created
// with count 0 that the poster posts once per job.
#pragma once

struct vrnsem;
struct vrnthread;
using mysem = vrnsem;
using mythread = vrnthread;

// Null on failure (after "createsem error").
mysem *createsem(int count);
// Frees a semaphore nobody waits on any more; null is ignored.
void destroysem(mysem *s);
// Waits until the count is above 0 and takes one; always 0.
int semwait(mysem *s);
// 0, or negative on failure (after "postsem error").
int sempost(mysem *s);
// 0 when one was taken, -1 when the count was 0.
int semtrywait(mysem *s);
// Starts fn(arg) on a new thread; null on failure (after "createthread
// error"). Threads are never joined: they end with the process.
mythread *createthread(int (*fn)(void *), void *arg);

// The main thread owns the window, OpenGL and sound. The entry records it
// first thing so that an exit from another thread leaves those alone.
void markmainthread();
// 1 on the recorded main thread, and everywhere before one is recorded.
int onmainthread();
