// The map editor's door: the box that loads a map for editing or publishes
// a map folder, and the border-picture road of the Province Areas mode.
#include <cstdio>
#include <cstring>

#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/dialogs/browser.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/areas/areas.h"
#include "gui/layout/layout.h"
#include "map/edit/areas.h"
#include "map/edit/mapcheck.h"
#include "map/edit/provedit.h"
#include "map/graph/planes.h"
#include "map/list/maplist.h"
#include "map/picture/bigmap.h"
#include "map/picture/maptex.h"
#include "map/reader/mapfile.h"
#include "net/workshop/workshop.h"
#include "runtime/boxmsg.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "screens/mapedit/mapeditor.h"
#include "screens/worldmap/mapscroll.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"

// Runs the box where the player picks a map file, then either opens that map in the editor or
// publishes its folder. Both roads go through loadeditmap but accept different results: editing
// needs a positive one, while publishing lets two kinds of refusal pass on to a folder check of
// its own. While the box is up, the game name and the left-drag preference hold temporary values,
// which are put back on the way out. The border picture road stands apart and lends the area code
// a progress box for one call.
int (*editpublish)(const char *, const char *, const char *, int) = publishitem;

namespace {

enum : int { ID_LOAD = 2, ID_UPLOAD = 3, ID_EXIT = 9 };

constexpr const char *MAPFILTERS[] = {".map", "END"};
constexpr const char *BORDERFILTERS[] = {".tga", ".rgb", ".png", "END"};

int choosemap(char *out, int size)
{
    return filebrowser2("Choose map", -2, localmappath, MAPFILTERS, "", out, size) == 1;
}

void showprogress(const char *text)
{
    msgboxf(0, "%s", text);
}

}  // namespace

int editchosenmap(const char *path)
{
    char file[600];
    strippath(path, file, sizeof file);
    // The test gets the bare file name without its path, so the folders above the map aren't
    // judged here.
    if (badmapfilename(file)) {
        boxmsg("Map file names mustn't contain any spaces or special characters");
        return 0;
    }
    const int single = singleplanefile(file);
    if (single && !confirm("This will only load plane nbr %d which is not advisable, are you sure?", single)) return 0;
    const int r = loadeditmap(path);
    if (r > 0) {
        CreateMapTextures();
        mapeditor();
        return r;
    }
    char text[1200];
    editmapmessage(r, text, sizeof text);
    boxmsg("%s", text);
    return r;
}

int publishchosenmap(const char *path)
{
    char folder[2600];
    dirpart_noslash(path, folder, sizeof folder);
    const int r = loadeditmap(path);
    dbg("map chosen for upload: '%s' folder: '%s' (%d)\n", path, folder, r);
    // EM_FOLDER and EM_NAMES stop an edit but not an upload, because publishfolderok judges the
    // folder next and gives its own reason. Any other result of zero or less ends the upload here.
    if (r <= 0 && r != EM_FOLDER && r != EM_NAMES) {
        boxmsg("Bad map file");
        return 0;
    }
    dbg("upload '%s' to steam\n", folder);
    char why[600];
    if (!publishfolderok(folder, why, sizeof why)) {
        boxmsg("%s", why);
        return 0;
    }
    static char descr[10000];
    publishdescription(0, descr, sizeof descr);
    const int vis = wsvisibility(folder);
    if (vis < 0) return 0;
    dbg("vis = %d, descr = '%s'\n", vis, descr);
    return editpublish(folder, maptitle, descr, vis);
}

void errorcheckmap()
{
    const int keepscroll = mapprefs.leftdrag;
    mapprefs.leftdrag = 0;
    clearlands(1);
    clearplanes();
    // The whole buffer is kept, not just the string, so the copy after the loop restores it byte
    // for byte. The loop's one way out is the break on Exit, so the restore isn't skipped.
    char keepgame[sizeof settings.gamename];
    std::memcpy(keepgame, settings.gamename, sizeof keepgame);
    mystrcpy(settings.gamename, "__mapeditor", sizeof settings.gamename);
    for (;;) {
        clearbox();
        boxtitle("Map Editor");
        SBS(0.9f);
        boxtext(ID_LOAD, "Load map");
        addshortcut(ID_LOAD, 'l');
        addshortcut(ID_LOAD, key_return);
        if (steamstarted) {
            boxtext(ID_UPLOAD, "Upload map to Steam Workshop");
            addshortcut(ID_UPLOAD, 'u');
        } else {
            // Drawn with id 0 and without the 'u' shortcut, so this line doesn't offer ID_UPLOAD.
            boxtextcent(0, "Upload map to Steam Workshop");
            boxtooltip("Varnholde 6 is not connected to steam");
        }
        boxvspace(3);
        SBS(1);
        boxtext(ID_EXIT, "Exit");
        addshortcut(ID_EXIT, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 9);
        if (id == ID_EXIT) break;
        char path[BROWSEFOLDERLEN + BROWSENAMELEN];
        if (id == ID_LOAD && choosemap(path, sizeof path)) editchosenmap(path);
        if (id == ID_UPLOAD && steamstarted && choosemap(path, sizeof path)) publishchosenmap(path);
    }
    mapprefs.leftdrag = keepscroll;
    std::memcpy(settings.gamename, keepgame, sizeof keepgame);
    clearbox();
}

int loadborderimage()
{
    char path[BROWSEFOLDERLEN + BROWSENAMELEN];
    if (filebrowser2("Choose border image", -2, localmappath, BORDERFILTERS, "", path, sizeof path) != 1) return 0;
    // The hook is set for this one call and cleared after it, so area work started elsewhere
    // doesn't bring up these boxes.
    areasprogress = showprogress;
    const int r = loadborderimagefile(path);
    areasprogress = nullptr;
    return r;
}
