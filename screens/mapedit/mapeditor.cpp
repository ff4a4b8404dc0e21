/*
 * Runs the map editor as a frame loop: build the command box, draw the provinces, take one input,
 * apply it, then bring the picture up to date. It has two modes, one where clicks link
 * neighbouring provinces and one where they paint province areas, and keys can mean different
 * things in each. The session's state sits in mapedit, above all the current province, the mode
 * and the overlay value that tells what the picture now shows. Code that changes areas or colours
 * sets the overlay to -9, which makes the end of the frame redraw it. View settings changed on
 * entry are put back on exit.
 */
#include "screens/mapedit/mapeditor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/areas/primitives.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/frame/scenes.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "map/border/borderimg.h"
#include "map/edit/areas.h"
#include "map/edit/editpic.h"
#include "map/edit/mapcheck.h"
#include "map/edit/provedit.h"
#include "map/gen/mapwrite.h"
#include "map/gen/terrains.h"
#include "map/graph/graph.h"
#include "map/names/landnaming.h"
#include "map/picture/bigmap.h"
#include "map/picture/maptex.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "runtime/boxmsg.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/debug/console.h"
#include "screens/dialogs/textpages.h"
#include "screens/worldmap/mapscroll.h"
#include "screens/worldmap/provdraw.h"
#include "world/provinces/border.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/provquery.h"
#include "world/provinces/terrain.h"

mapeditrec mapedit;
// Optional replacement for savemapfile. When set, saveall calls it for each plane instead, and a
// result below 1 counts as a failure.
int (*editsaveplane)(const char *name, int p) = nullptr;

namespace {

// These ids share one number space with the ids in TOGGLES and TOOLS, so a new one must be free in
// all three. Some are the first of a run: ID_MARK0 takes 41 to 44, ID_TEAM0 50 to 58 and ID_PLANE0
// 70 to 78.
enum : int {
    ID_RENAME = 10, ID_RANDNAME = 11, ID_GOTO = 25, ID_SAVE = 26, ID_BATTLE = 29, ID_HELP = 30, ID_SITES = 31,
    ID_ADVANCED = 33, ID_NAMES = 35, ID_MODE = 36, ID_FLAGS = 40, ID_MARK0 = 41, ID_F5 = 45, ID_F4 = 46,
    ID_F11 = 47, ID_TEAM0 = 50, ID_GATE = 60, ID_REFRESH = 68, ID_ADVTERRAIN = 69, ID_PLANE0 = 70,
    ID_CONSOLE = 82, ID_DUMP = 85, ID_GROWALL = 86, ID_BORDERPIC = 87, ID_ROAD = 88, ID_LONELY = 89,
    ID_COLOURALL = 90, ID_NEWCOLOURS = 91, ID_BARRIER = 92, ID_SMOOTH = 93, ID_NONE = 94, ID_CLEARAREA = 95,
    ID_SMOOTH3 = 96, ID_GROW = 97, ID_SHRINK = 98, ID_UNBARRIER = 99, ID_STATS = 201, ID_EXIT = 999,
};

struct toggle {
    int id;
    const char *label;
    int key;
    // A bit number, not a mask: tmask turns it into the mask.
    int bit;
    int second;   // shown with advanced terrain only
    int refresh;  // the picture changes with it
    const char *help;
};

constexpr toggle TOGGLES[] = {
    {1, "Sea", 'u', tb_sea, 0, 0, "(u) Underwater province."},
    {14, "Deep sea", 'd', tb_deepsea, 0, 0, "(d) The sea is a deep sea."},
    {2, "Fresh water", 'v', tb_freshwater, 0, 0, "(v) Province contains a lake or a river."},
    {3, "Small prov.", '<', tb_small, 0, 0, "(<) Province is small and has fewer inhabitants"},
    {4, "Large prov.", '>', tb_large, 0, 0, "(>) Province is large and has more inhabitants"},
    {15, "Mountain", 'm', tb_mountains, 0, 0,
     "(m) Province contains numerous mountains along one or more borders. This terrain incur no move penalty. If "
     "two mountain provinces have an impassable or mountain pass border between them, there will be a mountain "
     "range created in that spot."},
    {34, "Start", 'S', tb_goodstart, 0, 0, "(S) This province is a recommended start position"},
    {12, "No start", 'n', tb_nostart, 0, 0, "(n) No player can have this province as home province"},
    {13, "Many sites", 'M', tb_manysites, 0, 0, "(M) Magic sites are more common in this province."},
    {32, "Throne site", 'T', tb_throne, 0, 0, "(T) If thrones are used one will be placed in this province if possible."},
    {39, "No Throne", 'N', tb_nothrone, 0, 0, "(N) A throne will never be placed in this province."},
    {5, "Highlands / Gorge", 'h', tb_highlands, 1, 1,
     "(h) Province contains numerous hills or some small mountains. For sea provinces this will be a gorge instead."},
    {6, "Swamp", 's', tb_swamp, 1, 1, "(s) Province consists of mostly swamp"},
    {7, "Waste", 'w', tb_waste, 1, 1, "(w) Province consists of mostly waste land"},
    {8, "Forest / Kelp forest", 'f', tb_forest, 1, 1,
     "(f) Province contains huge forests. For sea provinces this will be a kelp forest."},
    {9, "Farm", 'a', tb_farm, 1, 1, "(a) Province contains excellent farm land"},
    {17, "Cave", 'c', tb_cave, 1, 1, "(c) Province is a cave province on the underground plane"},
    {18, "Cave Wall", 0, tb_cavewall, 1, 1, "(w) Province is a cave wall province on the underground plane"},
    {19, "Cave Look", 0, tb_cavelook, 1, 1, "Underground plane province"},
    {37, "Warmer", 'k', tb_warmer, 1, 1, "(k) Province is one step warmer than an ordinary province"},
    {38, "Colder", 'j', tb_colder, 1, 1, "(j) Province is one step colder than an ordinary province"},
};

struct tool {
    int id;
    const char *label;
    int key;
    // 0 paints a disc with paintdisc, 1 spreads from the mouse with smartfill.
    int smart;
    // For a pencil, the size handed to paintdisc. For a smart filler, a rate that is multiplied by
    // the frame time, so it is not the number in the label.
    int size;
    const char *help;
};

constexpr tool TOOLS[] = {
    {100, "Pencil 3", 'i', 0, 3, "(i) Small pencil"},
    {101, "Pencil 5", 0, 0, 5, nullptr},
    {102, "Pencil 10", 'o', 0, 10, "(o) Medium pencil"},
    {104, "Pencil 20", 0, 0, 20, nullptr},
    {106, "Pencil 30", 'p', 0, 30, "(p) Large pencil"},
    {109, "Pencil 50", 0, 0, 50, nullptr},
    {110, "Smart filler 50", 0, 1, 5, nullptr},
    {111, "Smart filler 100", 'f', 1, 10, "(f) filler 100"},
    {115, "Smart filler 300", 0, 1, 30, nullptr},
    {119, "Smart filler 500", 'F', 1, 50, "(F) filler 500"},
};

// The index is the offset from tb_firesite, so the null entry must stay to keep the last two names
// on their bits.
constexpr const char *SITES[] = {"fire", "air", "water", "earth", "astral", "death", "nature", nullptr, "blood", "sacred"};

mapeditrec &E = mapedit;

bool held(int k)
{
    return input.keystate[k] != 0;
}
bool ctrl()
{
    return held(key_lctrl) || held(key_rctrl);
}
bool shift()
{
    return held(key_lshift) || held(key_rshift);
}

// Numbers start at 1; 0 stands for no province, so it fails here.
bool validprov(int l)
{
    return l >= 1 && l <= highestland && l < MAXLAND;
}

// Answers false for a number outside the table, which lets the box ask about whatever the current
// province is.
bool hasbit(int l, int bit)
{
    return l >= 0 && l < MAXLAND && (landmap[l].terrain & tmask(bit));
}

// Flags the plane's picture as out of date and drops the kept plain copy, which would otherwise
// bring the old terrain back. The overlay value -9 matches none of the states refreshoverlay can
// want (-1, -2, or a number from 0 up), so the next call there does the work.
void markoutdated(int p)
{
    if (p < 0 || p >= MAXPLANES) return;
    bigmap[p].outdated = 1;
    // The picture is drawn again from the terrain: the kept copy goes with it.
    if (editpic[p].rgba) {
        myfree(editpic[p].rgba);
        editpic[p] = editpicrec{};
    }
    E.overlay = -9;
}

void refreshtoggle(const toggle &t)
{
    // With automatic refresh off the terrain bit still changes, but the picture waits until
    // something else marks it, such as F5.
    if (t.refresh && E.autorefresh) markoutdated(activeplane);
}

// The province under the mouse on the viewed plane, 0 none.
int provundermouse()
{
    // Without a border picture the answer is 0. Here and elsewhere the mouse's y is taken from
    // mapv.sh because the map functions count it the other way up.
    if (activeplane < 0 || !bigmap[activeplane].border) return 0;
    const int p = S2L(framestate.mousex, mapv.sh - framestate.mousey, planewrap());
    return p > 0 ? p : 0;
}

void mousepixel(int *x, int *y)
{
    float px = 0, py = 0;
    S2M(framestate.mousex, mapv.sh - framestate.mousey, &px, &py);
    *x = static_cast<int>(px);
    *y = static_cast<int>(py);
}

// Swaps between linking and painting. The alt-key marks are put aside and cleared on the way into
// area mode and come back on the way out, so they survive a visit there. Mipmaps are off while
// painting, and the textures are freed after that setting changes.
void switchmode()
{
    if (!E.areas) {
        std::memcpy(E.keptmarks, E.marks, sizeof E.marks);
        std::memset(E.marks, 0, sizeof E.marks);
        mapmipmaps = 0;
    } else {
        std::memcpy(E.marks, E.keptmarks, sizeof E.marks);
        mapmipmaps = 1;
    }
    freebigmaptex();
    E.areas = !E.areas;
    E.overlay = -9;
}

// The dialogs of saving, help and the border picture stand over the map
// dimmed; the editor's next frame brings the plain map back.
void dimmap()
{
    entermode(8);
}

// Tries every plane even after one has failed, and reports one result for the whole map. An empty
// map name or a map without planes counts as a failure.
void saveall()
{
    int failed = highestplane < 0;
    if (editmapname[0])
        for (int p = 0; p <= highestplane && p < MAXPLANES; p++) {
            const int r = editsaveplane ? editsaveplane(editmapname, p) : savemapfile(editmapname, p);
            if (r < 1) failed = 1;
        }
    else
        failed = 1;
    E.saved = failed ? -1 : 1;
    if (failed)
        boxmsg("Failed to save map!");
    else
        boxmsg("Map save as '%s'", editmapname);
    // Disarms the mouse, so a button still held after the message does not paint or link. The main
    // loop arms it again once all buttons are up.
    E.armed = 0;
}

void viewplane(int p)
{
    // A number past the last plane shows the last one: with planes 0 to 2, key 9 asks for 8 and
    // gets 2.
    p = std::min(p, highestplane);
    if (p < 0) return;
    activeplane = p;
    freebigmaptex();
    dbg("activeplane=%d, lnr=%d\n", activeplane, E.current);
    // The current province belongs to the plane just left, so none is selected on the new one.
    E.current = 0;
    // The new plane opens in neighbour mode; this also brings the kept marks back.
    if (E.areas) switchmode();
    E.overlay = -9;
}

// The picture shown under the box: plain, every province coloured, or the
// current province highlighted; remade only when what it should show
// changed.
void refreshoverlay()
{
    const int p = activeplane;
    if (p < 0 || p >= MAXPLANES || !bigmap[p].rgba) return;
    // -1 is the plain picture, -2 every province coloured, and any other value is the number of
    // the province to highlight. It is compared with E.overlay, so a frame without changes ends
    // here.
    int want;
    if (!E.areas)
        want = -1;
    else if (E.colourall)
        want = -2;
    else
        want = E.current;
    if (E.overlay == want) return;
    // The colours go onto the picture itself, so the plain pixels must come back before new ones
    // are laid. Without that, the last highlight would stay beside or under the next.
    keeppicture(p);
    restorepicture(p);
    if (want == -2)
        CAP(150);
    else if (want >= 0)
        CP(want, 100, 50, 200, 150);
    E.overlay = want;
    // Only the tiles under what changed are made again: the whole picture's
    // tiles took longer than a frame on a large map.
    const dirtyrect d = staletex[p];
    // Emptied once copied, so that the next change collects its own area and not this one again.
    staletex[p] = dirtyrect{};
    refreshmaptiles(p, d.x0, d.y0, d.x1, d.y1);
}

// Builds the whole box and its shortcuts anew each frame from the current province and mode. The
// same key can therefore serve both modes: x opens the battleground in neighbour mode and grows
// the province in area mode.
void buildbox()
{
    const int c = E.current;
    clearbox();
    SBS(0.85f);
    boxcontrol(8);
    // On planes after the first, the number within the plane follows in brackets: province 812,
    // where the plane starts at 801, shows as 812 (12).
    if (c > 0 && activeplane > 0)
        boxtext(ID_RENAME, "%d (%d) %s", c, c - plane[activeplane].first + 1, land[c].name);
    else
        boxtext(ID_RENAME, "%d  %s", c, c >= 0 && c < MAXLAND ? land[c].name : "");
    addshortcut(ID_RANDNAME, 'R');
    boxvspace(4);
    if (E.areas) {
        boxtext(ID_MODE, "Mode: Province Areas");
        boxtooltip("(tab) Switch mode. In the current mode you can add to the area of a province by painting with "
                   "the mouse.");
    } else {
        boxtext(ID_MODE, "Mode: Neighbors");
        boxtooltip("(tab) Switch mode. In the current mode left mouse clicks will add neigbor connections.");
    }
    addshortcut(ID_MODE, key_tab);
    boxvspace(4);
    if (E.areas) {
        for (const tool &t : TOOLS) {
            boxcheck(t.id, E.tool == t.id, "%s", t.label);
            if (t.help) boxtooltip("%s", t.help);
            if (t.key) addshortcut(t.id, t.key);
        }
        boxvspace(4);
        boxtoggle(ID_COLOURALL, &E.colourall, "Color all provinces");
        // A first component of -999 marks an unused barrier slot. The slots fill from the front,
        // so the loop stops at the first empty one and shows at most three swatches.
        if (barriercol[0][0] != -999) {
            for (int k = 0; k < 3; k++) {
                if (barriercol[k][0] == -999) break;
                boxrect(0, 30, barriercol[k][0] / 255.0f, barriercol[k][1] / 255.0f, barriercol[k][2] / 255.0f, 1);
                if (k < 2) boxgap(5);
            }
            endline();
        }
        addshortcut2(ID_GROWALL, 'x');
        addshortcut2(ID_BORDERPIC, 'b');
        addshortcut2(ID_LONELY, 'l');
        addshortcut(ID_NEWCOLOURS, 'r');
        addshortcut(ID_BARRIER, 'b');
        addshortcut2(ID_SMOOTH, 'm');
        addshortcut(ID_NONE, '0');
        addshortcut(ID_CLEARAREA, key_delete);
        addshortcut2(ID_SMOOTH3, 'n');
        addshortcut(ID_GROW, 'x');
        addshortcut(ID_SHRINK, 's');
        addshortcut(ID_UNBARRIER, 'B');
    } else {
        // Called once for the basic toggles and again for the advanced ones. While advanced
        // terrain is off, the second group has neither check boxes nor shortcuts.
        auto toggles = [&](int second) {
            for (const toggle &t : TOGGLES) {
                if (t.second != second) continue;
                boxcheck(t.id, hasbit(c, t.bit), "%s", t.label);
                boxtooltip("%s", t.help);
                if (t.key && !(t.bit == tb_cavewall)) addshortcut(t.id, t.key);
            }
        };
        toggles(0);
        boxtext(ID_GATE, "Gateway: %d", c >= 0 && c < MAXLAND ? landmap[c].gate : 0);
        boxtooltip("Gateways will connect to gateways with same number on other planes.");
        addshortcut(ID_GATE, 'G');
        addshortcut(ID_BATTLE, 'x');
        if (E.advterrain) toggles(1);
        SBS(0.7f);
        boxtext(0, "ctrl-a = advanced terrain on/off");
        SBS(0.85f);
        for (int k = 0; k < 10; k++) {
            if (!SITES[k] || !hasbit(c, tb_firesite + k)) continue;
            boxtext(ID_SITES, "Known %s site", SITES[k]);
            boxtooltip("There will be a known %s site in this province. Click to clear this", SITES[k]);
        }
        boxcontrol(9);
        boxvspace(4);
        boxtext(ID_ADVANCED, "Advanced commands");
        boxtext(ID_STATS, "Statistics");
        boxcontrol(8);
        addshortcut(ID_ROAD, 'r');
        addshortcut2(ID_ADVTERRAIN, 'a');
        addshortcut2(ID_STATS, 'i');
        // Alt-3 to alt-7 give ids 40 to 44: the flags filter, then the four marks. This relies on
        // ID_MARK0 coming right after ID_FLAGS.
        for (int k = 0; k < 5; k++) addaltshortcut(ID_FLAGS + k, '3' + k);
        for (int d = 0; d <= 8; d++) addshortcut2(ID_TEAM0 + d, '0' + d);
    }
    boxcontrol(9);
    addshortcut(ID_GOTO, '#');
    addshortcut(ID_GOTO, 'g');
    boxvspace(2);
    boxtext(ID_SAVE, "Save map");
    addshortcut2(ID_SAVE, 's');
    addshortcut(ID_NAMES, '9');
    boxtext(ID_EXIT, "Exit");
    addshortcut(ID_HELP, '?');
    addshortcut(ID_F4, key_f1 + 3);
    addshortcut(ID_F5, key_f1 + 4);
    addshortcut(ID_F11, key_f1 + 10);
    addshortcut2(ID_REFRESH, 'r');
    for (int k = 0; k < 9; k++) addshortcut(ID_PLANE0 + k, '1' + k);
    addshortcut(ID_CONSOLE, '!');
    addshortcut2(ID_DUMP, 'd');
    // A hidden box is still built, because its shortcuts include the F11 that shows it again.
    if (!E.hidden) showbox(10, -1);
}

void drawlinks()
{
    const int c = E.current;
    if (!validprov(c) || E.areas || E.hidden) return;
    float x1 = 0, y1 = 0;
    L2S(c, &x1, &y1);
    // The neighbour list ends at the first entry that is not above 0.
    for (int i = 0; i < MAXNBR && landmap[c].nbr[i] > 0; i++) {
        const int n = landmap[c].nbr[i];
        // A neighbour on another plane has no place on this view, so its link is not drawn.
        if (land2plane(n) != activeplane) continue;
        float rgb[3];
        borderkindcolour(landmap[c].nbrflag[i], rgb);
        // The far end is asked for near the start point, so that a link across a wrapped edge
        // takes the short way.
        const float x2 = L2Snearx(n, x1, y1), y2 = L2Sneary(n, x1, y1);
        linearea(x1, mapv.sh - y1, x2, mapv.sh - y2, rgb[0], rgb[1], rgb[2], 1, 10, 0);
    }
}

void drawprovinces()
{
    // The marks switched with alt-4 to alt-7, in that order, choose which groups of provinces are
    // pointed out.
    provinput.editorgroups = (E.marks[0] ? ed_thrones : 0) | (E.marks[1] ? ed_manysites : 0) |
                             (E.marks[2] ? ed_starts : 0) | (E.marks[3] ? ed_terrain : 0);
    setlabelshadow();
    if (validprov(E.current)) drawprov(-1, E.current, provview_editor, 1);
    drawlinks();
    if (activeplane < 0) return;
    for (int i = std::max(1, plane[activeplane].first); i <= plane[activeplane].last && i < MAXLAND; i++)
        if (i != E.current) drawprov(-1, i, provview_editor, 0);
}

void askname()
{
    const int c = E.current;
    if (c < 1 || c >= MAXLAND) return;
    char name[40];
    mystrcpy(name, land[c].name, sizeof name);
    if (!askstring("Enter new name", name, 35, 1)) return;
    name[35] = 0;
    // A per cent sign becomes a blank: "50% Hill" is stored as "50  Hill".
    for (char *q = name; *q; q++)
        if (*q == '%') *q = ' ';
    mystrcpy(land[c].name, name, sizeof land[c].name);
    clearkeys();
}

void gotoprov()
{
    // The upper limit is kept at 1 or more so that the question has a proper range even without
    // provinces; validprov then turns the answer down.
    const int n = askint(1, std::max(1, highestland), "Goto province number");
    if (!validprov(n)) return;
    mapv.cx = landmap[n].x;
    mapv.cy = landmap[n].y;
    clampmapcentre();
    E.current = n;
}

// Keeps the gate number and the tb_gateway bit in step: a number above 0 sets the bit, and 0
// clears it. A negative answer changes nothing.
void askgate()
{
    const int c = E.current;
    if (c < 1 || c >= MAXLAND) return;
    const int g = asknumber("Gate", "Gate Number (0=none)");
    if (g < 0) return;
    landmap[c].gate = static_cast<int16_t>(g);
    if (g)
        landmap[c].terrain |= tmask(tb_gateway);
    else
        landmap[c].terrain &= ~tmask(tb_gateway);
}

// Acts on the link between the current province and the one under the mouse. The road key toggles
// flag 8 on their border. With the left button, ctrl removes the link, shift steps through the
// border kinds, and a plain press adds a link.
void neighbourmouse(int id)
{
    const int b = framestate.buttons;
    const int p = provundermouse();
    const int c = E.current;
    const bool overui = overbox(framestate.mousex, framestate.mousey);
    if (id == ID_ROAD && !overui && p > 0 && p != c && validprov(c)) {
        if (nbrflags(c, p) & 8)
            clearborderflag(c, p, 8);
        else
            setborderflag(c, p, 8);
    }
    if (!(b & 1) || overui || !validprov(c)) return;
    if (ctrl()) {
        // removenbor takes out one direction, so it is called for both; otherwise one province
        // would still list the other. Ctrl does not look at E.armed, so dragging cuts the link to
        // each neighbour passed.
        if (p > 0 && p != c && isneighbour(c, p)) {
            removenbor(c, p);
            removenbor(p, c);
        }
        return;
    }
    if (shift()) {
        if (E.armed && p > 0 && p != c && isneighbour(c, p)) {
            const int f = cycleborder(c, p);
            dbg("%d - %d, nborspec 0x%x\n", c, p, f);
        }
        // One step for one press: while the button stays down, the border kind would otherwise
        // change every frame.
        if (E.armed) E.armed = 0;
        return;
    }
    // The mouse stays armed here, so one drag can link several provinces. The neighbour test stops
    // a held button from adding the same link again.
    if (E.armed && p > 0 && p != c && !isneighbour(c, p)) {
        dbg("addnbor %d -> %d\n", c, p);
        addnborpair(c, p);
    }
}

// Paints at the mouse with the chosen tool, frame after frame while the left button is down. It
// waits for E.armed, so the press that closed a dialog does not leave paint on the map.
void areamouse()
{
    if (!(framestate.buttons & 1) || !E.armed || overbox(framestate.mousex, framestate.mousey)) return;
    int x = 0, y = 0;
    mousepixel(&x, &y);
    // Pencil 5 serves when no tool has the stored id.
    const tool *t = &TOOLS[1];
    for (const tool &k : TOOLS)
        if (k.id == E.tool) t = &k;
    int changed = 0;
    if (!t->smart) {
        changed = paintdisc(x, y, t->size, E.current);
    } else {
        // The work grows with the frame time, which keeps the speed of filling even. The time is
        // held between 1 and 50, so one long stall cannot cause a huge fill: size 10 at 16 gives
        // 160.
        const int budget = t->size * std::min(std::max(framestate.frametime, 1), 50);
        const int tol = ctrl() ? 120 : 20;
        // The fill starts from the pixel under the mouse and its four neighbours. The rounding
        // shares the budget without loss: 7 would split into 2, 2, 1, 1 and 1.
        changed += smartfill(x, y, E.current, (budget + 4) / 5, tol);
        changed += smartfill(x + 1, y, E.current, (budget + 3) / 5, tol);
        changed += smartfill(x, y + 1, E.current, (budget + 2) / 5, tol);
        changed += smartfill(x - 1, y, E.current, (budget + 1) / 5, tol);
        changed += smartfill(x, y - 1, E.current, budget / 5, tol);
    }
    // A stroke that changed no pixel leaves the picture as it is and saves the redraw.
    if (changed) {
        E.overlay = -9;
        widendirty(x, y);
    }
}

// Answers 1 when the editor is left.
int choice(int id)
{
    const int c = E.current;
    // Toggles belong to neighbour mode. A match is finished here, so its id never reaches the
    // ranges or the switch below.
    for (const toggle &t : TOGGLES) {
        if (t.id != id || E.areas) continue;
        if ((t.bit == tb_goodstart || t.bit == tb_throne || t.bit == tb_nothrone || t.bit == tb_warmer ||
             t.bit == tb_colder) &&
            !validprov(c))
            return 0;
        edittoggle(c, t.bit);
        refreshtoggle(t);
        return 0;
    }
    // Tools, teams, planes and marks are handled by id range and then run on into the switch,
    // which has no case for them.
    for (const tool &t : TOOLS)
        if (t.id == id) E.tool = id;
    if (id >= ID_TEAM0 && id <= ID_TEAM0 + 8 && !E.areas) setstartteam(c, id - ID_TEAM0);
    if (id >= ID_PLANE0 && id <= ID_PLANE0 + 8) viewplane(id - ID_PLANE0);
    if (id >= ID_MARK0 && id < ID_MARK0 + 4) E.marks[id - ID_MARK0] = !E.marks[id - ID_MARK0];
    switch (id) {
    case ID_RENAME: askname(); break;
    case ID_RANDNAME:
        if (c > 0) setlandname(c);
        break;
    case ID_GOTO: gotoprov(); break;
    case ID_SAVE:
        dimmap();
        saveall();
        break;
    case ID_BATTLE: battlegroundlook(c); break;
    case ID_HELP:
        dimmap();
        textpages(E.areas ? 10 : 6);
        break;
    case ID_SITES:
        // Clears all the known sites of the province at once, whichever of the site lines was
        // clicked.
        if (c >= 0 && c < MAXLAND) landmap[c].terrain &= ~KNOWNSITEMASK;
        break;
    case ID_ADVANCED:
        advancedmapcommands(c);
        E.armed = 0;
        break;
    case ID_NAMES: mapfilterword ^= mapfilter_names; break;
    case ID_MODE: switchmode(); break;
    case ID_FLAGS: mapfilterword ^= mapfilter_flags; break;
    case ID_F5:
        dbg("--- F5 ---\n");
        // Pairs with the SaveRMH call made after the first frame.
        RestoreRMH();
        markoutdated(activeplane);
        break;
    case ID_F4:
        dbg("--- F4 --- on '%s'\n", activeplane >= 0 ? plane[activeplane].text2 : "");
        RemoveFancyTerrains();
        createterrains(activeplane);
        markoutdated(activeplane);
        break;
    case ID_F11:
        E.hidden = !E.hidden;
        // Hiding the box also turns the flags off, and showing it turns them on, whatever alt-3
        // had set before.
        if (E.hidden)
            mapfilterword &= ~mapfilter_flags;
        else
            mapfilterword |= mapfilter_flags;
        break;
    case ID_GATE:
        if (c > 0) askgate();
        break;
    case ID_REFRESH: E.autorefresh = !E.autorefresh; break;
    case ID_ADVTERRAIN: E.advterrain = !E.advterrain; break;
    case ID_CONSOLE: debugconsole(0); break;
    case ID_DUMP:
        if (c >= 0 && c < MAXLAND)
            for (int i = 0; i < MAXNBR && landmap[c].nbr[i] > 0; i++)
                dbg("lnr %d - %d  nborspec 0x%x\n", c, landmap[c].nbr[i], landmap[c].nbrflag[i]);
        break;
    case ID_GROWALL:
        if (activeplane >= 0)
            for (int l = plane[activeplane].first; l <= plane[activeplane].last; l++) growprov(l);
        E.overlay = -9;
        break;
    case ID_BORDERPIC:
        dimmap();
        loadborderimage();
        E.overlay = -9;
        E.armed = 0;
        break;
    case ID_LONELY:
        // Redrawn only if something was removed; growing and shrinking one province below follow
        // the same rule.
        if (removelonely(40) > 0) E.overlay = -9;
        break;
    case ID_NEWCOLOURS:
        drawprovcolours();
        E.overlay = -9;
        break;
    case ID_BARRIER: {
        int x = 0, y = 0;
        mousepixel(&x, &y);
        pickbarrier(x, y);
        break;
    }
    case ID_SMOOTH:
        smoothborders(2);
        E.overlay = -9;
        break;
    // With no current province the painting tools are given number 0.
    case ID_NONE: E.current = 0; break;
    case ID_CLEARAREA:
        clearprovarea(c);
        E.overlay = -9;
        break;
    case ID_SMOOTH3:
        smoothborders(3);
        E.overlay = -9;
        break;
    case ID_GROW:
        if (growprov(c) > 0) E.overlay = -9;
        break;
    case ID_SHRINK:
        if (shrinkprov(c) > 0) E.overlay = -9;
        break;
    case ID_UNBARRIER: unsetbarriers(); break;
    case ID_STATS:
        mapstats();
        E.armed = 0;
        break;
    case ID_EXIT: return 1;
    default: break;
    }
    return 0;
}

}  // namespace

// Runs one editing session from entry to Exit. It borrows the drag setting, map filters, mipmaps
// and loaded flag, and gives each back after the loop, so a way out added inside the loop must
// still pass through that part.
void mapeditor()
{
    dbg("mapeditor '%s'\n", editmapname);
    // A new session forgets the last one's mode, marks and selection.
    E = mapeditrec{};
    const int keepmipmaps = mapmipmaps;
    const int keeploaded = mapv.loaded;
    // The left button paints and links here: it does not drag the map.
    const int keepdrag = mapprefs.leftdrag;
    mapprefs.leftdrag = 0;
    setmapview(0, 0, static_cast<float>(virtw), static_cast<float>(virth), virtw, virth);
    mapv.loaded = 1;
    if (activeplane >= 0 && activeplane < MAXPLANES) {
        mapv.zoom = getautozoom(activeplane);
        // A plane without a picture has no size to centre on, so the centre stays as it was.
        if (bigmap[activeplane].width > 0) {
            mapv.cx = bigmap[activeplane].width / 2.0f;
            mapv.cy = bigmap[activeplane].height / 2.0f;
        }
    }
    landdistwarn();
    const int keptfilters = mapfilterword;
    mapfilterword = mapfilter_editor;
    drawprovcolours();
    unsetbarriers();
    forgethighlight();
    bool first = true;
    for (;;) {
        buildbox();
        drawprovinces();
        const int id = modechange(0, 6);
        // Done once, after the first frame but before its choice is applied, so what is saved has
        // no edits from this session in it.
        if (first) {
            SaveRMH();
            first = false;
        }
        // Exit leaves before the mouse is looked at, so the last click does not edit the map.
        if (choice(id)) break;
        // Runs after the choice, which may just have changed the terrain bits of the current
        // province.
        if (E.current >= 0 && E.current < MAXLAND) maskconsistent(E.current);
        // The right button selects a province in both modes. It comes before the left button's
        // work, so that work already uses the new selection.
        if (framestate.buttons & 2) {
            const int n = S2Lnear(framestate.mousex, mapv.sh - framestate.mousey, planewrap());
            if (n > 0) {
                E.current = n;
                dbg("goto lnr %d (%d %d)\n", n, landmap[n].x, landmap[n].y);
            }
        }
        if (E.areas)
            areamouse();
        else
            neighbourmouse(id);
        // Arms the mouse once the left, right and middle buttons are all up. Code that opens a
        // dialog sets it to 0, and this line ends that wait.
        if (!(framestate.buttons & 7)) E.armed = 1;
        // Comes last so that it sees the frame's selection, mode and painting together and redraws
        // at most once.
        refreshoverlay();
    }
    E.viewed = activeplane;
    mapfilterword = keptfilters;
    mapprefs.leftdrag = keepdrag;
    mapmipmaps = keepmipmaps;
    // Must come before the kept pictures are freed below, since the plain pixels are taken from
    // them.
    if (activeplane >= 0 && activeplane < MAXPLANES) restorepicture(activeplane);
    // The picture goes back unpainted; the areas stay as edited, so that a
    // second visit before the map is loaded again finds them.
    freebigmaptex();
    freekeptpictures();
    provinput.editorgroups = 0;
    mapv.loaded = keeploaded;
    clearbox();
}
