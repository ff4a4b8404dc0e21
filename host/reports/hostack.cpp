#include "host/reports/hostack.h"

#include <cstdio>

#include "units/create.h"
#include "host/driver/hoststate.h"
#include "runtime/gamename.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/folders.h"
#include "world/game/settings.h"

int hosting = 0;

namespace {

struct marker {
    const char *file;
    const char *text;
};
constexpr marker MARKERS[5] = {
    {nullptr, nullptr},
    {"hostack", "hosted"},
    {"hostack", "hosted"},
    {"hostfin", "hosted (game over)"},
    {"nwcrash", "crashed when creating new world"},
};

const char *currentgame() { return hostinggame[0] ? hostinggame : settings.gamename; }

// A host step or a new game's creation that ends in a fatal error tells
// whoever waits on it.
void failedhost()
{
    if (hostrunning || hosting) hostack(2);
    else if (creatinggame) hostack(4);
}

[[maybe_unused]] const bool torndown = (setteardown(teardown::hostack, failedhost), true);

}  // namespace

void hostack(int kind)
{
    const char *gname = currentgame();
    dbg("hostack %d (%d '%s')\n", kind, settings.hostackfile, gname);
    if (!settings.hostackfile || !gname[0] || badgamename(gname, 1, 0)) return;
    if (kind >= 1 && kind <= 4) {
        // A new game can fail before its folder exists; whoever waits on
        // the marker still finds it there.
        mkdirsf("%s/%s", savepath, gname);
        char path[folderlen + 100];
        snprintf(path, sizeof path, "%s/%s/%s", savepath, gname, MARKERS[kind].file);
        savefilestr(path, MARKERS[kind].text);
    }
    dbg("hostack-done %d '%s'\n", kind, gname);
}
