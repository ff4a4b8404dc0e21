#include "startup/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "screens/tempfiles.h"
#include "startup/exit.h"
#include "startup/settings.h"

char modpath[folderlen];
char localmappath[folderlen];
char savepath[folderlen];
char confpath[folderlen];
char temppath[folderlen];
char datapath[folderlen];
char installpath[folderlen];
char exepath[2500];

namespace {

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

// The first temporary root that applies; roots that say how much they can
// take are probed for room first.
void choosetemproot(char *root)
{
    if (isset("XDG_RUNTIME_DIR")) {
        setfolder(root, "%XDG_RUNTIME_DIR%");
        if (checkdiskspace(root, tempspace)) return;
        mess("Not enough space on '%s', use something else\n", root);
    }
    if (direxists("/ramdisk")) {
        mess("lobbyserver %d\n", settings.lobbyservermode);
        setfolder(root, "/ramdisk");
        if (checkdiskspace(root, tempspace)) return;
        mess("Not enough space on '%s', use something else\n", root);
    }
    setfolder(root, "/tmp");
    if (isset("TEMP")) setfolder(root, "%TEMP%");
    if (isset("TMP")) setfolder(root, "%TMP%");
}

pid_t tempowner = 0;  // the process that made the temporary folder

// A fresh private folder under the root: the name is unique, no existing
// entry is ever taken over, and only this user may enter it.
bool makeprivate(const char *root)
{
    char tmpl[folderlen];
    int len = std::snprintf(tmpl, sizeof tmpl, "%s/vrn6_XXXXXX", root);
    if (len < 0 || len >= pathmax) return false;
    if (!mkdtemp(tmpl)) return false;
    std::snprintf(temppath, sizeof temppath, "%s", tmpl);
    tempowner = getpid();
    char marker[folderlen + 16];
    std::snprintf(marker, sizeof marker, "%s/tmp_ingt", temppath);
    savefilestr(marker, "inget");
    return true;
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

void maketempdir()
{
    // Made afresh (the start-up's world reset does so): the old folder of
    // this process goes first, so none is left behind.
    if (temppath[0] && owntempdir()) deletetempfiles();
    char root[folderlen];
    choosetemproot(root);
    if (!makeprivate(root)) fatal("Failed to create temp dir '%s/vrn6_XXXXXX'", root);
}

int owntempdir() { return tempowner != 0 && tempowner == getpid(); }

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
        maketempdir();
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
    if (mkdir(temppath, 0700) == 0) {
        tempowner = getpid();
        return;
    }
    if (!makeprivate(root)) fatal("Failed to create temp dir '%s'", temppath);
}

int findinstall(const char *name, char *buf)
{
    if (!buf) return 0;
    buf[0] = 0;
    // The name becomes part of a path: nothing that could leave the folder.
    if (!issafename(name)) return 0;
    char path[pathmax];
    std::snprintf(path, sizeof path, "/usr/local/.install_locations/%s", name);
    if (!fileexists(path)) {
        const char *home = std::getenv("HOME");
        if (!home) return 0;
        std::snprintf(path, sizeof path, "%s/.install_locations/%s", home, name);
        if (!fileexists(path)) return 0;
    }
    loadsmalltext(path, buf);
    return 1;
}
