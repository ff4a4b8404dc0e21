#include "newgame/create/scripted.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "units/mounts.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/newlords.h"
#include "mods/core/modenable.h"
#include "newgame/create/cng.h"
#include "newgame/create/gameinfo.h"
#include "newgame/create/participants.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/armies/squad.h"

namespace {

void allcomputers(int era)
{
    // --almostallai leaves out every nation that bears nation 8's name.
    char skip[sizeof nation[8].name] = "";
    if (settings.allai == 2) mystrcpy(skip, nation[8].name, sizeof skip);
    for (int n = 0; n < MAXNATIONS && nation[n].rowstate != NATROW_END; n++) {
        if (nation[n].era != era || nation[n].rowstate <= NATROW_EMPTY) continue;
        if (skip[0] && std::strcmp(nation[n].name, skip) == 0) continue;
        kingdom[n].controller = 2;
        kingdom[n].aiset[0] = 2;
    }
}

// A design in the game's folder makes its nation human; answers the
// design's god type, -1 when none loaded.
int loaddesign(int n)
{
    char path[folderlen + 200];
    std::snprintf(path, sizeof path, "%s/%s/%s.2h", savepath, gamename, nation[n].filestem);
    if (regularfile(path) < 0) {
        warn("%s is no regular file and is not read as a stored design\n", path);
        return -1;
    }
    if (!fileexists(path)) return -1;
    dbg("File for %s\n", nation[n].name);
    const int c = scratchcom();
    if (c < 0) return -1;
    const int u = com[c].unr;
    int godtype = 0;
    if (lnl(gamename, n, c, u, nullptr, 0, &godtype) <= 0) return -1;
    dbg("  Loaded ok\n");
    killcomunit(c);
    kingdom[n].controller = 1;
    return godtype;
}

// A computer-player option: the level in the low ten bits (20 easy .. 25
// impossible), the style above them.
void seatfromoption(int n, int v)
{
    if (v == nationclosed) {
        // A closed seat stays empty: nobody plays the nation.
        kingdom[n].controller = 0;
        return;
    }
    const int low = v & 1023;
    kingdom[n].controller = int16_t(low);
    if (low >= 20) {
        kingdom[n].aiset[0] = int16_t(std::clamp(low - 19, 1, 6));
        kingdom[n].aiset[4] = int16_t(v >> 10);
        kingdom[n].controller = 2;
    }
}

}  // namespace

int seatnations()
{
    const int era = gameinfo.era;
    // No team wish of an earlier game made in this program outlives it,
    // all-computer games included.
    std::memset(newteam, 0, sizeof newteam);
    std::memset(newdisciple, 0, sizeof newdisciple);
    if (settings.allai) {
        allcomputers(era);
        return 0;
    }
    dbg("Finding players for newgame\n");
    int topgod = -1;
    for (int n = 5; n < MAXNATIONS; n++) {
        kingdom[n].controller = 0;
        char trn[folderlen + 200];
        std::snprintf(trn, sizeof trn, "%s/%s/%s.trn", savepath, gamename, nation[n].filestem);
        if (fileexists(trn)) std::remove(trn);
        if (nation[n].era != era) continue;
        const int gt = loaddesign(n);
        if (gt >= 0) {
            topgod = std::max(topgod, gt);
            if (gt == 2) newdisciple[n] = 1;
        }
        if (settings.nationsetup[n] != 0) seatfromoption(n, settings.nationsetup[n]);
        if (settings.teamof[n] != 0) {
            newteam[n] = settings.teamof[n];
            if (settings.teamtype[n] != 0) newdisciple[n] = settings.teamtype[n] - 1;
        }
    }
    return topgod >= 1;
}

void scriptedgameinfo(int disciples)
{
    // The game's defaults are filled once the seats are known, so that the
    // thrones and the autohost follow the players.
    int humans = 0, players = 0;
    for (int n = 5; n < MAXNATIONS; n++) {
        if (kingdom[n].controller == 1) humans++;
        if (kingdom[n].controller == 1 || kingdom[n].controller == 2) players++;
    }
    setgameinfo(humans > 1 ? GI_MANYHUMANS : GI_ONEHUMAN, players);
    if (disciples) gameinfo.gameflags |= gf_disciples;
}

void scriptednewgame()
{
    if (!settings.gamename[0]) fatalerror("Game name must be specified\n");
    // A world file there is a game being played: a new game would replace
    // it without a word. The admin removes the folder to start again.
    char world[2600];
    if (gamefilepath(world, sizeof world, settings.gamename, 0, -1, 0) && fileexists(world))
        fatal("The game folder %s/%s already holds a game; remove it to create a new game there",
              savepath, settings.gamename);
    EM2GI();
    maybeexecutemods();
    clearworld(1);
    if (settings.newgameera < 1) settings.newgameera = 2;
    gameinfo.era = int16_t(settings.newgameera);
    mystrcpy(gamename, settings.gamename, sizeof gamename);
    scriptedgameinfo(seatnations());
    cng(settings.gamename, 1, nullptr);
    if (settings.newgamemode) {
        dbg("Creation of new game completed\n");
        fatalerror("");
    }
}
