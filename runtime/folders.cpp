#include "runtime/folders.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "runtime/tempfiles.h"
#include "runtime/exit.h"

char modpath[folderlen];
char localmappath[folderlen];
char savepath[folderlen];
char confpath[folderlen];
char temppath[folderlen];
char datapath[folderlen];
char installpath[folderlen];
char exepath[2500];

namespace {
// The lobby-server mode the folder was last made for, for a remake.
int lastlobbymode = 0;
}  // namespace

namespace {

// The temporary folder and the kill file go on every road out.
[[maybe_unused]] const bool torndown = (setteardown(teardown::tempfiles, deletetempfiles), true);

constexpr int endsignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// Only what is safe inside a signal handler: system calls on descriptors
// opened beforehand, no heap, no stdio, no locks.
void onendsignal(int sig)
{
    const int saved = errno;
    removetempfolder();
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    // Blocked while this handler runs: delivered, with its default end, on
    // the way out, so the parent sees the process end by that signal.
    raise(sig);
    errno = saved;
}

// Catches the signals that end a program from outside (SIGTERM, SIGINT,
// SIGHUP, SIGQUIT) so that the private temporary folder goes with it; the
// signal then ends the process as it would have. Signals ignored when the
// program started stay ignored. Called when the temporary folder is made.
void catchendsignals()
{
    static std::atomic<bool> caught{false};
    if (caught.exchange(true)) return;
    struct sigaction sa = {};
    sa.sa_handler = onendsignal;
    sigemptyset(&sa.sa_mask);
    // One clean-up at a time: a second end signal waits for the first.
    for (int sig : endsignals) sigaddset(&sa.sa_mask, sig);
    for (int sig : endsignals) {
        struct sigaction old = {};
        if (sigaction(sig, nullptr, &old) != 0) continue;
        // Started under nohup or in the background with SIGINT ignored:
        // that choice holds.
        if (old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
    }
}

constexpr int pathmax = 2500;                // a folder holds at most 2499 characters
constexpr int envmax = 2000;                 // copies from the environment keep 1999
constexpr long long tempspace = 100000000;   // bytes a temporary root must take

// The folder named in the environment variable, cut to the given room and
// expanded; false when the variable is not set.
bool fromenv(char *dst, const char *var, int room)
{
    const char *v = std::getenv(var);
    if (!v) return false;
    std::snprintf(dst, static_cast<size_t>(room), "%s", v);
    expandenvpath(dst, pathmax);
    return true;
}

// base followed by rest, cut to the room of a folder, then expanded.
void setfolder(char *dst, const char *base, const char *rest = "")
{
    mystrcpy(dst, base, pathmax);
    mystrcat(dst, rest, pathmax);
    expandenvpath(dst, pathmax);
}

// A folder counts as the data folder only when two of the sprite files are
// there.
bool hasdata(const char *dir)
{
    return fileexistsf("%s/monster.trs", dir) && fileexistsf("%s/flag.trs", dir);
}

void finddata()
{
    if (fromenv(datapath, "VRN6_DATA", pathmax) && hasdata(datapath)) return;
    setfolder(datapath, installpath, "/data");
    if (hasdata(datapath)) return;
    setfolder(datapath, "./data");
    if (hasdata(datapath)) return;
    setfolder(datapath, installpath, "/../data");
    if (hasdata(datapath)) return;
    // Found nowhere: the sprite loader reports the missing files later.
    setfolder(datapath, "../data");
}

void findconf()
{
    if (fromenv(confpath, "VRN6_CONF", envmax)) return;
    // Without a home the folder would be a literal "~" in the current
    // folder: better to say so.
    char home[pathmax];
    if (!homefolder(home, sizeof home))
        fatal("No home folder: HOME is not set and the password database gives none; set HOME or VRN6_CONF");
    // An existing hidden folder first, then an existing visible one; a new
    // one is made hidden.
    setfolder(confpath, "~/.varnholde6");
    if (direxists(confpath)) return;
    setfolder(confpath, "~/varnholde6");
    if (direxists(confpath)) return;
    setfolder(confpath, "~/.varnholde6");
}

// An empty value would put the temporary folder at the file-system root.
bool isset(const char *var)
{
    const char *v = std::getenv(var);
    return v && v[0];
}

// The private temporary folder as this process made it. The descriptors are
// taken when the folder is made and every removal goes through them, so a
// folder renamed and replaced by a link meanwhile cannot turn the clean-up
// into another folder. Atomics, because the end-signal handler reads them.
std::atomic<pid_t> tempowner{0};  // the process that made it
std::atomic<int> tempfd{-1};      // the folder itself
std::atomic<int> temprootfd{-1};  // the folder it was made in
char templeaf[folderlen];         // its name there
dev_t tempdev;                    // and its identity, so that only this
ino_t tempino;                    // folder is ever removed under that name

void closetempfds()
{
    const int fd = tempfd.exchange(-1);
    const int root = temprootfd.exchange(-1);
    if (fd >= 0) close(fd);
    if (root >= 0) close(root);
}

// Opens the folder just made at temppath and the folder it lies in. False
// when it is not a private folder of this user after all.
bool opentempfds()
{
    closetempfds();
    const int fd = open(temppath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        close(fd);
        return false;
    }
    char root[folderlen];
    dirpart_noslash(temppath, root, sizeof root);
    const char *slash = std::strrchr(temppath, '/');
    mystrcpy(templeaf, slash ? slash + 1 : temppath, sizeof templeaf);
    tempdev = st.st_dev;
    tempino = st.st_ino;
    temprootfd = open(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    tempfd = fd;
    tempowner = getpid();
    return true;
}

constexpr int sweepdepth = 12;  // folders below that are left; the game makes none

// Removes everything inside the folder open at dirfd, sub-folders too.
// Links are removed, never followed. Only system calls, no heap and no
// stdio: this runs inside the end-signal handler.
void emptyfolder(int dirfd, int depth)
{
    alignas(8) char buf[2048];
    // Removing entries while the listing is read may skip some: read it
    // again from the start until a whole pass removes nothing.
    for (int pass = 0; pass < 100; pass++) {
        if (lseek(dirfd, 0, SEEK_SET) != 0) return;
        bool removed = false;
        for (;;) {
            const long n = syscall(SYS_getdents64, dirfd, buf, sizeof buf);
            if (n <= 0) break;
            for (long pos = 0; pos < n;) {
                // A record: 8-byte inode, 8-byte offset, 16-bit length,
                // 8-bit type, then the name with its terminator.
                uint16_t reclen;
                std::memcpy(&reclen, buf + pos + 16, sizeof reclen);
                const char *name = buf + pos + 19;
                pos += reclen;
                if (reclen == 0) return;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
                if (unlinkat(dirfd, name, 0) == 0) {
                    removed = true;
                    continue;
                }
                if (errno != EISDIR || depth >= sweepdepth) continue;
                const int sub = openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub < 0) continue;
                emptyfolder(sub, depth + 1);
                close(sub);
                if (unlinkat(dirfd, name, AT_REMOVEDIR) == 0) removed = true;
            }
        }
        if (!removed) return;
    }
}

// A fresh private folder under the root: the name is unique, no existing
// entry is ever taken over, and only this user may enter it.
bool makeprivate(const char *root)
{
    char tmpl[folderlen];
    int len = std::snprintf(tmpl, sizeof tmpl, "%s/vrn6_XXXXXX", root);
    if (len < 0 || len >= pathmax) return false;
    if (!mkdtemp(tmpl)) return false;
    std::snprintf(temppath, sizeof temppath, "%s", tmpl);
    if (!opentempfds()) {
        rmdir(tmpl);
        temppath[0] = 0;
        return false;
    }
    // From here on an end by signal removes the folder too.
    catchendsignals();
    char marker[folderlen + 16];
    std::snprintf(marker, sizeof marker, "%s/tmp_ingt", temppath);
    savefilestr(marker, "inget");
    return true;
}

// Makes the private folder under a root that says how much it can take and
// probes it for room. The probe file is written inside the private folder,
// so an end in the middle of the probe leaves nothing behind either.
bool makeprobed(const char *root)
{
    if (makeprivate(root)) {
        if (checkdiskspace(temppath, tempspace)) return true;
        removetempfolder();
        closetempfds();
        tempowner = 0;
        temppath[0] = 0;
    }
    mess("Not enough space on '%s', use something else\n", root);
    return false;
}

std::mutex tempguard;  // the main thread and the map generator may both re-create it

}  // namespace

void setuppaths(const char *progpath)
{
    if (!progpath) progpath = "";
    std::snprintf(exepath, sizeof exepath, "%s", progpath);
    std::snprintf(installpath, pathmax, "%s", progpath);
    // A program started from the search path has no folder in its name.
    if (cutlastdir(installpath) < 0) std::snprintf(installpath, pathmax, "%s", ".");

    finddata();

    findconf();
    if (mkdirs(confpath) < 0) fatal("Failed to create conf dir '%s'", confpath);

    if (!fromenv(savepath, "VRN6_SAVE", envmax)) setfolder(savepath, confpath, "/savedgames");
    if (mkdirs(savepath) < 0) fatal("Failed to create save dir '%s'", savepath);

    if (!fromenv(localmappath, "VRN6_LOCALMAPS", envmax)) setfolder(localmappath, confpath, "/maps");
    if (!fromenv(modpath, "VRN6_MODS", envmax)) setfolder(modpath, confpath, "/mods");
}

void maketempdir(int lobbyservermode)
{
    lastlobbymode = lobbyservermode;
    // Made afresh (the start-up's world reset does so): the old folder of
    // this process goes first, so none is left behind.
    if (temppath[0] && owntempdir()) deletetempfiles();
    char root[folderlen];
    // The first temporary root that applies; roots that say how much they
    // can take are probed for room first.
    if (isset("XDG_RUNTIME_DIR")) {
        setfolder(root, "%XDG_RUNTIME_DIR%");
        if (makeprobed(root)) return;
    }
    if (direxists("/ramdisk")) {
        mess("lobbyserver %d\n", lobbyservermode);
        setfolder(root, "/ramdisk");
        if (makeprobed(root)) return;
    }
    setfolder(root, "/tmp");
    if (isset("TEMP")) setfolder(root, "%TEMP%");
    if (isset("TMP")) setfolder(root, "%TMP%");
    if (!makeprivate(root)) fatal("Failed to create temp dir '%s/vrn6_XXXXXX'", root);
}

int owntempdir()
{
    const pid_t owner = tempowner;
    return owner != 0 && owner == getpid();
}

int tempfolderfd() { return owntempdir() ? tempfd.load() : -1; }

void removetempfolder()
{
    if (!owntempdir()) return;
    const int fd = tempfd;
    if (fd < 0) return;
    emptyfolder(fd, 0);
    const int root = temprootfd;
    if (root < 0) return;
    // The name in the root is removed only while it is still this folder:
    // a link or another folder put in its place is left alone.
    struct stat st;
    if (fstatat(root, templeaf, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(st.st_mode) || st.st_dev != tempdev || st.st_ino != tempino) return;
    unlinkat(root, templeaf, AT_REMOVEDIR);
}

void makeuserdirs()
{
    if (!direxists(modpath)) {
        mess("Creating mod directory '%s'\n", modpath);
        if (mkdirs(modpath) < 0) mess("Failed to create mod directory\n");
    }
    if (!direxists(localmappath)) {
        mess("Creating local map directory '%s'\n", localmappath);
        if (mkdirs(localmappath) < 0) mess("Failed to create local map directory\n");
    }
}

void ensuretempdir()
{
    std::lock_guard<std::mutex> lock(tempguard);
    if (!temppath[0]) {
        maketempdir(lastlobbymode);
        return;
    }
    struct stat st;
    if (lstat(temppath, &st) == 0) {
        // Still ours: a real folder (no link), our own, closed to others.
        if (S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0) return;
    }
    mess("***** Warning: temp file directory had been deleted, recreating (%s)\n", temppath);
    char root[folderlen];
    dirpart_noslash(temppath, root, sizeof root);
    mkdirs(root);
    // The same name again when it is free; when something else has taken
    // it meanwhile, a fresh private folder beside it.
    if (mkdir(temppath, 0700) == 0 && opentempfds()) return;
    if (!makeprivate(root)) fatal("Failed to create temp dir '%s'", temppath);
}

int findinstall(const char *name, char *buf)
{
    if (!buf) return 0;
    buf[0] = 0;
    // The name becomes part of a path: nothing that could leave the folder.
    if (!issafename(name)) return 0;
    char path[pathmax + 300];
    std::snprintf(path, sizeof path, "/usr/local/.install_locations/%s", name);
    if (!fileexists(path)) {
        char home[pathmax];
        if (!homefolder(home, sizeof home)) return 0;
        const int len = std::snprintf(path, sizeof path, "%s/.install_locations/%s", home, name);
        if (len < 0 || len >= static_cast<int>(sizeof path) || !fileexists(path)) return 0;
    }
    loadsmalltext(path, buf);
    return 1;
}
