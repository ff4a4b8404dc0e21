/*
 * Finds the games in the save folder and lets the player pick one by name. findgames filters the
 * directory entries by name, kind and content and sorts what is left. choosegame reads that list
 * once and rebuilds its box from it after each event, so an id of CG_GAME plus an index means the
 * same game for as long as the box is up.
 */
#include "screens/homes/choosegame.h"

#include <dirent.h>
#include <sys/stat.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/boxmsg.h"
#include "runtime/folders.h"
#include "runtime/gamename.h"
#include "runtime/log.h"
#include "runtime/platform.h"

namespace {

constexpr int CG_PLAY = 1;
constexpr int CG_CANCEL = 999;
// Game i has the id 1000 + i; with MAXLISTED at 1000 the ids end at 1999.
constexpr int CG_GAME = 1000;
constexpr int MAXLISTED = 1000;

// Folder names of the save folder that are never games.
constexpr const char *RESERVED[] = {"newlords", "rawsound", "doc", "debug", "maps", "mods", "log"};

// Dots are refused along with other characters, so "." and ".." drop out here too.
bool gamefoldername(const char *name)
{
    const size_t len = std::strlen(name);
    if (len == 0 || len > 99) return false;
    for (const char *r : RESERVED)
        if (strcasecmp(name, r) == 0) return false;
    for (const char *p = name; *p; p++) {
        const char c = *p;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return !badgamename(name, 0, 0);
}

// 1 when the folder holds the world file or a turn file.
bool holdsgame(const std::string &dir)
{
    struct stat st;
    // The world file settles it without a scan of the folder.
    if (stat((dir + "/ftherlnd").c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    DIR *d = opendir(dir.c_str());
    if (!d) return false;
    bool found = false;
    while (dirent *e = readdir(d)) {
        const size_t n = std::strlen(e->d_name);
        // Longer than 4 means a stem must stand before ".trn", and the pointer stays inside the
        // name.
        if (n > 4 && std::strcmp(e->d_name + n - 4, ".trn") == 0) {
            found = true;
            break;
        }
    }
    closedir(d);
    return found;
}

}  // namespace

std::vector<std::string> findgames()
{
    std::vector<std::string> games;
    DIR *d = opendir(savepath);
    if (!d) return games;
    while (dirent *e = readdir(d)) {
        if (!gamefoldername(e->d_name)) continue;
        const std::string dir = std::string(savepath) + "/" + e->d_name;
        struct stat st;
        if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (!holdsgame(dir)) continue;
        games.push_back(e->d_name);
        // The cut comes before the sort, so with more than 1000 games the directory's order
        // decides which are listed.
        if (static_cast<int>(games.size()) >= MAXLISTED) break;
    }
    closedir(d);
    std::sort(games.begin(), games.end());
    return games;
}

void choosegame(char *out, int size)
{
    // Emptied first, so that leaving without a choice returns an empty name; size must be at least
    // 1.
    out[0] = 0;
    const std::vector<std::string> games = findgames();
    dbg("choosegame: %d games\n", static_cast<int>(games.size()));
    if (games.empty()) {
        boxmsg("No games have been created");
        return;
    }
    int selected = -1;
    for (;;) {
        clearbox();
        boxtitle("Choose Game");
        for (size_t i = 0; i < games.size(); i++)
            boxcheckitem(CG_GAME + static_cast<int>(i), selected == static_cast<int>(i), 0, games[i].c_str());
        boxline();
        boxtext(CG_PLAY, "Play game");
        addshortcut(CG_PLAY, key_return);
        boxtext(CG_CANCEL, "Cancel");
        addshortcut(CG_CANCEL, key_esc);
        showbox(-1, -1);
        const int id = modechange(1, 0);
        // A click on a game only marks it: id 1002 selects index 2, and the next pass draws the
        // check.
        if (id >= CG_GAME && id < CG_GAME + static_cast<int>(games.size())) selected = id - CG_GAME;
        // Play with nothing selected falls through and shows the box again.
        if (id == CG_PLAY && selected >= 0) {
            mystrcpy(out, games[selected].c_str(), size);
            break;
        }
        if (id == CG_CANCEL) break;
    }
    clearbox();
}
