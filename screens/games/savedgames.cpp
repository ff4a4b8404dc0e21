/*
 * Reads the save folder into gamelist and lets the player pick, delete or replace a game through
 * boxes that loop until they are answered. findgames fills the list that choosegamebox draws, and
 * choosegame reads it again after each delete request. Both ways of deleting end in dognow, which
 * removes the known files kind by kind and then the folder, so an unknown file keeps the folder in
 * place. Names are checked with isgamefolder before a path is built from them. worldcontents
 * stands apart and only shows gameinfo.
 */
#include "screens/games/savedgames.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "gui/box/builders.h"
#include "gui/areas/areas.h"
#include "gui/controls/controls.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "map/picture/bigmap.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/debug/listdraw.h"
#include "screens/dialogs/headings.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"
#include "world/tables/worldrecs.h"

gamelistrec gamelist = {-1, {}, {}, {}};

namespace {

// A row of the list has the id CG_GAME plus its index, so with 250 games the rows take 1000 to
// 1249 and stay clear of the button ids.
constexpr int CG_PLAY = 1, CG_DELETE = 2, CG_CANCEL = 999, CG_GAME = 1000;
constexpr int CG_SLOT = 2;  // the list's scroll slot
constexpr const char *DELETEFAILED = "Failed to delete saved game. Maybe the file is open in another program.";

// A missing file counts as success; 1 means that the file existed and could not be removed.
// Callers can therefore OR the results together.
int removeif(const char *path)
{
    if (!fileexists(path)) return 0;
    return std::remove(path) == 0 ? 0 : 1;
}

// Removes every file of the folder with the extension; how many.
int removeext(const char *folder, const char *ext)
{
    DIR *d = opendir(folder);
    if (!d) return 0;
    int count = 0;
    const size_t el = std::strlen(ext);
    while (dirent *e = readdir(d)) {
        const size_t n = std::strlen(e->d_name);
        // The extension is compared without regard to case, and a name that is nothing but the
        // extension is skipped.
        if (n <= el || strcasecmp(e->d_name + n - el, ext) != 0) continue;
        char p[2800];
        snprintf(p, sizeof p, "%s/%s", folder, e->d_name);
        // A file that cannot be removed is just not counted. It still shows up in dognow, because
        // rmdir fails on a folder that is not empty.
        if (regularfile(p) && std::remove(p) == 0) count++;
    }
    closedir(d);
    return count;
}

// A real folder, not a link to one elsewhere: a game is never read or
// deleted through a link that leads out of the save folder.
bool isrealfolder(const char *path)
{
    struct stat st;
    return lstat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Nations are tried in rising order from 5, so the list is ascending and a full one holds the
// lowest numbers. The count doubles as the next free place.
void recordnations(int g, const char *dir)
{
    gamelist.count[g] = 0;
    for (int n = 5; n < MAXNATIONS && nation[n].rowstate != NATROW_END; n++) {
        if (!nation[n].filestem[0] || gamelist.count[g] >= LISTEDFLAGS) continue;
        char p[2800];
        snprintf(p, sizeof p, "%s/%s.trn", dir, nation[n].filestem);
        if (!regularfile(p)) continue;
        gamelist.nations[g][gamelist.count[g]++] = static_cast<int16_t>(n);
    }
}

}  // namespace

void findgames(const char *folder)
{
    // Emptied before the folder is opened, so a folder that cannot be read leaves an empty list
    // and not the previous one.
    gamelist.hgh = -1;
    DIR *d = opendir(folder);
    if (!d) return;
    while (dirent *e = readdir(d)) {
        if (!isgamefolder(e->d_name)) continue;
        char dir[2700];
        snprintf(dir, sizeof dir, "%s/%s", folder, e->d_name);
        if (!isrealfolder(dir)) continue;
        const int g = ++gamelist.hgh;
        mystrcpy(gamelist.name[g], e->d_name, sizeof gamelist.name[g]);
        recordnations(g, dir);
        // Stops once index 249 is filled; another entry would be written past the end of the
        // arrays.
        if (gamelist.hgh + 1 >= MAXLISTEDGAMES) break;
    }
    fatalif(closedir(d) != 0, "findgames: closedir failed");
}

// Tries the world file first (nation -1), then each nation that has a file stem, and stops at the
// first that opens. The file is closed again at once; only the fact that it opened counts.
int gamefilesopen(const char *name)
{
    if (!isgamefolder(name)) return 0;
    char hdr[HDRSTRLEN];
    int t = 0;
    if (FILE *f = rfh(name, 0, -1, 1, -1, &t, hdr, 1, nullptr, nullptr)) {
        std::fclose(f);
        return 1;
    }
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!nation[n].filestem[0]) continue;
        if (FILE *f = rfh(name, 0, -1, 1, n, &t, hdr, 1, nullptr, nullptr)) {
            std::fclose(f);
            return 1;
        }
    }
    return 0;
}

int dognow(const char *name)
{
    dbg("dognow: '%s'\n", name ? name : "");
    if (!name || !name[0] || name[0] == '.') return -1;
    // Only a game folder's name: nothing else under or beside the save
    // folder can be reached through here.
    if (!isgamefolder(name)) return -1;
    char dir[2600];
    snprintf(dir, sizeof dir, "%s/%s", savepath, name);
    // A link in place of the folder ends here too, with 0 and nothing deleted.
    if (!isrealfolder(dir)) {
        dbg("dognow: dir not found '%s'\n", name);
        return 0;
    }
    char p[2800];
    snprintf(p, sizeof p, "%s/ftherlnd", dir);
    // Collects failures from here on: each later removeif is ORed in, so one file that stayed is
    // enough to make the result non-zero.
    int result = removeif(p);
    const int a = removeext(dir, ".trn"), b = removeext(dir, ".2h"), c = removeext(dir, ".chk");
    dbg("files removed = %d %d %d\n", a, b, c);
    // Backup numbers may have gaps, so the search ends only after 25 missing numbers in a row.
    // With backups 0 to 3 and 20, the 16 misses from 4 to 19 are forgotten at 20, and the loop
    // ends after 45.
    for (int i = 0, misses = 0; i < 10000 && misses < 25; i++) {
        snprintf(p, sizeof p, "%s/turnbup%d.txz", dir, i);
        if (fileexists(p)) {
            std::remove(p);
            misses = 0;
        } else {
            misses++;
        }
    }
    snprintf(p, sizeof p, "%s/statusdump.txt", dir);
    result |= removeif(p);
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!nation[n].filestem[0]) continue;
        snprintf(p, sizeof p, "%s/%s.png", dir, nation[n].filestem);
        result |= removeif(p);
    }
    for (const char *f : {"endstats.txt", "scores.html"}) {
        snprintf(p, sizeof p, "%s/%s", dir, f);
        result |= removeif(p);
    }
    // These lie in the local map folder, not in the game's own. One that stays does not stop
    // rmdir, so only result can report it.
    for (const char *f : {"__randommap_%s.rgb", "__randommap_%s_winter.rgb", "__randommap_%s.map",
                          "__randommap_%s.zmp"}) {
        char leaf[300];
        snprintf(leaf, sizeof leaf, f, name);
        snprintf(p, sizeof p, "%s/%.250s", localmappath, leaf);
        result |= removeif(p);
    }
    // ".part": a file the program was still writing when it stopped.
    for (const char *e : {".tga", ".rgb", ".zmp", ".map", ".part"}) removeext(dir, e);
    FlushBigMapCache();
    for (const char *f : {"hostack", "hostfin", "nwcrash", "lastnation"}) {
        snprintf(p, sizeof p, "%s/%s", dir, f);
        result |= removeif(p);
    }
    // Has to come last, since rmdir removes only an empty folder. Its failure returns -2 in place
    // of whatever result had gathered.
    if (rmdir(dir) != 0) {
        dbg("*** warning: failed to delete directory '%s'\n", dir);
        return -2;
    }
    return result;
}

namespace {

// 1 "Delete game", 0 "Cancel".
int askdelete(const char *question)
{
    // Stays -1 until one of the two buttons is chosen, so any other event just draws the box
    // again.
    int answer = -1;
    while (answer < 0) {
        clearbox();
        boxtext(0, "%s", question);
        boxline();
        boxcontrol(9);
        boxtext(1, "Delete game");
        addshortcut(1, key_return);
        addshortcut(1, 'd');
        boxtext(2, "Cancel");
        addshortcut(2, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == 1) answer = 1;
        if (id == 2) answer = 0;
    }
    clearbox();
    return answer;
}

}  // namespace

int askdeletegame(const char *name, const char *question)
{
    if (!isgamefolder(name)) return -1;
    if (gamefilesopen(name) && !settings.textonly && !askdelete(question)) return 0;
    // The files are tried once more after the delete: a game that still opens counts as a failure
    // even when dognow returned 0.
    if (dognow(name) != 0 || gamefilesopen(name)) {
        boxmsg("%s", DELETEFAILED);
        return -1;
    }
    return 1;
}

// A game on disk leads to two boxes: the first offers delete, cancel or going on as the server
// computer, the second confirms the delete. Going on as the server computer returns 1 and leaves
// the old files alone.
int askoldgame(const char *name)
{
    if (settings.onserver) return 1;
    // A server's name that may not be a game folder's is never a path.
    if (!isgamefolder(name)) return -1;
    // Only ftherlnd decides whether an old game exists; a folder without it raises no question.
    if (!fileexistsf("%s/%s/ftherlnd", savepath, name)) return 1;
    int r = -1;
    while (r < 0) {
        clearbox();
        boxtext(0, "A game called %s", name);
        boxtext(0, "already exists on your computer");
        boxtext(0, " ");
        boxtext(0, "You must delete this game unless");
        boxtext(0, "you are playing on the server computer");
        boxtext(0, " ");
        boxcontrol(9);
        boxtext(1, "Delete old game");
        addshortcut(1, key_delete);
        boxtext(3, "I'm playing on the server computer");
        addshortcut(3, key_return);
        boxtext(2, "Cancel");
        addshortcut(2, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == 1 || id == 2 || id == 3) r = id;
    }
    clearbox();
    if (r == 3) return 1;
    if (r == 2) return 0;
    // No shortcuts are added to this second box, unlike the first.
    int yes = -1;
    while (yes < 0) {
        clearbox();
        boxtitle("Confirm");
        boxtext(0, "Are you sure you want to delete the game?");
        boxline();
        boxcontrol(9);
        boxtext(1, "Yes");
        boxtext(2, "Cancel");
        showbox(-1, -1);
        const int id = modechange(1, 0);
        if (id == 1) yes = 1;
        if (id == 2) yes = 0;
    }
    clearbox();
    if (!yes) return 0;
    if (dognow(name) != 0) {
        boxmsg("%s", DELETEFAILED);
        return -1;
    }
    return 1;
}

void choosegamebox(int selected)
{
    clearbox();
    boxtitle("Choose Game");
    setboxwidth(350);
    SBS(0.9f);
    boxcontrol(8);
    // Shared by all rows: a row sets the entries of its own nations, draws, and sets them back to
    // 0. Without that, its flags would appear in the rows after it.
    int values[MAXNATIONS] = {};
    for (int i = 0; i <= gamelist.hgh; i++) {
        setnewlinemode(0);
        boxcheck(CG_GAME + i, selected == i, "%s", gamelist.name[i]);
        for (int k = 0; k < gamelist.count[i]; k++) values[gamelist.nations[i][k]] = 1000;
        // The start moves 12 to the left for each nation, so the flags end at the same place in
        // every row: 3 nations start at 310, 1 at 334.
        drawnationflags(values, 346 - 12 * gamelist.count[i], 12, -1);
        for (int k = 0; k < gamelist.count[i]; k++) values[gamelist.nations[i][k]] = 0;
        setnewlinemode(1);
    }
    boxcontrol(9);
    boxtext(CG_PLAY, "Play game");
    addshortcut(CG_PLAY, key_return);
    boxtext(CG_DELETE, "Delete game");
    addshortcut(CG_DELETE, key_delete);
    boxvspace(10);
    boxtext(CG_CANCEL, "Cancel");
    addshortcut(CG_CANCEL, key_esc);
    useslider(CG_SLOT);
    showbox(-1, -1);
}

// The name is copied to out as soon as a row is selected, so "Play game" only has to leave the
// loop, while cancel and delete empty it again. Play and delete do nothing until a row is
// selected.
void choosegame(char *out, int size)
{
    if (size > 0) out[0] = 0;
    gamelist.hgh = -1;
    findgames(savepath);
    dbg("choosegame: %d games\n", gamelist.hgh + 1);
    if (gamelist.hgh < 0) {
        boxmsg("No games have been created");
        return;
    }
    int selected = -1;
    clearslider(CG_SLOT);
    for (;;) {
        choosegamebox(selected);
        const int id = modechange(1, 0);
        saveslider(CG_SLOT);
        if (id >= CG_GAME && id <= CG_GAME + gamelist.hgh) {
            selected = id - CG_GAME;
            mystrcpy(out, gamelist.name[selected], size);
        } else if (id == CG_PLAY && selected >= 0) {
            break;
        } else if (id == CG_DELETE && selected >= 0) {
            char name[100];
            mystrcpy(name, gamelist.name[selected], sizeof name);
            askdeletegame(name, "Are you sure you want to delete this game?");
            if (size > 0) out[0] = 0;
            // The list is read again whatever the answer was. Indexes may have shifted, so the
            // selection is dropped as well. If the last game went, the box stays open with no rows
            // until the player cancels.
            findgames(savepath);
            selected = -1;
        } else if (id == CG_CANCEL) {
            if (size > 0) out[0] = 0;
            break;
        }
    }
    clearbox();
}

// The name serves only as the title; the settings come from the global gameinfo. The page is
// rebuilt on every pass until "Exit" is chosen.
void worldcontents(const char *name)
{
    const gameinforec &g = gameinfo;
    const int f = g.gameflags;
    for (;;) {
        clearbox();
        boxtitle("%s", name ? name : "");
        setboxwidth(250);
        SBS(0.9f);
        guiheading("World Contents");
        boxtext(0, "Independent strength %d", g.indepstr);
        boxtext(0, "Special site frequency %d", g.sitefreq);
        boxtext(0, "Money multiple %d", g.resmult[0]);
        boxtext(0, "Resource multiple %d", g.resmult[1]);
        boxtext(0, "Recruitment multiple %d", g.resmult4);
        boxtext(0, "Supply multiple %d", g.resmult[2]);
        endsubbox();
        guiheading("The Divine Rules");
        if (g.eventfreq == 1) boxtext(0, "Random events are common");
        if (g.eventfreq == 2) boxtext(0, "Random events are rare");
        // Bit 10 is tested before bit 9, so with both set the page reports all story events.
        if (f & (1 << 10))
            boxtext(0, "All story events are enabled");
        else if (f & (1 << 9))
            boxtext(0, "Minor story events are enabled");
        else
            boxtext(0, "Story events are disabled");
        // Any other victory value adds no line here.
        if (g.victory == 2) boxtext(0, "Dominion points required %d", g.victoryval);
        if (g.victory == 3) boxtext(0, "Provinces required %d", g.victoryval);
        if (g.victory == 4) boxtext(0, "Research points required %d", g.victoryval);
        // Bit 17 wins over bit 16 in the same way.
        if (f & (1 << 17))
            boxtext(0, "Formal diplomacy is off");
        else if (f & (1 << 16))
            boxtext(0, "Diplomacy is unbinding");
        else
            boxtext(0, "Diplomacy is binding");
        boxtext(0, "Artifact yearning chance %d", g.yearning);
        // Shifts the flag down to show it as 0 or 1: flags of 1088 (bits 10 and 6) give 17 after
        // the shift, and so 1.
        boxtext(0, "Restricted artifact rate %d", (f >> 6) & 1);
        boxtext(0, "Restricted legendary spell research %d", (f >> 12) & 1);
        if (g.cataclysm > 0) boxtext(0, "Cataclysm turn %d", g.cataclysm);
        endsubbox();
        guiheading("Advanced");
        if (masterhash[0]) {
            boxtext(0, "Master password active");
            boxtooltip("Your turn can be accessed by the host, with the help of a master password");
        }
        if (f & (1 << 5)) {
            boxtext(0, "Cheat prevention is disabled");
            boxtooltip("This makes it possible for anyone to cheat. Usually only the host has easy access to methods "
                       "of cheating.");
        } else {
            boxtext(0, "Cheat prevention is enabled");
            boxtooltip("This makes it difficult for anyone but the host to cheat.");
        }
        endsubbox();
        boxtext(1, "Exit");
        addshortcut(1, key_return);
        addshortcut(1, key_esc);
        showbox(-1, -1);
        if (modechange(1, 0) == 1) break;
    }
    clearbox();
}
