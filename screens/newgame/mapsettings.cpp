/*
 * Runs the map settings dialog as a loop: the choices live in one local record, the box is rebuilt
 * from it, and the id of the click changes the record for the next round. None of the record
 * reaches the global settings until Ok copies it over and turns the chosen layouts into picture
 * files; Cancel just drops it. A loaded map goes another way: its picker fills the caller's
 * buffers at once, and the map's own wraparound and underground then overrule the record.
 */
#include "screens/newgame/mapscreens.h"

#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "map/list/mapchoice.h"
#include "map/reader/mapfile.h"
#include "newgame/create/gisetrules.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "screens/dialogs/headings.h"
#include "world/game/settings.h"

namespace {

constexpr int MS_OK = 1, MS_LAYOUTKEY = 2, MS_LOADED = 3, MS_RIVERS = 20, MS_WRAPEW = 22, MS_WRAPNS = 23;
constexpr int MS_FEW = 31, MS_MEDIUM = 32, MS_MANY = 33, MS_CANCEL = 999;
// A layout button answers its base plus its index: 1003 is main layout 3, 2002 is cave layout 2.
// The ranges must not meet each other or MS_CANCEL.
constexpr int MS_LAYOUT = 1000, MS_CAVE = 2000;
constexpr int MAINLAYOUTS = 8, CAVELAYOUTS = 6, PERROW = 6;
constexpr int LOADEDMAP = 1;
constexpr int TRIES = 1000;

// The choices until Ok. Size, layout and cave start from these defaults on each visit; rivers,
// wraparound and water are taken from the settings. caveallowed is false only after a loaded map
// left mapdeepchoice at 0.
struct mapsetstate {
    int size = MAPCHOICE_MEDIUM;
    int layout = 0;
    int cave = 1;
    bool caveallowed = true;
    bool rivers = true;
    bool wrapew = false, wrapns = false;
    int water = 45;
};

// How closely a random map follows its layout's picture.
int blueaccuracy(int layout) { return layout == 7 ? 2 : 1; }

// One row of layout buttons: the chosen one full and a little larger, the
// others faded and smaller.
void layoutrow(int base, const char *stem, int count, int chosen, bool named, const char *(*name)(int))
{
    setnewlinemode(0);
    for (int i = 0; i < count; i++) {
        // With newline mode off the buttons stand side by side; switching it on and off again
        // breaks the row. Main layouts 6 and 7 so land on a second row at tabs 0 and 66.
        if (i > 0 && i % PERROW == 0) {
            setnewlinemode(1);
            setnewlinemode(0);
        }
        boxtab(float(i % PERROW) * 66);
        const bool on = i == chosen;
        layoutbutton(base + i, stem, i, on ? 64 : 48, on ? 1.0f : 0.5f, name(i));
        if (named) boxtooltip("%s", name(i));
    }
    setnewlinemode(1);
}

void buildmapsettings(const mapsetstate &s, const char *loaded)
{
    const bool isloaded = s.size == LOADEDMAP;
    clearbox();
    boxtitle("Map Settings");
    setboxwidth(400);

    guiheading("Map Size");
    boxcheck(MAPCHOICE_SMALL, s.size == MAPCHOICE_SMALL, "Small (10 provinces per player)");
    boxcheck(MAPCHOICE_MEDIUM, s.size == MAPCHOICE_MEDIUM, "Medium (15 provinces per player)");
    boxcheck(MAPCHOICE_LARGE, s.size == MAPCHOICE_LARGE, "Large (20 provinces per player)");
    boxcheck(MAPCHOICE_ENORMOUS, s.size == MAPCHOICE_ENORMOUS, "Enormous (25 provinces per player)");
    if (loaded[0])
        boxcheck(MS_LOADED, isloaded, "Loaded map (%s)", loaded);
    else
        boxcheck(MS_LOADED, isloaded, "Loaded map");
    boxtooltip("If you have created your own maps or installed custom maps from the steam workshop you can select "
               "them here.");
    endsubbox();

    guiheading("Main World Layout");
    // For a loaded map -1 matches no button, so all stay small and faded, and they get no
    // tooltips.
    layoutrow(MS_LAYOUT, "maplayout", MAINLAYOUTS, isloaded ? -1 : s.layout, !isloaded, layoutname);
    endsubbox();

    guiheading("Underground Layout");
    // When caves are not allowed only button 0 is drawn; the screen's loop has already set s.cave
    // to 0, so it shows as chosen.
    layoutrow(MS_CAVE, "cavelayout", s.caveallowed ? CAVELAYOUTS : 1, s.cave, true, cavelayoutname);
    endsubbox();

    guiheading("Map Tweaks");
    if (s.layout == 0 && !isloaded) {
        // The id stands for the amount shown now, and the click moves on from it: 35 answers
        // MS_FEW and becomes 45, then 55, then 35 again. Any other stored value, such as 30, shows
        // as a percentage and goes to 45 on a click.
        switch (s.water) {
        case 35: boxtext(MS_FEW, "Number of water provinces: Few"); break;
        case 45: boxtext(MS_MEDIUM, "Number of water provinces: Medium"); break;
        case 55: boxtext(MS_MANY, "Number of water provinces: Many"); break;
        default: boxtext(MS_FEW, "Number of water provinces: %d%% sea", s.water); break;
        }
    } else {
        boxtextdimif(0, "Number of water provinces: ...");
    }
    boxcheck2(MS_RIVERS, s.rivers, isloaded, "Enable Rivers");
    boxtooltip("Rivers will be placed at random locations on the main world. The rivers will make surrounding "
               "provinces a bit richer, but they also present a movement obstacle as most units cannot traverse "
               "rivers unless they are frozen.");
    boxcheck2(MS_WRAPEW, s.wrapew, isloaded, "East/West Wraparound");
    boxtooltip("With this option the east edge of the map connects with the west edge");
    boxcheck2(MS_WRAPNS, s.wrapns, isloaded, "North/South Wraparound");
    boxtooltip("With this option the north edge of the map connects with the south edge");
    endsubbox();

    boxline();
    setnewlinemode(0);
    boxtext(MS_OK, "Ok");
    addshortcut(MS_OK, key_return);
    boxtab(200);
    boxtext(MS_CANCEL, "Cancel");
    addshortcut(MS_CANCEL, key_esc);
    addshortcut(MS_LAYOUTKEY, 'l');
    setnewlinemode(1);
    showbox(-1, -1);
}

// Picks one of the ten pictures of a layout; after as many tries as allowed
// the last name tried stands.
void pickblueprint(char *out, size_t outlen, const char *stem, int layout)
{
    for (int i = 0; i < TRIES; i++) {
        // Longer than the setting, so that a path too long for it is noticed by its length instead
        // of being cut until it seems to fit.
        char p[sizeof settings.blueprint + 64];
        std::snprintf(p, sizeof p, "%s/%s%d-%d.tga", datapath, stem, layout, rndn(10));
        // A name longer than the setting holds is never kept cut short.
        if (std::strlen(p) >= outlen) continue;
        // Copied before the file is looked for, which is how a name without a file can remain. If
        // every path is too long, out keeps what the caller put there, here the empty string.
        std::memcpy(out, p, std::strlen(p) + 1);
        if (fileexists(p)) return;
    }
}

void applymapsettings(const mapsetstate &s)
{
    settings.hwrap = s.wrapew ? 1 : 0;
    settings.vwrap = s.wrapns ? 1 : 0;
    settings.seapart = s.water;
    // The check line knows only on and off, so a river share already set, say 60, survives; 100 is
    // used only when rivers are switched on from 0.
    if (!s.rivers)
        settings.riverpart = 0;
    else if (settings.riverpart == 0)
        settings.riverpart = 100;

    settings.blueacc = 1;
    settings.blueprint[0] = 0;
    if (s.layout > 0) {
        pickblueprint(settings.blueprint, sizeof settings.blueprint, "maplayout", s.layout);
        settings.blueacc = blueaccuracy(s.layout);
    }

    settings.caveblueacc = 1;
    settings.caveblueprint[0] = 0;
    settings.undercaves = 1;
    settings.cavepart = 30;
    // 0 turns the caves off, 1 keeps them without a picture, and 2 and up also pick one of that
    // layout's pictures.
    if (s.cave == 0) {
        settings.undercaves = 0;
    } else if (s.cave >= 2) {
        pickblueprint(settings.caveblueprint, sizeof settings.caveblueprint, "cavelayout", s.cave);
        settings.caveblueacc = 1;
    }
}

}  // namespace

// mapfile must hold a terminated string on entry, as it is shown in the box before a map has been
// picked.
int mapsettingsscreen(char *mapfile, char *picture, char *folder)
{
    mapsetstate s;
    s.rivers = settings.riverpart != 0;
    s.wrapew = settings.hwrap != 0;
    s.wrapns = settings.vwrap != 0;
    s.water = settings.seapart;
    for (;;) {
        // Done before each drawing, so a map without caves overrules the earlier choice. A random
        // size allows caves again, but the layout stays 0 until another is clicked.
        if (!s.caveallowed) s.cave = 0;
        buildmapsettings(s, mapfile);
        const int id = modechange(1, 0);
        if (id == MS_CANCEL) {
            clearbox();
            return 0;
        }
        if (id == MS_OK) {
            clearbox();
            applymapsettings(s);
            return s.size;
        }
        if (id == MS_LAYOUTKEY) {
            const int l = choosemaplayout();
            if (l >= 0) s.layout = l;
        } else if (id == MS_LOADED) {
            if (choosemap(mapfile, picture, folder)) {
                // Bit 1 is east/west and bit 2 north/south, so 3 wraps both ways. A cancelled
                // picker skips this and leaves the record alone.
                s.wrapew = mapwrap & 1;
                s.wrapns = (mapwrap & 2) != 0;
                s.caveallowed = mapdeepchoice != 0;
                s.size = LOADEDMAP;
            }
        } else if (id >= MAPCHOICE_SMALL && id <= 9) {
            s.size = id;
            s.caveallowed = true;
        } else if (id == MS_FEW) {
            s.water = 45;
        } else if (id == MS_MEDIUM) {
            s.water = 55;
        } else if (id == MS_MANY) {
            s.water = 35;
        } else if (id == MS_RIVERS) {
            s.rivers = !s.rivers;
        } else if (id == MS_WRAPEW) {
            s.wrapew = !s.wrapew;
        } else if (id == MS_WRAPNS) {
            s.wrapns = !s.wrapns;
        } else if (id >= MS_LAYOUT && id < MS_LAYOUT + MAINLAYOUTS) {
            if (s.size != LOADEDMAP) s.layout = id - MS_LAYOUT;
        } else if (id >= MS_CAVE && id < MS_CAVE + CAVELAYOUTS) {
            if (s.caveallowed || id == MS_CAVE) s.cave = id - MS_CAVE;
        }
        // The amount of water is a choice for layout 0 only; with any other layout it goes back to
        // 45.
        if (s.layout != 0) s.water = 45;
    }
}
