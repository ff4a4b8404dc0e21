// Until the saved-games screens are built, the question before a server's
// game replaces a local one is asked with the small dialogs; the checks and
// the deletion are the real ones.
#include "screens/homes/savedgames.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "runtime/boxmsg.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "screens/dialogs/questions.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"

// With neither dots nor slashes allowed, an accepted name is a single folder name and can't be
// "..", which dognow relies on when it builds paths.
int isgamefolder(const char *name)
{
    if (!name || !name[0]) return 0;
    const size_t n = std::strlen(name);
    if (n > 99) return 0;
    for (size_t i = 0; i < n; i++) {
        const char c = name[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) return 0;
    }
    // The names the program keeps for itself.
    if (!std::strcmp(name, "_") || !std::strcmp(name, "__") || !std::strcmp(name, "newlords")) return 0;
    // Compares the first 8 characters only, so any name that starts this way is refused.
    if (!std::strncmp(name, "srvgame_", 8)) return 0;
    return 1;
}

namespace {

// A missing file counts as success; 1 comes back only when a file exists and can't be removed.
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
        // The name must be longer than the extension, and case is ignored, so "a.TRN" goes with
        // ".trn".
        if (n <= el || strcasecmp(e->d_name + n - el, ext) != 0) continue;
        char p[2800];
        snprintf(p, sizeof p, "%s/%s", folder, e->d_name);
        // A file that resists is just not counted; in dognow it then makes rmdir fail.
        if (regularfile(p) && std::remove(p) == 0) count++;
    }
    closedir(d);
    return count;
}

}  // namespace

// Removes the known kinds of files one after another and then the folder itself. Since rmdir takes
// only an empty folder, a file of an unknown kind is kept and the result is -2.
int dognow(const char *name)
{
    dbg("dognow: '%s'\n", name ? name : "");
    // Only a game folder's name: nothing else under or beside the save
    // folder can be reached through here.
    if (!isgamefolder(name)) return -1;
    char dir[2600];
    snprintf(dir, sizeof dir, "%s/%s", savepath, name);
    if (!direxists(dir)) {
        dbg("dognow: dir not found '%s'\n", name);
        return 0;
    }
    char p[2800];
    snprintf(p, sizeof p, "%s/ftherlnd", dir);
    int result = removeif(p);
    const int a = removeext(dir, ".trn"), b = removeext(dir, ".2h"), c = removeext(dir, ".chk");
    dbg("files removed = %d %d %d\n", a, b, c);
    // Backup numbers may have gaps, so the search ends after 25 misses in a row. With backups 3
    // and 20, the 16 misses between them are forgotten at 20, and the loop stops after 45.
    for (int i = 0, misses = 0; i < 10000 && misses < 25; i++) {
        snprintf(p, sizeof p, "%s/turnbup%d.txz", dir, i);
        if (fileexists(p)) {
            std::remove(p);
            misses = 0;
        } else {
            misses++;
        }
    }
    for (const char *f : {"statusdump.txt", "endstats.txt", "scores.html", "hostack", "hostfin", "nwcrash",
                          "lastnation"}) {
        snprintf(p, sizeof p, "%s/%s", dir, f);
        result |= removeif(p);
    }
    for (int n = 0; n < MAXNATIONS; n++) {
        // A nation without a file stem has no picture to look for.
        if (!nation[n].filestem[0]) continue;
        snprintf(p, sizeof p, "%s/%s.png", dir, nation[n].filestem);
        result |= removeif(p);
    }
    // These files lie in localmappath, not in the game's folder, so rmdir can't notice a leftover;
    // a failure shows only through result.
    for (const char *f : {"__randommap_%s.rgb", "__randommap_%s_winter.rgb", "__randommap_%s.map",
                          "__randommap_%s.zmp"}) {
        char leaf[300];
        snprintf(leaf, sizeof leaf, f, name);
        snprintf(p, sizeof p, "%s/%.250s", localmappath, leaf);
        result |= removeif(p);
    }
    for (const char *e : {".tga", ".rgb", ".zmp", ".map", ".part"}) removeext(dir, e);
    // This -2 takes the place of a failure already noted in result.
    if (rmdir(dir) != 0) {
        dbg("*** warning: failed to delete directory '%s'\n", dir);
        return -2;
    }
    return result;
}

int askoldgame(const char *name)
{
    // On the server the local game is left alone and no question is asked.
    if (settings.onserver) return 1;
    if (!isgamefolder(name)) return -1;
    // Only the world file counts as an old game here; a folder with just turn files passes without
    // a question.
    if (!fileexistsf("%s/%s/ftherlnd", savepath, name)) return 1;
    char text[400];
    snprintf(text, sizeof text,
             "A game called %s\nalready exists on your computer\n\nYou must delete this game unless\nyou are playing "
             "on the server computer",
             name);
    // Answer 1 goes on to the deletion, 2 goes on with the old game kept, and anything else
    // cancels.
    const int r = askbox("Varnholde 6", text, "Delete old game", "I'm playing on the server computer", nullptr, 1);
    if (r == 2) return 1;
    if (r != 1) return 0;
    if (!confirmbox("Are you sure you want to delete the game?")) return 0;
    if (dognow(name) != 0) {
        boxmsg("Failed to delete saved game. Maybe the file is open in another program.");
        return -1;
    }
    return 1;
}
