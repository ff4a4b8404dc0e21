#include "net/lobbyserver/children.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/driver/backup.h"

extern char **environ;

namespace {

// Every descriptor above the standard three: the lobby's sockets and files
// must not live on in a child that runs for an hour.
void closeabove2()
{
    const long most = sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (most > 0 && most < 65536 ? most : 65536); fd++) close((int)fd);
}

std::vector<char *> wordsof(std::vector<std::string> &words)
{
    std::vector<char *> v;
    for (std::string &w : words) v.push_back(w.data());
    v.push_back(nullptr);
    return v;
}

}  // namespace

int spawnchild(const char *program, const std::vector<std::string> &args, const char *folder, const char *savedir,
               const char *logfile)
{
    if (!program || program[0] != '/') return -1;
    // Everything the child needs is made before the fork: between fork and
    // exec only the plain system calls are safe while the lobby's threads
    // hold their locks.
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv = wordsof(words);
    std::vector<std::string> envs;
    for (char **e = environ; *e; e++)
        if (std::strncmp(*e, "VRN6_SAVE=", 10) != 0) envs.emplace_back(*e);
    envs.push_back(std::string("VRN6_SAVE=") + savedir);
    std::vector<char *> envp = wordsof(envs);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid < 0 ? -1 : (int)pid;
    const int out = open(logfile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int none = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out < 0 || none < 0 || chdir(folder) != 0) _exit(126);
    dup2(none, 0);
    dup2(out, 1);
    dup2(out, 2);
    closeabove2();
    // Its own process group, so that ending it ends what it started too;
    // and below the lobby's own priority, so that ten worlds being made do
    // not keep the players' answers waiting.
    setpgid(0, 0);
    setpriority(PRIO_PROCESS, 0, 10);
    execve(program, argv.data(), envp.data());
    _exit(127);
}

int childended(int pid, int *code)
{
    if (pid <= 0) return -1;
    int status = 0;
    pid_t r;
    while ((r = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r == 0) return 0;
    if (r < 0) return -1;
    if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return 1;
}

void endchild(int pid)
{
    if (pid <= 0) return;
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

int runarchive(const char *folder, const std::vector<std::string> &args, char *out, int n)
{
    if (out && n > 0) out[0] = 0;
    std::vector<std::string> words{archiveprogram};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv = wordsof(words);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        const int none = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (none < 0 || chdir(folder) != 0) _exit(126);
        dup2(none, 0);
        dup2(fds[1], 1);
        dup2(none, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    int got = 0;
    char buf[4096];
    for (ssize_t r; (r = read(fds[0], buf, sizeof buf)) != 0;) {
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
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
    return code == 126 || code == 127 ? -1 : code;
}
