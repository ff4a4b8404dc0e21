/*
 * Builds the program's settings record with its built-in values and puts all or part of it back on
 * request. builtinsettings is the one source of the defaults, used both for the initial value and
 * by resetsettings, so a default is changed in one place. It must stay constexpr, because the
 * record is constant-initialised.
 */
#include "world/game/settings.h"

namespace {

constexpr void fill4(int *v, int x)
{
    for (int i = 0; i < 4; i++) v[i] = x;
}

// Every field not named here starts at 0 (texts empty).
constexpr progsettings builtinsettings()
{
    progsettings s{};

    // general, hosting and batch
    s.endturn = -1;
    // The index of the last used slot, so the 0 from s{} would mean that slot 0 holds an event.
    s.lastforcedevt = -1;
    s.multiai = -1;
    s.showcredits = 1;
    s.edgescroll = 1;
    s.showscouts = 1;
    s.mappopups = 1;
    s.usesteam = 1;

    // network
    for (int &h : s.hosttime) h = -1;
    s.timeleft = -1;
    s.quickhost = 1;
    s.clientstart = 1;
    s.uploadtime = -1;
    s.downlmods = 1;
    s.timerwarn = 30;

    // new game
    s.research = 2;
    s.randres = 1;
    s.hofsize = 10;
    s.mercsize = 5;
    s.globals = 5;
    s.indepstr = 4;
    // Here 0 is a legal choice, so "not given" needs -1.
    s.magicsites = -1;
    s.eventrarity = -1;
    s.richness = 100;
    s.resources = 100;
    s.recruitment = 100;
    s.supplies = 100;
    s.startprov = 1;
    s.diplomacy = 2;
    s.artrest = 1;
    s.lvl9rest = 1;
    s.newailvl = 2;
    s.yearning = 50;

    // random map
    s.blueacc = 2;
    s.caveblueacc = 2;
    s.undercaves = 1;
    s.riverpart = 100;
    s.bridges = 60;
    s.seapart = 45;
    s.cavepart = 20;
    s.mountpart = 20;
    s.forestpart = 20;
    s.farmpart = 15;
    s.wastepart = 5;
    s.swamppart = 8;
    s.kelppart = 25;
    s.gorgepart = 20;
    s.mapwidth = -1;
    s.mapheight = -1;
    s.mapprov = 150;
    // Red at -1 alone selects the generator's own colour; the other three parts are filled along
    // with it.
    fill4(s.mapscol, -1);
    fill4(s.mapdscol, -1);
    fill4(s.mapccol, -1);
    fill4(s.mapbcol, -1);
    fill4(s.mapsbcol, -1);
    fill4(s.mapbtopcol, -1);
    s.mapnoise = 15;
    s.mapdirt = 100;
    s.mapdirtcol = 5;
    s.mapdirtsize = 100;
    s.borderwidth = -1;
    s.hills = 150;
    s.rugedness = 30;
    s.seasize = 3.5f;
    s.hwrap = 1;

    // graphics and interface
    s.fullscreen = 1;
    s.fullxres = -2;
    s.fullyres = -2;
    s.winxres = -1;
    s.winyres = -1;
    s.bitplanes = -1;
    s.zbuffer = 16;
    s.glext = 1;
    s.gamma = -1.0f;
    s.opacity = -1;
    s.animback = 1;
    s.fade = 1;
    s.popups = 1;
    s.maxfps = 60;
    s.filtering = 2;
    s.texqual = 3;
    s.tracers = 1;
    s.mapcolrit = 1;
    s.lightfx = 1;
    s.partamount = -1;
    s.arcade = 1;
    s.netinfo = 1;
    s.gfxlevel = -1;
    s.renderpath = -1;
    s.textsize = 100;
    s.battextsize = 100;
    s.hiddenmap = 1;
    s.bat3d = 1;

    // audio
    s.soundmode = 1;
    s.musicvol = 255;
    s.fxvol = 200;
    s.clickvol = 50;
    s.randpitch = 3;
    s.turnsound = 1;
    return s;
}

}  // namespace

// Constant-initialised, so a subsystem that reads a setting before main runs
// still sees the built-in value.
constinit progsettings settings = builtinsettings();

// Replaces the whole record, so choices already read from the settings file or command line are
// lost; call it before they are read.
void resetsettings()
{
    settings = builtinsettings();
}

// Leaves all other settings alone. Zero is the built-in value of these three tables, so the result
// matches a fresh start.
void clearnationsettings()
{
    for (int i = 0; i < settingsnations; i++) {
        settings.nationsetup[i] = 0;
        settings.teamof[i] = 0;
        settings.teamtype[i] = 0;
    }
}
