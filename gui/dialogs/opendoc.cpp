#include "gui/dialogs/opendoc.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"

const char *docopener = "xdg-open";

namespace {

// Starts argv detached (a grandchild in a session of its own, reading
// nothing of ours) and answers 0 when it runs, else the errno of the
// failure. The exec's failure comes back through a pipe that a successful
// exec closes unread.
int startdetached(const char *const argv[])
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return errno;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        const int e = errno;
        close(fds[0]);
        close(fds[1]);
        return e;
    }
    if (pid == 0) {
        close(fds[0]);
        const pid_t g = fork();
        if (g < 0) {
            const int e = errno;
            (void)!write(fds[1], &e, sizeof e);
            _exit(1);
        }
        if (g == 0) {
            setsid();
            const int nul = open("/dev/null", O_RDONLY);
            if (nul >= 0) {
                dup2(nul, 0);
                if (nul != 0) close(nul);
            }
            execvp(argv[0], const_cast<char *const *>(argv));
            const int e = errno;
            (void)!write(fds[1], &e, sizeof e);
            _exit(127);
        }
        _exit(0);
    }
    close(fds[1]);
    while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
    }
    int e = 0;
    ssize_t n;
    while ((n = read(fds[0], &e, sizeof e)) == -1 && errno == EINTR) {
    }
    close(fds[0]);
    return n == static_cast<ssize_t>(sizeof e) ? (e ? e : EIO) : 0;
}

int openwith(const char *what, const char *path)
{
    char p[2500];
    mystrcpy(p, path ? path : "", sizeof p);
    expandenvpath(p, sizeof p);
    // A relative path that begins with a dash would read as an option of
    // the opener; the same path with "./" before it cannot.
    char arg[2503];
    std::snprintf(arg, sizeof arg, "%s%s", p[0] == '-' ? "./" : "", p);
    const char *argv[] = {docopener, arg, nullptr};
    const int e = startdetached(argv);
    if (e) {
        mess("Could not start %s to open the %s '%s': %s\n", docopener, what, arg, std::strerror(e));
        return -1;
    }
    dbg("%s: opened the %s '%s'\n", docopener, what, arg);
    return 1;
}

}  // namespace

int opendoc(const char *path)
{
    return openwith("document", path);
}

int openfolder(const char *path)
{
    return openwith("folder", path);
}
