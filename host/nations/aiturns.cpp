#include "host/nations/aiturns.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ai/aiservices.h"
#include "events/diplomacy/warlevel.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/orderfile.h"
#include "host/aiproc.h"
#include "host/driver/hoststate.h"
#include "scene3d/progress.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/folders.h"  // the save folder the host step works in
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/orders/infolevel.h"
#include "world/units/unitindex.h"

namespace {

constexpr int FIRSTNAT = 5;
constexpr int PATHLEN = 2600;

bool computer(int n) { return kingdom[n].controller == 2; }

void aifile(char *out, int n, const char *suffix = "")
{
    std::snprintf(out, PATHLEN, "%s/%s/ai_%d.tmp%s", savepath, hostinggame, n, suffix);
}

// What a lane's processes tell the host: a nation taken ('S') or its
// orders handed in ('D'), or its process dead before it handed them in
// ('F'). One write of a report is below the pipe's atomic size, so the
// reports of several processes never mix.
struct lanereport {
    int kind;
    int nation;
};

// The write end of the host's report pipe in a lane's processes, -1 on the
// road of one child per nation; the pipe the lane waits on for the
// nation's end.
int reportfd = -1;
int donefd = -1;

void report(int kind, int n)
{
    if (reportfd < 0) return;
    const lanereport r{kind, n};
    while (write(reportfd, &r, sizeof r) < 0 && errno == EINTR) {
    }
}

// The child: the nation's decisions, its orders written whole under a
// name of their own and then given the name the parent waits for. It ends
// without the parent's exit routine, which would take the parent's
// temporary folder and children with it.
[[noreturn]] void runchild(int n)
{
    forkedchild();
    settings.textonly = 1;
    // A test may make one child die, or end by the exit routine, before it
    // hands in its orders.
    if (const char *crash = std::getenv("VRN6_AICRASH"); crash && std::atoi(crash) == n)
        kill(getpid(), SIGKILL);
    if (const char *fatal = std::getenv("VRN6_AIFATAL"); fatal && std::atoi(fatal) == n)
        fatalerror("ai_turn: a test's fatal end");
    ai_turn(n);
    char part[PATHLEN], done[PATHLEN];
    aifile(part, n, ".part");
    aifile(done, n);
    // The game's folder is the admin's and the players': a link planted at
    // the part's name is removed, never written through.
    unlink(part);
    const int fd = open(part, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    FILE *f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        if (fd >= 0) close(fd);
        mess("Failed to create %s\n", part);
        std::fflush(nullptr);
        _exit(1);
    }
    p2hd(n, f);
    const bool ok = std::fflush(f) == 0 && !std::ferror(f);
    std::fclose(f);
    if (!ok || std::rename(part, done) != 0) {
        std::remove(part);
        mess("Failed to create %s\n", done);
        std::fflush(nullptr);
        _exit(1);
    }
    dbg("  created file %s\n", done);
    std::fflush(nullptr);
    report('D', n);
    if (donefd >= 0) {
        const char c = 1;
        while (write(donefd, &c, 1) < 0 && errno == EINTR) {
        }
    }
    // A lane playing its last nation reaps the children it made first.
    while (wait(nullptr) > 0 || errno == EINTR) {
    }
    _exit(0);
}

// Reaps one finished child (blocking); answers its nation, -1 when none.
int reapone()
{
    for (;;) {
        int st = 0;
        const pid_t p = waitpid(-1, &st, 0);
        if (p < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        for (int n = FIRSTNAT; n < aiprocnations; n++) {
            if (aiproc[n] != p) continue;
            aiproc[n] = 0;
            return n;
        }
    }
}

void merge(int n)
{
    char path[PATHLEN];
    aifile(path, n);
    FILE *f = openregular(path);
    if (!f) {
        dbg("computer player %d handed in no orders; its turn runs in the host\n", n);
        ai_turn(n);
        return;
    }
    setfileversion(FILEVERSION);
    if (!get2hdata(n, f, 1)) {
        dbg("computer player %d handed in broken orders; its turn runs in the host\n", n);
        ai_turn(n);
    }
    std::fclose(f);
    if (std::remove(path) != 0) fatal("failed to remove %s", path);
}

// What each child would otherwise work out anew from the same world, in
// pages it would then have to copy for itself: the units by place and the
// fog's layout, made once here and inherited by every child.
void primechildren(int first)
{
    provunitsnow(1);
    infolevel(1, first);
}

// A process of a lane dies with the one that made it (`parent`): a lane or
// a nation's child left behind by a host that ended would write into the
// game folder. One whose maker ended before it could ask ends at once.
void diewithparent(pid_t parent)
{
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (getppid() != parent) _exit(1);
}

int readfull(int fd, void *p, size_t len)
{
    size_t got = 0;
    while (got < len) {
        const ssize_t r = read(fd, static_cast<char *>(p) + got, len - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return 0;
        got += size_t(r);
    }
    return 1;
}

// A lane: a child of the host that keeps the world as the host left it
// and plays no turn in it. For each nation it takes from the task pipe it
// makes a child of its own from that world, which plays the nation's turn
// and hands in its orders as the host's own child would, and takes the
// next nation as soon as the orders are in (the child's end runs beside
// it). The last nation it takes, with no task left in the pipe, it plays
// itself: nothing is left to keep the world for.
[[noreturn]] void runlane(int tasks, pid_t host)
{
    forkedchild();
    diewithparent(host);
    const pid_t self = getpid();
    // The lanes made before this one are the host's to end, not this
    // lane's nor its children's, whatever end they come to.
    aiprocmode = 0;
    for (int &p : aiproc) p = 0;
    int n = 0;
    while (readfull(tasks, &n, sizeof n)) {
        report('S', n);
        int left = 0;
        if (ioctl(tasks, FIONREAD, &left) == 0 && left == 0) {
            close(tasks);
            runchild(n);
        }
        // Without a pipe to wait on, the lane plays this nation itself and
        // leaves the rest of the tasks to the other lanes (or the host).
        int done[2];
        if (pipe(done) != 0) runchild(n);
        const pid_t pid = myfork();
        if (pid == 0) {
            diewithparent(self);
            close(tasks);
            close(done[0]);
            donefd = done[1];
            runchild(n);
        }
        close(done[1]);
        char c = 0;
        const bool handed = pid > 0 && readfull(done[0], &c, 1);
        close(done[0]);
        if (!handed) report('F', n);
    }
    while (wait(nullptr) > 0 || errno == EINTR) {
    }
    _exit(0);
}

// The computer players on lanes, at most `most` at a time: each nation's
// turn starts from the world as the step left it before the first lane
// was made, as on the road of one child per nation, with a fork for each
// nation in the lanes instead of in the host and a start's pause only for
// each lane. Answers false when the pipes cannot be made (the plain road
// is then taken).
bool lanes(int most, int total, int first)
{
    int tasks[2], reports[2];
    if (pipe(tasks) != 0) return false;
    if (pipe(reports) != 0) {
        close(tasks[0]);
        close(tasks[1]);
        return false;
    }
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        if (!computer(n)) continue;
        while (write(tasks[1], &n, sizeof n) < 0 && errno == EINTR) {
        }
    }
    close(tasks[1]);
    primechildren(first);
    aiprocmode = 1;
    int running = 0;
    pid_t lane[aiprocnations - FIRSTNAT] = {};
    const pid_t host = getpid();
    for (int i = 0; i < most && i < total; i++) {
        usleep(10000);
        const int pid = myfork();
        if (pid == 0) {
            close(reports[0]);
            reportfd = reports[1];
            runlane(tasks[0], host);
        }
        if (pid < 0) {
            dbg("fork failed %d: fewer computer-player processes\n", errno);
            continue;
        }
        lane[running] = pid;
        aiproc[FIRSTNAT + running] = pid;
        running++;
    }
    close(tasks[0]);
    close(reports[1]);
    dbg("computer players on %d lanes\n", running);
    // Every report up to the end of the pipe, when the last of the lanes'
    // processes has ended; a nation counts once as ready.
    int ready = 0;
    bool counted[MAXNATIONS] = {};
    lanereport r{};
    while (readfull(reports[0], &r, sizeof r)) {
        if (r.nation < FIRSTNAT || r.nation >= MAXNATIONS) continue;
        if (r.kind == 'S') {
            dbg("spawned AI process for player %d, ctrl %d (forks %d/%d)\n", r.nation, kingdom[r.nation].controller,
                running, most);
            continue;
        }
        if (counted[r.nation]) continue;
        counted[r.nation] = true;
        ready++;
        char text[100];
        std::snprintf(text, sizeof text, "Waiting for AIs (%d of %d ready)", ready, total);
        showprogress(text);
    }
    close(reports[0]);
    for (int i = 0; i < running; i++) {
        while (waitpid(lane[i], nullptr, 0) < 0 && errno == EINTR) {
        }
        aiproc[FIRSTNAT + i] = 0;
    }
    showprogress("refresh");
    aiprocmode = 0;
    for (int n = FIRSTNAT; n < MAXNATIONS; n++)
        if (computer(n)) merge(n);
    return true;
}

void multiai(int most)
{
    int total = 0, ready = 0, running = 0, first = -1;
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        total += computer(n);
        if (computer(n) && first < 0) first = n;
    }
    if (first >= 0 && !multiaiplain && lanes(most, total, first)) return;
    if (first >= 0) primechildren(first);
    aiprocmode = 1;
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        if (!computer(n)) continue;
        while (running >= most) {
            if (reapone() < 0) break;
            running--;
            ready++;
        }
        usleep(10000);
        const int pid = myfork();
        if (pid == 0) runchild(n);
        if (pid < 0) {
            dbg("fork failed %d: the computer player of %d runs in the host\n", errno, n);
            continue;
        }
        aiproc[n] = pid;
        running++;
        dbg("spawned AI process for player %d, ctrl %d (forks %d/%d)\n", n, kingdom[n].controller,
            running, most);
    }
    while (running > 0) {
        char text[100];
        std::snprintf(text, sizeof text, "Waiting for AIs (%d of %d ready)", ready, total);
        showprogress(text);
        if (reapone() < 0) break;
        running--;
        ready++;
    }
    showprogress("refresh");
    aiprocmode = 0;
    for (int n = FIRSTNAT; n < MAXNATIONS; n++)
        if (computer(n)) merge(n);
}

// The orders a computer player's child left in the game's folder from a
// step that did not end: every "ai_N.tmp" and "ai_N.tmp.part" of a nation
// slot. One look through the folder, not a look for each of the slots.
void removestaleaifiles()
{
    char dir[PATHLEN];
    std::snprintf(dir, sizeof dir, "%s/%s", savepath, hostinggame);
    DIR *d = opendir(dir);
    if (!d) return;
    while (const dirent *e = readdir(d)) {
        int n = -1, end = 0;
        if (std::sscanf(e->d_name, "ai_%d.tmp%n", &n, &end) != 1 || end == 0) continue;
        if (n < FIRSTNAT || n >= MAXNATIONS) continue;
        const char *rest = e->d_name + end;
        if (*rest && std::strcmp(rest, ".part") != 0) continue;
        char path[PATHLEN];
        aifile(path, n, rest);
        // Only the name as the children write it: "ai_05.tmp" is not theirs.
        if (std::strcmp(std::strrchr(path, '/') + 1, e->d_name) == 0) std::remove(path);
    }
    closedir(d);
}

}  // namespace

int multiaiplain = 0;

void host_ai()
{
    dbg("host_ai: multiai %d\n", settings.multiai);
    if (const char *plain = std::getenv("VRN6_MULTIAIPLAIN")) multiaiplain = std::atoi(plain);
    removestaleaifiles();
    if (settings.multiai < 1) {
        for (int n = FIRSTNAT; n < MAXNATIONS; n++)
            if (computer(n)) ai_turn(n);
    } else {
        multiai(settings.multiai);
    }
    for (int n = FIRSTNAT; n < MAXNATIONS; n++)
        if (computer(n)) spreadwartodis(n);
}
