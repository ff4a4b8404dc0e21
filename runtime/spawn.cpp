#include "runtime/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char **environ;

namespace {

std::vector<char *> wordsof(std::vector<std::string> &words)
{
    std::vector<char *> v;
    for (std::string &w : words) v.push_back(w.data());
    v.push_back(nullptr);
    return v;
}

// Every descriptor above the standard three: our sockets and files must not
// live on in a child that may run for an hour.
void closeabove2(int keep)
{
    const long most = sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (most > 0 && most < 65536 ? most : 65536); fd++)
        if (fd != keep) close((int)fd);
}

bool samename(const std::string &a, const std::string &b)
{
    const size_t eq = b.find('=');
    return eq != std::string::npos && a.compare(0, eq + 1, b, 0, eq + 1) == 0;
}

// Everything the child needs, made before the fork: between fork and exec
// only plain system calls are safe while other threads hold their locks.
struct prepared {
    std::vector<std::string> words, envs;
    std::vector<char *> argv, envp;
    std::vector<std::string> searched;  // the program's candidates on the search path
};

void prepare(prepared &p, const char *program, const std::vector<std::string> &args, const spawnopts &o)
{
    p.words.emplace_back(program);
    p.words.insert(p.words.end(), args.begin(), args.end());
    p.argv = wordsof(p.words);
    for (char **e = environ; e && *e; e++) {
        bool replaced = false;
        for (const std::string &s : o.env) replaced = replaced || samename(*e, s);
        if (!replaced) p.envs.emplace_back(*e);
    }
    p.envs.insert(p.envs.end(), o.env.begin(), o.env.end());
    p.envp = wordsof(p.envs);
    if (std::strchr(program, '/')) {
        p.searched.emplace_back(program);
        return;
    }
    const char *path = std::getenv("PATH");
    std::string dirs = path && path[0] ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t from = 0;
    for (;;) {
        const size_t colon = dirs.find(':', from);
        const std::string d = dirs.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        // An empty entry is the working folder, as the shell reads it.
        p.searched.push_back((d.empty() ? std::string(".") : d) + "/" + program);
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
}

// In the child after the fork: the folder, the standard streams, the group
// and priority, then the program. On failure the reason goes down the
// report pipe and the child ends with 127.
[[noreturn]] void becomechild(prepared &p, const spawnopts &o, int report)
{
    const int out = o.output ? open(o.output, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)
                             : open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int none = open("/dev/null", O_RDWR | O_CLOEXEC);
    int err = 0;
    if (out < 0 || none < 0) err = errno ? errno : EIO;
    if (!err && o.folder && chdir(o.folder) != 0) err = errno;
    if (!err) {
        dup2(none, 0);
        dup2(o.outfd >= 0 ? o.outfd : out, 1);
        dup2(o.outfd >= 0 ? none : out, 2);
        closeabove2(report);
        if (o.owngroup) setpgid(0, 0);
        if (o.nicer > 0) setpriority(PRIO_PROCESS, 0, o.nicer);
        signal(SIGPIPE, SIG_DFL);
        err = ENOENT;
        for (const std::string &cand : p.searched) {
            execve(cand.c_str(), p.argv.data(), p.envp.data());
            // A candidate that exists but cannot be run is the reason told,
            // unless a later one runs.
            if (errno != ENOENT && errno != ENOTDIR) err = errno;
        }
    }
    const ssize_t w = write(report, &err, sizeof err);
    (void)w;
    _exit(127);
}

// The report of a started child: 0 it runs the program, else why not.
int readreport(int fd)
{
    int err = 0;
    ssize_t r;
    while ((r = read(fd, &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(fd);
    return r == (ssize_t)sizeof err ? err : 0;
}

void reap(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

int spawnprocess(const char *program, const std::vector<std::string> &args, const spawnopts &opts)
{
    if (!program || !program[0]) return -1;
    prepared p;
    prepare(p, program, args, opts);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        becomechild(p, opts, fds[1]);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    if (readreport(fds[0]) != 0) {
        reap(pid);
        return -1;
    }
    return (int)pid;
}

int spawndetached(const char *program, const std::vector<std::string> &args, const spawnopts &opts)
{
    if (!program || !program[0]) return -1;
    prepared p;
    prepare(p, program, args, opts);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    std::fflush(nullptr);
    const pid_t mid = fork();
    if (mid == 0) {
        // The go-between: a session of its own for the child, which then
        // belongs to no terminal of ours; it ends at once and the child is
        // taken over by the system.
        close(fds[0]);
        setsid();
        const pid_t child = fork();
        if (child == 0) becomechild(p, opts, fds[1]);
        if (child < 0) {
            const int err = errno ? errno : EAGAIN;
            const ssize_t w = write(fds[1], &err, sizeof err);
            (void)w;
        }
        _exit(0);
    }
    close(fds[1]);
    if (mid < 0) {
        close(fds[0]);
        return -1;
    }
    reap(mid);
    // The write end lives on in the child until its exec, so the report
    // waits for the program to start or fail.
    return readreport(fds[0]) == 0 ? 1 : -1;
}

int spawnended(int pid, int *code)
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

void spawnkill(int pid)
{
    if (pid <= 0) return;
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    reap(pid);
}
