#include "runtime/threads.h"

#include <SDL.h>
#include <SDL_thread.h>

#include <atomic>
#include <cstdio>

namespace {
std::atomic<SDL_threadID> mainthread{0};
}

mysem *createsem(int count)
{
    SDL_sem *s = SDL_CreateSemaphore(static_cast<Uint32>(count < 0 ? 0 : count));
    if (!s) std::printf("createsem error\n");
    return s;
}

int semwait(mysem *s)
{
    // A wait interrupted by the system is simply waited again: callers rely
    // on holding the lock or the job when this returns.
    while (SDL_SemWait(s) != 0) {
    }
    return 0;
}

int sempost(mysem *s)
{
    int r = SDL_SemPost(s);
    if (r < 0) std::printf("postsem error\n");
    return r;
}

int semtrywait(mysem *s) { return SDL_SemTryWait(s) == 0 ? 0 : -1; }

mythread *createthread(int (*fn)(void *), void *arg)
{
    SDL_Thread *t = SDL_CreateThread(fn, "mythread_sdl2", arg);
    if (!t) {
        std::printf("createthread error\n");
        return nullptr;
    }
    // Never joined: detaching lets the system reclaim a thread that ends.
    SDL_DetachThread(t);
    return t;
}

void markmainthread() { mainthread = SDL_ThreadID(); }

int onmainthread()
{
    SDL_threadID m = mainthread.load();
    return m == 0 || m == SDL_ThreadID();
}
