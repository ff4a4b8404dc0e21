#include "newgame/create/gamesettings.h"

#include <cstdint>
#include <cstdio>

#include "runtime/arith.h"
#include "runtime/binio.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/folders.h"
#include "world/tables/worldrecs.h"

namespace {

// Flag bits the Game Settings screen can set (bits 0..18 without bit 3).
constexpr int32_t SCREENFLAGS = 0x7fff7;

// What the file holds, read whole before anything is taken.
struct settingsfile {
    int32_t thrones[3];
    int indepstr, sitefreq, eventfreq, research, startprov, globslots, hofsize, humanai;
    int16_t victory, victoryval, cataclysm, money, resources, supplies;
    int32_t gameflags;
    int16_t recruitment;
    int mercslots;
};

void settingspath(char *out, int n)
{
    std::snprintf(out, n, "%s/newgamesettings", confpath);
}

bool knownvictory(int v)
{
    return v == 0 || v == 2 || v == 3 || v == 4 || v == 6;
}

// The turn limit the screen asks for is 5..999; 0 is no cataclysm.
int cataclysmturn(int t)
{
    return t <= 0 ? 0 : iclamp(t, 5, 999);
}

// Takes a file that passed every check, each value held to what the screen
// can set, so a damaged or hand-made file never gives a game settings the
// rules were not made for.
void takesettings(const settingsfile &r, int version)
{
    gameinforec &g = gameinfo;
    const int caps[3] = {20, 15, 10};  // the screen's throne sliders
    for (int k = 0; k < 3; k++) g.thrones[k] = uint8_t(iclamp(r.thrones[k], 0, caps[k]));
    g.indepstr = uint8_t(iclamp(r.indepstr, 0, 9));
    g.sitefreq = uint8_t(iclamp(r.sitefreq, 0, 75));
    g.eventfreq = uint8_t(iclamp(r.eventfreq, 1, 2));
    g.research = uint8_t(iclamp(r.research, 0, 4));
    g.startprov = uint8_t(iclamp(r.startprov, 1, 9));
    g.globslots = uint8_t(iclamp(r.globslots, 3, 15));
    g.hofsize = uint8_t(iclamp(r.hofsize, 5, 20));
    // 255 is "disabled"; any other level is held to 1..6.
    g.humanai = uint8_t(r.humanai == 255 ? 255 : iclamp(r.humanai, 1, 6));
    if (knownvictory(r.victory))
        g.victory = r.victory;
    else
        dbg("loadgamesettings: unknown victory %d kept at %d\n", r.victory, g.victory);
    const int points = g.thrones[0] + 2 * g.thrones[1] + 3 * g.thrones[2];
    g.victoryval = int16_t(iclamp(r.victoryval, 0, points > 50 ? points : 50));
    g.cataclysm = int16_t(cataclysmturn(r.cataclysm));
    g.resmult[0] = int16_t(iclamp(r.money, 50, 250));
    g.resmult[1] = int16_t(iclamp(r.resources, 50, 250));
    g.resmult[2] = int16_t(iclamp(r.supplies, 50, 250));
    g.gameflags = r.gameflags & SCREENFLAGS;
    if (version > 1) g.resmult4 = int16_t(iclamp(r.recruitment, 50, 250));
    if (version > 2) g.mercslots = uint8_t(iclamp(r.mercslots, 0, 10));
}

}  // namespace

int savegamesettings()
{
    char path[folderlen + 32];
    settingspath(path, sizeof path);
    FILE *f = std::fopen(path, "wb");
    if (!f) {
        mess("*** failed to create '%s'\n", path);
        return 0;
    }
    const gameinforec &g = gameinfo;
    wrshort(GAMESETTINGSMAGIC, f);
    wrshort(GAMESETTINGSVERSION, f);
    for (int k = 0; k < 3; k++) wrint(int8_t(g.thrones[k]), f);
    wrbyte(g.indepstr, f);
    wrbyte(g.sitefreq, f);
    wrbyte(g.eventfreq, f);
    wrbyte(g.research, f);
    wrbyte(g.startprov, f);
    wrbyte(g.globslots, f);
    wrbyte(g.hofsize, f);
    wrbyte(g.humanai, f);
    wrshort(g.victory, f);
    wrshort(g.victoryval, f);
    wrshort(g.cataclysm, f);
    wrshort(g.resmult[0], f);
    wrshort(g.resmult[1], f);
    wrshort(g.resmult[2], f);
    wrint(g.gameflags, f);
    wrshort(g.resmult4, f);
    wrbyte(g.mercslots, f);
    wrshort(GAMESETTINGSEND, f);
    // A write that fell short is no saved file.
    const bool bad = std::ferror(f) != 0;
    if (std::fclose(f) != 0 || bad) {
        mess("*** failed to create '%s'\n", path);
        std::remove(path);
        return 0;
    }
    return 1;
}

int loadgamesettings()
{
    char path[folderlen + 32];
    settingspath(path, sizeof path);
    FILE *f = openregular(path);
    if (!f) {
        dbg("failed to open '%s'\n", path);
        return 0;
    }
    const int magic = rdshort(f);
    if (magic != GAMESETTINGSMAGIC) {
        dbg("loadgamesettings: bad magic %d\n", magic);
        std::fclose(f);
        return 1;
    }
    const int version = rdshort(f);
    if (version < 1 || version > GAMESETTINGSVERSION) {
        dbg("loadgamesettings: wrong ver %d\n", version);
        std::fclose(f);
        return 1;
    }
    settingsfile r{};
    for (int32_t &t : r.thrones) t = rdint(f);
    r.indepstr = rdbyte(f);
    r.sitefreq = rdbyte(f);
    r.eventfreq = rdbyte(f);
    r.research = rdbyte(f);
    r.startprov = rdbyte(f);
    r.globslots = rdbyte(f);
    r.hofsize = rdbyte(f);
    r.humanai = rdbyte(f);
    r.victory = rdshort(f);
    r.victoryval = rdshort(f);
    r.cataclysm = rdshort(f);
    r.money = rdshort(f);
    r.resources = rdshort(f);
    r.supplies = rdshort(f);
    r.gameflags = rdint(f);
    if (version > 1) r.recruitment = rdshort(f);
    if (version > 2) r.mercslots = rdbyte(f);
    // The end mark comes last: a cut file reads zeros in its place.
    const int end = rdshort(f);
    std::fclose(f);
    if (end != GAMESETTINGSEND) {
        mess("*** bad gamesettings magic %d\n", end);
        return 1;
    }
    takesettings(r, version);
    return 1;
}
