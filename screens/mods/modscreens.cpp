/*
 * Draws the mod screens and runs the check and publishing of a mod. Each screen is a loop that
 * builds a box, shows it, waits in modechange for the id of what was clicked, acts on it and
 * builds the box again, until the exit id ends the loop. The preferences list and the page of one
 * mod share the modinfo table and name a mod by its index there, while the active mods come from
 * gameinfo. Enabling a mod runs the check silently; the mod's page runs it with its screen.
 */
#include "screens/mods/modscreens.h"

#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "mods/check/modcheck.h"
#include "mods/core/modenable.h"
#include "mods/core/modfiles.h"
#include "mods/modlist.h"
#include "net/workshop/workshop.h"
#include "runtime/boxmsg.h"
#include "runtime/checksum.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "world/game/prefs.h"
#include "world/tables/worldrecs.h"

namespace {

// A row's id is MP_MOD plus its index in modinfo, and a right click comes back as the negative of
// that id: row 3 answers 1003 or -1003. MP_EXIT lies just below the range, so it can't be taken
// for a row.
constexpr int MP_MOD = 1000, MP_EXIT = 999;
constexpr int MI_UPLOAD = 997, MI_CHECK = 998, MI_EXIT = 999;

// The mod's picture: its own icon inside its folder when it names one that
// is there, else the game's mod banner.
void modpicture(int i, char *out, int n)
{
    // The banner goes into out first, so each early return below leaves a usable path there.
    std::snprintf(out, static_cast<size_t>(n), "%s/modbanner.tga", datapath);
    char file[folderlen + 300];
    if (!modfilepath(modinfo[i].file, modinfo[i].folder, file, sizeof file)) return;
    if (!modinfo[i].icon[0] || !isrelpath(modinfo[i].icon)) return;
    char folder[folderlen + 300];
    dirpart_noslash(file, folder, sizeof folder);
    char p[folderlen + 500];
    std::snprintf(p, sizeof p, "%s/%s", folder, modinfo[i].icon);
    // The icon replaces the banner only once the file is known to exist, so a wrong icon name in a
    // mod still shows a picture.
    if (fileexists(p)) mystrcpy(out, p, n);
}

// The lookup takes the file and the folder together and gives a negative number for a mod that is
// not enabled; 0 is a valid place.
bool enabled(int i) { return findenabledmod(modinfo[i].file, modinfo[i].folder) >= 0; }

void buildprefs()
{
    clearbox();
    boxtitle("Mod Preferences");
    SBS(0.85f);
    setboxwidth(350);
    boxcontrol(8);
    // hmod is the highest index in use and not a count, hence the <=; with hmod at -1 the list has
    // no rows.
    for (int i = 0; i <= hmod; i++) {
        boxheadbar(i % 2 ? 2 : 1, 350);
        // Picture, name and mark share one line until newline mode goes back to 1 at the end of
        // the row.
        setnewlinemode(0);
        char pic[folderlen + 500];
        modpicture(i, pic, sizeof pic);
        boximage(0, 4, 0, "%s", pic);
        boxtab(70);
        // Bit 1 of spec marks a workshop mod, the same test modinfoscreen uses to withhold the
        // upload.
        if (modinfo[i].spec & 1)
            boxtext(MP_MOD + i, "%s", modinfo[i].modname);
        else
            boxtext(MP_MOD + i, "%s  (local)", modinfo[i].modname);
        boxtooltip(enabled(i) ? "Disable this mod, (right click) info" : "Enable this mod, (right click) info");
        if (enabled(i)) {
            boxtab(325);
            boxsprite(0, 27, 273, 4);
        }
        setnewlinemode(1);
    }
    boxvspace(8);
    boxcontrol(9);
    boxtext(MP_EXIT, "Exit");
    addshortcut(MP_EXIT, key_esc);
    addshortcut(MP_EXIT, key_return);
    // Slider 4 is the one modprefs clears on entry and saves after each answer, so the number has
    // to agree in all three calls.
    useslider(4);
    showbox(-1, -1);
}

// Toggles mod i of the list; a mod that comes on is checked at once.
void togglemod(int i)
{
    // Disabling returns here, so the check below runs only for a mod that has just been switched
    // on.
    if (enabled(i)) {
        disablemod(modinfo[i].file, modinfo[i].folder);
        return;
    }
    enablemod(modinfo[i].file, modinfo[i].folder);
    char file[folderlen + 300];
    if (!modfilepath(modinfo[i].file, modinfo[i].folder, file, sizeof file)) return;
    // The silent check only counts. Whatever it finds, the mod stays enabled and the player gets a
    // warning.
    const int problems = ECM(file, 1);
    if (problems > 0) boxmsg("Warning: The mod contains %d error(s).", problems);
}

}  // namespace

// The whole list is built anew after each answer, which is how the mark and tooltip of a toggled
// mod change at once.
void modprefs()
{
    GetModInfo();
    clearslider(4);
    for (;;) {
        buildprefs();
        const int id = modechange(1, 0);
        saveslider(4);
        if (id == MP_EXIT) break;
        if (id >= MP_MOD && id < MP_MOD + 1000) {
            const int i = id - MP_MOD;
            // An index past the table is fatal, while one inside the table but above hmod has no
            // mod behind it and is ignored.
            fatalif(i >= maxmodinfo, "ms1000");
            if (i <= hmod) togglemod(i);
        } else if (id <= -MP_MOD && id > -MP_MOD - 1000) {
            // Turns a right click back into an index: -1003 gives 1003 - 1000 = 3.
            const int i = -id - MP_MOD;
            fatalif(i >= maxmodinfo, "ms1000");
            if (i <= hmod) modinfoscreen(i);
        }
    }
    // Saving happens once, on leaving, and not at each toggle. saveprefs is a pointer that may be
    // unset, hence the test.
    if (saveprefs) saveprefs();
    clearbox();
}

void modinfoscreen(int i)
{
    fatalif(i < 0 || i >= maxmodinfo, "modinfoscreen: bad mod");
    char file[folderlen + 300] = "";
    modfilepath(modinfo[i].file, modinfo[i].folder, file, sizeof file);
    for (;;) {
        clearbox();
        boxtitle("%s", modinfo[i].modname);
        char pic[folderlen + 500];
        modpicture(i, pic, sizeof pic);
        boxcontrol(9);
        boximage(0, 2.5f, 0, "%s", pic);
        boxcontrol(8);
        SBS(0.85f);
        boxtext(0, "%s", modinfo[i].description);
        SBS(1);
        boxvspace(8);
        boxcontrol(9);
        // A workshop mod shows its folder in place of the upload entry, so it can't be published
        // from here.
        if (modinfo[i].spec & 1) {
            boxtext(0, "This is a workshop mod");
            boxtooltip("You can remove this mod by unsubscribing to it in steam.");
            boxtext(0, "%s/%s", prefs.workshoppath, modinfo[i].folder);
            boxtooltip("You can remove this mod by unsubscribing to it in steam.");
        } else if (steamstarted) {
            boxtext(MI_UPLOAD, "Upload to Steam Workshop");
        } else {
            // The dimmed entry carries code 0 in place of MI_UPLOAD, so without Steam the loop
            // below gets no upload request from it.
            boxtextdimif(0, "Upload to Steam Workshop");
            boxtooltip("Varnholde 6 is not connected to steam");
        }
        boxtext(MI_CHECK, "Error Check");
        boxtext(MI_EXIT, "Exit");
        addshortcut(MI_EXIT, key_esc);
        addshortcut(MI_EXIT, key_return);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == MI_EXIT) break;
        // The question comes first, and prepmodupload runs only on a yes. Its answer is dropped
        // because it shows its own messages.
        if (id == MI_UPLOAD && confirm("Upload mod to Steam Workshop. Are you sure?"))
            prepmodupload(modinfo[i].folder);
        // The check needs a path, so the click does nothing while file is empty.
        if (id == MI_CHECK && file[0]) ECM(file, 0);
    }
    clearbox();
}

void activemods()
{
    for (;;) {
        clearbox();
        boxtitle("Active Mods");
        SBS(0.9f);
        boxtext(0, "These are the mods that were active when the game was created. They are enabled automatically "
                   "when you load this game.");
        // nmods is the highest index, as the <= shows; the second test keeps the loop inside the
        // tables whatever the game holds.
        for (int i = 0; i <= gameinfo.nmods && i < MAXMODS; i++) {
            const int major = gameinfo.modval[i][0], minor = gameinfo.modval[i][1];
            // The stored values are signed; the casts give the hexadecimal output below the
            // unsigned type it expects.
            const auto crc = static_cast<unsigned>(gameinfo.modint[i][0]);
            const auto spec = static_cast<unsigned>(gameinfo.modint[i][1]);
            dbg("%d %s ver %d.%d spec %d crc %d\n", i, gameinfo.modname[i], major, minor, static_cast<int>(spec),
                static_cast<int>(crc));
            SBS(1);
            boxtext(0, "%s", gameinfo.modname[i]);
            SBS(0.7f);
            // Minor versions 1 to 9 get a leading zero, so 2 and 5 print as 2.05, while 2 and 12
            // print as 2.12 and 2 and 0 as 2.0.
            if (minor >= 1 && minor <= 9)
                boxtext(0, "    version %d.0%d", major, minor);
            else
                boxtext(0, "    version %d.%d", major, minor);
            boxtext(0, "    crc 0x%x", crc);
            boxtext(0, "    spec 0x%x", spec);
        }
        SBS(1);
        boxvspace(8);
        boxcontrol(9);
        boxtext(9, "Ok");
        addshortcut(9, key_esc);
        addshortcut(9, key_return);
        showbox(-1, -1);
        if (modechange(1, 0) == 9) break;
    }
    clearbox();
}

int ECM(const char *modfile, int silent)
{
    // One static record serves all calls, so each check overwrites the result of the one before.
    static modcheckrec rec;
    modproblems(modfile, &rec);
    if (silent) return rec.count;
    for (;;) {
        clearbox();
        boxtitle("Error Check");
        boxcontrol(8);
        for (int k = 0; k < rec.lines; k++) boxtext(0, "%s", rec.line[k]);
        // count may exceed the lines kept: 25 problems with 20 lines stored end in "... 5 more".
        if (rec.count > rec.lines) boxtext(0, "... %d more", rec.count - rec.lines);
        if (rec.count == 0) boxtext(0, "Mod seems ok");
        SBS(0.8f);
        // The checksum is taken from the file again on every redraw, so after Refresh it belongs
        // to the file just checked.
        boxtext(0, "crc: %x", static_cast<unsigned>(filechecksum("%s", modfile)));
        SBS(1);
        boxvspace(8);
        boxcontrol(9);
        boxtext(2, "Refresh");
        boxtext(1, "Ok");
        addshortcut(1, key_return);
        addshortcut(1, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == 1) break;
        if (id == 2) modproblems(modfile, &rec);
    }
    clearbox();
    return rec.count;
}

int prepmodupload(const char *foldername)
{
    int visibility = -1;
    char msg[400];
    const int r = uploadcheck(foldername, &visibility, msg, sizeof msg);
    if (r != UP_READY) {
        boxmsg("%s", msg);
        // Negative codes pass through to the caller; another answer that is not ready becomes 1,
        // its message having been shown.
        return r < 0 ? r : 1;
    }
    char folder[folderlen + 300], ws[folderlen + 320], aside[folderlen + 320];
    std::snprintf(folder, sizeof folder, "%s/%s", modpath, foldername);
    std::snprintf(ws, sizeof ws, "%s/vrn6ws.txt", folder);
    std::snprintf(aside, sizeof aside, "%s/vrn6ws.tmp", folder);
    const char *descr = "Varnholde 6 mod\n";
    // The workshop text stays out of the upload; it is put back whatever
    // the upload answers.
    const int moved = std::rename(ws, aside) == 0;
    dbg("vis = %d, descr = '%s'\n", visibility, descr);
    const int got = publishitem(folder, foldername, descr, visibility);
    // Only a rename that worked is undone. If there was no workshop text, the first rename failed
    // and nothing is put back.
    if (moved) std::rename(aside, ws);
    // A failed publish is reported here only; the function still answers 1.
    if (got <= 0) boxmsg("Publish to steam failed (%d)", got);
    return 1;
}
