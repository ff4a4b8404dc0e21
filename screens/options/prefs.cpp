/*
 * Draws the tabbed settings screen and applies what is picked on it. Each pass of the loop in
 * preferences rebuilds the box, takes the id of the used item from modechange, lets aftersettings
 * push volumes and opacity out, and then acts on the id. Choices are numbered in ranges, so a
 * value is read back by subtracting the base of its range. Toggles and sliders write through the
 * address they are given, into settings, prefs or the screen's own prefsstate. The resolution list
 * and the display chooser run loops of the same kind.
 */
#include "screens/options/prefs.h"

#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/guisounds.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/boxes/boxstyle.h"
#include "gui/controls/controls.h"
#include "gui/dialogs/opendoc.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/frame/glstart.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "gui/window/glwindow.h"
#include "media/gl/glcaps.h"
#include "media/sound/mixer.h"
#include "media/sound/music.h"
#include "media/sound/samples.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "screens/dialogs/headings.h"
#include "screens/gfxquality.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"

int displaynumber = -1;

// The rows rise by width, then by height, and resolutionmenu derives its item ids from the row
// index. If RESOLUTIONS were raised without adding rows, the rest of the array would be filled
// with 0 x 0 sizes.
const resolution resolutiontable[RESOLUTIONS] = {
    {640, 480},   {800, 600},   {852, 480},   {960, 540},   {1024, 576},  {1024, 600},  {1024, 768},
    {1152, 864},  {1280, 720},  {1280, 768},  {1280, 800},  {1280, 854},  {1280, 960},  {1280, 1024},
    {1360, 768},  {1366, 768},  {1400, 1050}, {1440, 900},  {1600, 900},  {1600, 1200}, {1600, 1280},
    {1680, 945},  {1680, 1050}, {1792, 1344}, {1920, 1080}, {1920, 1200}, {1920, 1440}, {2048, 1152},
    {2048, 1536}, {2304, 1728}, {2400, 1800}, {2560, 1080}, {2560, 1440}, {2560, 1600}, {2560, 2048},
    {2880, 1800}, {3200, 2048}, {3200, 2400}, {3440, 1440}, {3840, 2160}, {3840, 2400}, {4096, 2160},
    {4096, 2560}, {5120, 2880}, {5760, 3240},
};

namespace {

// These ids share one number space with the ranges that preferences tests: 100 to 149 detail
// level, 200 to 249 multisampling, 400 to 599 frame limit, 600 to 619 text size. PR_TAB stands for
// four ids, 10 to 13, one for each tab, so a new id must keep clear of those as well.
enum : int {
    PR_RESOLUTION = 4,
    PR_WINDOW = 5,
    PR_FULLSCREEN = 6,
    PR_BORDERLESS = 7,
    PR_TAB = 10,
    PR_DISPLAY = 15,
    PR_SOUNDDEFAULT = 20,
    PR_SDLSOUND = 23,
    PR_PORTAUDIO = 24,
    PR_ANIMBACK = 30,
    PR_BENCHMARK = 32,
    PR_CLICK = 33,
    PR_GLINFO = 34,
    // The two sliders a player's scripted road drags: codes to aim at.
    PR_OPACITY = 35,
    PR_MUSIC = 36,
    PR_EXIT = 999,
};

const char *manualaddress = "https://varnholde6.invalid/manual";
int htmlprogset = 0;

// What the screen remembers from one frame to the next. The toggles need plain 0 or 1 variables,
// so edge and windowededge together stand for the one edgescroll setting, and click stands for a
// clickvol above 0.
struct prefsstate {
    int tab = 0;
    int windowededge = 0;
    // The toggle's variable lives as long as the screen: the box keeps its
    // address for the frame that draws and clicks it.
    int edge = 0;
    int click = 1;
    int benchfps = 0;
    // The music volume last acted on; aftersettings compares it with the setting to notice that
    // the slider has moved.
    int musicvol = 0;
};

// The loop in preferences tests none of the ids used on this tab. These toggles work through their
// pointers alone, and only the edge scrolling pair needs the extra lines that follow it.
void gameplaytab(prefsstate &p)
{
    guiheading("Game");
    boxtoggle(9, &prefs.wheelzoom, "Zoom map with scrollwheel");
    boxtooltip("Mouse wheel can be used to zoom in and out on game map.");
    boxtoggle(25, &p.edge, "Map edge scrolling");
    boxtooltip("Moving the mouse to the edge of the screen when in fullscreen mode will scroll the map.");
    // Switching scrolling on picks 2 or 1 by the windowed choice, which is remembered while
    // scrolling is off. With windowededge at 1, off and on again takes the setting from 2 to 0 and
    // back to 2. A setting that is already 1 or 2 is left alone here; a later change of the
    // windowed choice is stored when the screen closes.
    if (p.edge && !settings.edgescroll) settings.edgescroll = p.windowededge ? 2 : 1;
    if (!p.edge) settings.edgescroll = 0;
    if (p.edge)
        boxtoggle(28, &p.windowededge, "Map edge scrolling in windowed mode");
    else
        boxtoggle(-3, &p.windowededge, "Map edge scrolling in windowed mode");
    boxtooltip("Moving the mouse to the edge of the screen will scroll the map in windowed mode too.");
    boxtoggle(18, &prefs.leftscroll, "Scroll map with left mouse button");
    boxtooltip("Usually middle mouse button (or scrollwheel) is held down to scroll the map. With this option set "
               "the map will be scrolled when the left mouse button is held down. Use this if you don't have a "
               "middle mouse button or scrollwheel.");
    boxtoggle(35, &settings.rightmove, "Right click to move");
    boxtooltip("If this option is set left click will select a province and right click will move commanders.");
    boxtoggle(29, &prefs.clickclose, "Click outside window to close it");
    boxtooltip("Clicking outside a window will have the same effect as pressing the Escape keyboard key, i.e. "
               "usually closing the window.");
    boxtoggle(26, &prefs.tokenpaths, "Magic paths on commander tokens");
    boxtooltip("This option will show magic paths on the commanders token on the map screen.");
    boxtoggle(27, &prefs.tokenmoves, "Map Move on commander tokens");
    boxtooltip("This option will show the available map movement points for the commander and his troops on the "
               "map screen commander token.");
    boxtoggle(16, &settings.autoorder, "Give orders to new commanders automatically");
    boxtooltip("This option will put newly recruited mages on research if possible.");
    boxtoggle(17, &prefs.showtips, "Show tips when starting game");
    boxtooltip("A random tip will be shown on the main menu screen when starting the game. Press 't' to view the "
               "next tip.");
    boxtoggle(18, &prefs.warnendturn, "Warn on end turn");
    boxtooltip("A warning will appear if you try to end your turn when there are still idle commanders.");
    boxtoggle(0, &settings.multiturnmove, "Multi turn movement");
    boxtooltip("With this enabled you will be able to set your commanders to move more than they can do in a "
               "single month and have them continue on that move automatically the next month.");
    boxtoggle(0, &prefs.batwheelcam, "Mouse wheel raise/lower camera in combat");
    boxtooltip("With this enabled the mouse wheel will raise or lower the camera in combat.");
    endsubbox();
}

// The checks only show the current settings. Nothing is changed while drawing; the id of a clicked
// check goes back to preferences, which does the work.
void graphicstab()
{
    guiheading("Screen Resolution");
    const int mode = settings.fullscreen;
    const char *fstip = "You can also press alt+return to switch between fullscreen and window at any time";
    boxcheck(PR_WINDOW, mode == 0, "Window");
    boxtooltip("%s", fstip);
    boxcheck(PR_FULLSCREEN, mode == 1, "Fullscreen");
    boxtooltip("%s", fstip);
    boxcheck(PR_BORDERLESS, mode == 2, "Borderless Fullscreen Window");
    boxtooltip("Use a faked fullscreen window when in fullscreen mode");
    boxvspace(8);
    // The pair -2, -2 stands for the default resolution and must not be printed as a size.
    if (settings.fullxres == -2 && settings.fullyres == -2)
        boxtext(PR_RESOLUTION, "Fullscreen resolution: default");
    else
        boxtext(PR_RESOLUTION, "Fullscreen resolution: %dx%d", settings.fullxres, settings.fullyres);
    boxtooltip("This resolution will be used when you are in fullscreen mode (alt+return = enter/exit fullscreen "
               "mode)");
    if (winstate.sdlup && getnumvideodisplays() >= 1) {
        // Displays are numbered from 0 in the variable and from 1 on the screen, so displaynumber
        // 1 reads as "2".
        if (displaynumber < 0)
            boxtext(PR_DISPLAY, "Use display number: default");
        else
            boxtext(PR_DISPLAY, "Use display number: %d", displaynumber + 1);
        boxtooltip("Change which monitor or TV the game will run on. Restart required before this setting takes "
                   "effect.");
    }
    endsubbox();
    guiheading("Text Size");
    // The id is 600 plus a tenth of the size: 110 has id 611, and preferences turns it back with
    // (611 - 600) * 10.
    boxcheck(609, settings.textsize == 90, "Small");
    boxcheck(610, settings.textsize == 100, "Standard");
    boxcheck(611, settings.textsize == 110, "Large");
    boxcheck(612, settings.textsize == 120, "Huge");
    endsubbox();
    guiheading("Effects");
    // This toggle has an id of its own because preferences must act when it changes. The toggles
    // with id 0 below need nothing beyond the variable being switched.
    boxtoggle(PR_ANIMBACK, &settings.animback, "Animated backgrounds");
    boxtooltip("Disable animated background if you are running Varnholde 6 on an old computer and everything "
               "feels a bit slow.");
    boxtoggle(0, &settings.fade, "Fade effect");
    boxtooltip("Dialogue boxes will fade in when you enter a new screen and this setting is on.");
    boxtoggle(0, &settings.lightfx, "Light effects");
    boxtooltip("Particles will light up the surroundings when this setting is on. This looks pretty but also "
               "slows down battles when there are many spell effects going on.");
    boxtoggle(0, &settings.tracers, "Tracer Arrows");
    boxtooltip("Puts a bright trail after arrows and similar flying things to make them easier to see.");
    endsubbox();
    guiheading("Background Opacity");
    boxnumitem(PR_OPACITY, 200, 0, 100, 1, &settings.opacity, 1, 1, 1, 1, 0, 100);
    boxtooltip("Sets the opacity of all dialogue boxes and some other stuff with partly transparent background.");
    endsubbox();
}

// The state is only read here, for the benchmark figure. The choices travel as ids: detail level
// 12 is item 112, 8x multisampling is item 208 and 60 frames per second is item 460.
void threedtab(const prefsstate &p)
{
    struct choice {
        int value;
        const char *label;
    };
    guiheading("Graphics Detail Level");
    for (const choice &c : {choice{16, "Ultra"}, choice{14, "Very High"}, choice{12, "High"}, choice{10, "Normal"},
                            choice{8, "Low"}, choice{6, "Very Low"}}) {
        boxcheck(100 + c.value, prefs.detaillevel == c.value, "%s", c.label);
        boxtooltip("Change how far you can see in the 3d world and how detailed the terrain is.");
    }
    endsubbox();
    guiheading("Multisample Antialiasing");
    for (const choice &c : {choice{16, "16x"}, choice{8, "8x"}, choice{4, "4x"}, choice{2, "2x"}, choice{0, "off"}}) {
        boxcheck(200 + c.value, settings.multisample == c.value, "%s", c.label);
        boxtooltip("Multisample Antialiasing will get rid of jagged lines and patterns of interferance. However, it "
                   "usually lowers the performance too. This setting does not take effect until the game is "
                   "restarted.");
    }
    endsubbox();
    guiheading("Frame Rate Limit");
    for (const int fps : {20, 30, 60, 120})
        boxcheck(400 + fps, settings.maxfps == fps, "%d Frames per second", fps);
    endsubbox();
    guiheading("Benchmark");
    boxtext(PR_GLINFO, "OpenGL Info");
    boxtext(PR_BENCHMARK, "Run Benchmark");
    // Reads 0 until a benchmark has been run, and again each time the screen is opened, since the
    // figure lives in prefsstate.
    boxtext(0, "Benchmark result: %d FPS", p.benchfps);
    endsubbox();
}

void soundtab(prefsstate &p)
{
    guiheading("Volume");
    boxtext(0, "Sound Effect Volume");
    boxnumitem(0, 200, 0, 255, 1, &settings.fxvol, 1, 1, 1, 1, 0, 100);
    boxtooltip("Volume for sound effects");
    // The toggle only flips p.click; preferences turns that into a clickvol of 50 or 0 when it
    // sees PR_CLICK.
    boxtoggle(PR_CLICK, &p.click, "Click Sound");
    boxtooltip("When this is enabled clicking on buttons will produce a click sound");
    boxvspace(8);
    boxtext(0, "Music Volume");
    boxnumitem(PR_MUSIC, 200, 0, 255, 1, &settings.musicvol, 1, 1, 1, 1, 0, 100);
    boxtooltip("Volume for music");
    endsubbox();
    guiheading("Sound System");
    const char *restart = "Game must be restarted for any sound system change to take effect";
    // Modes 0 and 1 both show as the default, but choosing it stores 1. That matters to
    // aftersettings, which starts no music in mode 0.
    boxcheck(PR_SOUNDDEFAULT, settings.soundmode == 0 || settings.soundmode == 1, "Default");
    boxtooltip("Use the default audio driver. %s", restart);
    boxcheck(PR_SDLSOUND, settings.soundmode == 9, "SDL sound");
    boxtooltip("Use the audio driver provided by SDL. %s", restart);
    boxcheck(PR_PORTAUDIO, settings.soundmode == 8, "Portaudio");
    boxtooltip("Use the audio driver provided by portaudio. %s", restart);
    endsubbox();
}

// What the sliders and toggles changed takes effect at once.
void aftersettings(prefsstate &p)
{
    if (settings.musicvol != p.musicvol) {
        // Raising the volume from silence has to start a tune, as none may be running. Music that
        // already plays, the title tune included, is left to go on.
        if (musicon && settings.musicvol > 0 && !musicplaying(0) && settings.soundmode != 0 &&
            !isplaying(TITLETUNE))
            startmusic(-1, 0);
        if (soundopen) setsamplevoices(-1, settings.musicvol, -1, -1);
        p.musicvol = settings.musicvol;
    }
    // Clicks are never louder than the sound effects: a clickvol of 50 with effects at 30 gives
    // 30. This runs on each pass, so moving the effects slider also lowers the clicks.
    const int click = settings.clickvol < settings.fxvol ? settings.clickvol : settings.fxvol;
    setguisoundvols(click, click, click);
    // The slider counts in percent and the box style takes a fraction: 85 becomes 0.85.
    boxstyle.bg[3] = static_cast<float>(settings.opacity) * 0.01f;
}

void glinfo()
{
    // The buffers start empty so that the message still prints valid strings when there is no live
    // window to ask.
    char renderer[500] = "", vendor[500] = "", version[500] = "";
    if (winstate.live) getglstrings(renderer, sizeof renderer, vendor, sizeof vendor, version, sizeof version);
    boxmsgtitle("OpenGL Info",
                "Renderer: '%s'\nVendor: '%s'\nVersion: '%s'\nmax texture size: %d\nNP2 support: %d\ntexture "
                "compression support: %d\ngood displaylists: %d",
                renderer, vendor, version, maxtexsize, glcaps.npot, glcaps.compression, glcaps.fastdl);
}

// A click changes displaynumber at once, and Return and Escape both mean Ok, so there is no way to
// leave with the old choice restored except by picking it again.
void displaychooser()
{
    // Without SDL the count is 0 and the default is the only entry, which also keeps the id test
    // below from accepting a display.
    const int n = winstate.sdlup ? getnumvideodisplays() : 0;
    for (;;) {
        clearbox();
        boxtitle("Preferences");
        setboxwidth(300);
        boxcontrol(8);
        boxcheck(99, displaynumber == -1, "Default display");
        for (int i = 0; i < n && i < 100; i++) boxcheck(100 + i, displaynumber == i, "Display number %d", i + 1);
        boxvspace(8);
        boxcontrol(9);
        boxtext(1, "Ok");
        addshortcut(1, key_return);
        addshortcut(1, key_esc);
        showbox(-1, -1);
        const int id = modechange(0, 0);
        if (id == 99) displaynumber = -1;
        if (id >= 100 && id < 100 + n) displaynumber = id - 100;
        if (id == 1) break;
    }
    clearbox();
}

}  // namespace

// Any edgescroll other than 0 counts as on, so the result depends only on windowed: (1, 0) gives 1
// and (2, 1) gives 2.
int edgescrollstore(int edgescroll, int windowed)
{
    if (!edgescroll) return 0;
    return windowed ? 2 : 1;
}

int resolutionoffered(int w, int h)
{
    // The desktop limit comes first, so a larger size is refused without asking the display about
    // it.
    if (w > winstate.maxxres || h > winstate.maxyres) return 0;
    return checkdisplaymode(w, h, 32);
}

void preferences()
{
    prefsstate p;
    clearslider(8);
    // A negative opacity means none has been set yet as far as this screen is concerned; it gets
    // 85 before the slider, which runs from 0 to 100, sees it.
    if (settings.opacity < 0) settings.opacity = 85;
    p.musicvol = settings.musicvol;
    p.windowededge = settings.edgescroll == 2;
    p.edge = settings.edgescroll != 0;
    p.click = settings.clickvol > 0;
    boxstarttimer();
    for (;;) {
        clearbox();
        // The box widens with the text so that the labels keep fitting: a text size of 15 gives a
        // width of 250, and 18 gives 300.
        setboxwidth(250 * boxtextsize() / 15.0f);
        boxtitle("Preferences");
        boxchoice4(PR_TAB, 240, p.tab, "Gameplay", "Graphics", "3D", "Sound");
        switch (p.tab) {
        case 0: gameplaytab(p); break;
        case 1: graphicstab(); break;
        case 2: threedtab(p); break;
        default: soundtab(p); break;
        }
        boxcontrol(9);
        boxtext(PR_EXIT, "Exit");
        addshortcut(PR_EXIT, key_esc);
        addshortcut(PR_EXIT, key_return);
        useslider(8);
        showbox(-1, static_cast<float>(virth - 60));
        const int id = modechange(0, 0);
        saveslider(8);
        // Runs before the exit test, so a slider moved just before leaving still takes effect.
        aftersettings(p);
        if (id == PR_EXIT) break;
        if (id >= PR_TAB && id <= PR_TAB + 3) p.tab = id - PR_TAB;
        if (id == PR_RESOLUTION) {
            resolutionmenu();
            boxstarttimer();
        }
        if (id >= PR_WINDOW && id <= PR_BORDERLESS) {
            // Items 5, 6 and 7 become modes 0, 1 and 2. The setting must be stored first because
            // applydisplaymode reads the wanted mode from it.
            settings.fullscreen = id - PR_WINDOW;
            applydisplaymode();
        }
        if (id == PR_DISPLAY) {
            displaychooser();
            boxstarttimer();
        }
        if (id == PR_SOUNDDEFAULT) settings.soundmode = 1;
        if (id == PR_SDLSOUND) settings.soundmode = 9;
        if (id == PR_PORTAUDIO) settings.soundmode = 8;
        if (id == PR_ANIMBACK) modechange(0, settings.animback ? 9 : 4);
        // The hook is a pointer that may be null, in which case the result stays 0.
        if (id == PR_BENCHMARK) p.benchfps = benchmarkhook ? benchmarkhook() : 0;
        // The new volume reaches the clicks through aftersettings on the next pass of the loop.
        if (id == PR_CLICK) settings.clickvol = p.click ? 50 : 0;
        if (id == PR_GLINFO) glinfo();
        if (id >= 100 && id < 150) {
            prefs.detaillevel = id - 100;
            SetGraphicsQuality(prefs.detaillevel);
        }
        if (id >= 200 && id < 250) {
            const int old = settings.multisample;
            settings.multisample = id - 200;
            // With a live window the new value must be accepted by opengl_changeres, otherwise the
            // old one returns. Without a window it is simply stored.
            if (winstate.live && !opengl_changeres(-1, -1, settings.fullscreen)) settings.multisample = old;
        }
        if (id >= 400 && id < 600) settings.maxfps = id - 400;
        if (id >= 600 && id < 620) {
            settings.textsize = (id - 600) * 10;
            applytextsize();
        }
    }
    // The windowed choice may have changed while scrolling was already on, which gameplaytab does
    // not write back. It is folded in here, and this must come before saveprefs or the file would
    // get the older value.
    if (settings.edgescroll) settings.edgescroll = edgescrollstore(1, p.windowededge);
    if (saveprefs) saveprefs();
    clearbox();
}

// Nothing is switched when the window is already in the wanted mode. Going from fullscreen to
// borderless still counts as a change, because modes 1 and 2 differ.
void applydisplaymode()
{
    setdisplaynbr(displaynumber);
    // Without a window (text-only, recorded screens) the setting waits for
    // the next window.
    if (!winstate.live) return;
    const int mode = settings.fullscreen;
    int ok = 1;
    // A return to the window uses the window's own size kept in winstate, not the fullscreen
    // resolution.
    if (mode == 0 && winstate.fullscreen != 0)
        ok = opengl_changeres(winstate.winresw, winstate.winresh, 0);
    else if (mode != 0 && winstate.fullscreen != mode)
        ok = opengl_changeres(settings.fullxres, settings.fullyres, mode);
    if (!ok) fatalerror("Res change failed");
}

void resolutionmenu()
{
    // The size held when the list opened, put back in the settings and in setfullres if the
    // display refuses a switch.
    const int keepw = settings.fullxres, keeph = settings.fullyres;
    boxstarttimer();
    clearslider(1);
    for (;;) {
        clearbox();
        boxtitle("Fullscreen Resolution");
        SBS(0.9f);
        boxcheck(1000, settings.fullxres == -2 && settings.fullyres == -2, "Default");
        // Row i gets id 1000 + 2 * (i + 1), leaving 1000 for the default. 1920 x 1080 is row 24
        // and so item 1050. Sizes that are not offered are still listed, with id 0, which the test
        // after modechange throws out.
        for (int i = 0; i < RESOLUTIONS; i++) {
            const resolution r = resolutiontable[i];
            if (resolutionoffered(r.w, r.h))
                boxcheck(1000 + 2 * (i + 1), settings.fullxres == r.w && settings.fullyres == r.h, "%d x %d", r.w,
                         r.h);
            else
                boxtextdimif(0, "%d x %d", r.w, r.h);
        }
        boxvspace(8);
        SBS(1);
        boxtext(999, "Exit");
        addshortcut(999, key_esc);
        useslider(1);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        saveslider(1);
        if (id == 999) break;
        // Only even ids from 1000 to 1090 belong to the list. Without this test another id would
        // lead to an index outside resolutiontable.
        if (id < 1000 || id > 1000 + 2 * RESOLUTIONS || (id - 1000) % 2) continue;
        int w = -2, h = -2;
        if (id > 1000) {
            w = resolutiontable[(id - 1000) / 2 - 1].w;
            h = resolutiontable[(id - 1000) / 2 - 1].h;
        }
        // The display is asked again before anything is stored, for the default pair as well; a
        // refusal leaves the settings as they were.
        if (!checkdisplaymode(w, h, 32)) continue;
        settings.fullxres = w;
        settings.fullyres = h;
        setfullres(w, h);
        // In window mode the size is only remembered, and applydisplaymode uses it at the next
        // switch to fullscreen.
        if (winstate.live && winstate.fullscreen != 0) {
            if (!opengl_changeres(w, h, winstate.fullscreen)) {
                dbg("Resolution change failed\n");
                settings.fullxres = keepw;
                settings.fullyres = keeph;
                setfullres(keepw, keeph);
            }
        }
    }
    clearbox();
}

int displaymenu()
{
    displaychooser();
    return displaynumber;
}

int musicplaying(int kind)
{
    if (kind == -1) return isplaying(TITLETUNE);
    // Battle music has no fixed row: it is found by the mark -4 in the row's loop field, and a
    // marked row counts only while it is playing.
    if (kind == -4) {
        for (int i = 0; i < SOUNDROWS; i++)
            if (sound[i].loop == -4 && isplaying(i)) return 1;
        return 0;
    }
    return musicplaying();
}

void setdefaulthtmlprog()
{
    // The flag lets the log line through once per run, however many pages are opened.
    if (htmlprogset) return;
    dbg("setdefaulthtmlprog\n");
    htmlprogset = 1;
}

int openwebpage(const char *address)
{
    setdefaulthtmlprog();
    // A negative answer means the opener failed. That is only logged, and the player sees the
    // message about the browser window only after success.
    if (opendoc(address) < 0) {
        dbg("system command '%s %s' failed\n", docopener, address);
        return 1;
    }
    dbg("system command: '%s %s'\n", docopener, address);
    timedmsg(2000, "", "Webpage has been opened in a separate browser window.");
    return 1;
}

void openmanual() { openwebpage(manualaddress); }

const char *qualityname(int level)
{
    // The limits are tested from the top down, so a level between two steps takes the lower name:
    // 13 is "High". Below 6 the name is empty, apart from -1.
    if (level >= 16) return "Too High";
    if (level >= 14) return "Very High";
    if (level >= 12) return "High";
    if (level >= 10) return "Normal";
    if (level >= 8) return "Low";
    if (level >= 6) return "Very Low";
    if (level == -1) return "-1";
    return "";
}
