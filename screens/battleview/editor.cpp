/*
 * Edits the battlefield by hand and keeps it in map files. bvhandle passes ids to editaction and
 * mouse passes field clicks to editclick; these change the field or open a chooser, and a change
 * is followed by refresh so that a paused view shows it. The chosen tile or monster stays in
 * editchoice from click to click. Wherever batmutex is taken here, its scope ends before refresh
 * runs or a box opens.
 */
#include "screens/battleview/editor.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "battle/engine/batrun.h"
#include "battle/setup/atmosphere.h"
#include "battle/view/editfield.h"
#include "battle/view/encmap.h"
#include "battle/view/viewtoggles.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/dialogs/browser.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/boxmsg.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/terrain/terrobj.h"
#include "scene3d/view/scene.h"
#include "scene3d/view/spr3d.h"
#include "screens/battleview/bvkeys.h"
#include "screens/info/ustatbox.h"
#include "battle/view/batscene.h"
#include "world/battle/battlefield.h"
#include "world/battle/sqflags.h"
#include "world/tables/monster.h"
#include "world/units/unitattr.h"

namespace {

constexpr int TERRAINOBJECT = 1087;  // monster attribute of the editor's terrain objects
constexpr const char *MAPFILTERS[] = {".zemp", "END"};
constexpr const char *MAPFOLDER = "./data";

// Menu ids.
constexpr int EM_OK = 1, EM_FLATTEN = 10, EM_CLEAR = 11, EM_GROUND = 12, EM_KILL = 13, EM_SKY = 14, EM_LOAD = 15,
              EM_SAVE = 16;

// After a change of the field while the battle stands still, the scene is
// made again so the change shows.
void refresh()
{
    // A running battle needs nothing here, because batviewframe_window builds the scene anew at
    // each step; a paused one stays inside batviewscreen and does not.
    if (!batpause.load()) return;
    // batscene starts from an emptied sprite list here, as it does in a normal frame, where the
    // sprites are cleared at the end of the step before.
    clear3dsprites();
    batscene();
}

// Puts the sky back to none. editloadfile does this before it reads the map, so that what the map
// sets is not wiped afterwards.
void clearsky()
{
    batatmos.skykind = -1;
    batatmos.skyfog = 0;
    for (float &t : batatmos.skytint) t = 0;
}

// Ends a chooser's box with its Cancel line (Escape too) and waits for the
// player's pick: the id chosen, 1 for Cancel.
int closedchoice()
{
    boxline();
    boxtext(1, "Cancel");
    addshortcut(1, key_esc);
    showbox(-1, -1);
    return modechange(0, 1);
}

}  // namespace

// Works on a copy cut to BROWSENAMELEN - 1 characters: "cave " becomes "cave.zemp", while
// "cave.zemp" stays as it is.
int editmapname(const char *typed, char *out, int size)
{
    // Emptied first, so that each refusal below leaves no old name behind.
    if (size > 0) out[0] = 0;
    if (!typed) return 0;
    char name[BROWSENAMELEN];
    std::snprintf(name, sizeof name, "%s", typed);
    size_t n = std::strlen(name);
    while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\t')) name[--n] = 0;
    if (n == 0) return 0;
    // A ".." is refused anywhere in the name, so "a..b" fails too.
    if (std::strchr(name, '/') || std::strchr(name, '\\') || std::strstr(name, "..")) return 0;
    // The ending is compared with its case: "cave.ZEMP" does not count and becomes
    // "cave.ZEMP.zemp".
    const bool hasext = n >= 5 && std::strcmp(name + n - 5, ".zemp") == 0;
    const int w = std::snprintf(out, size, "%s%s", name, hasext ? "" : ".zemp");
    // A name that does not fit is refused, since a cut one would name a different file.
    if (w < 0 || w >= size) {
        out[0] = 0;
        return 0;
    }
    return 1;
}

int editsaveas(const char *folder, const char *typed)
{
    char name[BROWSENAMELEN];
    if (!editmapname(typed, name, sizeof name)) {
        boxmsg("A map name may not name another folder");
        return 0;
    }
    char path[BROWSEFOLDERLEN + BROWSENAMELEN + 2];
    std::snprintf(path, sizeof path, "%s/%s", folder, name);
    int ok;
    {
        std::lock_guard<std::mutex> hold(batmutex);
        ok = saveencmap(path);
    }
    if (!ok) {
        // The battlefield stays as it is; only the file was not written.
        boxmsg("sem: can't open file");
        return 0;
    }
    return 1;
}

// Reads and checks the whole file before the field is touched, so a refused map leaves the battle
// as it was.
int editloadfile(const char *path)
{
    // A broken file would stop the reader: it is checked whole first.
    std::vector<uint8_t> bytes;
    // A FIFO named like a battle ground is refused, never waited on.
    if (FILE *f = openregular(path)) {
        uint8_t buf[4096];
        size_t got;
        // Reading ends once 16 MiB are kept, and the check then judges only that part.
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() < (16u << 20))
            bytes.insert(bytes.end(), buf, buf + got);
        std::fclose(f);
    }
    int w = 0, h = 0, objects = 0;
    // A file that could not be opened leaves bytes empty and is refused with the same message as a
    // broken one.
    if (bytes.empty() || !encmapcheck(bytes.data(), static_cast<long>(bytes.size()), &w, &h, &objects)) {
        dbg("*** editload: %s is not an encounter map\n", path);
        boxmsg("lem: not an encounter map");
        return 0;
    }
    {
        // One lock spans the emptying and the loading, so the battle thread can't meet a
        // half-built field. The emptying has to come first, or it would wipe the new map.
        std::lock_guard<std::mutex> hold(batmutex);
        flattenground();
        clearground();
        killallunits();
        groundhidden = 1;
        clearsky();
        loadencmap(path, 1);
    }
    refresh();
    return 1;
}

void editload()
{
    char path[BROWSEFOLDERLEN + BROWSENAMELEN];
    if (filebrowser("Load Encounter Map", -2, 0, 0, 1, MAPFOLDER, MAPFILTERS, "", path, sizeof path) != 1) return;
    editloadfile(path);
}

void editsave()
{
    char path[BROWSEFOLDERLEN + BROWSENAMELEN];
    if (filebrowser("Save Encounter Map", -2, 0, 1, 1, MAPFOLDER, MAPFILTERS, "", path, sizeof path) != 1) return;
    // Only a name in the data folder itself is taken.
    const size_t f = std::strlen(MAPFOLDER);
    // "./data/cave" gives "cave", while "./data/sub/cave" gives "sub/cave", which editmapname then
    // refuses for its slash. A path outside the folder is passed on whole and is refused in the
    // same way.
    const char *name = std::strncmp(path, MAPFOLDER, f) == 0 && path[f] == '/' ? path + f + 1 : path;
    editsaveas(MAPFOLDER, name);
}

// Each type is listed under the id 100000 plus its number, well clear of Cancel's 1. An id that is
// neither a type nor Cancel builds the list again.
int terrmonchooser(const char *title, int attr)
{
    const int end = monendrow();
    for (;;) {
        clearbox();
        boxtitle("%s", title);
        for (int m = 1; m < end && m < monstercap; m++) {
            if (monster[m].spr < 0 || !monster[m].name[0]) continue;
            // An attr below 1 switches this filter off and lists every type that has a picture and
            // a name.
            if (attr >= 1 && monrawattr(m, static_cast<ukey>(attr), 0) <= 0) continue;
            // With line breaks off the picture and the name share a line, and both carry the same
            // id, so either one picks the type.
            setnewlinemode(0);
            boxspritesize(100000 + m, 33, monster[m].spr, 4, 20);
            boxgap(4);
            boxtext(100000 + m, "%.35s", monster[m].name);
            setnewlinemode(1);
        }
        const int id = closedchoice();
        if (id == 1) return -1;
        if (id > 100000 && id < 100000 + monstercap) return id - 100000;
        // A negative id asks for a type's statistics instead of choosing it: -100042 shows type
        // 42, and then the list comes back.
        if (id < -100000 && id > -100000 - monstercap) {
            showmonstats(-id - 100000, 0, 0);
        }
    }
}

// The ids start at 1000 so that kind 0 and kind 1 can't be mistaken for no pick or Cancel.
int pickterrkind()
{
    const int last = lastterrkind();
    for (;;) {
        clearbox();
        boxtitle("Terrain");
        for (int k = 0; k < last; k++) boxtext(1000 + k, "%s", terrkind(k).name);
        const int id = closedchoice();
        if (id == 1) return -1;
        if (id >= 1000 && id < 1000 + last) return id - 1000;
    }
}

void editclick(float wx, float wz, int cx, int cy)
{
    // The tile goes before the monster when both are set. Kind 0 is a real tile, so only a
    // negative value means none; a monster number has to be above 0.
    if (editchoice.tile >= 0) {
        std::lock_guard<std::mutex> hold(batmutex);
        editlaytile(static_cast<int>(wx + 0.5f), static_cast<int>(wz + 0.5f), editchoice.tile);
    } else if (editchoice.mon > 0 && cx >= 0) {
        std::lock_guard<std::mutex> hold(batmutex);
        editplaceobject(editchoice.mon, cx, cy);
    } else {
        return;
    }
    refresh();
}

// Returns 1 for every id it knows, even if a chooser was cancelled or nothing changed, so that
// bvhandle looks no further. Refreshing waits until after the switch, when the locks taken inside
// the cases are gone.
int editaction(int id, float wx, float wz, int cx, int cy)
{
    int changed = 0;
    switch (id) {
    case ed_tile: {
        const int k = pickterrkind();
        if (k >= 0) choosetile(k);
        break;
    }
    case ed_menu: editmenu(); break;
    case ed_raise:
    case ed_lower: {
        std::lock_guard<std::mutex> hold(batmutex);
        editraise(wx, wz, id == ed_raise ? 0.1f : -0.1f);
        changed = 1;
        break;
    }
    case ed_mon: {
        const int m = terrmonchooser("Terrain Monster", TERRAINOBJECT);
        if (m > 0) choosemon(m);
        break;
    }
    case ed_clear: {
        std::lock_guard<std::mutex> hold(batmutex);
        changed = editclearsquare(cx, cy);
        break;
    }
    case ed_block: changed = edittoggle(cx, cy, SQF_BLOCKED); break;
    case ed_escape: changed = edittoggle(cx, cy, SQF_ESCAPE); break;
    case ed_load: editload(); break;
    case ed_save: editsave(); break;
    default:
        // Ten ids in a row stand for roles 1 to 10, so ed_role0 + 3 sets role 4.
        if (id >= ed_role0 && id < ed_role0 + 10) {
            changed = editrole(cx, cy, id - ed_role0 + 1);
            break;
        }
        return 0;
    }
    // A press that picked something in a chooser must not also lay a tile on the field behind it.
    bvview.clickused = 1;
    if (changed) refresh();
    return 1;
}

// The window is built again after each command, so several can be given in a row; only EM_OK, by
// its line or one of its three keys, leaves the loop.
void editmenu()
{
    for (;;) {
        clearbox();
        boxtitle("Edit Battlefield");
        boxtext(EM_FLATTEN, "Flatten Ground");
        boxtext(EM_CLEAR, "Clear Ground");
        boxtext(EM_GROUND, "Ground visible/invisible");
        boxtext(EM_KILL, "Kill all units");
        boxtext(EM_SKY, "Clear Skybox");
        boxtext(EM_LOAD, "Load Encounter Map");
        boxtext(EM_SAVE, "Save Encounter Map");
        boxline();
        // The lines with id 0 choose nothing here; they remind the player of keys that work in the
        // view itself.
        boxtext(0, "+/- Raise/Lower ground");
        boxtext(0, "t  Choose ground terrain");
        boxtext(0, "y  Choose terrain monster");
        boxtext(0, "b  Mark square as blocked");
        boxtext(0, "e  Mark square as escape square");
        boxtext(0, "del  Clear square");
        boxline();
        boxtext(EM_OK, "Ok");
        addshortcut(EM_OK, key_return);
        addshortcut(EM_OK, 'x');
        addshortcut(EM_OK, key_esc);
        showbox(-1, -1);
        const int id = modechange(0, 1);
        switch (id) {
        case EM_OK: bvview.clickused = 1; return;
        case EM_FLATTEN: {
            std::lock_guard<std::mutex> hold(batmutex);
            flattenground();
        }
            // The inner braces have ended the lock by now, so the scene is rebuilt without it.
            refresh();
            break;
        case EM_CLEAR: {
            std::lock_guard<std::mutex> hold(batmutex);
            clearground();
            break;
        }
        case EM_GROUND: groundhidden = !groundhidden; break;
        case EM_KILL: {
            std::lock_guard<std::mutex> hold(batmutex);
            killallunits();
        }
            refresh();
            break;
        case EM_SKY: clearsky(); break;
        case EM_LOAD: editload(); break;
        case EM_SAVE: editsave(); break;
        default: break;
        }
    }
}
