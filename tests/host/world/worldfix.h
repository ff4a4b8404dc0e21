// The small world the tests of the world's month stand on: the built-in game
// data, four land provinces in a ring, two nations, and helpers to place
// units and commanders. The rows a test changes (nation definitions,
// monster flags) are put back when it ends.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "runtime/folders.h"
#include "tests/runtime/scratchdir.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "tests/host/scenario.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace wfix {

constexpr int NAT = 5;
constexpr int RIVAL = 7;
constexpr int HOME = 1;   // NAT's capital
constexpr int FIELD = 2;  // NAT's, no fort
constexpr int WILD = 3;   // independent
constexpr int FAR = 4;    // RIVAL's capital

class World : public ::testing::Test {
protected:
    scratchdir parked;  // the world parked while a battle is fought
    std::vector<std::pair<int, monrec>> savedmon;
    std::vector<std::pair<int, siterec>> savedsite;
    nationrec savednat[2];

    void SetUp() override
    {
        std::snprintf(temppath, sizeof temppath, "%s", parked.path.c_str());
        scen::loaddata();
        nocrashbox = 1;
        debuglevel = 0;
        clearworld(1);
        savednat[0] = nation[NAT];
        savednat[1] = nation[RIVAL];
        highestland = 4;
        for (int l = 1; l <= 4; l++) {
            landrec &x = land[l];
            std::snprintf(x.name, sizeof x.name, "Test Vale %d", l);
            x.population = 1000;
            x.domnation = -1;
            x.owner = l == FAR ? RIVAL : l == WILD ? 0 : NAT;
            x.fortowner = x.owner;
            landmap[l].terrain = 0;
            landmap[l].nbr[0] = static_cast<int16_t>(l == 4 ? 1 : l + 1);
            landmap[l].nbr[1] = static_cast<int16_t>(l == 1 ? 4 : l - 1);
            clearscalecache(l);
        }
        for (int n : {NAT, RIVAL}) {
            kingdom[n].controller = 1;
            kingdom[n].nationnr = static_cast<int16_t>(n);
            kingdom[n].prophet = -1;
            kingdom[n].god = -1;
        }
        kingdom[NAT].capital = HOME;
        kingdom[RIVAL].capital = FAR;
        gameinfo.resmult[0] = 100;
        turn = 10;
        setgamernd(1);
        // A battle seeds the game generator from the clock when it ends:
        // with the clock fixed, what follows a battle draws the same
        // numbers on every run.
        seamfix(1);
    }
    void TearDown() override
    {
        seamunfix();
        nation[NAT] = savednat[0];
        nation[RIVAL] = savednat[1];
        for (auto it = savedmon.rbegin(); it != savedmon.rend(); ++it) monster[it->first] = it->second;
        for (auto it = savedsite.rbegin(); it != savedsite.rend(); ++it) site[it->first] = it->second;
    }
    // A monster row the test may change; it is put back afterwards.
    monrec &mon(int mnr)
    {
        savedmon.emplace_back(mnr, monster[mnr]);
        return monster[mnr];
    }
    // A site row of the test's own (put back afterwards), named, with the
    // attribute pairs.
    int testsite(int snr, const char *name, std::initializer_list<std::pair<int, int>> attrs, int level = 0)
    {
        savedsite.emplace_back(snr, site[snr]);
        clearsite(snr);
        setsitename(snr, name);
        site[snr].path = 0;
        site[snr].level = int16_t(level);
        for (auto [k, v] : attrs) setsiteattr(snr, static_cast<nkey>(k), v, 0);
        return snr;
    }
    static void natattr(int n, int key, int64_t value)
    {
        nationrec &r = nation[n];
        int i = 0;
        while (i < NATIONATTRS - 1 && r.attrkey[i] != 0 && r.attrkey[i] != key) i++;
        r.attrkey[i] = key;
        r.attrval[i] = value;
    }
    static int unitat(int u, int mnr, int lnr, int owner, int hp = 10)
    {
        scen::setunit(u, mnr, hp, lnr, owner);
        unit[u].cnr = -1;
        unit[u].affl = 0;
        std::memset(unit[u].effkey, 0, sizeof unit[u].effkey);
        for (int32_t &m : unit[u].mount) m = -1;
        return u;
    }
    static int comat(int c, int u, int mnr, int lnr, int owner, const char *name = "Testor")
    {
        unitat(u, mnr, lnr, owner);
        scen::setcom(c, u, name);
        std::memset(com[c].path, 0, sizeof com[c].path);
        std::memset(com[c].gems, 0, sizeof com[c].gems);
        std::memset(com[c].itemslot, 0, sizeof com[c].itemslot);
        com[c].hostorder = 0;
        return c;
    }
    // Every unit and commander gone, the provinces kept.
    static void wipeunits()
    {
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) clearunit(u);
        highestunit = -1;
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) clearcom(c);
        highestcom = -1;
    }
    // Living units of the type in the province (any type with -1).
    static int count(int mnr, int lnr)
    {
        int n = 0;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            if (unit[u].hp > 0 && unit[u].lnr == lnr && (mnr < 0 || unit[u].mnr == mnr)) n++;
        return n;
    }
    static int messages(int nation, const char *needle)
    {
        int n = 0;
        for (int m = 0; m <= highmsg && m < MAXMSG; m++)
            if (msg[m].player == nation && std::strstr(msg[m].text, needle)) n++;
        return n;
    }
    static bool samerng(const gamerndstate &a)
    {
        return a.i == gamernd.i && a.s == gamernd.s && a.x == gamernd.x;
    }
};

}  // namespace wfix
