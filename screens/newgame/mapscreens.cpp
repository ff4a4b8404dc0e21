/*
 * Lets the player pick a map from a sortable list, look at its picture and description, delete it,
 * or choose a random layout by its image. choosemap sorts an array of maplist indexes, not the
 * list itself, and draws it through buildmaplist; a positive map code takes the map, a negative
 * one opens mapinfo first. Previews use bigmap[0], the world's own picture, so loadmappreview must
 * run before mappreviewitem and wipes the lands. Each box is rebuilt before every wait in
 * modechange.
 */
#include "screens/newgame/mapscreens.h"

#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/boxes/guitex.h"
#include "gui/box/builders.h"
#include "gui/controls/sprites.h"
#include "gui/dialogs/prompts.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "map/list/mapchoice.h"
#include "map/list/maplist.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "map/reader/mapscan.h"
#include "map/view/mapview.h"
#include "newgame/create/gisetrules.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/strutil.h"
#include "screens/worldmap/worldmap.h"
#include "world/provinces/plane.h"

namespace {

// The three sort codes must stay consecutive, since choosemap turns them into columns 1 to 3 by
// subtraction. Map codes start at 1000, above the others, and carry the maplist index.
constexpr int CM_CANCEL = 1, CM_BYNAME = 10, CM_BYLAND = 11, CM_BYSEA = 12, CM_MAP = 1000;
constexpr int LAYOUT_CANCEL = 1, LAYOUT_BUTTON = 1000;
constexpr int MI_OK = 999, MI_CANCEL = 998, MI_DELETE = 997;
constexpr float MI_WIDTH = 550;

// provs includes the sea provinces: 120 in all with 30 at sea gives 90 on land.
int landprovs(int k) { return maplist[k].provs - maplist[k].seaprovs; }

// Strictly out of order for the key: a must come after b.
bool after(int a, int b, int key)
{
    // The size of the key picks the column and its sign the direction. With key 2, a map of 40
    // land provinces before one of 90 gives 90 - 40 > 0, so they are swapped and the larger comes
    // first; key -2 reverses that. Titles run from A to Z for key 1.
    const int sign = key < 0 ? -1 : 1;
    switch (key * sign) {
    case 1: return sign * std::strcmp(maplist[a].title, maplist[b].title) > 0;
    case 2: return sign * (landprovs(b) - landprovs(a)) > 0;
    case 3: return sign * (maplist[b].seaprovs - maplist[a].seaprovs) > 0;
    default: return false;
    }
}

// The outputs and the map's own settings for map k, read by its players
// pass (which may set the wrap itself); 1 when the map can be used.
int takemap(int k, char *mapfile, char *picture, char *folder)
{
    // Both must be set before the map is read; set afterwards, they would overwrite what the map
    // file says about itself.
    mapwrap = maplist[k].wrap;
    mapdeepchoice = maplist[k].deepchoice;
    return takelistedmap(k, mapfile, picture, folder) != MAPREFUSED;
}

// Indexed by the wrap value. Entry 0 only fills the place, as buildmaplist uses the table for 1 to
// 3.
constexpr const char *WRAPTIPS[] = {"", "This map wraps around horizontally.", "This map wraps around vertically.",
                                    "This map wraps around in both directions, almost like a globe does."};

// The tab stops of the heading and of the rows must agree, or the columns no longer line up.
// Newline mode is off while a row's cells are placed and on again to end the row.
void buildmaplist(const int *order, int count)
{
    clearbox();
    boxtitle("Choose Map");
    setboxwidth(500);
    setnewlinemode(0);
    boxtab(40);
    boxtext(CM_BYNAME, "Map name");
    boxtooltip("Sort maps alphabetically");
    boxtab(330);
    boxtext(CM_BYLAND, "Land provinces");
    boxtooltip("Sort maps by number of land provinces");
    boxtab(420);
    boxtext(CM_BYSEA, "Sea provinces");
    boxtooltip("Sort maps by number of sea provinces");
    setnewlinemode(1);
    boxline();
    for (int i = 0; i < count; i++) {
        const int k = order[i];
        const mapfilerec &m = maplist[k];
        if (i % 2) boxband(0, 1, 1, 1, 0.06f);
        setnewlinemode(0);
        if (m.scenario) {
            boxtext(0, "*");
            boxtooltip("This map is a scenario and it most likely has fixed opponents and victory conditions.");
        }
        if (m.wrap >= 1 && m.wrap <= 3) {
            boxtab(16);
            boxtext(0, "~");
            boxtooltip("%s", WRAPTIPS[m.wrap]);
        }
        boxtab(40);
        // A map without provinces is listed but has code 0, so a click on it cannot come back as a
        // map code.
        if (m.provs < 1) {
            boxtextdimif(0, "%s", m.title);
            boxtooltip("This map has no provinces yet and cannot be played on.");
        } else {
            // The code holds the maplist index, not the row: with the order 4, 0 the first row
            // gives 1004. Sorting therefore never changes what a code means.
            boxtext(CM_MAP + k, "%s", m.title);
        }
        boxtab(330);
        boxtext(0, "%d", landprovs(k));
        boxtab(420);
        boxtext(0, "%d", m.seaprovs);
        setnewlinemode(1);
        if (i % 2) boxband(0, 1, 1, 1, 0);
    }
    boxline();
    boxtext(CM_CANCEL, "Cancel");
    addshortcut(CM_CANCEL, key_esc);
    showbox(-1, -1);
}

// Returns the index of the chosen layout, or -1 on cancel. Layout 0 is a real choice, so callers
// must test for a negative value.
int chooselayoutbox(const char *title, const char *stem, const char *(*name)(int), int count)
{
    for (;;) {
        clearbox();
        boxtitle("%s", title);
        setboxwidth(475);
        setnewlinemode(0);
        for (int i = 0; i < count; i++) {
            // Ends the first row after four buttons; button 5 then stands in column 1 at 118. The
            // break comes only once, so this serves up to eight buttons in two rows.
            if (i == 4) {
                setnewlinemode(1);
                setnewlinemode(0);
            }
            boxtab(float(i % 4) * 118);
            layoutbutton(LAYOUT_BUTTON + i, stem, i, 110, 1, name(i));
            boxtooltip("%s", name(i));
        }
        setnewlinemode(1);
        boxline();
        boxtext(LAYOUT_CANCEL, "Cancel");
        addshortcut(LAYOUT_CANCEL, key_return);
        addshortcut(LAYOUT_CANCEL, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        // Codes can arrive negative, which the map list uses for a look at a map. A layout has
        // nothing more to show, so both signs choose it.
        const int a = id < 0 ? -id : id;
        if (a >= LAYOUT_BUTTON && a < LAYOUT_BUTTON + count) {
            clearbox();
            return a - LAYOUT_BUTTON;
        }
        if (id == LAYOUT_CANCEL) {
            clearbox();
            return -1;
        }
    }
}

// The map's picture fitted into the box's item. The box lays out with y
// upwards, the map view downwards.
void mapinfodraw(float x, float y, float w, float h, int)
{
    // mapv is shared with the other map views. It is put back after drawing, so the small preview
    // leaves no trace in their position or scale.
    const mapviewrec keep = mapv;
    // Turns the item's lower edge, measured upwards, into its upper edge, measured downwards: with
    // a height of 768, an item at y 100 that is 200 high starts at 468.
    setmapview(x, float(virth) - y - h, w, h, virtw, virth);
    mapinfopreview(x, float(virth) - y - h, w, h);
    mapv = keep;
}

}  // namespace

// Makes a picture the one held in bigmap[0] and returns whether it can be shown. Unless the
// picture is already there, this clears the lands, also when the result is false, so it must not
// run while a world is still needed.
bool loadmappreview(const char *folder, const char *picture, int wrap)
{
    activeplane = 0;
    bigmaprec &b = bigmap[0];
    char path[BIGMAPPATHLEN];
    std::snprintf(path, sizeof path, "%s/%s", folder, picture);
    // Lets callers ask again at every redraw. All parts are needed: the same path alone would also
    // match a picture that failed to load or was marked outdated.
    if (!b.outdated && b.rgba && b.width > 0 && b.height > 0 && std::strcmp(b.imagepath, path) == 0) return true;
    b.outdated = 1;
    // Tiles of the picture shown before would otherwise stand for this one.
    freeplanetex(0);
    clearlands(1);
    mystrcpy(b.imagepath, path, BIGMAPPATHLEN);
    plane[0].wrap = uint8_t(wrap);
    // The picture is rendered once here: its size gives the preview's
    // height, and a picture that cannot be read gives no preview.
    return plainmapname(picture) && LoadBigMap() && b.width > 0 && b.height > 0;
}

int mappreviewitem(float width)
{
    const bigmaprec &b = bigmap[0];
    // Guards the division below and tells the caller that no item was added.
    if (b.width < 1 || b.height < 1) return -1;
    const int item = boxcallback2(0, width, 0, mapinfodraw);
    // Keeps the picture's proportions: 2200 by 1100 at a width of 550 gives a height of 275.
    setitemheight(item, width * float(b.height) / float(b.width));
    return item;
}

namespace {

// Removes one file of a map's folder; names that could lead out of the
// folder are never joined to it.
void deletemapfile(const char *folder, const char *name)
{
    if (!folder[0] || !plainmapname(name)) return;
    char path[MAPTEXTLEN + 1600];
    std::snprintf(path, sizeof path, "%s/%s", folder, name);
    if (!fileexists(path)) return;
    dbg("Delete %s\n", path);
    std::remove(path);
}

}  // namespace

// Returns 1 for Ok and 0 for cancel or a deleted map. Title, description and wrap come from
// globals, so the map must have been read before; choosemap does this through takemap.
int mapinfo(int withcancel, const char *file, const char *picture)
{
    dbg("mapinfo: '%s' '%s'\n", file, picture);
    char folder[1500] = "";
    const int where = findmapfile("", file, folder, sizeof folder);
    // Defeats the early return in loadmappreview, so the picture is read anew even if the path is
    // the same.
    bigmap[0].outdated = 1;
    // The world is wiped whether or not the map's folder was found.
    const bool shown = loadmappreview(folder, where > 0 ? picture : "", mapwrap);
    if (!shown) dbg("mapinfo: no picture: %s\n", maperror);
    int answer = -1;
    while (answer < 0) {
        clearbox();
        boxtitle("%s", maptitle);
        setboxwidth(MI_WIDTH);
        if (shown) {
            mappreviewitem(MI_WIDTH);
            boxvspace(8);
        }
        boxtextwidth(0, MI_WIDTH, mapdescription[0] ? mapdescription : "No description available.");
        boxline();
        boxtext(MI_OK, "Ok");
        addshortcut(MI_OK, key_return);
        if (where == 2) {
            boxtextdimif(0, "Delete map");
            boxtooltip("This is a steam workshop map, unsubscribing from steam will delete it automatically.");
        } else {
            boxtext(MI_DELETE, "Delete map");
            addshortcut(MI_DELETE, 'd');
        }
        if (withcancel) boxtext(MI_CANCEL, "Cancel");
        // Escape always has a meaning: cancel where that is offered, otherwise the same as Ok.
        addshortcut(withcancel ? MI_CANCEL : MI_OK, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == MI_OK) answer = 1;
        else if (id == MI_CANCEL && withcancel) answer = 0;
        else if (id == MI_DELETE && where != 2 && confirm("Delete Map?")) {
            deletemapfile(folder, picture);
            deletemapfile(folder, file);
            answer = 0;
        }
    }
    clearbox();
    // The world's picture is no longer the one the box drew.
    bigmap[0].outdated = 1;
    return answer;
}

void sortmaplist(int *order, int count, int key)
{
    // Neighbours only, and only when strictly out of order: maps alike keep
    // the order the list found them in.
    for (bool swapped = true; swapped;) {
        // The strict comparison is also what ends the loop: if equal neighbours were swapped, a
        // pass without a swap would never come.
        swapped = false;
        for (int i = 0; i + 1 < count; i++)
            if (after(order[i], order[i + 1], key)) {
                const int t = order[i];
                order[i] = order[i + 1];
                order[i + 1] = t;
                swapped = true;
            }
    }
}

// Returns 1 with the three names filled, or 0 with all of them empty.
int choosemap(char *mapfile, char *picture, char *folder)
{
    dbg("choosemap\n");
    // These globals describe a single map. They are reset here so that nothing from a map read
    // earlier carries over to the next choice.
    mapindependents = -1;
    mapfeatures = -1;
    nohomelandnames = 0;
    mapwrap = 0;
    mapdeepchoice = 1;
    mapfile[0] = picture[0] = folder[0] = 0;
    std::memset(specstart, 0, sizeof specstart);
    findmaps("", 0, 0);
    // A map without a picture has no world to make and is left out.
    static int order[MAXMAPFILES];
    int count = 0;
    for (int k = 0; k <= highestmapfile && k < MAXMAPFILES; k++) {
        if (!maplist[k].image[0]) {
            mess("map %d '%s' [%s] has no imagefile, skipped\n", k, maplist[k].file, maplist[k].title);
            continue;
        }
        order[count++] = k;
    }
    // No column has the key 0, so the first pass always sorts. After that the list is sorted only
    // when the key changes.
    int key = 1, sorted = 0;
    for (;;) {
        if (sorted != key) {
            sortmaplist(order, count, key);
            sorted = key;
        }
        buildmaplist(order, count);
        const int id = modechange(1, 0);
        if (id == CM_CANCEL) {
            clearbox();
            return 0;
        }
        if (id >= CM_BYNAME && id <= CM_BYSEA) {
            const int col = id - CM_BYNAME + 1;
            // A second click on the same heading turns the order round, 2 to -2 and back; another
            // heading starts with its own positive key.
            key = (key == col || key == -col) ? -key : col;
            continue;
        }
        const int k = (id < 0 ? -id : id) - CM_MAP;
        // Other codes end up here too: code 0 gives -1000 and is ignored. The tests also keep k
        // inside the list before it is used as an index.
        if (k < 0 || k > highestmapfile || k >= MAXMAPFILES || maplist[k].provs < 1 || !maplist[k].image[0])
            continue;
        if (id < 0) {
            // A look at the map before taking it: its picture and its own
            // words, then the list again.
            if (takemap(k, mapfile, picture, folder)) {
                mapinfo(0, mapfile, picture);
                // What the box showed may have been deleted: the list is
                // read again.
                findmaps("", 0, 0);
                // Old indexes may now point to other maps, so the order is rebuilt from nothing.
                // Setting sorted to 0 forces a new sort with the player's key.
                count = 0;
                for (int j = 0; j <= highestmapfile && j < MAXMAPFILES; j++)
                    if (maplist[j].image[0]) order[count++] = j;
                sorted = 0;
            } else {
                dbg("choosemap: '%s' cannot be used: %s\n", maplist[k].file, maperror);
            }
            // The look filled the outputs. They are emptied again in case the player cancels next.
            mapfile[0] = picture[0] = folder[0] = 0;
            continue;
        }
        if (takemap(k, mapfile, picture, folder)) {
            clearbox();
            return 1;
        }
        dbg("choosemap: '%s' cannot be used: %s\n", maplist[k].file, maperror);
        mapfile[0] = picture[0] = folder[0] = 0;
    }
}

// The image is looked up as stem plus index, such as maplayout3.tga. If it is absent or has no
// size, a text button with the same code takes its place, so the choice works without the
// pictures.
int layoutbutton(int id, const char *stem, int index, float width, float alpha, const char *name)
{
    char pic[sizeof datapath + 64];
    std::snprintf(pic, sizeof pic, "%s/%s%d.tga", datapath, stem, index);
    const int e = fileexists(pic) ? mtt(pic, 0, 0, 4, 0) : -1;
    if (e < 0 || guitex[e].texw < 1 || guitex[e].texh < 1)
        return boxtextcutcol(id, -1, -1, -1, alpha, width, "%s", name);
    // A text size of zero or less is replaced by 1 to keep the division below valid.
    const float ts = boxtextsize() > 0 ? boxtextsize() : 1;
    const int item = boximagetexcol(id, width / ts, int(guitex[e].tex), 1, 1, 1, alpha);
    setitemheight(item, width * float(guitex[e].texh) / float(guitex[e].texw));
    return item;
}

// The count sets both the buttons and the largest result: 8 gives the layouts 0 to 7, and the 6
// below gives 0 to 5.
int choosemaplayout() { return chooselayoutbox("Random Map Layout", "maplayout", layoutname, 8); }

int choosecavelayout() { return chooselayoutbox("Random Cave Layout", "cavelayout", cavelayoutname, 6); }
