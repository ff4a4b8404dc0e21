#include "runtime/threads.h"

#include <pthread.h>
#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>

struct vrnsem {
    sem_t s;
};

// What createthread hands back: threads are detached, so there is nothing
// to keep per thread; callers only tell success from failure.
struct vrnthread {
    int started;
};

namespace {

std::atomic<int> mainmarked{0};
std::atomic<pthread_t> mainthread{};
vrnthread startedthread{1};

struct threadstart {
    int (*fn)(void *);
    void *arg;
};

void *runthread(void *p)
{
    const threadstart t = *static_cast<threadstart *>(p);
    delete static_cast<threadstart *>(p);
    t.fn(t.arg);
    return nullptr;
}

}  // namespace

mysem *createsem(int count)
{
    auto *s = new (std::nothrow) vrnsem;
    if (!s || sem_init(&s->s, 0, static_cast<unsigned>(count < 0 ? 0 : count)) != 0) {
        delete s;
        std::printf("createsem error\n");
        return nullptr;
    }
    return s;
}

void destroysem(mysem *s)
{
    if (!s) return;
    sem_destroy(&s->s);
    delete s;
}

int semwait(mysem *s)
{
    // A wait interrupted by the system is simply waited again: callers rely
    // on holding the lock or the job when this returns.
    while (sem_wait(&s->s) != 0) {
    }
    return 0;
}

int sempost(mysem *s)
{
    const int r = sem_post(&s->s);
    if (r < 0) std::printf("postsem error\n");
    return r;
}

int semtrywait(mysem *s)
{
    for (;;) {
        if (sem_trywait(&s->s) == 0) return 0;
        if (errno != EINTR) return -1;
    }
}

mythread *createthread(int (*fn)(void *), void *arg)
{
    auto *start = new (std::nothrow) threadstart{fn, arg};
    pthread_t id;
    pthread_attr_t attr;
    // Never joined: detached, so the system reclaims a thread that ends.
    if (!start || pthread_attr_init(&attr) != 0) {
        delete start;
        std::printf("createthread error\n");
        return nullptr;
    }
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    const int r = pthread_create(&id, &attr, runthread, start);
    pthread_attr_destroy(&attr);
    if (r != 0) {
        delete start;
        std::printf("createthread error\n");
        return nullptr;
    }
    return &startedthread;
}

void markmainthread()
{
    mainthread = pthread_self();
    mainmarked = 1;
}

int onmainthread()
{
    return !mainmarked.load() || pthread_equal(mainthread.load(), pthread_self());
}
