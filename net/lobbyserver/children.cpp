/*
 * Starts the lobby's child processes and collects their results. Worlds and hostings are started
 * by spawnchild and polled with childended, so the lobby goes on meanwhile; runarchive instead
 * waits, reading the child's output through a pipe until it closes.
 */
#include "net/lobbyserver/children.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/driver/backup.h"
#include "runtime/spawn.h"

int spawnchild(const char *program, const std::vector<std::string> &args, const char *folder, const char *savedir,
               const char *logfile)
{
    if (!program || program[0] != '/') return -1;
    spawnopts o;
    o.folder = folder;
    o.output = logfile;
    o.env.push_back(std::string("VRN6_SAVE=") + savedir);
    // Its own process group, so that ending it ends what it started too;
    // and below the lobby's own priority, so that ten worlds being made do
    // not keep the players' answers waiting.
    o.owngroup = 1;
    o.nicer = 10;
    return spawnprocess(program, args, o);
}

int childended(int pid, int *code)
{
    return spawnended(pid, code);
}

void endchild(int pid)
{
    spawnkill(pid);
}

int runarchive(const char *folder, const std::vector<std::string> &args, char *out, int n)
{
    if (out && n > 0) out[0] = 0;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    spawnopts o;
    o.folder = folder;
    o.outfd = fds[1];
    const int pid = spawnprocess(archiveprogram, args, o);
    // The lobby's copy of the write end must go, or the read below would never see the end of the
    // output.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    int got = 0;
    char buf[4096];
    for (ssize_t r; (r = read(fds[0], buf, sizeof buf)) != 0;) {
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Once out is full the rest is still read and dropped, so the child does not block on a
        // full pipe. With n at 5, four bytes are kept.
        const int keep = out ? std::min<int>((int)r, n - 1 - got) : 0;
        if (keep > 0) {
            std::memcpy(out + got, buf, keep);
            got += keep;
            out[got] = 0;
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // 126 and 127 are the customary codes for a program that could not be run.
    return code == 126 || code == 127 ? -1 : code;
}
