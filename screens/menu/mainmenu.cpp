/*
 * Shows the main menu and runs the screens picked from it until the player quits. Each pass of the
 * loop rebuilds the whole box from a small state record, asks modechange for a code and acts on
 * it, so the buttons slide because their places are worked out again from the clock. Buttons and
 * shortcuts share one set of codes, so both end in the same switch. The way in from the program's
 * start either plays the game named in the settings or runs the menu, and both ways lead on to the
 * credits when these are switched on.
 */
#include "screens/menu/mainmenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "gui/areas/areas.h"
#include "gui/areas/buttons.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "map/picture/bigmap.h"
#include "media/sound/mixer.h"
#include "media/sound/music.h"
#include "mods/core/modfiles.h"
#include "mods/modlist.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "scene3d/nebula/nebula.h"
#include "screens/glflush.h"
#include "screens/debug/console.h"
#include "screens/games/savedgames.h"
#include "screens/homes/homes.h"
#include "screens/mapedit/mapeditor.h"
#include "screens/mods/modscreens.h"
#include "screens/newgame/newgame.h"
#include "screens/options/prefs.h"
#include "screens/randmap/randmap.h"
#include "screens/tools/gametools.h"
#include "screens/network/netmenu.h"
#include "screens/dialogs/textpages.h"
#include "screens/turn/turnloop.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/tables/reset.h"
#include "world/tables/tips.h"

namespace {

constexpr int TIPLEN = 2000;
constexpr int BUTTONW = 320, BUTTONH = 40, BUTTONGAP = 50;
constexpr int SLIDEMS = 300;   // one button's slide
constexpr int SLIDESTEP = 70;  // between two buttons' starts
constexpr int BANNERW = 256, BANNERH = 32, BANNERGAP = 40, BANNERSTOP = 520;

struct menubutton {
    const char *text;
    int code;
};
// The index of a row sets both the height of its button and the moment it starts to slide, so the
// order here is the order on the screen.
constexpr menubutton BUTTONS[] = {
    {"Create World", MM_CREATE}, {"Continue Old Game", MM_CONTINUE}, {"Network", MM_NETWORK},
    {"Tools & Manuals", MM_TOOLS}, {"Mods", MM_MODS},                 {"Preferences", MM_PREFS},
    {"Quit", MM_QUIT},
};

struct menukey {
    int code, key, ctrl;
};
// A code may have several rows, as quit has with and without ctrl. Codes that have no button, such
// as the one for a new tip, are reached through this table.
constexpr menukey KEYS[] = {
    {MM_CREATE, 'c', 0},     {MM_CONTINUE, 'l', 0},  {MM_NETWORK, 'n', 0},  {MM_TOOLS, 'g', 0},
    {MM_QUIT, 'q', 0},       {MM_QUIT, 'q', 1},      {MM_PREFS, 'p', 0},    {MM_SHORTCUTS, '?', 0},
    {MM_TIP, 't', 0},        {MM_MODS, 'm', 0},      {MM_HIDE, 'h', 0},     {MM_SHOW, key_esc, 0},
    {MM_EDITOR, 'e', 0},     {MM_RANDOMMAP, 'a', 0}, {MM_LOBBY, 'o', 0},    {MM_BACKGROUND, 'r', 0},
    {MM_BACKGROUND, 'R', 0}, {MM_RELOADGL, 'F', 0},  {MM_CONSOLE, '!', 0},
};

struct menustate {
    int shown = 1;
    int slidestart = 0;
    int countdown = 10;
    char tip[TIPLEN] = "";
};

void newtip(menustate &m)
{
    randomtip(m.tip, sizeof m.tip);
    dbg("MainMenu - tip '%s'\n", m.tip);
}

// The banner of an enabled mod: its own picture when it names one inside its
// folder that is there, else the game's mod banner.
void modbanner(int i, char *out, int size)
{
    // The game's own banner is written first, so that each early return below leaves a complete
    // path in out.
    std::snprintf(out, static_cast<size_t>(size), "%s/modbanner.tga", datapath);
    const int k = findmod(modname[i], moddir[i]);
    if (k < 0 || !modinfo[k].icon[0] || !isrelpath(modinfo[k].icon)) return;
    char p[2600];
    std::snprintf(p, sizeof p, "%s/%s/%s", modpath, modinfo[k].folder, modinfo[k].icon);
    if (fileexists(p)) mystrcpy(out, p, size);
}

void buildmenu(const menustate &m)
{
    clearbox();
    const float cx = virtw / 2.0f;
    const float top = static_cast<float>(virth);
    imagebutton(0, cx - 256, top - 150, 512, 128, 1, 1, 1, 1, "%s/vrn6logo.tga", datapath);
    if (m.shown) {
        const int since = ticks() - m.slidestart;
        for (size_t i = 0; i < std::size(BUTTONS); i++) {
            // Button i starts i * 70 ticks after slidestart and takes 300. At 210 ticks button 0
            // has t = 0.7, button 1 has 140 / 300 = 0.47 and button 3 is still at 0. The clamp
            // holds waiting buttons at 0 and arrived ones at 1.
            const float t = std::clamp((since - static_cast<int>(i) * SLIDESTEP) / float(SLIDEMS), 0.0f, 1.0f);
            // At t = 0 this gives -480 whatever the screen's width, so a button 320 wide starts
            // wholly off the left edge; at t = 1 it is centred.
            const float x = cx - BUTTONW / 2.0f - (1 - t) * (cx + BUTTONW);
            const float y = top - 220 - static_cast<float>(i) * BUTTONGAP;
            imagebutton(BUTTONS[i].code, x, y, BUTTONW, BUTTONH, 1, 1, 1, 1, "%s/butt512x64w.tga", datapath);
            textbuttoncent(BUTTONS[i].code, x + BUTTONW / 2.0f, y + 10, 20, 1, 0.95f, 0.85f, 1, "%s",
                           BUTTONS[i].text);
        }
        float by = top - 60;
        // The distance from the top runs 60, 100, 140 and so on while it is below 520, so at most
        // 12 banners are shown. The index hem itself is included.
        for (int i = 0; i <= hem && top - by < BANNERSTOP; i++, by -= BANNERGAP) {
            char banner[2600];
            modbanner(i, banner, sizeof banner);
            imagebutton(0, 10, by, BANNERW, BANNERH, 1, 1, 1, 1, "%s", banner);
        }
    }
    // The shortcuts are added even when the buttons are hidden; without that no key could bring
    // the menu back.
    for (const menukey &k : KEYS) {
        if (k.ctrl)
            addshortcut2(k.code, k.key);
        else
            addshortcut(k.code, k.key);
    }
    textbutton(0, 10, 10, 14, 0.8f, 0.8f, 0.8f, 1, "%s (64-bit)", "version 6.05");
    // The tip stays empty until newtip has run, which with showtips off takes the tip key.
    if (m.shown && m.tip[0]) {
        setboxwidth(500);
        boxtext(0, "%s", m.tip);
        showbox(-1, 30);
    }
}

// Empties the world and the map pictures after a game, and drops the keys
// pressed while it ended.
void aftergame()
{
    resetbigmaps();
    clearworld(1);
    clearkeys();
}

}  // namespace

void menumusic()
{
    // The menu tune is started by the title view behind the menu; this
    // starts it again after a game or a screen that played other music,
    // once no music plays (a tune that follows the title tune is left be).
    menumusicpass();
}

int MainMenu()
{
    dbg("MainMenu\n");
    boxstarttimer();
    dbg("MainMenu - afterfade\n");
    menustate m;
    if (prefs.showtips) newtip(m);
    dbg("MainMenu - go\n");
    m.slidestart = ticks();
    for (;;) {
        // The count reaches 0 on the tenth pass, after nine boxes have been shown, and the first
        // test keeps it from firing again.
        if (m.countdown > 0 && --m.countdown == 0) {
            dbg("prefetchnebula\n");
            if (settings.animback) prefetchnebula();
        }
        menumusic();
        buildmenu(m);
        const int code = modechange(0, 0);
        switch (code) {
        case MM_CREATE:
            newgamemenu();
            aftergame();
            break;
        case MM_CONTINUE: {
            char g[100];
            choosegame(g, sizeof g);
            // An empty name means there is no game to play, so the world is left alone as well.
            if (g[0]) {
                playturn(g);
                aftergame();
            }
            break;
        }
        case MM_NETWORK:
            networkmenu();
            resetbigmaps();
            break;
        case MM_TOOLS:
            gametools();
            resetbigmaps();
            break;
        case MM_QUIT: clearbox(); return 0;
        case MM_PREFS:
            preferences();
            // The setting may just have been switched on in that screen, so it is looked at again
            // here.
            if (prefs.showtips) newtip(m);
            break;
        case MM_SHORTCUTS: textpages(5); break;
        case MM_TIP: newtip(m); break;
        case MM_MODS: modprefs(); break;
        case MM_HIDE: m.shown = !m.shown; break;
        case MM_SHOW: m.shown = 1; break;
        case MM_EDITOR:
            errorcheckmap();
            resetbigmaps();
            break;
        case MM_RANDOMMAP: RMC(); break;
        case MM_LOBBY: lobbymenu(); break;
        case MM_BACKGROUND: SetMainEventMode(2); break;
        case MM_RELOADGL:
            if (!settings.textonly) {
                flushopengl();
                reloadopengl();
            }
            break;
        case MM_CONSOLE: debugconsole(-1); break;
        default: break;
        }
        // The buttons slide in afresh after these screens. The range test relies on the codes from
        // MM_CREATE to MM_TOOLS being consecutive in the enum.
        if ((code >= MM_CREATE && code <= MM_TOOLS) || code == MM_PREFS || code == MM_SHORTCUTS) {
            boxstarttimer();
            m.slidestart = ticks();
        }
    }
}

void startwindow()
{
    titlemusic();
    if (settings.gamename[0]) {
        char g[100];
        mystrcpy(g, settings.gamename, sizeof g);
        playturn(g);
    } else {
        MainMenu();
    }
    if (settings.showcredits) credits();
}
