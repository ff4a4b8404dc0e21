#include "host/nations/aiturns.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The child: the nation's decisions, its orders written whole under a
// name of their own and then given the name the parent waits for. It ends
// without the parent's exit routine, which would take the parent's
// temporary folder and children with it.
[[noreturn]] void runchild(int n)
{
    settings.textonly = 1;
    // A test may make one child die before it hands in its orders.
    if (const char *crash = std::getenv("VRN6_AICRASH"); crash && std::atoi(crash) == n)
        kill(getpid(), SIGKILL);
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

void multiai(int most)
{
    int total = 0, ready = 0, running = 0, first = -1;
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        total += computer(n);
        if (computer(n) && first < 0) first = n;
    }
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

void host_ai()
{
    dbg("host_ai: multiai %d\n", settings.multiai);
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
