#include "startup/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "mods/modfind.h"
#include "mods/modlist.h"
#include "runtime/binio.h"
#include "runtime/fileops.h"
#include "runtime/arith.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/game/settings.h"

namespace {

constexpr int textsizeversion = 261;   // first version with the text size
constexpr int rightmoveversion = 262;  // first with the right-button setting
constexpr int workshopversion = 264;   // first with the workshop folder

// Where the file is, or false when the configuration folder makes the path
// too long to be the right file.
bool configfile(char *path, int size, const char *suffix = "")
{
    const int n = std::snprintf(path, static_cast<size_t>(size), "%s/vrn6config%s", confpath, suffix);
    return n > 0 && n < size;
}

// A number past the end of a cut file keeps the value it had: a zero frame
// limit or a zero window size would be worse than the built-in value.
void rd(std::FILE *f, int *v) { *v = rdint_def(f, *v); }

void rdclamped(std::FILE *f, int *v, int lo, int hi)
{
    rd(f, v);
    *v = iclamp(*v, lo, hi);
}

// The enabled mods of the file, as far as they are still found. Answers
// false when the list is damaged (more entries than the list can hold, or
// the file ends inside it): the fields behind it cannot be trusted then and
// are not read.
bool readmods(std::FILE *f)
{
    const int count = rdint(f);
    const int n = count > maxmods ? maxmods : count;
    for (int i = 0; i < n; i++) {
        char name[modnamesize];
        char folder[modnamesize];
        // Texts longer than their fields are cut to them; a file that ends
        // inside the list ends it.
        if (!trygetnstring(name, f, sizeof name) || !trygetnstring(folder, f, sizeof folder)) return false;
        if (settings.nomods) continue;
        // A mod that can no longer be read (gone, empty, or in a folder
        // deeper than its own) is left out, with the reason in the log.
        if (const char *why = modfileproblem(name, folder)) dbg("Mod %s in '%s' not enabled: %s\n", name, folder, why);
        else enablemod(name, folder);
    }
    return count <= maxmods;
}

}  // namespace

void readconfig(std::FILE *f, int version)
{
    progsettings &s = settings;
    rd(f, &s.fade);
    rd(f, &s.soundmode);
    // A stored 0 is a run that was text-only or silent by option, not a
    // choice: the next run gets the default device.
    if (s.soundmode == 0) s.soundmode = 1;
    rdclamped(f, &s.musicvol, 0, 255);
    rdclamped(f, &s.fxvol, 0, 255);
    rd(f, &s.animback);
    rdclamped(f, &s.fullscreen, 0, 2);
    rd(f, &s.fullxres);
    rd(f, &s.fullyres);
    if (s.fullxres != -2 || s.fullyres != -2) {
        if (s.fullxres < 640) s.fullxres = 640;
        if (s.fullyres < 400) s.fullyres = 400;
    }
    rd(f, &prefs.reserved);
    rdclamped(f, &s.opacity, -1, 100);
    rdclamped(f, &prefs.detaillevel, -1, 20);
    if (version >= workshopversion) {
        char ws[workshoppathlen];
        if (!trygetnstring(ws, f, sizeof ws)) return;
        mystrcpy(prefs.workshoppath, ws, sizeof prefs.workshoppath);
    }
    if (!readmods(f)) return;
    rd(f, &s.lightfx);
    rd(f, &prefs.panelzoom);
    rd(f, &prefs.wheelzoom);
    rdclamped(f, &s.edgescroll, 0, 2);
    rd(f, &prefs.tokenpaths);
    rd(f, &prefs.tokenmoves);
    rdclamped(f, &s.maxfps, 1, 200);
    rd(f, &s.autoorder);
    rd(f, &prefs.showtips);
    rd(f, &prefs.leftscroll);
    rd(f, &prefs.warnendturn);
    rd(f, &s.tracers);
    rd(f, &s.multiturnmove);
    rdclamped(f, &s.multisample, 0, 16);
    rd(f, &prefs.batwheelcam);
    rdclamped(f, &s.clickvol, 0, 255);
    rd(f, &prefs.clickclose);
    if (version >= textsizeversion) rdclamped(f, &s.textsize, 50, 200);
    if (version >= rightmoveversion) rd(f, &s.rightmove);
}

void writeconfig(std::FILE *f)
{
    const progsettings &s = settings;
    wrint(configversion, f);
    wrint(s.fade, f);
    wrint(s.soundmode, f);
    wrint(s.musicvol, f);
    wrint(s.fxvol, f);
    wrint(s.animback, f);
    wrint(s.fullscreen, f);
    wrint(s.fullxres, f);
    wrint(s.fullyres, f);
    wrint(prefs.reserved, f);
    wrint(s.opacity, f);
    wrint(prefs.detaillevel, f);
    put_string(prefs.workshoppath, f);
    const int n = iclamp(hem + 1, 0, maxmods);
    wrint(n, f);
    for (int i = 0; i < n; i++) {
        put_string(modname[i], f);
        put_string(moddir[i], f);
    }
    wrint(s.lightfx, f);
    wrint(prefs.panelzoom, f);
    wrint(prefs.wheelzoom, f);
    wrint(s.edgescroll, f);
    wrint(prefs.tokenpaths, f);
    wrint(prefs.tokenmoves, f);
    wrint(s.maxfps, f);
    wrint(s.autoorder, f);
    wrint(prefs.showtips, f);
    wrint(prefs.leftscroll, f);
    wrint(prefs.warnendturn, f);
    wrint(s.tracers, f);
    wrint(s.multiturnmove, f);
    wrint(s.multisample, f);
    wrint(prefs.batwheelcam, f);
    wrint(s.clickvol, f);
    wrint(prefs.clickclose, f);
    wrint(s.textsize, f);
    wrint(s.rightmove, f);
}

void loadconfig()
{
    char path[folderlen + 16];
    if (!configfile(path, sizeof path)) return;
    // Opened without waiting (a pipe of that name would hang the start) and
    // read only when it is a plain file; anything else of that name is the
    // user's, and is neither read nor deleted.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        mess("Settings file '%s' is not a plain file; left alone\n", path);
        return;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE *f = fdopen(fd, "rb");
    if (!f) {
        close(fd);
        return;
    }
    const int version = rdint(f);
    if (version < configoldest) {
        std::fclose(f);
        std::remove(path);
        return;
    }
    // A file from a newer program has fields this one does not know.
    if (version > configversion) {
        std::fclose(f);
        return;
    }
    readconfig(f, version);
    std::fclose(f);
    // "Click outside window to close it" reaches the gui step as it is read.
    clickoutclose = prefs.clickclose != 0;
}

void saveconfig()
{
    char path[folderlen + 16];
    char tmp[folderlen + 16];
    bugcheck(!configfile(path, sizeof path) || !configfile(tmp, sizeof tmp, ".new"),
             "cannot create config file: %s\n", confpath);
    dbg("writing config file\n");
    // Written beside the old file and moved over it only when complete, so
    // a full disk or a crash never leaves the preferences half written.
    std::FILE *f = std::fopen(tmp, "wb");
    bugcheck(f == nullptr, "cannot create config file: %s\n", path);
    writeconfig(f);
    // On the disk before it takes the old file's place, and the folder
    // synced after, so a power loss leaves the old file or the new one.
    const bool failed = std::ferror(f) != 0 || std::fflush(f) != 0 || fsync(fileno(f)) != 0;
    if (std::fclose(f) != 0 || failed) {
        std::remove(tmp);
        bugcheck(1, "cannot create config file: %s\n", path);
        return;
    }
    if (std::rename(tmp, path) != 0) {
        std::remove(tmp);
        bugcheck(1, "cannot create config file: %s\n", path);
        return;
    }
    if (syncfolderof(path) != 0) dbg("the folder of %s could not be synced\n", path);
}
