// Notes, while a test asks for it, every fsync and rename the program makes,
// in order: "fsync PATH" (a file's or a folder's path) and "rename TO". The
// calls go on to the C library as always. This header defines fsync and
// rename for the whole test program: include it in one source file of a
// test program only.
#pragma once

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace synctrace {

inline std::mutex lock;
inline std::vector<std::string> events;
inline bool on = false;

inline void note(const std::string &e)
{
    std::lock_guard<std::mutex> hold(lock);
    if (on) events.push_back(e);
}

// The path an open descriptor stands for.
inline std::string fdpath(int fd)
{
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : "?";
}

// Starts a fresh trace; stop() ends it and answers what it holds.
inline void start()
{
    std::lock_guard<std::mutex> hold(lock);
    events.clear();
    on = true;
}
inline std::vector<std::string> stop()
{
    std::lock_guard<std::mutex> hold(lock);
    on = false;
    return events;
}

}  // namespace synctrace

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (synctrace::on) synctrace::note("fsync " + synctrace::fdpath(fd));
    return real(fd);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    static const auto real = reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"));
    const int rc = real(from, to);
    if (synctrace::on && rc == 0) synctrace::note(std::string("rename ") + to);
    return rc;
}
