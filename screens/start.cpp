#include "screens/start.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "gui/areas/areas.h"
#include "gui/boxes/boxstyle.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gamefiles/verify.h"
#include "host/driver/host.h"
#include "map/gen/crm.h"
#include "media/gl/glcaps.h"
#include "media/sound/music.h"
#include "map/gen/islands.h"
#include "map/gen/mapwrite.h"
#include "net/server/server.h"
#include "newgame/create/scripted.h"
#include "runtime/boxmsg.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "startup/arena.h"  // starts: the arena test is a start-up road
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "screens/lobby/lobbyscreens.h"
#include "screens/menu/mainmenu.h"
#include "screens/network/netmenu.h"
#include "world/game/settings.h"

namespace {

// The batch roads in the order they are tried: each that is asked for runs
// and ends the program.
struct road {
    const char *what;
    bool (*asked)();
    void (*run)();
};

// --makemap: a random map made with the command line's options into a
// folder of its name in the local map folder. The files are made in a
// private folder inside it and moved in when complete, recipe and preview
// before the map: whoever watches the folder (the Random Map Creator's
// bunch) takes a map file that is there as a finished map.
void makemap()
{
    const progsettings &s = settings;
    const std::string folder = std::string(localmappath) + "/" + s.makemapname;
    const std::string making = folder + "/.making";
    if (mkdirs(making.c_str()) < 0) fatal("Failed to create the map folder '%s'", folder.c_str());
    rmextraislands = s.extraislands;
    const int progress = s.textonly ? 0 : 1;
    CRM("Generating Random Map", s.makemapname, making.c_str(), s.mapwidth, s.mapheight, s.mapprov, s.rugedness * 0.01f,
        s.seapart * 0.01f, s.mountpart * 0.01f, progress, s.riverpart, s.hwrap, s.vwrap, s.hills, s.seasize,
        s.blueprint, 0);
    createmapfile((making + "/" + s.makemapname + ".map").c_str(), s.makemapname, progress);
    for (const char *ext : {".zmp", ".tga", ".map"}) {
        const std::string from = making + "/" + s.makemapname + ext, to = folder + "/" + s.makemapname + ext;
        if (!fileexists(from.c_str())) continue;
        if (std::rename(from.c_str(), to.c_str()) != 0) fatal("Failed to move the map file to '%s'", to.c_str());
    }
    rmdir(making.c_str());
    dbg("makemap: '%s/%s.map' written\n", folder.c_str(), s.makemapname);
}

// --verify: the reports of the game named on the command line, or of the
// one the player names when asked (verification always runs text-only, so
// the name is read from standard input).
void verify()
{
    char name[33];
    mystrcpy(name, settings.gamename, sizeof name);
    if (!name[0]) askstring("Enter Game Name", name, sizeof name, 0);
    dbg("verify: game '%s'\n", name);
    verifygame(name);
}

const road roads[] = {
    {"Arena battle test", [] { return settings.vcrtest != 0; }, [] { setuparena(); }},
    {"Verifying order files", [] { return settings.verifymode != 0; }, [] { verify(); }},
    {"Making a random map", [] { return settings.makemapname[0] != 0; }, [] { makemap(); }},
    {"Creating a new game", [] { return settings.newgamemode != 0 || settings.allai != 0; },
     [] { scriptednewgame(); }},
    {"Hosting", [] { return settings.hostmode != 0 || settings.superhost != 0; }, [] { hostfromcommandline(); }},
    // Both developer simulations are empty in this build: they run nothing
    // and end in order, so scripts that start them see a plain success.
    {"Simulation", [] { return settings.simulation != 0 || settings.simbatspells != 0; }, [] {}},
    {"Network server", [] { return settings.netmode == 1; },
     [] {
         titlemusic();
         startservermenu();
     }},
    {"Lobby", [] { return settings.lobbymode != 0; }, [] { connectlobby(); }},
    {"Network client", [] { return settings.netmode == 2; }, [] {
         // The client's road goes on to the named game or the main menu
         // when the player leaves the server.
         connectmenu();
         if (settings.textonly) return;
         SetMainEventMode(9);
         startwindow();
     }},
};

}  // namespace

void driverwarning()
{
    if (!glcaps.outdated || settings.nowarnings) return;
    dbg("start: the graphics driver is known to cause problems\n");
    boxmsg("Your current graphics driver is out of date and known to cause problems with Varnholde. Please update "
           "it to ensure that the graphics work properly.");
}

void start()
{
    const progsettings &s = settings;
    dbg("start: game '%s', textonly %d, sound %d, host %d, verify %d, newgame %d, makemap '%s', net %d\n",
        s.gamename, s.textonly, s.soundmode, s.hostmode, s.verifymode, s.newgamemode, s.makemapname,
        s.netmode);
    // The arena test battle runs before anything is said to the player.
    if (!s.vcrtest) driverwarning();
    for (const road &r : roads) {
        if (!r.asked()) continue;
        dbg("start: %s\n", r.what);
        r.run();
        return;
    }
    // No batch road: the game named on the command line or the main menu,
    // both of which need the window. Without one there is nothing to do.
    if (s.textonly) return;
    SetMainEventMode(9);
    startwindow();
    dbg("start: the main menu was left\n");
}
