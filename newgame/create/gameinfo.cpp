#include "newgame/create/gameinfo.h"

#include <cstring>

#include "gamefiles/fileheader.h"
#include "newgame/create/gameseed.h"
#include "runtime/arith.h"
#include "runtime/rng.h"
#include "world/game/settings.h"
#include "world/tables/worldrecs.h"

namespace {

// Thrones of ascension and the points that win: enough for the players to
// fight over, never fewer than three nor more than seven of the first level.
int playerthrones(int players)
{
    return iclamp(players, 3, 7);
}

int defaultsitefreq(int era)
{
    if (era == 1) return 65;
    if (era == 3) return 45;
    return 55;
}

}  // namespace

int32_t drawgameseed()
{
    // The seed comes from the cosmetic generator (through the run-to-run
    // door): a new game's world differs from run to run, yet a fixed door
    // makes the same game again.
    const int hi = rnd(65535);
    const int lo = rnd(65535);
    return int32_t((uint32_t(hi) << 16) ^ uint32_t(lo));
}

void setgameinfo(int mode, int players)
{
    const progsettings &s = settings;
    gameinforec &g = gameinfo;

    g.gameflags = 0;
    g.gameseed = drawgameseed();
    g.gmode = 2;

    int rarity = g.eventfreq;
    if (mode == GI_ONEHUMAN) {
        g.autohost = 1;
        rarity = 2;
    } else if (mode >= GI_MANYHUMANS) {
        g.autohost = 0;
        rarity = 1;
    }

    if (s.teamgame) g.gameflags |= gf_disciples;
    if (s.randres) g.gameflags |= gf_randres;
    g.hofsize = uint8_t(iclamp(s.hofsize, 0, 20));
    g.globslots = uint8_t(iclamp(s.globals, 0, 255));
    g.mercslots = uint8_t(iclamp(s.mercsize, 0, 10));
    g.research = uint8_t(iclamp(s.research, 0, 4));
    g.indepstr = uint8_t(iclamp(s.indepstr, 0, 20));
    // -1 (quitters never become computer players) is kept as the byte 255.
    g.humanai = uint8_t(s.newailvl < 0 ? 255 : iclamp(s.newailvl, 1, 6));
    g.hofnow = 0;
    if (s.nocheatdet) g.gameflags |= gf_nocheatdet;

    g.sitefreq = uint8_t(s.magicsites != -1 ? iclamp(s.magicsites, 0, 255) : defaultsitefreq(g.era));

    g.resmult[0] = int16_t(s.richness);
    g.resmult[1] = int16_t(s.resources);
    g.resmult4 = int16_t(s.recruitment);
    g.resmult[2] = int16_t(s.supplies);
    g.startprov = uint8_t(iclamp(s.startprov, 1, 9));
    if (s.renaming) g.gameflags |= gf_renaming;
    if (s.startpos == 1) g.gameflags |= gf_clustered;
    if (s.startpos == 2) g.gameflags |= gf_edgestart;
    if (s.storyevents == 1) g.gameflags |= gf_storyminor;
    if (s.storyevents == 2) g.gameflags |= gf_storyall;

    g.eventfreq = uint8_t(s.eventrarity > 0 ? s.eventrarity : rarity);

    g.victory = vc_thrones;
    g.thrones[0] = uint8_t(playerthrones(players));
    g.thrones[1] = uint8_t(iclamp(players / 8, 0, 255));
    g.thrones[2] = 0;
    g.victoryval = int16_t(playerthrones(players));
    if (s.thrones[0] > 0 || s.thrones[1] > 0 || s.thrones[2] > 0) {
        for (int k = 0; k < 3; k++) g.thrones[k] = uint8_t(iclamp(s.thrones[k], 0, 100));
        g.victory = vc_thrones;
    }
    if (s.requiredap > 0) {
        g.victoryval = int16_t(iclamp(s.requiredap, 0, 1000));
        g.victory = vc_thrones;
    }

    g.cataclysm = int16_t(iclamp(s.cataclysm, 0, 32767));
    if (s.conqall) g.victory = vc_conquer;

    if (s.nonationinfo) g.gameflags |= gf_nonationinfo;
    if (s.scoregraphs) g.gameflags |= gf_scoregraphs;
    if (s.artrest) g.gameflags |= gf_artrest;
    if (s.lvl9rest) g.gameflags |= gf_lvl9rest;

    if (s.diplomacy == 0) g.gameflags |= gf_nodiplo;
    if (s.diplomacy == 1) g.gameflags |= gf_weakdiplo;

    // The master password is kept only as its salted hash.
    char pass[sizeof s.masterpass + 1] = {};
    std::memcpy(pass, s.masterpass, sizeof s.masterpass);
    setmasterpassword(pass);
    g.yearning = int16_t(iclamp(s.yearning, 0, 100));
}
