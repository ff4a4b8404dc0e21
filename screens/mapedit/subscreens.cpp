// The screens the map editor opens: the advanced commands on the plane and
// the map, a province's battle ground look, the colour picker of the map's
// dominion colour and the map statistics. Each is a box over the live map,
// built again every frame until its Exit or Ok.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/dialogs/browser.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "map/edit/areas.h"
#include "map/edit/provedit.h"
#include "map/gen/terrains.h"
#include "map/names/landnaming.h"
#include "map/picture/bigmap.h"
#include "map/picture/maptex.h"
#include "map/picture/overlay.h"
#include "map/reader/mapfile.h"
#include "runtime/boxmsg.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/rng.h"
#include "screens/dialogs/headings.h"
#include "screens/mapedit/mapeditor.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"

namespace {

// Draws boxes over the map, each a loop that rebuilds its box, waits in modechange for an id and
// acts on it before drawing again. Edits go into the shared map records (plane, landmap, land and
// the dominion colour) while a box is open, so closing it saves nothing further; the colour picker
// alone keeps a copy to undo with. The advanced commands are the hub: they open the battle ground
// look and the colour picker, and hand the larger edits to functions that work on the whole plane
// or map. The terrain and rerender commands don't draw, they flag the plane's picture as outdated.
enum : int {
    AC_EXIT = 1, AC_WRAP = 2, AC_NONBRS = 3, AC_RANDNAMES = 4, AC_INSERTED = 5, AC_REMOVED = 6, AC_NONAMES = 7,
    AC_BATTLE = 8, AC_WHITE = 13, AC_BLACK = 14, AC_DOMCOL = 15, AC_F4 = 16, AC_F5 = 17, AC_REPLICATE = 18,
    AC_DEEPCAVES = 19, AC_FOG = 20, AC_ADDPLANE = 21, AC_REMOVEPLANE = 22,
};

// The preview nation of the colour picker: its overlay follows the map's
// dominion colour.
constexpr int PREVIEWNATION = 57;

// A plane number outside the table is ignored, so callers needn't check it first.
void markoutdated(int p)
{
    if (p >= 0 && p < MAXPLANES) bigmap[p].outdated = 1;
}

void addplane()
{
    // An index of 5 still gets through and 6 is refused. With planes counted from 0, this command
    // stops once there are seven.
    if (highestplane > 5) {
        boxmsg("Too many planes");
        return;
    }
    // The first plane's picture decides what the browser offers: .zmp files when plane 0 uses one,
    // .tga files otherwise.
    const bool zmp = hasext(plane[0].text2, ".zmp");
    const char *zmpf[] = {".zmp", "END"};
    const char *tgaf[] = {".tga", "END"};
    char path[BROWSEFOLDERLEN + BROWSENAMELEN];
    const int got = filebrowser2("Choose map image", -2, localmappath, zmp ? zmpf : tgaf, "", path, sizeof path);
    // path has no initial value, so the log reads it only when the browser answered 1.
    dbg("choose: %d '%s'\n", got, got == 1 ? path : "");
    if (got != 1) return;
    char why[3000];
    if (addeditorplane(path, why, sizeof why) < 0) {
        boxmsg("%s", why);
        return;
    }
    // Reached only when the plane was added. A cancelled browser or a refused picture returns
    // earlier and leaves the textures alone.
    freebigmaptex();
}

}  // namespace

// Each pass copies the plane's settings into locals, lets the toggles change those, writes them
// back after modechange and then runs the chosen command. The argument is the selected province
// and matters just to the inserted, removed and battle ground commands; the others work on the
// viewed plane or the whole map.
void advancedmapcommands(int a)
{
    for (;;) {
        // A negative activeplane falls back to the first plane. The number is worked out again on
        // each pass, so a change of plane made by a command is picked up on the next one.
        const int p = activeplane >= 0 ? activeplane : 0;
        // Bit 0 of wrap is horizontal and bit 1 vertical. A wrap of 2 gives hwrap 0 and vwrap 1,
        // and the write below turns them back into 2 * 1 + 0 = 2.
        int hwrap = plane[p].wrap & 1, vwrap = (plane[p].wrap & 2) >> 1;
        // Both flags say "no", so the toggles hold the inverse: a set bit shows as off, a clear
        // one as on.
        int deep = !(plane[p].pflags & pf_nodeepcaves), fog = !(plane[p].pflags & pf_nohide);
        clearbox();
        boxtitle("Advanced Map Editor Commands");
        setboxwidth(300);
        boxcontrol(8);
        guiheading("Map Editor Settings");
        const char *marks[] = {"Mark throne sites", "Mark many sites", "Mark start positions", "Mark terrain type"};
        const char *markhelp[] = {
            "(4) An icon will be shown in the map editor for provinces tagged as suitable throne sites",
            "(5) An icon will be shown in the map editor for provinces tagged with high site frequency",
            "(6) An icon will be shown in the map editor for provinces tagged as suitable start provinces",
            "(7) Icons will be shown in the map editor indicating the terrain of a province",
        };
        for (int k = 0; k < 4; k++) {
            // These toggles write straight into mapedit.marks, so they use id 0 and need neither a
            // write back nor a case in the switch.
            boxtoggle(0, &mapedit.marks[k], "%s", marks[k]);
            boxtooltip("%s", markhelp[k]);
        }
        endsubbox();
        guiheading("Advanced Plane Settings & Commands");
        boxtoggle(AC_WRAP, &hwrap, "Horizontal wraparound");
        boxtoggle(AC_WRAP, &vwrap, "Vertical wraparound");
        boxtoggle(AC_DEEPCAVES, &deep, "Deep caves plane enabled");
        boxtooltip("A plane with random caves will be created during game creation. Tunnels between the cave plane "
                   "and the first plane with deep caves enabled will also be dug.");
        boxtoggle(AC_FOG, &fog, "Fog of War enabled");
        boxtext(AC_NONBRS, "Remove neighbors");
        boxtooltip("Remove all neighbors in the world");
        boxtext(AC_REPLICATE, "Replicate neighbors from previous plane");
        boxtext(AC_RANDNAMES, "Randomize names");
        boxtooltip("Random names for all provinces in the world. This is not necessary as any unnamed province will "
                   "get a random name when creating a new game.");
        boxtext(AC_NONAMES, "Remove all names");
        boxtooltip("Removes any fixed names for all provinces in the world.");
        const char *coltip = "Change the color for all the province names on the map. Show map province names by "
                             "pressing '9' when viewing the map.";
        // The line names the current colour, and its id is the command that switches away from it.
        // With white text a click sends AC_WHITE, which sets 0.1; that is below 0.8, so the next
        // pass shows the black line, whose AC_BLACK sets 1 again. A first value of -1 counts as
        // white too.
        if (maptextcol[0] == -1 || maptextcol[0] >= 0.8f)
            boxtext(AC_WHITE, "Province name color is white");
        else
            boxtext(AC_BLACK, "Province name color is black");
        boxtooltip("%s", coltip);
        const uint8_t *dc = mapdomcol();
        setnewlinemode(0);
        boxtext(AC_DOMCOL, "Dominion overlay color: ");
        boxrect(AC_DOMCOL, 20, dc[0] / 255.0f, dc[1] / 255.0f, dc[2] / 255.0f, dc[3] / 255.0f);
        setnewlinemode(1);
        boxtext(AC_DOMCOL, " (%d %d %d %d)", dc[0], dc[1], dc[2], dc[3]);
        boxtext(AC_F4, "Randomize Terrains");
        boxtooltip("(F4) Put random terrains in all provinces.");
        addshortcut(AC_F4, key_f1 + 3);
        boxtext(AC_F5, "Rerender Map");
        boxtooltip("(F5) Redraw the map, use this after changing terrains to make the make look correct again.");
        addshortcut(AC_F5, key_f1 + 4);
        boxtext(AC_ADDPLANE, "Add Plane");
        boxtooltip("Adds a new 'tga' or 'zmp' file as a new plane for the current map.");
        if (highestplane > 0) {
            boxtext(AC_REMOVEPLANE, "Remove Plane");
            boxtooltip("Deletes the last plane.");
        }
        endsubbox();
        guiheading("Advanced Province Settings");
        boxtext(AC_INSERTED, "Province inserted");
        boxtooltip("Use this if you have inserted a new province in your map and don't want to recreate all neighbors "
                   "and terrains. First select your new province, then click this once.");
        boxtext(AC_REMOVED, "Province removed");
        boxtooltip("Use this before you remove the province from your map and most neighbors will still be correct "
                   "afterwards. Select the province you are about to remove and click this once, then remove the "
                   "white dot in the map image and restart Varnholde.");
        boxtext(AC_BATTLE, "Battle Ground");
        boxtooltip("(x) Alter battle ground appearance for the selected province. Normally there is no need for this.");
        addshortcut(AC_BATTLE, 'x');
        endsubbox();
        boxcontrol(9);
        boxvspace(5);
        boxtext(AC_EXIT, "Exit");
        addshortcut(AC_EXIT, key_esc);
        addshortcut(AC_EXIT, key_return);
        showbox(-1, -1);
        const int id = modechange(0, 6);
        // Written back on every pass, ahead of the switch, so a command runs on the settings as
        // just toggled and leaving with Exit keeps them. That is also why the ids of these toggles
        // have no case below.
        plane[p].wrap = static_cast<uint8_t>(2 * vwrap + hwrap);
        if (deep)
            plane[p].pflags &= ~pf_nodeepcaves;
        else
            plane[p].pflags |= pf_nodeepcaves;
        if (fog)
            plane[p].pflags &= ~pf_nohide;
        else
            plane[p].pflags |= pf_nohide;
        switch (id) {
        case AC_NONBRS:
            // Covers the provinces of the whole map, not just the viewed plane. List and flags are
            // cleared together so no flag outlives its neighbour. Province numbers start at 1, and
            // the MAXLAND test keeps the index inside the table.
            for (int l = 1; l <= highestland && l < MAXLAND; l++) {
                std::memset(landmap[l].nbr, 0, sizeof landmap[l].nbr);
                std::memset(landmap[l].nbrflag, 0, sizeof landmap[l].nbrflag);
            }
            break;
        case AC_REPLICATE: replicatenbors(p); break;
        case AC_RANDNAMES:
            for (int l = 1; l <= highestland && l < MAXLAND; l++) setlandname(l);
            break;
        case AC_NONAMES:
            // An empty first character is what makes a province unnamed; battlegroundlook tests
            // for the same thing when it builds its title.
            for (int l = 1; l <= highestland && l < MAXLAND; l++) land[l].name[0] = 0;
            break;
        case AC_WHITE:
            maptextcol[0] = maptextcol[1] = maptextcol[2] = 0.1f;
            maptextcol[3] = 1;
            break;
        case AC_BLACK: maptextcol[0] = maptextcol[1] = maptextcol[2] = maptextcol[3] = 1; break;
        case AC_DOMCOL: {
            uint8_t *c = mapdomcol();
            // The picker wants ints, so the bytes are widened here and narrowed again on Ok. It
            // previews in this same colour storage and puts the old bytes back itself on Cancel,
            // so a 0 answer needs no work here.
            int r = c[0], g = c[1], b = c[2], al = c[3];
            if (colourpicker("Dominion Overlay Color", &r, &g, &b, &al)) {
                c[0] = static_cast<uint8_t>(r), c[1] = static_cast<uint8_t>(g), c[2] = static_cast<uint8_t>(b);
                c[3] = static_cast<uint8_t>(al);
            }
            break;
        }
        case AC_F4:
            dbg("--- F4 --- on '%s'\n", plane[p].text2);
            // The old fancy terrains go before new ones are made. The outdated flag comes last,
            // when the terrains are in place, and is set just for the viewed plane.
            RemoveFancyTerrains();
            createterrains(p);
            markoutdated(p);
            break;
        case AC_F5:
            dbg("--- F5 ---\n");
            markoutdated(p);
            break;
        case AC_ADDPLANE: addplane(); break;
        case AC_REMOVEPLANE: removelastplane(); break;
        case AC_INSERTED: provinserted(a); break;
        case AC_REMOVED: provremoved(a); break;
        case AC_BATTLE: battlegroundlook(a); break;
        default: break;
        }
        if (id == AC_EXIT) break;
    }
    clearbox();
}

void battlegroundlook(int n)
{
    // The number indexes both land and landmap, so one outside 0 to MAXLAND - 1 returns before a
    // box is opened.
    if (n < 0 || n >= MAXLAND) return;
    landmaprec &m = landmap[n];
    for (;;) {
        clearbox();
        if (land[n].name[0])
            boxtitle("Battle Ground Look for %s (%d)", land[n].name, n);
        else
            boxtitle("Battle Ground Look for %d", n);
        // These point into the province's own record, so a click changes the map at once and there
        // is no Cancel. The values are signed because a negative first component marks the colour
        // as unaltered, beside the normal 0 to 255.
        int16_t *cols[3] = {m.groundcol, m.rockcol, m.fogcol};
        const char *names[3] = {"groundcol", "rockcol", "fogcol"};
        for (int k = 0; k < 3; k++) {
            const int16_t *c = cols[k];
            if (c[0] < 0)
                boxtext(4 + k, "%s is unaltered", names[k]);
            else
                boxtextcolstr(4 + k, c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1, names[k]);
            boxtooltip("(%d) Left click to randomize, right click to reset", k + 1);
            addshortcut(4 + k, '1' + k);
        }
        boxtext(2, "Skybox: %s", m.skybox);
        boxtooltip("This is the picture shown in the background of the battlefield. I.e. the sky. It should be "
                   "512*512 or 1024*1024 pixels large");
        boxtext(3, "Batmap: %s", m.batmap);
        boxtooltip("Enter 'empty' to get a translucent battle ground floor otherwise a randomly generated battlefield "
                   "will be used.");
        boxvspace(4);
        boxtext(1, "Ok");
        addshortcut(1, key_return);
        addshortcut(1, key_esc);
        showbox(-1, -1);
        const int id = modechange(0, 6);
        // A left click answers with the item's id and a right click with its negative. So 5 picks
        // cols[1], the rockcol, and gives it three random components, while -5 picks the same
        // array and sets all three to -1.
        if (id >= 4 && id <= 6)
            for (int k = 0; k < 3; k++) cols[id - 4][k] = static_cast<int16_t>(rndn(256));
        if (id <= -4 && id >= -6)
            for (int k = 0; k < 3; k++) cols[-id - 4][k] = -1;
        if (id == 2) askstring("Skybox", m.skybox, 100, 1);
        if (id == 3) askstring("Batmap", m.batmap, 100, 1);
        if (id == 1) break;
    }
    clearbox();
}

// The sliders work on a copy of the caller's values, and only Ok writes them back. The alpha
// pointer may be null: then its slider is left out, alpha starts at 255 and none is returned. The
// other three pointers are read at once and must be valid.
int colourpicker(const char *title, int *r, int *g, int *b, int *a)
{
    int v[4] = {*r, *g, *b, a ? *a : 255};
    for (int l = 1; l < std::min(highestland, 100); l++) {
        // Gives the preview nation dominion in the first 14 provinces and in about one in twenty
        // of the later ones, so the overlay has some areas to show the colour on.
        if (l > 14 && rndn(100) >= 5) continue;
        land[l].domnation = PREVIEWNATION;
        land[l].domstr = 1;
    }
    // The dominion overlay has to be the active mode for the preview; the earlier mode is put back
    // after the loop, on Ok and Cancel alike.
    const int keepmode = overlaymode;
    overlaymode = overlay_dominion;
    uint8_t *dc = mapdomcol();
    const uint8_t keep[4] = {dc[0], dc[1], dc[2], dc[3]};
    auto show = [&] {
        // The colour is stored as bytes, so it is clamped before the cast: 300 becomes 255, where
        // a bare cast would wrap it to 44. The overlay is updated only after all four bytes are in
        // place.
        for (int k = 0; k < 4; k++) dc[k] = static_cast<uint8_t>(std::clamp(v[k], 0, 255));
        updatemapoverlay(PREVIEWNATION, -1, 1);
    };
    show();
    int answer = 0;
    for (;;) {
        int before[4];
        // Taken before the box is drawn and answered, so that the comparison further down sees
        // what changed during this pass.
        std::memcpy(before, v, sizeof v);
        clearbox();
        boxtitle("%s", title);
        setboxwidth(400);
        boxcontrol(8);
        SBS(2);
        boxrect(0, 400, v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, 1);
        SBS(1);
        boxvspace(5);
        const char *labels[4] = {"Red", "Green", "Blue", "Alpha (opacity)"};
        for (int k = 0; k < (a ? 4 : 3); k++) {
            boxtext(0, "%s", labels[k]);
            boxnumitem(0, 325, 0, 255, 1, &v[k], 1, 1, 1, 1, 0, 255);
        }
        boxcontrol(9);
        boxvspace(5);
        boxtext(3, "Light Yellow (default)");
        boxtext(4, "Dark Yellow");
        boxvspace(5);
        boxtext(1, "Ok");
        addshortcut(1, key_return);
        boxtext(2, "Cancel");
        addshortcut(2, key_esc);
        showbox(-1, -1);
        const int id = modechange(0, 6);
        // The presets set alpha as well: 25 of 255 is about a tenth of full opacity. They change
        // just the working copy, so the picker stays open and Cancel still undoes them.
        if (id == 3) v[0] = 255, v[1] = 242, v[2] = 160, v[3] = 25;
        if (id == 4) v[0] = 250, v[1] = 162, v[2] = 19, v[3] = 25;
        // One comparison catches both the sliders, which write into v through pointers, and the
        // presets above. The overlay is computed again only on passes where a value really
        // changed.
        if (std::memcmp(before, v, sizeof v) != 0) show();
        if (id == 1) {
            *r = v[0], *g = v[1], *b = v[2];
            if (a) *a = v[3];
            answer = 1;
            break;
        }
        if (id == 2) break;
    }
    // Cancel leaves the map's colour as it was before the picker opened.
    if (!answer) std::memcpy(dc, keep, 4);
    overlaymode = keepmode;
    clearbox();
    return answer;
}

void mapstats()
{
    // Counted once, before the loop. Nothing in this box edits the map, so each pass can draw the
    // same numbers.
    const mapstatsrec s = countmapstats();
    for (;;) {
        clearbox();
        boxtitle("Map Stats");
        setboxwidth(300);
        boxcontrol(8);
        guiheading("Provinces");
        boxtext(0, "Land Provinces: %d", s.land);
        boxtext(0, "Sea Provinces: %d", s.sea);
        boxtext(0, "Total: %d", s.land + s.sea);
        endsubbox();
        guiheading("Terrain Types");
        boxtext(0, "Plains: %d", s.plains);
        boxtext(0, "Swamps: %d", s.swamps);
        boxtext(0, "Wastes: %d", s.wastes);
        boxtext(0, "Caves: %d", s.caves);
        boxtext(0, "Farms: %d", s.farms);
        boxtext(0, "Forests: %d", s.forests);
        boxtext(0, "Highlands: %d", s.highlands);
        boxtext(0, "Mountains: %d", s.mountains);
        endsubbox();
        if (s.team[0] || s.team[1] || s.team[2] || s.team[3]) {
            guiheading("Team Start Locations");
            for (int t = 0; t < 7; t++)
                if (s.team[t]) boxtext(0, "Team %d: %d", t + 1, s.team[t]);
            endsubbox();
        }
        guiheading("Special Attributes");
        boxtext(0, "Starts: %d", s.starts);
        boxtext(0, "Large: %d", s.large);
        boxtext(0, "Small: %d", s.small);
        endsubbox();
        boxvspace(5);
        boxcontrol(9);
        boxtext(1, "Exit");
        addshortcut(1, key_esc);
        addshortcut(1, key_return);
        showbox(-1, -1);
        // The text lines have id 0, which leaves Exit as the one item to act on. Any other answer
        // just builds the box again.
        if (modechange(0, 6) == 1) break;
    }
    clearbox();
}
