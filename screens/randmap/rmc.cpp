/*
 * Runs the random map screen: choose numbers, generate, look at the result behind the box, save.
 * RMC calls rmcstart, then repeats a pass of map view, box, keys and modechange, and gives the
 * answer to rmcchoice until that returns 0; rmcleave then frees the blueprint. The settings live
 * in rmcstate, except the wraparounds in rm and the island chance in rmextraislands. A blueprint
 * moves through bpstate: loading or painting marks it, and the next blueprintimage reads the file
 * or remakes the texture. Generated maps pass through files named after RMCTMPNAME.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/controls/sprites.h"
#include "gui/dialogs/browser.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "map/gen/crm.h"
#include "map/gen/islands.h"
#include "map/gen/pipeline.h"
#include "map/gen/recipe.h"
#include "map/gen/rmstate.h"
#include "map/picture/bigmap.h"
#include "map/picture/maptex.h"
#include "map/reader/mapfile.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "media/gl/texture.h"
#include "media/image/imgfile.h"
#include "media/image/pixops.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/dialogs/headings.h"
#include "screens/randmap/randmap.h"
#include "screens/randmap/rmcstate.h"
#include "screens/randmap/rmfiles.h"
#include "world/game/settings.h"
#include "world/provinces/plane.h"

namespace {

// Ids 21 to 26 belong to the presets, so no other choice may take them. The toggles have ids but
// no case in rmcchoice, since boxtoggle gets the address of the value.
enum : int {
    RC_RUGED = 1,
    RC_WIDTH = 2,
    RC_HEIGHT = 3,
    RC_PROV = 4,
    RC_SEA = 5,
    RC_MOUNT = 6,
    RC_SAVE = 7,
    RC_CREATE = 9,
    RC_RIVERS = 10,
    RC_HIDE = 11,
    RC_HWRAP = 12,
    RC_VWRAP = 13,
    RC_HILLS = 14,
    RC_SEASIZE = 16,
    RC_BUNCH = 17,
    RC_EXTRA = 19,
    RC_PRESET = 21,  // 21..26
    RC_BPLOAD = 30,
    RC_BPACC = 31,
    RC_BPUSE = 32,
    RC_BPEDIT = 34,
    RC_REDRAW = 35,
    RC_CAVE = 36,
    RC_EXIT = 999,
};

// The numbers changed through the integer prompt: the setting, its range
// and the prompt.
struct numprompt {
    int id;
    int rmcstate::*field;
    int low, high;
    const char *ask;
};
// The prompts are used as printf formats with RMCMAXPROV as the one argument: a literal percent
// sign must be doubled, and no entry may ask for another value.
constexpr numprompt PROMPTS[] = {
    {RC_WIDTH, &rmcstate::width, 500, 7500, "Enter new image width in pixels (500-7500)"},
    {RC_HEIGHT, &rmcstate::height, 500, 7500, "Enter new image height in pixels (500-7500)"},
    {RC_PROV, &rmcstate::provinces, 10, RMCMAXPROV, "Number of Provinces (10-%d)"},
    {RC_SEA, &rmcstate::seapart, 0, 100, "Enter sea percentage (0-100)"},
    {RC_MOUNT, &rmcstate::mountpart, 0, 100, "Enter mountain percentage (0-100)"},
    {RC_RIVERS, &rmcstate::rivers, 0, 1000, "Enter river occurrence (0-1000), 100=normal amount"},
    {RC_RUGED, &rmcstate::rugedness, 0, 100, "Enter new value for ruggedness (0-100)"},
    {RC_HILLS, &rmcstate::hills, 0, 1000, "Enter number of hills/craters (0-1000)"},
    {RC_SEASIZE, &rmcstate::seasize, 10, 1000, "Enter sea size (10-1000), 400=default"},
    {RC_BPACC, &rmcstate::bpacc, 0, 9, "Enter blueprint accuracy (0-9, default 2)"},
};

constexpr int PRESETS[6][2] = {{1536, 1024}, {2048, 1536}, {2560, 1536}, {3072, 2048}, {3584, 2560}, {4608, 3072}};

// The sizes go to 0 with the pointer, since the users of the blueprint test them together.
void freeblueprintpixels(rmcstate &s)
{
    freeif(s.bp);
    s.bp = nullptr;
    s.bpw = s.bph = 0;
}

void dropbptex(rmcstate &s)
{
    if (s.bptex) deletetex(s.bptex);
    s.bptex = 0;
}

// The blueprint line of the box: read again when its path changed, its
// texture remade when it was painted.
void blueprintimage(rmcstate &s)
{
    // The old pixels go first, so a file that cannot be read leaves no blueprint rather than the
    // former one.
    if (s.bpstate == bp_newpath && s.bppath[0]) {
        freeblueprintpixels(s);
        s.bp = loadimg(s.bppath, &s.bpw, &s.bph, 0);
        if (!s.bp) s.bpw = s.bph = 0;
        // Row 0 the top, as the generator and the paint tool read it (the
        // loader gives the bottom row first).
        else flipimg32(s.bp, s.bpw, s.bph);
        dbg("lsimg %dx%d\n", s.bpw, s.bph);
    }
    // Returning here leaves bpstate as it is, so a texture made stale while the blueprint is off
    // is still dropped when it shows again.
    if (!s.usebp || !s.bp || s.bpw < 1 || s.bph < 1) return;
    if (s.bptex && s.bpstate != bp_settled) dropbptex(s);
    if (!s.bptex) {
        // The upload may touch transparent texels: the generator keeps
        // reading the player's own pixels. The texture wants the bottom
        // row first.
        std::vector<uint8_t> copy(s.bp, s.bp + static_cast<size_t>(s.bpw) * s.bph * 4);
        flipimg32(copy.data(), s.bpw, s.bph);
        s.bptex = rgba2tex_def(s.bpw, s.bph, copy.data(), 1, 0);
    }
    const float aspect = static_cast<float>(s.bpw) / static_cast<float>(s.bph);
    boximagetexline(RC_BPLOAD, 300 - 35 * aspect, aspect, 1.5f, static_cast<int>(s.bptex), 1, 1, 1, 1);
    s.bpstate = bp_settled;
}

// The box is built anew on each pass from the current values, so a changed number shows at once.
// The blueprint is also loaded from here, through blueprintimage, and so not while the box is
// hidden.
void buildbox(rmcstate &s)
{
    boxtitle("Random Map Creator");
    setboxwidth(300);
    SBS(0.9f);
    guiheading("Map Dimensions");
    boxtext(RC_WIDTH, "Set map width (%d pixels)", s.width);
    boxtext(RC_HEIGHT, "Set map height (%d pixels)", s.height);
    boxtext(RC_PROV, "Set number of provinces (%d)", s.provinces);
    boxtext(RC_SEA, "Set sea area percentage (%d%%)", s.seapart);
    boxtooltip("The area of the map that should be covered by water. Note that sea provinces are usually larger "
               "than land provinces, so make sure you set this higher than the percentage of sea provinces you "
               "want.");
    // Written straight into rm and not into s; createmap passes it on to the generator from there.
    boxtoggle(RC_HWRAP, &rm.hwrap, "East/West Wraparound");
    boxtooltip("With this option there will be no border to the east or west");
    boxtoggle(RC_VWRAP, &rm.vwrap, "North/South Wraparound");
    boxtooltip("With this option there will be no border to the north or south");
    endsubbox();
    guiheading("Advanced Settings");
    boxtext(RC_MOUNT, "Set mountain percentage (%d%%)", s.mountpart);
    boxtext(RC_RIVERS, "Set river occurrence (%d)", s.rivers);
    boxtooltip("A value between 0 and 1000, zero means no rivers.");
    boxtext(RC_RUGED, "Set ruggedness (%d)", s.rugedness);
    boxtext(RC_HILLS, "Set number of hills/craters (%d)", s.hills);
    boxtext(RC_SEASIZE, "Set size of sea provinces (%d)", s.seasize);
    boxtooltip("100 means same size as land provinces");
    boxtext(RC_EXTRA, "Set extra island chance (%d%%)", rmextraislands);
    boxtooltip("A value between 0 and 100, zero means there will never be any extra islands created. Extra islands "
               "are slow to create, be patient.");
    boxtoggle(RC_CAVE, &s.cave, "Underground Map");
    boxtooltip("Make a cave map instead of a normal map. If you use a blueprint, water will be turned into cave "
               "walls and land will be open caves.");
    endsubbox();
    guiheading("Blueprint Settings");
    blueprintimage(s);
    boxtoggle(RC_BPUSE, &s.usebp, "Use blueprint for landmass layout");
    boxtooltip("An image with blue and green colors will be used to determine the shape of the content. Blue will be "
               "turned into water provinces and green will be turned into different type of land provinces.");
    const int on = s.usebp != 0;
    boxtextdimif(on ? RC_BPACC : 0, "Blueprint accuracy (%d)", s.bpacc);
    boxtooltip("A value between 0-9, a higher value means that the landmass will more accurately follow the "
               "blueprint. A lower value means more randomness is allowed.");
    boxtextdimif(on ? RC_BPLOAD : 0, "Load Blueprint");
    boxtooltip("If you draw the blueprint in a paint program, you can save it as a TGA or PNG file and then load it "
               "here. The blueprint image should consist of only the colors blue and green.");
    boxtextdimif(on ? RC_BPEDIT : 0, "Edit Blueprint");
    boxtooltip("Edit the blueprint image with Varnholde simple builtin editor. Useful if you just want to quickly "
               "create a simple blueprint. But if you want save/undo or other advanced features you should use a "
               "paint program instead.");
    endsubbox();
    SBS(1);
    boxcontrol(9);
    boxtext(RC_CREATE, "Create a random map");
    boxtooltip("Creates a single random map.");
    if (settings.mapbunch > 0) {
        boxtext(RC_BUNCH, "Create a bunch of random maps");
        boxtooltip("Creates %d maps at once and lets you choose one of them.", settings.mapbunch);
    }
    if (s.made) boxtext(RC_SAVE, "Save map");
    boxvspace(5);
    boxtext(RC_EXIT, "Exit");
    SBS(0.7f);
    boxtext(0, "Press space to hide/show this window");
    SBS(1);
    showbox(-1, -1);
}

// With the box hidden, the keys that start a generation are not bound; hiding, presets, redraw and
// exit work in both states.
void bindkeys(const rmcstate &s)
{
    if (!s.hidden) {
        addshortcut(RC_CREATE, key_return);
        addshortcut(RC_CREATE, 'c');
        if (settings.mapbunch > 0) addshortcut(RC_BUNCH, 'b');
    }
    addshortcut(RC_HIDE, ' ');
    for (int k = 0; k < 6; k++) addshortcut(RC_PRESET + k, '1' + k);
    addshortcut(RC_REDRAW, 'R');
    addshortcut(RC_EXIT, key_esc);
}

// Generates one map with the current settings and puts it behind the box. The old picture and
// textures are dropped first, because the new map is written under the same temporary name, and
// made is set only at the end, which brings up the Save line.
void createmap(rmcstate &s)
{
    SetMainEventMode(5);
    FlushBigMap(0);
    freebigmaptex();
    bigmap[activeplane].outdated = 1;
    // The blueprint path needs real pixels besides the toggle; without them the plain generator
    // runs. Percentages become fractions, ruggedness 30 to 0.3 and sea size 400 to 4.0, and with a
    // blueprint -1 stands where the sea share would be.
    if (s.usebp && s.bp && s.bpw > 0 && s.bph > 0) {
        CreateRandomMap(RMCTMPNAME, localmappath, s.width, s.height, s.provinces, s.rugedness * 0.01f, -1.0f,
                        s.mountpart * 0.01f, 1, s.rivers, rm.hwrap, rm.vwrap, s.hills, s.seasize * 0.01f, s.bp, s.bpw,
                        s.bph, s.bpacc, s.cave);
    } else {
        CRM("Generating Random Map", RMCTMPNAME, localmappath, s.width, s.height, s.provinces, s.rugedness * 0.01f,
            s.seapart * 0.01f, s.mountpart * 0.01f, 1, s.rivers, rm.hwrap, rm.vwrap, s.hills, s.seasize * 0.01f, "",
            s.cave);
    }
    std::snprintf(mapimagefile, MAPTEXTLEN, "%s.rgb", RMCTMPNAME);
    CreateMapTextures();
    // The whole map behind the box, as small as the screen fits it.
    mapv.cx = bigmap[activeplane].width / 2.0f;
    mapv.cy = bigmap[activeplane].height / 2.0f;
    mapv.planezoom = 1;
    mapv.zoom = 0;
    clampmapzoom();
    mapv.loaded = 1;
    mapv.request = 1;
    dbg("randommap created  %dx%d\n", rm.w, rm.h);
    SetMainEventMode(6);
    s.made = 1;
}

// A refused prompt or an empty name saves nothing.
void savemap()
{
    char name[64] = "myrandommap";
    if (!askstring("Save map as", name, sizeof name, 1) || !name[0]) return;
    rmcsavemap(name);
}

// Only notes the path; the file is read by blueprintimage when the box is next built. Cancelling
// keeps the present blueprint.
void loadblueprint(rmcstate &s)
{
    static const char *const filters[] = {".tga", ".rgb", ".png", nullptr};
    char out[2500] = "";
    if (filebrowser2("Choose blueprint image", 0, localmappath, filters, "", out, sizeof out) != 1 || !out[0]) return;
    mystrcpy(s.bppath, out, sizeof s.bppath);
    s.bpstate = bp_newpath;
}

// Without a blueprint the tool starts on a fresh 600x400 picture, all land. A loaded one is
// painted in memory and its file is not written; bp_painted then has the texture remade.
void editbp(rmcstate &s)
{
    if (!s.bp) {
        s.bpw = 600;
        s.bph = 400;
        s.bp = static_cast<uint8_t *>(mymalloc(static_cast<int64_t>(s.bpw) * s.bph * 4));
        for (int i = 0; i < s.bpw * s.bph; i++) std::memcpy(s.bp + 4 * i, BPLAND, 4);
    }
    editblueprint(s.bp, s.bpw, s.bph);
    s.bpstate = bp_painted;
}

// Draws the generated map again from its .zmp file, and does nothing when there is none. The big
// map is marked outdated after that, so the view takes up the new picture.
void redraw()
{
    const std::string path = std::string(localmappath) + "/" + RMCTMPNAME + ".zmp";
    if (!fileexists(path.c_str())) return;
    RMR(path.c_str(), activeplane, 1);
    bigmap[activeplane].outdated = 1;
}

}  // namespace

// Red, green, blue and alpha. The fresh blueprint, the brush and the panel's swatches take their
// colours from these two, so they agree.
const uint8_t BPLAND[4] = {16, 96, 34, 255};
const uint8_t BPSEA[4] = {26, 27, 89, 255};

// Resets the state and fills it from the program settings. The reset overwrites the blueprint
// pointer and texture without freeing them, so s must be new or already through rmcleave.
void rmcstart(rmcstate &s)
{
    const progsettings &g = settings;
    s = rmcstate{};
    // One negative size is enough to replace both, as a pair.
    if (g.mapwidth < 0 || g.mapheight < 0) {
        s.width = 3072;
        s.height = 2048;
    } else {
        s.width = g.mapwidth;
        s.height = g.mapheight;
    }
    s.provinces = g.mapprov;
    s.seapart = g.seapart;
    s.mountpart = g.mountpart;
    s.rivers = g.riverpart;
    s.rugedness = g.rugedness;
    s.hills = g.hills;
    // The setting is a factor and the screen shows a percentage: 4.0 becomes 400, and createmap
    // turns it back.
    s.seasize = static_cast<int>(g.seasize * 100);
    rm.hwrap = g.hwrap;
    rm.vwrap = g.vwrap;
    s.bpacc = 2;
    if (g.blueprint[0]) {
        dbg("RMC: blueprint '%s'\n", g.blueprint);
        // A missing file is only logged; the screen then opens with the blueprint off.
        if (fileexists(g.blueprint)) {
            mystrcpy(s.bppath, g.blueprint, sizeof s.bppath);
            s.usebp = 1;
            s.bpstate = bp_newpath;
        } else {
            dbg("blueprint not found\n");
        }
    }
    rm.genplane = 0;
}

// Acts on one choice and answers 0 only for Exit. The prompts are looked up first in their table,
// then the presets by range, then the single cases; an id known to none of them, such as a
// toggle's, just keeps the screen going.
int rmcchoice(rmcstate &s, int id)
{
    for (const numprompt &p : PROMPTS) {
        if (p.id != id) continue;
        char ask[100];
        std::snprintf(ask, sizeof ask, p.ask, RMCMAXPROV);
        const int v = askint(p.low, p.high, ask);
        // An answer outside the range is dropped and the old value stays: width 400 is below 500
        // and changes nothing.
        if (v >= p.low && v <= p.high) s.*p.field = v;
        return 1;
    }
    if (id >= RC_PRESET && id < RC_PRESET + 6) {
        // Id 23 is the third preset, 2560x1536.
        s.width = PRESETS[id - RC_PRESET][0];
        s.height = PRESETS[id - RC_PRESET][1];
        return 1;
    }
    switch (id) {
    case RC_EXTRA: {
        const int v = askint(0, 100, "Enter extra island chance (0-100), 0=default");
        if (v >= 0 && v <= 100) rmextraislands = v;
        return 1;
    }
    case RC_CREATE: createmap(s); return 1;
    case RC_SAVE:
        if (s.made) savemap();
        return 1;
    case RC_BUNCH:
        // Ruggedness goes over as a whole percentage here, unlike in createmap, while sea,
        // mountains and sea size become fractions.
        if (settings.mapbunch > 0)
            CreateRandomMapBunch(s.width, s.height, s.provinces, s.rugedness, s.seapart * 0.01f, s.mountpart * 0.01f,
                                 1, s.rivers, rm.hwrap, rm.vwrap, s.hills, s.seasize * 0.01f);
        return 1;
    case RC_BPLOAD:
        if (s.usebp) loadblueprint(s);
        return 1;
    case RC_BPEDIT:
        if (s.usebp) editbp(s);
        return 1;
    case RC_REDRAW: redraw(); return 1;
    case RC_HIDE: s.hidden = !s.hidden; return 1;
    case RC_EXIT: return 0;
    default: return 1;
    }
}

void rmcleave(rmcstate &s)
{
    freeblueprintpixels(s);
    dropbptex(s);
}

void RMC()
{
    dbg("RMC\n");
    // createmap sets mapv.loaded, so the value from before the screen is put back at the end.
    const int keptloaded = mapv.loaded;
    rmcstate s;
    rmcstart(s);
    for (;;) {
        clearbox();
        setmapview(0, 0, static_cast<float>(virtw), static_cast<float>(virth), virtw, virth);
        if (!s.hidden) buildbox(s);
        bindkeys(s);
        const int id = modechange(1, 0);
        dbg("RMC: choice %d\n", id);
        if (!rmcchoice(s, id)) break;
    }
    rmcleave(s);
    mapv.loaded = keptloaded;
    clearbox();
}
