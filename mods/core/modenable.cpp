/*
 * Keeps the enabled list in step with the mods a game records and with what the tables hold. EM2GI
 * copies the list into gameinfo and EnableGameInfoMods rebuilds it from there, while
 * ConfirmGameInfoMods looks for the recorded files on disk. maybeexecutemods compares the list
 * with a copy of the one last executed and runs the mods again when they differ. Changing the list
 * does not touch the tables until that call.
 */
#include "mods/core/modenable.h"

#include <cstring>

#include "runtime/boxmsg.h"
#include "mods/core/modbackup.h"
#include "mods/core/modexec.h"
#include "mods/core/modfiles.h"
#include "mods/modlist.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/exit.h"
#include "world/tables/worldrecs.h"

namespace {

// The executed list keeps both names: a mod of the same file name from
// another folder is another mod.
char exedfile[maxmods][modnamesize];
char exedfolder[maxmods][modnamesize];
// Highest index, as hem is: -1 equals an empty enabled list, so without mods the first
// maybeexecutemods returns at once.
int exed = -1;

}  // namespace

int findenabledmod(const char *file, const char *folder)
{
    for (int i = 0; i <= hem; i++)
        if (std::strcmp(moddir[i], folder) == 0 && std::strcmp(modname[i], file) == 0) return i;
    return -1;
}

void disablemod(const char *file, const char *folder)
{
    const int at = findenabledmod(file, folder);
    if (at < 0) return;
    // Closes the gap and keeps the order, which is the order of execution. With hem 3 and at 1,
    // entries 2 and 3 move to 1 and 2, and hem becomes 2.
    for (int i = at; i < hem; i++) {
        std::memcpy(modname[i], modname[i + 1], modnamesize);
        std::memcpy(moddir[i], moddir[i + 1], modnamesize);
    }
    hem--;
}

void clearenabledmods() { hem = -1; }

void EM2GI()
{
    GetModInfo();
    dbg("EM2GI hem %d\n", hem);
    // The highest index, not a count: three mods give 2, none gives -1.
    gameinfo.nmods = static_cast<int16_t>(hem);
    for (int i = 0; i <= hem; i++) {
        mystrcpy(gameinfo.modname[i], modname[i], sizeof gameinfo.modname[i]);
        mystrcpy(gameinfo.modfolder[i], moddir[i], sizeof gameinfo.modfolder[i]);
        const int m = findmod(modname[i], moddir[i]);
        if (m >= 0) {
            gameinfo.modval[i][0] = modinfo[m].vermajor;
            gameinfo.modval[i][1] = modinfo[m].verminor;
            gameinfo.modint[i][0] = static_cast<int32_t>(modinfo[m].crc);
            gameinfo.modint[i][1] = modinfo[m].spec;
        }
        dbg("EM2GI %d %s\n", i, modname[i]);
    }
}

void EnableGameInfoMods()
{
    dbg("EnableGameInfoMods %d\n", gameinfo.nmods);
    fatalif(gameinfo.nmods > maxmods - 1, "EGIM: bad hghmod");
    hem = -1;
    for (int i = 0; i <= gameinfo.nmods; i++) {
        // An unnamed slot is passed over, so the enabled list can end up shorter than the game's.
        if (!gameinfo.modname[i][0]) continue;
        enablemod(gameinfo.modname[i], gameinfo.modfolder[i]);
    }
}

int ConfirmGameInfoMods()
{
    dbg("ConfirmGameInfoMods %d\n", gameinfo.nmods);
    fatalif(gameinfo.nmods > maxmods - 1, "CGIM: bad hghmod");
    for (int i = 0; i <= gameinfo.nmods; i++) {
        if (!gameinfo.modname[i][0]) continue;
        char path[2800];
        if (modfilepath(gameinfo.modname[i], gameinfo.modfolder[i], path, sizeof path)) continue;
        boxmsg("The following mod needs to be installed:\n\n%s/%s", gameinfo.modfolder[i], gameinfo.modname[i]);
        return -1;
    }
    return 1;
}

void maybeexecutemods()
{
    dbg("maybeexecutemods: enad%d, exed%d\n", hem, exed);
    // The order counts too: the same mods in another order are executed again.
    if (hem == exed) {
        bool same = true;
        for (int i = 0; i <= hem && same; i++)
            same = std::strcmp(modname[i], exedfile[i]) == 0 && std::strcmp(moddir[i], exedfolder[i]) == 0;
        if (same) return;
    }
    restoremoddata();
    GetModInfo();
    executeallmods();
    for (int i = 0; i <= hem; i++) {
        std::memcpy(exedfile[i], modname[i], modnamesize);
        std::memcpy(exedfolder[i], moddir[i], modnamesize);
    }
    exed = hem;
}

int executedmods() { return exed; }

// hem does not go below -1, so -2 differs even from an empty list.
void forgetexecutedmods() { exed = -2; }
