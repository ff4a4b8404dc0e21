// New-game options: the settings a scripted or server-made game starts from,
// its victory conditions, and the mods it loads.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "mods/modfind.h"
#include "mods/modlist.h"
#include "runtime/arith.h"
#include "runtime/fileops.h"
#include "runtime/paths.h"
#include "runtime/folders.h"
#include "startup/options.h"
#include "startup/passfile.h"
#include "world/game/settings.h"

namespace {

constexpr progsettings &s = settings;

void nomods()
{
    hem = -1;
    s.nomods = 1;
}

// The mods named on the command line replace those of the settings file
// instead of adding to them.
void enablemodword()
{
    if (parser.modsgiven) return;
    parser.modsgiven = 1;
    hem = -1;
}

// --enablemod FILE: a mod file relative to the mods folder, in a folder of
// its own there or in the mods folder itself. A path that would leave the
// mods folder, or one too long for the mod list to keep whole, is treated
// as a mod that is not there; a mod in a deeper folder or an empty mod file
// is refused with the reason, as no game could read it.
bool enablemodarg(const optentry &, int, const char *word)
{
    if (modpath[0] && std::strlen(word) < modnamesize && isrelpath(word) && fileexistsf("%s/%s", modpath, word)) {
        char name[modnamesize];
        char folder[modnamesize];
        strippath(word, name, sizeof name);
        dirpart(word, folder, sizeof folder);
        if (const char *why = modfileproblem(name, folder)) std::printf("Can't use mod %s: %s\n", word, why);
        else enablemod(name, folder);
    } else {
        std::printf("Can't find mod: %s\n", word);
    }
    return true;
}

// --newailvl X after --nonewai still takes its word but changes nothing.
bool newailvlarg(const optentry &, int, const char *word)
{
    if (s.newailvl == -1) return true;
    readint(word, &s.newailvl);
    s.newailvl = iclamp(s.newailvl, 1, 6);
    return true;
}

bool masterpassfilearg(const optentry &, int, const char *word)
{
    readpassfile("--masterpassfile", word, s.masterpass, sizeof s.masterpass);
    return true;
}

constexpr optentry table[] = {
    // in the order of the usage text
    opt::text("--mapfile", s.mapfile),
    opt::num("--randmap", &s.randmap, opt::from(0, 100)),
    opt::num("--research", &s.research, opt::within(0, 4)),
    opt::store("--norandres", &s.randres, 0),
    opt::num("--hofsize", &s.hofsize, opt::clamped(5, 20)),
    opt::num("--mercsize", &s.mercsize, opt::clamped(0, 10)),
    opt::num("--globals", &s.globals, opt::clamped(3, 15)),
    opt::num("--indepstr", &s.indepstr, opt::clamped(0, 20)),
    opt::num("--magicsites", &s.magicsites, opt::within(0, 75)),
    opt::num("--eventrarity", &s.eventrarity, opt::within(1, 2)),
    opt::num("--richness", &s.richness, opt::clamped(50, 300)),
    opt::num("--resources", &s.resources, opt::clamped(50, 300)),
    opt::num("--recruitment", &s.recruitment, opt::clamped(50, 300)),
    opt::num("--supplies", &s.supplies, opt::clamped(50, 300)),
    opt::text("--masterpass", s.masterpass),
    opt::num("--startprov", &s.startprov, opt::clamped(1, 9)),
    opt::store("--renaming", &s.renaming, 1),
    opt::store("--scoregraphs", &s.scoregraphs, 1),
    opt::store("--nonationinfo", &s.nonationinfo, 1),
    opt::store("--weakdiplo", &s.diplomacy, 1),
    opt::store("--nodiplo", &s.diplomacy, 0),
    opt::store("--nocheatdet", &s.nocheatdet, 1),
    opt::num("--era", &s.newgameera, opt::within(1, 3)),
    opt::run("--nomods", nomods),
    opt::custom("--enablemod", 1, enablemodword, enablemodarg),
    opt::custom("-M", 1, enablemodword, enablemodarg),
    opt::store("--noartrest", &s.artrest, 0),
    opt::store("--nolvl9rest", &s.lvl9rest, 0),
    opt::store("--teamgame", &s.teamgame, 1),
    opt::store("--clustered", &s.startpos, 1),
    opt::store("--edgestart", &s.startpos, 2),
    opt::store("--nostoryevents", &s.storyevents, 0),
    opt::store("--storyevents", &s.storyevents, 1),
    opt::store("--allstoryevents", &s.storyevents, 2),
    opt::store("--newgame", &s.newgamemode, 1),
    opt::custom("--newailvl", 1, nullptr, newailvlarg),
    opt::store("--nonewai", &s.newailvl, -1),
    // victory conditions
    opt::store("--conqall", &s.conqall, 1),
    opt::num("--thrones", s.thrones, opt::clamped(0, 100), 3),
    opt::num("--requiredap", &s.requiredap, opt::clamped(0, 1000)),
    opt::num("--cataclysm", &s.cataclysm),
    // not in the usage text
    opt::store("--allai", &s.allai, 1),
    opt::store("--almostallai", &s.allai, 2),
    opt::num("--yearning", &s.yearning),
    opt::num("--startthrones", &s.startthrones, opt::clamped(0, 100)),
    // The master password from a file, so it need not show in the process
    // list.
    opt::custom("--masterpassfile", 1, nullptr, masterpassfilearg),
};

}  // namespace

constinit const optgroup newgameoptions = {table, static_cast<int>(std::size(table))};
