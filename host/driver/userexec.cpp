/*
 * Runs a shell command in a forked child, waits for it and turns its wait status into an exit code
 * or a counted failure.
 */
#include "host/driver/userexec.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "runtime/log.h"

namespace {

constexpr int NOTSTARTED = 127;  // the child could not enter the folder or start the shell

int failed()
{
    userexecfailures++;
    mess("Failed to execute user command\n");
    fprintf(stderr, "Failed to execute user command\n");
    return -1;
}

}  // namespace

int userexecfailures = 0;

int runusercommand(const char *gamedir, const char *cmd)
{
    if (!cmd || !cmd[0]) return 0;
    // Text still buffered here goes out ahead of what the command prints.
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return failed();
    if (pid == 0) {
        if (chdir(gamedir) != 0) _exit(NOTSTARTED);
        execl("/bin/sh", "sh", "-c", cmd, (char *)nullptr);
        _exit(NOTSTARTED);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return failed();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A shell that itself exits with 127, as for an unknown command, also counts as not started;
    // so does death by a signal.
    if (code == NOTSTARTED || code < 0) return failed();
    dbg("user command done, status %d\n", code);
    return code;
}
