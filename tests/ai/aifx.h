// A small world of computer nations for the computer players' tests: a grid
// of land provinces held by independents, six nations with a fortified
// capital, a god, a commander and loose troops of their own kinds, and two
// more provinces each. Built from the game's own data rows.
#pragma once

#include <cstdio>
#include <string>

#include "ai/phases.h"
#include "ai/turn/aistate.h"
#include "units/commander.h"
#include "units/create.h"
#include "host/check/bugtrap.h"
#include "mods/core/builtindata.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace aifx {

struct natdef {
    int nat, startcom, unit1, unit2, fort;
};
// Nations of the built-in data with their start commander and troops.
constexpr natdef NATS[6] = {{5, 3516, 3512, 3513, 2},  {7, 3528, 3523, 3524, 10},
                            {13, 3540, 3535, 3537, 2}, {16, 3552, 3547, 3549, 2},
                            {19, 3564, 3559, 3560, 28}, {22, 3576, 3571, 3572, 13}};
constexpr int W = 6;  // the grid is W x W provinces
// Capitals spread over the grid.
constexpr int CAPS[6] = {8, 11, 20, 23, 26, 35};

inline int at(int x, int y) { return y * W + x + 1; }

inline void loaddata()
{
    nocrashbox = 1;
    static const bool loaded = (loadbuiltindata(), true);
    (void)loaded;
}

inline void link(int a, int b)
{
    for (int i = 0; i < MAXNBR; i++) {
        if (landmap[a].nbr[i] == b) return;
        if (landmap[a].nbr[i] <= 0) {
            landmap[a].nbr[i] = static_cast<int16_t>(b);
            return;
        }
    }
}

// The empty grid world, everything held by the independents.
inline void grid()
{
    loaddata();
    clearworld(1);
    // Units drawn into the grid take their ages from the game's generator:
    // start it from one place, so a test sees the same commanders whatever
    // ran before it.
    setgamernd(1);
    highestplane = 0;
    std::snprintf(plane[0].name, sizeof plane[0].name, "Surface");
    plane[0].first = 1;
    plane[0].last = W * W;
    highestland = W * W;
    ucplane = -1;
    voidplane = -1;
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            const int l = at(x, y);
            landrec &r = land[l];
            std::snprintf(r.name, sizeof r.name, "Grid Vale %d", l);
            r.population = static_cast<int16_t>(1500 + 100 * l);
            r.owner = 0;
            r.fortowner = 0;
            r.pd = 5;
            landmap[l].x = static_cast<int16_t>(40 * x);
            landmap[l].y = static_cast<int16_t>(40 * y);
            if (x > 0) link(l, at(x - 1, y)), link(at(x - 1, y), l);
            if (y > 0) link(l, at(x, y - 1)), link(at(x, y - 1), l);
        }
    gameinfo.era = 1;
    turn = 3;
}

inline int unitof(int mnr, int nat, int lnr)
{
    const int u = newunit(mnr, nat, lnr, cm_normal);
    fatalif(u < 0, "aifx: no unit");
    newunitgroup(u, cm_normal);
    return u;
}

// Gives the nation its capital and the province beside it, a god, a
// commander and loose troops.
inline void addnation(int i, int gold = 800)
{
    const natdef &d = NATS[i];
    kingdomrec &k = kingdom[d.nat];
    k.controller = 2;
    k.gold = gold;
    k.capital = static_cast<int16_t>(CAPS[i]);
    k.aiset[ai_level] = 2;
    spellstuff[d.nat].check = SPELLCHECK;
    spellstuff[d.nat].resqueue[0] = -1;
    for (int l : {CAPS[i], CAPS[i] + 1}) {
        land[l].owner = static_cast<int16_t>(d.nat);
        land[l].fortowner = static_cast<int16_t>(d.nat);
        land[l].domnation = static_cast<int16_t>(d.nat);
        land[l].domstr = 2;
    }
    land[CAPS[i]].fortnr = static_cast<uint8_t>(d.fort);
    land[CAPS[i]].pd = 10;
    const int god = newcom(d.startcom, d.nat, CAPS[i]);
    fatalif(god < 0, "aifx: no god");
    unit[com[god].unr].flags2 |= uint64_t{1} << 10;
    k.god = static_cast<int16_t>(god);
    newcom(d.startcom, d.nat, CAPS[i]);
    newcom(d.startcom, d.nat, CAPS[i] + 1);
    for (int n = 0; n < 8; n++) unitof(d.unit1, d.nat, CAPS[i]);
    for (int n = 0; n < 6; n++) unitof(d.unit2, d.nat, CAPS[i]);
    for (int n = 0; n < 4; n++) unitof(d.unit1, d.nat, CAPS[i] + 1);
}

// The whole fixture: the grid and the six nations.
inline void world6(int seed = 17)
{
    grid();
    for (int i = 0; i < 6; i++) addnation(i);
    setgamernd(seed);
}

// Every commander's order, arguments and score, every nation's gold,
// queues, defences, bids, research queue and gems, as text.
inline std::string dump()
{
    std::string s;
    char b[300];
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const comrec &r = com[c];
        if (r.unr < 0) continue;
        std::snprintf(b, sizeof b, "c%d o%d a%d,%d,%d s%d sq%d,%d,%d,%d,%d x%d y%d bo%d\n", c,
                      r.hostorder, r.orderarg[0], r.orderarg[1], r.orderarg[2], aiscore[c],
                      r.squad[0], r.squad[1], r.squad[2], r.squad[3], r.squad[4], r.comx, r.comy,
                      r.comorder);
        s += b;
    }
    for (int i = 0; i < 6; i++) {
        const int n = NATS[i].nat;
        std::snprintf(b, sizeof b, "n%d g%d p%d m%d,%d,%d bids", n, kingdom[n].gold,
                      kingdom[n].aiset[ai_personality], kingdom[n].aiset[ai_magnet1],
                      kingdom[n].aiset[ai_magnet2], kingdom[n].aiset[ai_magnet2t]);
        s += b;
        for (int m = 0; m < 20; m++) s += " " + std::to_string(kingdom[n].mercval[m]);
        s += " research";
        for (int q = 0; q < 3; q++) s += " " + std::to_string(spellstuff[n].resqueue[q]);
        s += " gems";
        for (int p = 0; p < 9; p++) s += " " + std::to_string(kingdom[n].gems[p]);
        s += "\n";
    }
    for (int l = 1; l <= highestland; l++) {
        std::snprintf(b, sizeof b, "l%d pd%d fb%d cq%d:", l, land[l].pd, land[l].fortbuild,
                      land[l].ncomq);
        s += b;
        for (int q = 0; q < land[l].ncomq && q < COMQLEN; q++) s += " " + std::to_string(land[l].comq[q]);
        s += " uq";
        for (int q = 0; q < land[l].nunitq && q < UNITQLEN; q++) s += " " + std::to_string(land[l].unitq[q]);
        s += "\n";
    }
    return s;
}

// The nation's first commander in use who is not its god; -1 none.
inline int firstcommander(int n)
{
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0 && c != kingdom[n].god) return c;
    return -1;
}

}  // namespace aifx
