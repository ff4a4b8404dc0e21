/*
 * Brings the program up from its entry point to the hand-over to start, and holds the choices made
 * on the way: how the window opens, which detail level applies and whether a run without a window
 * is allowed. The steps share the global settings and often correct them, so their order matters:
 * built-in tables, settings file, command line, window, sound, then mods. Runs with a single job,
 * such as the benchmark, the status query and the lobby server, branch off near the end and finish
 * through fatalerror instead of reaching start.
 */
#include "startup/startup.h"

#include <algorithm>
#include <cstdio>

#include "battle/batfont.h"
#include "battle/batsound.h"
#include "gui/dialogs/boxmsg.h"
#include "gui/frame/glstart.h"
#include "gui/frame/shot.h"
#include "gui/record/record.h"
#include "gui/input/events.h"
#include "gui/window/glwindow.h"
#include "gui/window/pads.h"
#include "gui/areas/guisounds.h"
#include "host/datacheck/datacheck.h"
#include "host/nations/startturn.h"
#include "magic/itemsprs.h"
#include "media/gl/glcaps.h"
#include "media/imgcache.h"
#include "media/sound/mixer.h"
#include "media/sprite/sprstore.h"
#include "mods/core/builtindata.h"
#include "mods/core/modenable.h"
#include "mods/core/modfiles.h"
#include "mods/modtables.h"
#include "net/lobby.h"
#include "net/query/tcpc.h"
#include "net/workshop/workshop.h"
#include "world/nations/bless.h"
#include "runtime/arith.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "runtime/sysinfo.h"
#include "scene3d/nebula/nebula.h"
#include "mods/core/modexec.h"
#include "scene3d/flags/flags.h"
#include "scene3d/scenestart.h"
#include "map/list/mapchoice.h"
#include "screens/general.h"
#include "screens/scores/gameover.h"
#include "screens/gfxquality.h"
#include "screens/newgame/mapscreens.h"
#include "screens/start.h"
#include "screens/unitdump.h"
#include "startup/benchmark.h"
#include "startup/cmdline.h"
#include "startup/config.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/armies/comlinks.h"
#include "world/game/settings.h"
#include "startup/startcheck.h"
#include "startup/version.h"
#include "media/sprlabels.h"
#include "screens/battleview/bvscreen.h"

namespace {

constexpr const char *title = "Varnholde 6";

void logbanner()
{
    dbg("\n-------------------------\n");
    dbg("----- VARNHOLDE 6 -------\n");
    dbg("-------------------------\n\n");
    dbg("Version %s (%d), ", versiontext, versionnbr);
    dbg("dbglevel %d, ", debuglevel);
    dbg("pc_endian");
    dbg("\n");
}

void logsystem()
{
    char os[100];
    const int osnr = osversion(os, sizeof os);
    dbg("OS version: %d '%s', RAM %d MB, CPUS %d(%d)\n", osnr, os, memorymb(), numcpus(), cpucount());
}

void logfolders()
{
    dbg("datapath='%s'\n", datapath);
    dbg("confpath='%s'\n", confpath);
    dbg("savepath='%s'\n", savepath);
    dbg("modpath='%s'\n", modpath);
    dbg("localmappath='%s'\n", localmappath);
    dbg("temppath='%s'\n", temppath);
    dbg("installpath='%s'\n", installpath);
}

}  // namespace

// Fullscreen first when asked, with one retry without multisampling; then
// a window, likewise. Only a start with no window at all is fatal.
void openwindow(const windowcalls &calls)
{
    progsettings &s = settings;
    char icon[folderlen + 32];
    std::snprintf(icon, sizeof icon, "%s/vrn6icon.bmp", datapath);
    seticonpath(icon);
    setdisplaynbr(winstate.display);

    // A width of 0 or less means no usable window size is stored. The height is then replaced as
    // well, even if it held a sensible number, so that the two always fit together.
    if (s.winxres <= 0) {
        calls.checkmode(1280, 1024, s.bitplanes);
        s.winxres = 1200;
        s.winyres = 800;
    }
    if (s.fullxres == 0) {
        s.fullxres = -2;
        s.fullyres = -2;
    }
    // A result of 0 or less means the display refuses the size. The pair -2, -2 stands for the
    // default resolution, the same value an unset fullxres gets above.
    if (calls.checkmode(s.fullxres, s.fullyres, s.bitplanes) <= 0) {
        dbg("fullscreeen resolution %d*%d reset to default\n", s.fullxres, s.fullyres);
        s.fullxres = -2;
        s.fullyres = -2;
    }

    // Stays 0 when fullscreen was not asked for, so a plain windowed start and a failed fullscreen
    // start go through the same code below.
    int open = 0;
    if (s.fullscreen != 0) {
        open = calls.init(title, s.fullxres, s.fullyres, s.bitplanes, s.zbuffer, 1, s.fullscreen, s.multisample);
        if (!open && s.multisample > 0) {
            dbg("Fullscreen opengl_init failed, disabling multisample\n");
            // Cleared in the settings, not just for this call, so the windowed attempts below
            // start without multisampling too. With fullscreen and multisample 4 the tries are:
            // fullscreen with 4, fullscreen with 0, window with 0, desktop size with 0.
            s.multisample = 0;
            open = calls.init(title, s.fullxres, s.fullyres, s.bitplanes, s.zbuffer, 1, s.fullscreen, 0);
        }
        if (!open) {
            dbg("Fullscreen opengl_init failed, trying windowed mode instead\n");
            s.fullscreen = 0;
        }
    }
    if (!open) {
        open = calls.init(title, s.winxres, s.winyres, s.bitplanes, s.zbuffer, 1, 0, s.multisample);
        if (!open && s.multisample > 0) {
            dbg("Windowed opengl_init failed, disabling multisample\n");
            s.multisample = 0;
            open = calls.init(title, s.winxres, s.winyres, s.bitplanes, s.zbuffer, 1, 0, 0);
        }
        // A window size the display refuses (larger than any it has) is no
        // reason to stop: the desktop's size opens.
        const bool display = !calls.displayup || calls.displayup();
        if (!open && display) {
            dbg("Window size %d*%d refused, opening the desktop size instead\n", s.winxres, s.winyres);
            open = calls.init(title, -1, -1, s.bitplanes, s.zbuffer, 1, 0, 0);
            if (open) {
                // The size really opened replaces the refused one, so setwinres and the log line
                // below get the true numbers.
                s.winxres = winstate.winw;
                s.winyres = winstate.winh;
            }
        }
        if (!open && !display) fatal("Failed to init OpenGL: no display found (run with -T for the text-only roads)");
        if (!open) fatal("Failed to init OpenGL");
    }

    // Has to follow the attempts above, which may have changed both sizes.
    setfullres(s.fullxres, s.fullyres);
    setwinres(s.winxres, s.winyres);
    if (s.maxtexsize > 0) maxtexsize = s.maxtexsize;
    dbg("maxxres %d, maxyres %d, defxres %d, defyres %d\nfullxres %d, fullyres %d, winxres %d, winyres %d\n",
        winstate.maxxres, winstate.maxyres, winstate.defxres, winstate.defyres, s.fullxres, s.fullyres,
        s.winxres, s.winyres);

    if (s.gamepad) winstate.gamepads = initgamepads();
    if (s.softmouse) {
        winstate.hidecursor = 1;
        hidecursor(1);
    }
    InitGLStuff();
    unitsprlabels();
}

namespace {

void opensound()
{
    progsettings &s = settings;
    mixerspread = 15;
    if (s.soundmode != 0) {
        dbg("-- sound_init --\n");
        char icon[folderlen + 32];
        std::snprintf(icon, sizeof icon, "%s/vrn6icon32.png", datapath);
        if (!sound_init(title, s.soundmode, datapath, icon, 32, "game", exepath)) {
            dbg("sound_init failed, sound disabled\n");
            // A sound failure does not stop the start. With the mode set to 0 the test below logs
            // the run as silent, just as if sound had been switched off.
            s.soundmode = 0;
        }
    }
    if (s.soundmode == 0) dbg("-- no sound --\n");
}

void preparetables()
{
    const progsettings &s = settings;
    inittreesprites();
    setbatfontpath();
    setmastervolume(50);
    setguisounds(-1, 6, 5);
    // The quieter of the two volumes counts for the interface sounds: fxvol 80 and clickvol 25
    // give 25.
    const int vol = std::min(s.fxvol, s.clickvol);
    setguisoundvols(vol, vol, vol);
    guisw.fade = s.fade;
    guisw.input1 = 1;
    guisw.input2 = 1;
    countbless();
    itemsprites();
    // Only the wrapper depends on usesteam; the search for workshop items and the mod steps after
    // it run either way.
    if (s.usesteam) {
        dbg("Start steam wrapper\n");
        startsteam();
    }
    findworkshopitems();
    resetmodtables();
    GetModInfo();
    maybeexecutemods();
}

void logdate()
{
    dbg("date: %d %d\n", nowyear(), nowmonth());
}

}  // namespace

// A gfxlevel of 0 counts as given, and only -1 counts as nothing stored. With gfxlevel -1 and
// stored 7 the result is 7 on every machine; with both at -1, a good card and 16000 MB it is 12.
int choosedetail(int gfxlevel, int stored, int goodcard, int memmb)
{
    if (gfxlevel >= 0) return gfxlevel;
    if (stored != -1) return stored;
    if (goodcard) return memmb >= 20000 ? 14 : 12;
    return memmb >= 20000 ? 12 : 10;
}

// Only looks at settings, so it has a useful answer only after the command line is parsed. Netmode
// 3 is the status query that SDL_main runs before start.
int textonlyallowed()
{
    const progsettings &s = settings;
    if (s.netmode == 1 || s.netmode == 3) return 1;
    if (s.makemapname[0]) return 1;
    return s.hostmode || s.superhost || s.verifymode || s.newgamemode || s.simulation || s.simbatspells ||
           s.lobbyservermode;
}

int SDL_main(int argc, char **argv)
{
    progsettings &s = settings;
    // Before anything may tell the player something.
    dialogsstart();
    seamfromenv();
    // The same check is repeated between the later stages, each time under another name, so the
    // message shows between which two stages the table was damaged.
    checkrandtab("main");
    // Set before the settings file and the command line are read, so that either can still change
    // it.
    s.fullscreen = 1;
    debuglevel = 0;
    startlogfile();
    bug3views = brokenunitviews;
    flagshook = createflags;
    initrnd();
    initgamernd();
    // With argc 0 there is no program name to read, as argv[0] is then a null pointer.
    setuppaths(argc > 0 ? argv[0] : "");
    // The game's own tables come first: the list options read them while
    // the command line is parsed.
    loadbuiltindataatstart();
    loadconfig();
    saveprefs = saveconfig;
    benchmarkhook = runbenchmark;
    gameoverbox = gameover;
    mapsettingsbox = mapsettingsscreen;
    clearnationsettings();
    parsecommandline(argc, argv);
    // Only now: the command line's own ends (usage, version, listings, an
    // unknown switch) must leave no folder behind.
    maketempdir(settings.lobbyservermode);
    checkrandtab("main2");

    logbanner();
    logsystem();
    mathinit();
    initconv();
    logfolders();
    makeuserdirs();
    // The built-in tables as shipped, before the enabled mods change them in
    // preparetables: mods are never held to this check.
    startupdatacheck(s.nobugcheck);
    bgload_init(1);
    initsprites(datapath);

    shotfromenv();
    scriptinputfromenv();
    if (!s.textonly) {
        openwindow(windowcalls{opengl_init, checkdisplaymode, initsdl});
        // Battles may now be watched.
        batviewhooks();
    }
    opensound();
    preparetables();
    logdate();

    // A text-only run has opened no window, so the graphics card is not asked about and counts as
    // not good.
    const int good = s.textonly ? 0 : goodgraphicscard();
    prefs.detaillevel = choosedetail(s.gfxlevel, prefs.detaillevel, good, memorymb());
    SetGraphicsQuality(prefs.detaillevel);

    // Checked once the whole command line is known, so the option that allows the run may stand
    // before or after the text-only one.
    if (s.textonly && !textonlyallowed())
        fatal("Text only mode can only be used with --tcpserver, --tcpquery, --makemap, --newgame or --host");

    if (s.benchmark) {
        // The stored level has no say here: without a given gfxlevel the benchmark runs at 10, so
        // results from different machines compare.
        prefs.detaillevel = s.gfxlevel >= 0 ? s.gfxlevel : 10;
        SetGraphicsQuality(prefs.detaillevel);
        runbenchmark();
        fatalerror("");
    }

    checkrandtab("main3");
    general_init();
    initbatsoundlock();

    if (s.netmode == 3) {
        // A query has no screen on which to ask for a missing address or port, so each is fatal
        // before any connection is tried.
        if (!s.ipadr[0]) fatal("no --ipadr set");
        if (s.port == 0) fatal("no --port set");
        if (!tcpc()) fatal("Status query of %s:%d failed", s.ipadr, s.port);
        fatalerror("");
    }

    checkrandtab("main4");
    initnebula(6);
    createflags(0);

    if (s.lobbyservermode) {
        lobbyserver();
        fatalerror("");
    }

    start();
    return 0;
}
