/*
 * Rebuilds the tables from the built-in state plus the enabled mods. executeallmods restores,
 * finds the highest sprite numbers in use, then loads each mod and hands its text to
 * runallparsers, and last refreshes what follows from the tables. runallparsers restores nothing
 * itself, so its changes land on whatever the tables hold.
 */
#include "mods/core/modexec.h"

#include "world/tables/item.h"
#include "world/units/monpath.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/modlist.h"
#include "mods/parsers/parsers.h"
#include "runtime/log.h"
#include "world/provinces/recruit.h"
#include "world/tables/monster.h"

int lastmonspr = 0;
int lastitemspr = 0;
int builtinmonspr = 0;
int builtinitemspr = 0;

namespace {

int executions = 0;

struct parserstep {
    const char *log;
    void (*parse)(const modsource &);
};

// Commands take effect in this order, not in the order of the text: a weapon at the end of a mod
// is read before a unit at its top. Each log text takes the file name as its one %s.
constexpr parserstep steps[] = {
    {" Loading sounds %s\n", parsemodsounds},
    {" Loading weapons %s\n", parsemodweapons},
    {" Loading armors %s\n", parsemodarmors},
    {" Loading units %s\n", parsemodmonsters},
    {" Loading names %s\n", parsemodnametypes},
    {" Loading blessings %s\n", parseblesses},
    {" Loading magic sites %s\n", parsemodsites},
    {" Loading nations %s\n", parsemodnations},
    {" Loading spells %s\n", parsemodspells},
    {" Loading magic items %s\n", parsemoditems},
    {" Loading general %s\n", parsemodgeneral},
    {" Loading poptypes %s\n", parsemodpoptypes},
    {" Loading mercs %s\n", parsemodmercs},
    {" Loading events %s\n", parsemodevents},
    {" Loading aitemplates %s\n", parseaitemplates},
};

}  // namespace

void runallparsers(const modsource &m)
{
    // Reset once for each mod and not for each parser, so a nation noted by one parser is still
    // known to the later ones.
    lastnewnation = -1;
    for (const parserstep &s : steps) {
        dbg(s.log, m.file);
        // An entity the previous parser left open would otherwise receive this parser's
        // attributes.
        modcurreset();
        s.parse(m);
    }
    modcurreset();
}

void executeallmods()
{
    dbg("Executing all mods (hem %d)\n", hem);
    executions++;
    restoremoddata();
    // Counted after the restore, or sprite numbers of the mods executed before would still raise
    // the maximum.
    lastmonspr = 0;
    for (int i = 0; i < monstercap && !ismonend(i); i++)
        if (monster[i].spr > lastmonspr) lastmonspr = monster[i].spr;
    lastitemspr = 0;
    for (int i = 0; i < MAXITEMS && item[i].constlevel != itemlevel_end; i++)
        if (item[i].spr > lastitemspr) lastitemspr = item[i].spr;
    // One read of each mod serves all fifteen parsers: each still walks the
    // whole text from its start.
    for (int i = 0; i <= hem; i++) {
        modsource src;
        modload(modname[i], moddir[i], src);
        runallparsers(src);
        modrelease(src);
    }
    // Called with an empty list as well, since the restore alone can change the nations' colours.
    if (flagshook) flagshook(0);
    resetmonpathcache();
    syncreclists();
}

int modexecutions() { return executions; }

void (*flagshook)(int writefiles) = nullptr;
