#include "host/driver/backup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/log.h"

const char *archiveprogram = "tar";

namespace {

constexpr int MAXFILES = 1100;
constexpr int NAMELEN = 256;

bool hasend(const char *name, const char *end)
{
    const size_t n = strlen(name), e = strlen(end);
    return n > e && strcmp(name + n - e, end) == 0;
}

// The files the archive holds: every turn and order file and the world
// file, in name order so that two archives of the same files are alike.
int listfiles(const char *dir, char (*names)[NAMELEN])
{
    DIR *d = opendir(dir);
    if (!d) return -1;
    int n = 0;
    while (const dirent *e = readdir(d)) {
        const char *nm = e->d_name;
        if (nm[0] == '.') continue;
        if (!hasend(nm, ".trn") && !hasend(nm, ".2h") && strcmp(nm, "ftherlnd") != 0) continue;
        if (n >= MAXFILES || strlen(nm) >= NAMELEN) continue;
        snprintf(names[n++], NAMELEN, "%s", nm);
    }
    closedir(d);
    for (int i = 1; i < n; i++)
        for (int j = i; j > 0 && strcmp(names[j - 1], names[j]) > 0; j--) {
            char t[NAMELEN];
            memcpy(t, names[j], NAMELEN);
            memcpy(names[j], names[j - 1], NAMELEN);
            memcpy(names[j - 1], t, NAMELEN);
        }
    return n;
}

}  // namespace

int backupturn(const char *gamedir, int turnnbr)
{
    static char names[MAXFILES][NAMELEN];
    const int n = listfiles(gamedir, names);
    char archive[64];
    snprintf(archive, sizeof archive, "turnbup%d.txz", turnnbr);
    if (n < 0) {
        mess("system command '%s cJf %s' failed: no folder %s\n", archiveprogram, archive, gamedir);
        return -1;
    }
    // The archive goes to the program's standard output, a file made afresh
    // beside its name (a link planted there is removed, never followed), and
    // takes the archive's name only when the program is done: a link at
    // the archive's name is replaced, and a failed run leaves nothing.
    char path[4200], temp[4300];
    snprintf(path, sizeof path, "%s/%s", gamedir, archive);
    snprintf(temp, sizeof temp, "%s.tmp", path);
    unlink(temp);
    const int out = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        mess("system command '%s cJf %s' failed: cannot create %s\n", archiveprogram, archive, temp);
        return -1;
    }
    static const char *argv[MAXFILES + 8];
    int a = 0;
    argv[a++] = archiveprogram;
    argv[a++] = "cJf";
    argv[a++] = "-";
    argv[a++] = "--";
    for (int i = 0; i < n; i++) argv[a++] = names[i];
    argv[a] = nullptr;

    fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(out);
        unlink(temp);
        mess("system command '%s cJf %s' failed\n", archiveprogram, archive);
        return -1;
    }
    if (pid == 0) {
        if (chdir(gamedir) != 0 || dup2(out, 1) < 0) _exit(126);
        execvp(archiveprogram, const_cast<char *const *>(argv));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) break;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The archive program's 1 says a file changed while it was read: the
    // archive is whole all the same.
    const bool whole = (code == 0 || code == 1) && fsync(out) == 0;
    close(out);
    if (!whole || rename(temp, path) != 0) unlink(temp);
    if (code == 127 || code == 126 || code < 0) {
        mess("system command '%s cJf %s' failed\n", archiveprogram, archive);
        return -1;
    }
    dbg("system command: '%s cJf %s' (%d files, status %d)\n", archiveprogram, archive, n, code);
    return code;
}
