// The settings of a game on a lobby server, copied between the game info of
// the Game Settings screen and the lobby's record of the game: the rules,
// the thrones, the random map's size and layouts, the map file and the
// master password's hash.
//
// The lobby record belongs to the network folders above this one, so the
// copies are written over any record with the lobby game's field names (a
// `set` block and a `masterpass` hash): the lobby client instantiates them
// with its own record, and game creation needs nothing of the network.
#pragma once

#include <cstdint>
#include <cstring>

#include "gamefiles/fileheader.h"
#include "gamefiles/passhash.h"
#include "newgame/create/cngasks.h"
#include "newgame/create/gameinfo.h"
#include "newgame/create/gisetrules.h"
#include "runtime/arith.h"
#include "runtime/log.h"
#include "world/game/settings.h"
#include "world/tables/worldrecs.h"

// The random map's provinces per player when none is chosen.
constexpr int LGDEFMAPSIZE = 15;
// The lobby's new-AI byte: its top bit says that players who leave never
// become computer players.
constexpr int LGNONEWAI = 0x80;

// The lobby's new-AI byte from the game info's level (255: disabled) and
// back.
inline int8_t lgnewailvl(int humanai)
{
    return int8_t(humanai < 1 || humanai > 6 ? LGNONEWAI : humanai);
}
inline uint8_t gihumanai(int8_t newailvl)
{
    return uint8_t((uint8_t(newailvl) & LGNONEWAI) ? 255 : iclamp(newailvl, 1, 6));
}

// Copies a zero-ended name into a buffer only when it fits whole: a map name
// cut short would name another file. 1 copied, 0 refused (dst emptied).
inline int lgcopyname(char *dst, int cap, const char *src, int srccap)
{
    const size_t n = strnlen(src, size_t(srccap));
    if (n >= size_t(srccap) || n >= size_t(cap)) {
        dst[0] = 0;
        return 0;
    }
    std::memcpy(dst, src, n + 1);
    return 1;
}

// The game info's settings, the two layouts of the Game Settings screen,
// the random map's size (15 when none is set), the map file and the master
// password's hash into the lobby record g.
template <class G> void gs2lg(G &g)
{
    auto &st = g.set;
    const gameinforec &gi = gameinfo;
    st.era = uint8_t(iclamp(gi.era, 1, 3));
    st.indep = gi.indepstr;
    st.magicsites = gi.sitefreq;
    st.eventrarity = gi.eventfreq;
    st.research = gi.research;
    st.startprov = gi.startprov;
    st.globals = gi.globslots;
    st.hofsize = gi.hofsize;
    st.newailvl = lgnewailvl(gi.humanai);
    st.mercsize = gi.mercslots;
    st.victory = gi.victory;
    st.ascpoints = gi.victoryval;
    st.richness = gi.resmult[0];
    st.resources = gi.resmult[1];
    st.supplies = gi.resmult[2];
    st.recruitment = gi.resmult4;
    st.cataclysm = gi.cataclysm;
    st.yearning = gi.yearning;
    st.gameflags = gi.gameflags;
    for (int k = 0; k < 3; k++) st.thrones[k] = gi.thrones[k];
    st.mapsize = uint8_t(settings.randmap > 0 ? iclamp(settings.randmap, 5, 50) : LGDEFMAPSIZE);
    if (!lgcopyname(st.mapfile, int(sizeof st.mapfile), settings.mapfile, int(sizeof settings.mapfile)))
        if (settings.mapfile[0]) dbg("gs2lg: map file name too long for the lobby\n");
    st.maplayout = int16_t(gslayout == GS_NOLAYOUT ? 0 : gslayout);
    st.cavelayout = int16_t(gscavelayout == GS_NOLAYOUT ? 1 : gscavelayout);
    static_assert(sizeof g.masterpass >= sizeof masterhash, "the record holds the master password's hash");
    std::memcpy(g.masterpass, masterhash, sizeof masterhash);
}

// The lobby record's settings into the game info, the Game Settings
// screen's layouts, the random map's size and file and the master
// password's hash; each value held to what the screen can show.
template <class G> void lgload(const G &g)
{
    const auto &st = g.set;
    gameinforec &gi = gameinfo;
    gi.era = int16_t(iclamp(st.era, 1, 3));
    gi.indepstr = uint8_t(iclamp(st.indep, 0, 20));
    gi.sitefreq = uint8_t(iclamp(st.magicsites, 0, 75));
    gi.eventfreq = uint8_t(iclamp(st.eventrarity, 1, 2));
    gi.research = uint8_t(iclamp(st.research, 0, 4));
    gi.startprov = uint8_t(iclamp(st.startprov, 1, 9));
    gi.globslots = uint8_t(iclamp(st.globals, 0, 255));
    gi.hofsize = uint8_t(iclamp(st.hofsize, 0, 20));
    gi.humanai = gihumanai(st.newailvl);
    gi.mercslots = uint8_t(iclamp(st.mercsize, 0, 10));
    const int v = st.victory;
    const bool known = v == vc_dominion || v == vc_provinces || v == vc_research || v == vc_thrones;
    gi.victory = int16_t(known ? v : vc_conquer);
    gi.victoryval = st.ascpoints;
    gi.resmult[0] = st.richness;
    gi.resmult[1] = st.resources;
    gi.resmult[2] = st.supplies;
    gi.resmult4 = st.recruitment;
    gi.cataclysm = int16_t(st.cataclysm > 0 ? st.cataclysm : 0);
    gi.yearning = int16_t(iclamp(st.yearning, 0, 100));
    gi.gameflags = st.gameflags;
    for (int k = 0; k < 3; k++) gi.thrones[k] = st.thrones[k];
    lgcopyname(settings.mapfile, int(sizeof settings.mapfile), st.mapfile, int(sizeof st.mapfile));
    settings.randmap = settings.mapfile[0] ? 0 : iclamp(st.mapsize ? st.mapsize : LGDEFMAPSIZE, 5, 50);
    settings.hwrap = (st.gameflags & gf_randwrapew) != 0;
    settings.vwrap = (st.gameflags & gf_randwrapns) != 0;
    gslayout = iclamp(st.maplayout, 0, 7);
    gscavelayout = iclamp(st.cavelayout, 0, 5);
    // Only a hash (or nothing) is ever taken for the master password.
    const size_t n = strnlen(g.masterpass, sizeof g.masterpass);
    if (n < sizeof masterhash && n < sizeof g.masterpass && (n == 0 || ispasswordhash(g.masterpass)))
        std::memcpy(masterhash, g.masterpass, n + 1);
    else
        masterhash[0] = 0;
}

// The Game Settings screen of a lobby game (mode 4): with a record, its
// settings are loaded first and, when the creator presses Ok, written back.
// Cancel leaves the record as it was, so what the lobby holds stays what
// the server was sent. 1 Ok, 0 cancelled.
template <class G> int lg2gs(G *g)
{
    if (g) lgload(*g);
    const int ok = choosegameinfo(4);
    if (ok && g) gs2lg(*g);
    return ok;
}
