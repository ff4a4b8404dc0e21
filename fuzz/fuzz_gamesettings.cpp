// Feeds arbitrary bytes as the new-game settings file: a damaged or
// hand-made file must never stop the program, and whatever it makes of the
// file is either nothing at all or settings the Game Settings screen could
// have made.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "newgame/create/gamesettings.h"
#include "runtime/log.h"
#include "runtime/folders.h"
#include "world/tables/worldrecs.h"

namespace {

char path[folderlen + 32];

void removescratch()
{
    std::remove(path);
    rmdir(confpath);
}

// A game being set up, with every field at a value the screen allows.
void setupgame()
{
    std::memset(&gameinfo, 0, sizeof gameinfo);
    gameinforec &g = gameinfo;
    g.thrones[0] = 3;
    g.indepstr = 4;
    g.sitefreq = 55;
    g.eventfreq = 1;
    g.research = 2;
    g.startprov = 1;
    g.globslots = 5;
    g.hofsize = 10;
    g.humanai = 2;
    g.victory = 6;
    g.victoryval = 3;
    g.resmult[0] = g.resmult[1] = g.resmult[2] = g.resmult4 = 100;
    g.mercslots = 5;
}

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool screenmade()
{
    const gameinforec &g = gameinfo;
    const int points = g.thrones[0] + 2 * g.thrones[1] + 3 * g.thrones[2];
    return in(g.thrones[0], 0, 20) && in(g.thrones[1], 0, 15) && in(g.thrones[2], 0, 10) && in(g.indepstr, 0, 9) &&
           in(g.sitefreq, 0, 75) && in(g.eventfreq, 1, 2) && in(g.research, 0, 4) && in(g.startprov, 1, 9) &&
           in(g.globslots, 3, 15) && in(g.hofsize, 5, 20) && (g.humanai == 255 || in(g.humanai, 1, 6)) &&
           (g.victory == 0 || in(g.victory, 2, 4) || g.victory == 6) &&
           in(g.victoryval, 0, points > 50 ? points : 50) && (g.cataclysm == 0 || in(g.cataclysm, 5, 999)) &&
           in(g.resmult[0], 50, 250) && in(g.resmult[1], 50, 250) && in(g.resmult[2], 50, 250) &&
           in(g.resmult4, 50, 250) && in(g.mercslots, 0, 10) && (g.gameflags & ~0x7fff7) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    debuglevel = 0;
    static char tmpl[] = "/tmp/vrnfuzzgsXXXXXX";
    if (!mkdtemp(tmpl)) __builtin_trap();
    std::snprintf(confpath, sizeof confpath, "%s", tmpl);
    std::snprintf(path, sizeof path, "%s/newgamesettings", tmpl);
    std::atexit(removescratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::FILE *f = std::fopen(path, "wb");
    if (!f) __builtin_trap();
    if (size && std::fwrite(data, 1, size, f) != size) __builtin_trap();
    std::fclose(f);
    setupgame();
    static gameinforec before;
    before = gameinfo;
    if (loadgamesettings() != 1) __builtin_trap();
    if (std::memcmp(&before, &gameinfo, sizeof before) != 0 && !screenmade()) __builtin_trap();
    return 0;
}
