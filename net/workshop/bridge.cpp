#include "net/workshop/bridge.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

#include "gui/dialogs/opendoc.h"
#include "net/workshop/workshop.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/paths.h"

wsbridgefns wsb = {};
int steamstarted = 0;

namespace {

void *handle = nullptr;

// The names the plug-in exports, in the order they are resolved, each with
// the place its address goes.
struct bridgename {
    const char *name;
    void **slot;
};
const bridgename bridgenames[] = {
    {"steam_init", reinterpret_cast<void **>(&wsb.init)},
    {"steam_deinit", reinterpret_cast<void **>(&wsb.deinit)},
    {"steam_runcallbacks", reinterpret_cast<void **>(&wsb.runcallbacks)},
    {"steam_startcreateitem", reinterpret_cast<void **>(&wsb.startcreateitem)},
    {"steam_createitemstatus", reinterpret_cast<void **>(&wsb.createitemstatus)},
    {"steam_updateitem", reinterpret_cast<void **>(&wsb.updateitem)},
    {"steam_updateitemstatus", reinterpret_cast<void **>(&wsb.updateitemstatus)},
    {"steam_uploadprogress", reinterpret_cast<void **>(&wsb.uploadprogress)},
    {"steam_getsubeditems", reinterpret_cast<void **>(&wsb.getsubeditems)},
    {"steam_getsubediteminfo", reinterpret_cast<void **>(&wsb.getsubediteminfo)},
};

// The folder of the program's real file, so that neither the working folder
// nor a search path can slip another library in.
int programfolder(char *out, int n)
{
    char real[PATH_MAX + 1];
    const ssize_t len = readlink("/proc/self/exe", real, PATH_MAX);
    if (len <= 0) return 0;
    real[len] = 0;
    if (cutlastdir(real) < 0) return 0;
    return std::snprintf(out, static_cast<size_t>(n), "%s", real) < n;
}

}  // namespace

int loadwsbridgeat(const char *folder)
{
    if (handle) return 1;
    char path[PATH_MAX + 1];
    if (!folder || folder[0] != '/' ||
        std::snprintf(path, sizeof path, "%s/%s", folder, wsbridgefile) >= static_cast<int>(sizeof path)) {
        dbg("Failed to load wsbridge.so\n");
        return -1;
    }
    // RTLD_NOW: a library missing beside the plug-in shows here, not at the
    // first call.
    void *h = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        dbg("Failed to load wsbridge.so\n");
        const char *why = dlerror();
        dbg("  %s\n", why ? why : "");
        return -1;
    }
    for (const bridgename &b : bridgenames) {
        *b.slot = dlsym(h, b.name);
        if (!*b.slot) {
            mess("Failed to load %s()\n", b.name);
            dlclose(h);
            wsb = wsbridgefns{};
            return -2;
        }
    }
    handle = h;
    return 1;
}

int loadwsbridge()
{
    if (handle) return 1;
    char folder[PATH_MAX + 1];
    if (!programfolder(folder, sizeof folder)) {
        dbg("Failed to load wsbridge.so\n");
        return -1;
    }
    return loadwsbridgeat(folder);
}

void unloadwsbridge()
{
    stopsteam();
    if (handle) dlclose(handle);
    handle = nullptr;
    wsb = wsbridgefns{};
}

int startsteam()
{
    if (steamstarted) return 1;
    dbg("startsteam (%d)\n", wsappid);
    const int r = loadwsbridge();
    if (r < 1) {
        dbg("Failed to setup wsbridge: %d\n", r);
        return -1;
    }
    const int s = wsb.init(wsappid);
    if (s < 1) {
        mess("steam_init failed: %d\n", s);
        return -2;
    }
    steamstarted = 1;
    return 1;
}

void stopsteam()
{
    if (!steamstarted) return;
    wsb.deinit();
    steamstarted = 0;
}

void runsteamcallbacks()
{
    if (steamstarted) wsb.runcallbacks();
}

// The desktop's opener with the address as its one argument: no shell ever
// reads the address.
int openpage(const char *address)
{
    if (!address || !*address) return 0;
    if (opendoc(address) < 1) {
        mess("system command '%s' failed\n", address);
        return 0;
    }
    dbg("system command: '%s'\n", address);
    return 1;
}

namespace {
[[maybe_unused]] const bool torndown = (setteardown(teardown::workshop, stopsteam), true);
}
