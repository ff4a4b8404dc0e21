#include "screens/general.h"

#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "newgame/create/cngasks.h"
#include "screens/games/savedgames.h"
#include "screens/newgame/newgame.h"
#include "startup/listings.h"  // starts: the start-up's world checks
#include "world/game/settings.h"
#include "world/tables/guards.h"
#include "world/tables/reset.h"

void general_init()
{
    dbg("-- general_init --\n");
    if (mkdirs(savepath) < 0) fatal("Failed to create save dir '%s'", savepath);
    // A fresh private folder every time: the old one and its files are
    // removed first, and a new unique name can never be a stale one.
    maketempdir(settings.lobbyservermode);
    clearworld(1);
    // Before the first consistency check, which arms itself on them.
    setguardwords();
    startcheck();
    // A game of the same name that a new game would replace is asked about
    // in the window from now on.
    deletegamedialog = askdeletegame;
    // The era, participants, settings and god design of a new game are
    // asked on the screens from now on.
    newgamescreensstart();
}
