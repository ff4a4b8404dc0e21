#include "host/driver/hostlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "runtime/exit.h"
#include "runtime/log.h"

const char *const HOSTLOCKFILE = ".hostlock";

namespace {

int lockfd = -1;
char lockpath[2700];

[[maybe_unused]] const bool torndown = (setteardown(teardown::hostlock, releasehostlock), true);

}  // namespace

int takehostlock(const char *gamedir)
{
    releasehostlock();
    char path[sizeof lockpath];
    if (snprintf(path, sizeof path, "%s/%s", gamedir, HOSTLOCKFILE) >= (int)sizeof path) return -1;
    // The file is removed when a host lets go of it: a host that opened it
    // just before then holds a lock on a file no longer in the folder, and
    // tries again on the new one.
    for (int tries = 0; tries < 20; tries++) {
        const int fd = open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            dbg("hostlock: cannot open %s (errno %d)\n", path, errno);
            return -1;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            close(fd);
            if (e == EWOULDBLOCK) return 0;
            dbg("hostlock: cannot lock %s (errno %d)\n", path, e);
            return -1;
        }
        struct stat held, named;
        if (fstat(fd, &held) == 0 && stat(path, &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            lockfd = fd;
            snprintf(lockpath, sizeof lockpath, "%s", path);
            dbg2("hostlock: %s taken\n", path);
            return 1;
        }
        close(fd);
    }
    return -1;
}

void releasehostlock()
{
    if (lockfd < 0) return;
    // Removed while still held, so that no other host locks the old file
    // after this one lets go of it.
    unlink(lockpath);
    close(lockfd);
    lockfd = -1;
    lockpath[0] = 0;
}
