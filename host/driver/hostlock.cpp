/*
 * Holds one exclusive flock through an open descriptor of the game's folder: taking it stores the
 * descriptor in lockfd, and releasing it, directly or from the exit teardown, closes that
 * descriptor.
 */
#include "host/driver/hostlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/exit.h"
#include "runtime/log.h"

namespace {

int lockfd = -1;

[[maybe_unused]] const bool torndown = (setteardown(teardown::hostlock, releasehostlock), true);

}  // namespace

int takehostlock(const char *gamedir)
{
    releasehostlock();
    const int fd = open(gamedir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        dbg("hostlock: cannot open %s (errno %d)\n", gamedir, errno);
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept first, since close may overwrite errno and a busy lock would then pass for a
        // failure.
        const int e = errno;
        close(fd);
        if (e == EWOULDBLOCK) return 0;
        dbg("hostlock: cannot lock %s (errno %d)\n", gamedir, e);
        return -1;
    }
    lockfd = fd;
    dbg2("hostlock: %s taken\n", gamedir);
    return 1;
}

void releasehostlock()
{
    if (lockfd < 0) return;
    close(lockfd);
    lockfd = -1;
}
